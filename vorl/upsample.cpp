/*
 * Splits each triangle into four by adding vertices at edge midpoints. The adjacency from tt gives
 * linked faces a common midpoint number, then the positions are filled in, and finally the new
 * faces are assembled from old corners and numbered midpoints.
 */
#include "vorl/upsample.h"

#include "vorl/tt.h"

namespace vorl {

template <typename DerivedV, typename DerivedF, typename DerivedNV, typename DerivedNF>
void upsample(const Eigen::PlainObjectBase<DerivedV>& V, const Eigen::PlainObjectBase<DerivedF>& F,
              Eigen::PlainObjectBase<DerivedNV>& NV, Eigen::PlainObjectBase<DerivedNF>& NF) {
  Eigen::MatrixXi TT, TTi;
  tt(V, F, TT, TTi);

  // Number the new vertices, one per edge as the adjacency pairs the faces.
  const Eigen::Index nf = F.rows();
  Eigen::MatrixXi EV = Eigen::MatrixXi::Constant(nf, 3, -1);
  int k = 0;
  for (Eigen::Index f = 0; f < nf; ++f)
    for (int i = 0; i < 3; ++i) {
      // The edge already got its number from the face across it.
      if (EV(f, i) != -1) continue;
      EV(f, i) = k;
      if (TT(f, i) != -1) EV(TT(f, i), TTi(f, i)) = k;
      ++k;
    }

  const Eigen::Index nv = V.rows();
  NV.resize(nv + k, V.cols());
  NV.topRows(nv) = V;
  for (Eigen::Index f = 0; f < nf; ++f)
    for (int i = 0; i < 3; ++i) {
      const auto a = F(f, i), b = F(f, (i + 1) % 3);
      // Linked faces both write their shared midpoint, from the same two end vertices.
      for (Eigen::Index d = 0; d < V.cols(); ++d)
        NV(nv + EV(f, i), d) = 0.5 * V(b, d) + 0.5 * V(a, d);
    }

  NF.resize(4 * nf, 3);
  for (Eigen::Index f = 0; f < nf; ++f) {
    const auto a = F(f, 0), b = F(f, 1), c = F(f, 2);
    const int x = int(nv) + EV(f, 0), y = int(nv) + EV(f, 1), z = int(nv) + EV(f, 2);
    // x, y and z lie on edges ab, bc and ca. A lone triangle (0, 1, 2) with three vertices gives
    // (0, 3, 5), (1, 4, 3), (3, 4, 5) and (4, 2, 5).
    NF.row(4 * f) << a, x, z;
    NF.row(4 * f + 1) << b, y, x;
    NF.row(4 * f + 2) << x, y, z;
    NF.row(4 * f + 3) << y, c, z;
  }
}

void upsample(Eigen::MatrixXd& V, Eigen::MatrixXi& F) {
  // The copies are needed because the call resizes its outputs while still reading its inputs.
  const Eigen::MatrixXd V0 = V;
  const Eigen::MatrixXi F0 = F;
  upsample(V0, F0, V, F);
}

template void upsample<Eigen::MatrixXd, Eigen::MatrixXi, Eigen::MatrixXd, Eigen::MatrixXi>(
    const Eigen::PlainObjectBase<Eigen::MatrixXd>&, const Eigen::PlainObjectBase<Eigen::MatrixXi>&,
    Eigen::PlainObjectBase<Eigen::MatrixXd>&, Eigen::PlainObjectBase<Eigen::MatrixXi>&);

}  // namespace vorl
