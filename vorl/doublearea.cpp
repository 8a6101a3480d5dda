/*
 * Computes doubled triangle areas from edge lengths, in one pass for the semi-perimeters and a
 * second for Heron's product. The mesh overload measures the edges first and passes them to the
 * length overload.
 */
#include "vorl/doublearea.h"

#include <cmath>

#include "vorl/edge_lengths.h"

namespace vorl {

template <typename DerivedL, typename DerivedD>
void doublearea(const Eigen::PlainObjectBase<DerivedL>& L, Eigen::PlainObjectBase<DerivedD>& D) {
  const Eigen::Index m = L.rows();
  // Semi-perimeters first, summed in column order.
  Eigen::VectorXd s(m);
  for (Eigen::Index i = 0; i < m; ++i) {
    double sum = 0.0;
    // This sums every column while the product below reads columns 0 to 2, so L must have exactly
    // three.
    for (Eigen::Index c = 0; c < L.cols(); ++c) sum += L(i, c);
    s(i) = sum * 0.5;
  }
  D.resize(m);
  for (Eigen::Index i = 0; i < m; ++i) {
    const double si = s(i);
    // Sides 3, 4, 5 give si = 6 and 2 * sqrt(3 * 6 * 2 * 1) = 12, twice the area 6.
    D(i) = 2.0 * std::sqrt(((si - L(i, 0)) * si) * (si - L(i, 1)) * (si - L(i, 2)));
  }
}

template <typename DerivedV, typename DerivedF, typename DerivedD>
void doublearea(const Eigen::PlainObjectBase<DerivedV>& V,
                const Eigen::PlainObjectBase<DerivedF>& F, Eigen::PlainObjectBase<DerivedD>& D) {
  Eigen::MatrixXd L;
  edge_lengths(V, F, L);
  doublearea(L, D);
}

// The template bodies live in this source file, so callers elsewhere link against these explicit
// instantiations.
template void doublearea<Eigen::MatrixXd, Eigen::VectorXd>(
    const Eigen::PlainObjectBase<Eigen::MatrixXd>&, Eigen::PlainObjectBase<Eigen::VectorXd>&);
template void doublearea<Eigen::MatrixXd, Eigen::MatrixXi, Eigen::VectorXd>(
    const Eigen::PlainObjectBase<Eigen::MatrixXd>&, const Eigen::PlainObjectBase<Eigen::MatrixXi>&,
    Eigen::PlainObjectBase<Eigen::VectorXd>&);

}  // namespace vorl
