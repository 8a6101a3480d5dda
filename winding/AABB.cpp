#include "winding/AABB.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "vorl/barycenter.h"
#include "vorl/median.h"
#include "vorl/per_face_normals.h"
#include "winding/gyvel.h"

template <typename Point>
AABB<Point>::AABB(const Eigen::MatrixXd& V_in, const Eigen::MatrixXi& F_in)
    : BoundingTree<Point>(V_in, F_in), split_method(MEDIAN_SPLIT) {
  init();
}

template <typename Point>
AABB<Point>::AABB(const BoundingTree<Point>& parent_in, const Eigen::MatrixXi& F_in)
    : BoundingTree<Point>(parent_in, F_in), split_method(MEDIAN_SPLIT) {
  init();
}

template <typename Point>
AABB<Point>::~AABB() = default;

template <typename Point>
void AABB<Point>::init() {
  compute_min_max_corners();
}

template <typename Point>
void AABB<Point>::compute_min_max_corners() {
  const double inf = std::numeric_limits<double>::infinity();
  min_corner.setConstant(inf);
  max_corner.setConstant(-inf);
  const Eigen::MatrixXi& F = this->F;
  const Eigen::MatrixXd& V = this->V;
  for (Eigen::Index f = 0; f < F.rows(); ++f)
    for (Eigen::Index c = 0; c < F.cols(); ++c)
      for (int k = 0; k < 3; ++k) {
        const double q = V(F(f, c), k);
        if (min_corner(k) > q) min_corner(k) = q;
        if (max_corner(k) < q) max_corner(k) = q;
      }
}

#ifdef VORL_INVARIANTS
namespace {
void invariant(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "AABB invariant failed: %s\n", what);
    std::abort();
  }
}
}  // namespace
#endif

template <typename Point>
void AABB<Point>::grow() {
  const Eigen::MatrixXi& F = this->F;
  if (F.rows() <= 100 || this->cap.rows() - 1 > F.rows()) return;

  // Longest side, the lower axis on a tie; NaN extents never win.
  int axis = -1;
  double best = -std::numeric_limits<double>::infinity();
  for (int k = 0; k < 3; ++k) {
    const double e = max_corner(k) - min_corner(k);
    if (e > best) {
      best = e;
      axis = k;
    }
  }
  // Every extent NaN or -inf: no axis to split along.
  if (axis < 0) return;

  Eigen::MatrixXd BC;
  vorl::barycenter(this->V, F, BC);
  double s;
  if (split_method == MEDIAN_SPLIT) {
    const Eigen::VectorXd column = BC.col(axis);
    vorl::median(column, s);
  } else {
    s = (max_corner(axis) + min_corner(axis)) * 0.5;
  }

  // Side 1 when above the split value or unordered (NaN); ties go to side 0.
  std::vector<char> side(F.rows());
  Eigen::Index n1 = 0;
  for (Eigen::Index i = 0; i < F.rows(); ++i) {
    side[i] = !(BC(i, axis) <= s);
    n1 += side[i];
  }
  const Eigen::Index n0 = F.rows() - n1;
  if (n0 == 0 || n1 == 0) return;

  Eigen::MatrixXi F0(n0, F.cols()), F1(n1, F.cols());
  for (Eigen::Index i = 0, i0 = 0, i1 = 0; i < F.rows(); ++i) {
    if (side[i])
      F1.row(i1++) = F.row(i);
    else
      F0.row(i0++) = F.row(i);
  }

  // Depth first, side 0 first: the caps' rand() draws follow this order. A
  // child is owned by a smart pointer until the list holds it, so nothing
  // leaks if growing throws.
  for (const Eigen::MatrixXi* part : {&F0, &F1}) {
    std::unique_ptr<AABB> child(new AABB(*this, *part));
    child->grow();
    this->children.push_back(child.get());
    child.release();
  }

#ifdef VORL_INVARIANTS
  Eigen::Index total = 0;
  for (const BoundingTree<Point>* c : this->children) {
    const AABB* a = static_cast<const AABB*>(c);
    total += a->F.rows();
    for (int k = 0; k < 3; ++k)
      invariant(!(a->min_corner(k) < min_corner(k)) && !(a->max_corner(k) > max_corner(k)),
                "child box inside its parent's");
  }
  invariant(total == F.rows(), "children partition the faces");
#endif
}

template <typename Point>
bool AABB<Point>::inside(const Point& p) const {
  for (int k = 0; k < 3; ++k)
    if (min_corner(k) > p(k) || p(k) > max_corner(k)) return false;
  return true;
}

template <typename Point>
double AABB<Point>::max_abs_gyvel(const Point&) const {
  return std::numeric_limits<double>::infinity();
}

template <typename Point>
double AABB<Point>::max_simple_abs_gyvel(const Point& p) const {
  if (inside(p)) return std::numeric_limits<double>::infinity();
  Eigen::MatrixXd corners(8, 3);
  for (int k = 0; k < 8; ++k) {
    corners(k, 0) = (k & 4) ? max_corner(0) : min_corner(0);
    corners(k, 1) = (k & 2) ? max_corner(1) : min_corner(1);
    corners(k, 2) = (k & 1) ? max_corner(2) : min_corner(2);
  }
  Eigen::MatrixXi box(12, 3);
  box << 0, 6, 4, 0, 2, 6, 0, 3, 2, 0, 1, 3, 2, 7, 6, 2, 3, 7, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
      1, 5, 7, 1, 7, 3;
  Eigen::MatrixXd N;
  vorl::per_face_normals(corners, box, N);
  const Eigen::Vector3d c = (min_corner + max_corner) * 0.5;
  const Eigen::Vector3d q(p(0), p(1), p(2));
  Eigen::MatrixXi far(12, 3);
  int kept = 0;
  for (int t = 0; t < 12; ++t)
    if (N.row(t).transpose().dot(c - q) > 0) far.row(kept++) = box.row(t);
  const Eigen::MatrixXi faces = far.topRows(kept);
  double w = 0.0;
  gyvel_3(corners.data(), 8, faces.data(), kept, q.data(), 1, &w);
  return w;
}

template class AABB<Eigen::Vector3d>;
