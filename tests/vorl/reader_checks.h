// Checks shared by the mesh reader tests.
#pragma once

#include <string>

#include <Eigen/Core>
#include <gtest/gtest.h>

#include "test_util.h"

namespace vorl_test {

// The byte-order mark some editors write at the start of a UTF-8 file: every
// reader must read a marked file as the same file without it.
const std::string kUtf8Mark = "\xEF\xBB\xBF";

// Writes text to a scratch file called name and calls check(path), then the
// same for the text after a byte-order mark (in a file whose name begins
// with "marked "), so that one table of expectations covers both.
template <class Check>
void check_as_written_and_marked(const std::string& name, const std::string& text, Check check) {
  for (const std::string& mark : {std::string(), kUtf8Mark}) {
    SCOPED_TRACE(mark.empty() ? name : name + ", after a byte-order mark");
    check(write_temp((mark.empty() ? "" : "marked ") + name, mark + text));
  }
}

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
