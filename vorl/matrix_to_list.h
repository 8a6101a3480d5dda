// Copies of dense Eigen matrices and vectors as lists of rows or flat lists.
#pragma once

#include <vector>

#include <Eigen/Core>

namespace vorl {

// V becomes exactly M.rows() rows of M.cols() entries, V[i][j] = M(i, j);
// whatever V held before is replaced.
template <typename Derived>
void matrix_to_list(const Eigen::MatrixBase<Derived>& M,
                    std::vector<std::vector<typename Derived::Scalar>>& V) {
  const Eigen::Index rows = M.rows(), cols = M.cols();
  V.assign(static_cast<size_t>(rows), {});
  for (Eigen::Index i = 0; i < rows; ++i) {
    V[i].resize(static_cast<size_t>(cols));
    for (Eigen::Index j = 0; j < cols; ++j) V[i][j] = M(i, j);
  }
}

// V becomes the M.size() entries of M in order (a vector or any matrix,
// column by column).
template <typename Derived>
void matrix_to_list(const Eigen::MatrixBase<Derived>& M, std::vector<typename Derived::Scalar>& V) {
  const Eigen::Index n = M.size();
  V.resize(static_cast<size_t>(n));
  for (Eigen::Index i = 0; i < n; ++i) V[i] = M(i);
}

// The entries of a vector M as a new flat list.
template <typename Derived>
std::vector<typename Derived::Scalar> matrix_to_list(const Eigen::MatrixBase<Derived>& M) {
  std::vector<typename Derived::Scalar> V;
  matrix_to_list(M, V);
  return V;
}

}  // namespace vorl
