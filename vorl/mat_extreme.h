// Shared scan behind mat_max and mat_min.
#pragma once

#include <Eigen/Core>
#include <limits>

namespace vorl {
namespace detail {

// Better(a, b) is true when a should replace the current extreme b.
template <typename T, typename Better>
void mat_extreme(const Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic>& X, int dim, T empty_value,
                 Eigen::Matrix<T, Eigen::Dynamic, 1>& Y, Eigen::VectorXi& I, Better better) {
  const bool down_columns = dim == 1;
  const Eigen::Index n = down_columns ? X.cols() : X.rows();
  const Eigen::Index len = down_columns ? X.rows() : X.cols();
  Y.resize(n);
  I.resize(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    if (len == 0) {
      Y(i) = empty_value;
      I(i) = -1;
      continue;
    }
    T best = down_columns ? X(0, i) : X(i, 0);
    int at = 0;
    for (Eigen::Index k = 1; k < len; ++k) {
      const T x = down_columns ? X(k, i) : X(i, k);
      if (better(x, best)) {
        best = x;
        at = static_cast<int>(k);
      }
    }
    Y(i) = best;
    I(i) = at;
  }
}

}  // namespace detail
}  // namespace vorl
