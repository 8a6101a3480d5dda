// Rows and columns of a matrix picked by index lists.
#pragma once

#include <Eigen/Core>
#include <Eigen/Sparse>
#include <type_traits>

namespace vorl {

// Y = X(R, K): Y is #R x #K with Y(i, j) = X(R(i), K(j)). Indices are 0-based,
// may repeat and come in any order; they must be in range (not checked). An
// empty R or K gives that empty shape without reading X. Y must not be X.
// Instantiated for Eigen::MatrixXd and Eigen::MatrixXf.
// (The enable_if keeps slice<double>(...) of the sparse form from naming
// PlainObjectBase<double>.)
template <typename Mat>
std::enable_if_t<std::is_class<Mat>::value> slice(const Eigen::PlainObjectBase<Mat>& X,
                                                  const Eigen::VectorXi& R,
                                                  const Eigen::VectorXi& K,
                                                  Eigen::PlainObjectBase<Mat>& Y);

// Y = X(R): Y has #R entries with Y(i) = X(R(i)). Y must not be X.
// Instantiated for Eigen::VectorXi, Eigen::VectorXf and Eigen::VectorXd.
template <typename Vec>
std::enable_if_t<std::is_class<Vec>::value> slice(const Eigen::PlainObjectBase<Vec>& X,
                                                  const Eigen::VectorXi& R,
                                                  Eigen::PlainObjectBase<Vec>& Y);

// Sparse Y = X(R, K): every stored entry X(r, c) lands at each Y(i, j) with
// R(i) = r and K(j) = c, so repeated indices duplicate entries. Instantiated
// for double.
template <typename T>
void slice(const Eigen::SparseMatrix<T>& X, const Eigen::VectorXi& R, const Eigen::VectorXi& K,
           Eigen::SparseMatrix<T>& Y);

}  // namespace vorl
