// Per-face edge lengths.
#pragma once

#include <Eigen/Core>

namespace vorl {

// L is #F x 3; L(i, k) is the length of the edge of face i opposite corner k
// (column 0 joins corners 1 and 2, column 1 corners 2 and 0, column 2 corners
// 0 and 1). Squared differences are summed over all columns of V in column
// order, so 2D input gives planar lengths. Only the first three columns of F
// are read; F needs at least three. Instantiated for MatrixXd, MatrixXi,
// MatrixXd.
template <typename DerivedV, typename DerivedF, typename DerivedL>
void edge_lengths(const Eigen::PlainObjectBase<DerivedV>& V,
                  const Eigen::PlainObjectBase<DerivedF>& F, Eigen::PlainObjectBase<DerivedL>& L);

}  // namespace vorl
