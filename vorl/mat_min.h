// Per-column or per-row minima with their positions.
#pragma once

#include <Eigen/Core>

namespace vorl {

// As mat_max with minima: the first occurrence wins a tie, a NaN is taken
// only when it comes first, and an empty reduced dimension gives plus
// infinity and position -1. Instantiated for double.
template <typename T>
void mat_min(const Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic>& X, int dim,
             Eigen::Matrix<T, Eigen::Dynamic, 1>& Y, Eigen::VectorXi& I);

}  // namespace vorl
