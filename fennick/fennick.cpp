#include "fennick/fennick.h"

#include <cmath>
#include <vector>

#include "vorl/bounding_box_diagonal.h"
#include "vorl/colon.h"
#include "vorl/doublearea.h"
#include "vorl/edge_lengths.h"

namespace {

// What the collapse measures: x, y and z. A fourth column (the first colour
// value of an OBJ file's "v x y z r g b" lines) is no distance. V itself when
// it has no more columns, else its first three copied into storage.
const Eigen::MatrixXd& positions(const Eigen::MatrixXd& V, Eigen::MatrixXd& storage) {
  if (V.cols() <= 3) return V;
  storage = V.leftCols(3);
  return storage;
}

}  // namespace

bool fennick_diagonal_is_finite(const Eigen::MatrixXd& V_in) {
  Eigen::MatrixXd xyz;
  const double diag = vorl::bounding_box_diagonal(positions(V_in, xyz), Eigen::MatrixXi());
  // The threshold multiplies by the diagonal twice.
  return std::isfinite(diag) && std::isfinite(diag * diag);
}

long fennick_pass(const Eigen::MatrixXd& V_in, const Eigen::MatrixXi& F, double eps,
                  Eigen::MatrixXi& out) {
  Eigen::MatrixXd xyz;
  const Eigen::MatrixXd& V = positions(V_in, xyz);
  const double diag = vorl::bounding_box_diagonal(V, F);
  const double thr = ((eps + eps) * diag) * diag;
  Eigen::VectorXi M = vorl::colon<int, int, long>(0, static_cast<long>(V.rows()) - 1);

  long collapsed = 0;
  if (F.cols() >= 3 && F.rows() > 0) {
    Eigen::MatrixXd l;
    Eigen::VectorXd D;
    vorl::edge_lengths(V, F, l);
    vorl::doublearea(l, D);
    for (Eigen::Index f = 0; f < F.rows(); ++f) {
      // NaN compares false: a face of unknown area is never small.
      if (!(thr > D(f))) continue;
      int e = 0, g = 0;
      for (int k = 1; k < 3; ++k) {
        if (l(f, k) < l(f, e)) e = k;
        if (l(f, k) > l(f, g)) g = k;
      }
      if (e == g) g = (e + 1) % 3;
      int o = (e + 1) % 3;
      if (o == g) o = (e + 2) % 3;
      // Corners g and o span the shortest edge; g goes where o goes now.
      M(F(f, g)) = M(F(f, o));
      ++collapsed;
    }
  }

  const Eigen::Index cols = F.cols();
  std::vector<int> row(static_cast<size_t>(cols));
  std::vector<Eigen::Index> kept;
  kept.reserve(static_cast<size_t>(F.rows()));
  for (Eigen::Index i = 0; i < F.rows(); ++i) {
    bool repeated = false;
    for (Eigen::Index j = 0; j < cols && !repeated; ++j) {
      row[j] = M(F(i, j));
      for (Eigen::Index k = 0; k < j; ++k)
        if (row[k] == row[j]) {
          repeated = true;
          break;
        }
    }
    if (!repeated) kept.push_back(i);
  }
  out.resize(static_cast<Eigen::Index>(kept.size()), cols);
  for (Eigen::Index j = 0; j < cols; ++j)
    for (Eigen::Index r = 0; r < out.rows(); ++r) out(r, j) = M(F(kept[r], j));
  return collapsed;
}

void fennick(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, double eps, Eigen::MatrixXi& FF) {
  // Positions taken once, not in every pass.
  Eigen::MatrixXd xyz;
  const Eigen::MatrixXd& P = positions(V, xyz);
  // Work on copies: FF may alias F.
  Eigen::MatrixXi cur = F, next;
  while (fennick_pass(P, cur, eps, next) > 0) cur.swap(next);
  FF.swap(next);
}
