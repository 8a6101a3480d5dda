// Conversion of lists of rows (what the file readers collect) into dense
// Eigen matrices and vectors, and the row-length helpers it relies on.
#pragma once

#include <Eigen/Core>
#include <cstdio>
#include <vector>

#include "vorl/message.h"

namespace vorl {

// Length of the longest row of V, or -1 when V has no rows.
template <typename T>
int max_size(const std::vector<std::vector<T>>& V) {
  int hi = -1;
  for (const auto& row : V) {
    const int n = static_cast<int>(row.size());
    if (n > hi) hi = n;
  }
  return hi;
}

// Length of the shortest row of V, or -1 when V has no rows.
template <typename T>
int min_size(const std::vector<std::vector<T>>& V) {
  if (V.empty()) return -1;
  int lo = static_cast<int>(V[0].size());
  for (const auto& row : V) {
    const int n = static_cast<int>(row.size());
    if (n < lo) lo = n;
  }
  return lo;
}

namespace detail {
// Zero rows and the target's own column count (0 for a dynamic width), so a
// vector or fixed-width target can be emptied without breaking its shape.
template <typename Derived>
void empty_matrix(Eigen::PlainObjectBase<Derived>& M) {
  constexpr int cols = Derived::ColsAtCompileTime == Eigen::Dynamic ? 0 : Derived::ColsAtCompileTime;
  M.resize(0, cols);
}
}  // namespace detail

// Builds M (m by n) from m rows of n entries: M(i, j) = V[i][j] converted to
// M's scalar (double to int truncates toward zero, bool gives 0 or 1, int to
// unsigned int keeps the bit pattern). An empty list empties M and succeeds.
// Rows of unequal length print a message on standard error and return false
// with M untouched; so does a common row length that a fixed-width target
// (for example n by 3) cannot hold.
template <typename T, typename Derived>
bool list_to_matrix(const std::vector<std::vector<T>>& V, Eigen::PlainObjectBase<Derived>& M) {
  using Scalar = typename Derived::Scalar;
  const int m = static_cast<int>(V.size());
  if (m == 0) {
    detail::empty_matrix(M);
    return true;
  }
  const int lo = min_size(V);
  const int hi = max_size(V);
  if (lo != hi) {
    message(stderr,
            "Error: list_to_matrix() list elements are not all the same size: (min: %d, max: %d)\n",
            lo, hi);
    return false;
  }
  constexpr int fixed_cols = Derived::ColsAtCompileTime;
  if (fixed_cols != Eigen::Dynamic && fixed_cols != lo) {
    message(stderr,
            "Error: list_to_matrix() list elements have %d entries but the target has %d columns\n",
            lo, fixed_cols);
    return false;
  }
  M.resize(m, lo);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < lo; ++j) M(i, j) = static_cast<Scalar>(V[i][j]);
  return true;
}

// Flat list: M becomes n by 1 (a vector target: size n), M(i) = V[i]
// converted as above; an empty list empties M. Never fails.
template <typename T, typename Derived>
bool list_to_matrix(const std::vector<T>& V, Eigen::PlainObjectBase<Derived>& M) {
  using Scalar = typename Derived::Scalar;
  const int n = static_cast<int>(V.size());
  if (n == 0) {
    detail::empty_matrix(M);
    return true;
  }
  M.resize(n, 1);
  for (int i = 0; i < n; ++i) M(i, 0) = static_cast<Scalar>(V[i]);
  return true;
}

}  // namespace vorl
