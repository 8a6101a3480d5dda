// Per-face doubled areas.
#pragma once

#include <Eigen/Core>

namespace vorl {

// D(i) = twice the area of face i by Heron's formula from its edge lengths
// (a row of L as edge_lengths gives it): s = (l0 + l1 + l2) * 0.5, then
// 2 * sqrt(((s - l0) * s) * (s - l1) * (s - l2)), in exactly this order.
// Nothing is clamped: slivers whose product rounds below zero give NaN.
// Instantiated for MatrixXd to VectorXd.
template <typename DerivedL, typename DerivedD>
void doublearea(const Eigen::PlainObjectBase<DerivedL>& L, Eigen::PlainObjectBase<DerivedD>& D);

// The same from V and F: edge_lengths into a temporary, then the form above,
// bit for bit. Instantiated for MatrixXd, MatrixXi, VectorXd.
template <typename DerivedV, typename DerivedF, typename DerivedD>
void doublearea(const Eigen::PlainObjectBase<DerivedV>& V,
                const Eigen::PlainObjectBase<DerivedF>& F, Eigen::PlainObjectBase<DerivedD>& D);

}  // namespace vorl
