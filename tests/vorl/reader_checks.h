// Checks shared by the mesh reader tests.
#pragma once

#include <string>

#include <Eigen/Core>
#include <gtest/gtest.h>

namespace vorl_test {

// s with every "{path}" replaced by path, for messages that quote the file.
inline std::string with_path(std::string s, const std::string& path) {
  const std::string key = "{path}";
  for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), path);
  return s;
}

// Matrix outputs primed with a 1 by 1 sentinel, so that a failed read can be
// told from one that resized them.
struct SentinelMatrices {
  Eigen::MatrixXd V = Eigen::MatrixXd::Constant(1, 1, 42.0);
  Eigen::MatrixXi F = Eigen::MatrixXi::Constant(1, 1, 42);

  // V and F have the given shapes; a row count of -1 means still the sentinel.
  void expect_shapes(Eigen::Index vrows, Eigen::Index vcols, Eigen::Index frows,
                     Eigen::Index fcols) const {
    if (vrows < 0) {
      EXPECT_EQ(V, Eigen::MatrixXd::Constant(1, 1, 42.0));
    } else {
      EXPECT_EQ(V.rows(), vrows);
      EXPECT_EQ(V.cols(), vcols);
    }
    if (frows < 0) {
      EXPECT_EQ(F, Eigen::MatrixXi::Constant(1, 1, 42));
    } else {
      EXPECT_EQ(F.rows(), frows);
      EXPECT_EQ(F.cols(), fcols);
    }
  }
};

}  // namespace vorl_test
