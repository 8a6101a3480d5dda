#include "winding/AABB.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "vorl/median.h"
#include "vorl/per_face_normals.h"
#include "winding/gyvel.h"
#include "winding/tesselate_boundary.h"

template <typename Point>
AABB<Point>::AABB(const Eigen::MatrixXd& V_in, const Eigen::MatrixXi& F_in)
    : BoundingTree<Point>(V_in, F_in), split_method(MEDIAN_SPLIT) {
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
  const Eigen::MatrixXi& F = this->F;
  const Eigen::MatrixXd& V = this->V;
  // Kept in locals, which the compiler may hold in registers. The corners
  // are visited face by face, so the first of equal values (0.0 and -0.0)
  // is the one kept.
  double lo[3] = {inf, inf, inf}, hi[3] = {-inf, -inf, -inf};
  for (Eigen::Index f = 0; f < F.rows(); ++f)
    for (Eigen::Index c = 0; c < F.cols(); ++c) {
      const Eigen::Index v = F(f, c);
      for (int k = 0; k < 3; ++k) {
        const double q = V(v, k);
        if (lo[k] > q) lo[k] = q;
        if (hi[k] < q) hi[k] = q;
      }
    }
  min_corner << lo[0], lo[1], lo[2];
  max_corner << hi[0], hi[1], hi[2];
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

// The build. The caps' rand() draws must come one per node with a boundary,
// in the depth-first order of node creation, side 0 first, exactly as a
// one-thread build makes them. Whether a node is split depends on its cap's
// size, and so on its draw; everything else (faces, box, boundary edges,
// split plane) does not. So the subtrees are first grown in parallel with
// the boundary edges in place of the caps (phase 1), splitting every node
// whose cap might be small enough for some fan centre; then one walk in
// creation order takes the draws, makes the caps and drops the children of
// nodes whose actual cap turns out too large (phase 2).

namespace {

// A half of a split with at least this many faces is grown in a task of its
// own, and a node with at least this many starts a team.
const Eigen::Index task_faces = 1024;
const Eigen::Index team_faces = 4096;

// Whether some fan centre gives boundary edges E a cap of at most one
// triangle more than `faces`. The cap skips the rows at its centre, so the
// smallest is #E minus the most rows any one vertex lies on.
bool cap_may_fit(const Eigen::MatrixXi& E, Eigen::Index faces) {
  const Eigen::Index m = E.rows();
  if (m - 1 <= faces) return true;
  std::vector<int> ends;
  ends.reserve(2 * m);
  for (Eigen::Index e = 0; e < m; ++e) {
    ends.push_back(E(e, 0));
    if (E(e, 1) != E(e, 0)) ends.push_back(E(e, 1));
  }
  std::sort(ends.begin(), ends.end());
  Eigen::Index most = 0;
  for (size_t i = 0, j; i < ends.size(); i = j) {
    for (j = i; j < ends.size() && ends[j] == ends[i]; ++j) {
    }
    most = std::max<Eigen::Index>(most, Eigen::Index(j - i));
  }
  return m - most - 1 <= faces;
}

}  // namespace

template <typename Point>
AABB<Point>::AABB(const BoundingTree<Point>& parent_in, Eigen::MatrixXi&& F_in, BoundaryOnly)
    : BoundingTree<Point>(parent_in, std::move(F_in), BoundaryOnly()), split_method(MEDIAN_SPLIT) {
  init();
}

template <typename Point>
bool AABB<Point>::split(Eigen::MatrixXi& F0, Eigen::MatrixXi& F1) const {
  const Eigen::MatrixXi& F = this->F;
  const Eigen::MatrixXd& V = this->V;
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
  if (axis < 0) return false;

  // The barycentres' coordinate on that axis, summed and scaled as
  // vorl::barycenter does.
  const double w = 1.0 / double(F.cols());
  Eigen::VectorXd bc(F.rows());
  for (Eigen::Index i = 0; i < F.rows(); ++i) {
    double sum = 0.0;
    for (Eigen::Index j = 0; j < F.cols(); ++j) sum += V(F(i, j), axis);
    bc(i) = sum * w;
  }
  double s;
  if (split_method == MEDIAN_SPLIT)
    vorl::median(bc, s);
  else
    s = (max_corner(axis) + min_corner(axis)) * 0.5;

  // Side 1 when above the split value or unordered (NaN); ties go to side 0.
  Eigen::Index n1 = 0;
  for (Eigen::Index i = 0; i < F.rows(); ++i) n1 += !(bc(i) <= s);
  const Eigen::Index n0 = F.rows() - n1;
  if (n0 == 0 || n1 == 0) return false;

  F0.resize(n0, F.cols());
  F1.resize(n1, F.cols());
  for (Eigen::Index i = 0, i0 = 0, i1 = 0; i < F.rows(); ++i) {
    if (!(bc(i) <= s))
      F1.row(i1++) = F.row(i);
    else
      F0.row(i0++) = F.row(i);
  }
  return true;
}

template <typename Point>
void AABB<Point>::add_children(AABB& node, Eigen::MatrixXi (&parts)[2]) {
  // Each child is owned by a smart pointer until the list holds it, so
  // nothing leaks when a build runs out of memory; an exception may not
  // leave a task, so it is carried out and thrown again after the wait.
  std::unique_ptr<AABB> kids[2];
  std::exception_ptr error[2];
  auto make = [&](int i) {
    try {
      kids[i].reset(new AABB(node, std::move(parts[i]), BoundaryOnly()));
      grow_subtree(*kids[i]);
    } catch (...) {
      error[i] = std::current_exception();
    }
  };
  if (parts[0].rows() >= task_faces) {
#pragma omp task shared(make)
    make(0);
  } else {
    make(0);
  }
  make(1);
#pragma omp taskwait
  for (const std::exception_ptr& e : error)
    if (e) std::rethrow_exception(e);
  for (std::unique_ptr<AABB>& k : kids) {
    node.children.push_back(k.get());
    k.release();
  }
  node.check_children();
}

template <typename Point>
void AABB<Point>::grow_subtree(AABB& node) {
  // node.cap holds the boundary edges here.
  if (node.F.rows() <= 100 || !cap_may_fit(node.cap, node.F.rows())) return;
  Eigen::MatrixXi parts[2];
  if (!node.split(parts[0], parts[1])) return;
  add_children(node, parts);
}

template <typename Point>
void AABB<Point>::make_caps(AABB& node) {
  const Eigen::MatrixXi E = std::move(node.cap);
  cap_from_edges(E, node.F.cols(), node.cap);
  if (node.cap.rows() - 1 > node.F.rows()) {
    // Grown in case the cap was small enough; it is not, so the node stays
    // a leaf and its subtree takes no draws.
    for (BoundingTree<Point>* child : node.children) delete child;
    node.children.clear();
  }
  for (BoundingTree<Point>* child : node.children) make_caps(*static_cast<AABB*>(child));
}

template <typename Point>
void AABB<Point>::grow() {
  const Eigen::MatrixXi& F = this->F;
  if (F.rows() <= 100 || this->cap.rows() - 1 > F.rows()) return;
  Eigen::MatrixXi parts[2];
  if (!split(parts[0], parts[1])) return;

  std::exception_ptr error;
#pragma omp parallel if (F.rows() >= team_faces)
#pragma omp single
  {
    try {
      add_children(*this, parts);
    } catch (...) {
      error = std::current_exception();
    }
  }
  if (error) std::rethrow_exception(error);
  for (BoundingTree<Point>* child : this->children) make_caps(*static_cast<AABB*>(child));
}

template <typename Point>
void AABB<Point>::check_children() const {
#ifdef VORL_INVARIANTS
  Eigen::Index total = 0;
  for (const BoundingTree<Point>* c : this->children) {
    const AABB* a = static_cast<const AABB*>(c);
    total += a->F.rows();
    for (int k = 0; k < 3; ++k)
      invariant(!(a->min_corner(k) < min_corner(k)) && !(a->max_corner(k) > max_corner(k)),
                "child box inside its parent's");
  }
  invariant(total == this->F.rows(), "children partition the faces");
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
