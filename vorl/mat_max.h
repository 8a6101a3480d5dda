// Per-column or per-row maxima with their positions.
#pragma once

#include <Eigen/Core>

namespace vorl {

// dim == 1: Y(i), I(i) are the maximum of column i of X and its row; any
// other dim: the maximum of row i and its column. The first occurrence wins a
// tie, and a NaN is taken only when it comes first. Y and I are resized to the
// number of columns (rows). When the reduced dimension is empty (no rows for
// dim 1, no columns otherwise) every Y(i) is minus infinity and I(i) is -1.
// Instantiated for double.
template <typename T>
void mat_max(const Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic>& X, int dim,
             Eigen::Matrix<T, Eigen::Dynamic, 1>& Y, Eigen::VectorXi& I);

}  // namespace vorl
