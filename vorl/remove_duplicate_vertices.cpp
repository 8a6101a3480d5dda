/*
 * Reduces each vertex row to a key, either the row itself or its rounded grid cell, and lets
 * unique_rows group equal keys. One original row is then kept per group. The face overload runs
 * the grouping first, because the SVJ it fills is the lookup table for every face corner.
 */
#include "vorl/remove_duplicate_vertices.h"

#include "vorl/colon.h"
#include "vorl/round.h"
#include "vorl/slice.h"
#include "vorl/unique_rows.h"

namespace vorl {

void remove_duplicate_vertices(const Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
                               const double epsilon, Eigen::PlainObjectBase<Eigen::MatrixXd>& SV,
                               Eigen::PlainObjectBase<Eigen::MatrixXi>& SVI,
                               Eigen::PlainObjectBase<Eigen::MatrixXi>& SVJ) {
  if (epsilon > 0) {
    const double width = 10.0 * epsilon;
    Eigen::MatrixXd G = V.array() / width;
    // With epsilon = 0.01 the cells are 0.1 wide: 0.06 and 0.14 scale to 0.6 and 1.4 and both
    // round to 1, while 0.16 scales to 1.6 and rounds to 2.
    round(G, G);
    Eigen::MatrixXd cells;
    unique_rows(G, cells, SVI, SVJ);
    // Representatives keep their own coordinates, not the cell's.
    const Eigen::VectorXi R = SVI.col(0);
    // K lists every column, so slice copies whole rows of V.
    const Eigen::VectorXi K = colon<int, int, long>(0, static_cast<long>(V.cols()) - 1);
    slice(V, R, K, SV);
  } else {
    unique_rows(V, SV, SVI, SVJ);
  }
}

void remove_duplicate_vertices(const Eigen::PlainObjectBase<Eigen::MatrixXd>& V,
                               const Eigen::PlainObjectBase<Eigen::MatrixXi>& F,
                               const double epsilon, Eigen::PlainObjectBase<Eigen::MatrixXd>& SV,
                               Eigen::PlainObjectBase<Eigen::MatrixXi>& SVI,
                               Eigen::PlainObjectBase<Eigen::MatrixXi>& SVJ,
                               Eigen::PlainObjectBase<Eigen::MatrixXi>& SF) {
  remove_duplicate_vertices(V, epsilon, SV, SVI, SVJ);
  // Read all of F before writing, so that SF may be F.
  Eigen::MatrixXi renumbered(F.rows(), F.cols());
  for (Eigen::Index f = 0; f < F.rows(); ++f) {
    // With SVJ = (0, 1, 0), the face (0, 1, 2) becomes (0, 1, 0).
    for (Eigen::Index c = 0; c < F.cols(); ++c) renumbered(f, c) = SVJ(F(f, c));
  }
  SF = renumbered;
}

}  // namespace vorl
