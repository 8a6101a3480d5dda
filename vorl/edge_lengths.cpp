/*
 * Measures the three sides of each triangle in F from the vertex positions in V. The template body
 * lives here and not in the header, so other files can link only against the type combination
 * instantiated at the bottom.
 */
#include "vorl/edge_lengths.h"

#include <cmath>

namespace vorl {

namespace {
template <typename DerivedV>
double distance(const Eigen::PlainObjectBase<DerivedV>& V, Eigen::Index a, Eigen::Index b) {
  double sum = 0.0;
  for (Eigen::Index c = 0; c < V.cols(); ++c) {
    const double d = V(a, c) - V(b, c);
    sum += d * d;
  }
  return std::sqrt(sum);
}
}  // namespace

template <typename DerivedV, typename DerivedF, typename DerivedL>
void edge_lengths(const Eigen::PlainObjectBase<DerivedV>& V,
                  const Eigen::PlainObjectBase<DerivedF>& F, Eigen::PlainObjectBase<DerivedL>& L) {
  L.resize(F.rows(), 3);
  for (Eigen::Index i = 0; i < F.rows(); ++i) {
    const Eigen::Index a = F(i, 0), b = F(i, 1), c = F(i, 2);
    // For a face (4, 7, 9), column 0 is the distance between vertices 7 and 9.
    L(i, 0) = distance(V, b, c);
    L(i, 1) = distance(V, c, a);
    L(i, 2) = distance(V, a, b);
  }
}

template void edge_lengths<Eigen::MatrixXd, Eigen::MatrixXi, Eigen::MatrixXd>(
    const Eigen::PlainObjectBase<Eigen::MatrixXd>&, const Eigen::PlainObjectBase<Eigen::MatrixXi>&,
    Eigen::PlainObjectBase<Eigen::MatrixXd>&);

}  // namespace vorl
