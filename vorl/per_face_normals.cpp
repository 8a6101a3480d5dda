/*
 * Computes one unit normal per triangle from the cross product of two of its edges. N gets its
 * final size before the parallel loop, so the threads only fill separate rows. N must be a
 * different matrix from V, whose positions are read while rows are written.
 */
#include "vorl/per_face_normals.h"

#include <cmath>

namespace vorl {

template <typename DerivedV, typename DerivedF, typename DerivedN>
void per_face_normals(const Eigen::PlainObjectBase<DerivedV>& V,
                      const Eigen::PlainObjectBase<DerivedF>& F,
                      Eigen::PlainObjectBase<DerivedN>& N) {
  const long m = static_cast<long>(F.rows());
  N.resize(m, 3);
#pragma omp parallel for schedule(static)
  for (long i = 0; i < m; ++i) {
    const Eigen::Index a = F(i, 0), b = F(i, 1), c = F(i, 2);
    const double e1x = V(b, 0) - V(a, 0), e1y = V(b, 1) - V(a, 1), e1z = V(b, 2) - V(a, 2);
    const double e2x = V(c, 0) - V(a, 0), e2y = V(c, 1) - V(a, 1), e2z = V(c, 2) - V(a, 2);
    // Corner order sets the direction: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and swapping the
    // last two gives (0,0,-1).
    const double nx = e1y * e2z - e1z * e2y;
    const double ny = e1z * e2x - e1x * e2z;
    const double nz = e1x * e2y - e1y * e2x;
    // Floating-point sums depend on their order, so regrouping these terms can change the last
    // bits of N.
    const double len = std::sqrt((nz * nz + ny * ny) + nx * nx);
    N(i, 0) = nx / len;
    N(i, 1) = ny / len;
    N(i, 2) = nz / len;
  }
}

template void per_face_normals<Eigen::MatrixXd, Eigen::MatrixXi, Eigen::MatrixXd>(
    const Eigen::PlainObjectBase<Eigen::MatrixXd>&, const Eigen::PlainObjectBase<Eigen::MatrixXi>&,
    Eigen::PlainObjectBase<Eigen::MatrixXd>&);

using RowV3 = Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>;
using RowFu = Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
template void per_face_normals<RowV3, RowFu, RowV3>(const Eigen::PlainObjectBase<RowV3>&,
                                                    const Eigen::PlainObjectBase<RowFu>&,
                                                    Eigen::PlainObjectBase<RowV3>&);

}  // namespace vorl
