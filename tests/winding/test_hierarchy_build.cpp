// The hierarchy build against a one-thread reference written out here the
// plain way (an ordered map for the boundary, rows sorted as vectors for the
// vertex merge, the cap made in each node's constructor, depth first): every
// node's faces, cap and box, the merged vertices and the rand() value drawn
// after the build must come out the same on 1 and 8 threads, and so must the
// winding numbers.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "meshes.h"
#include "test_util.h"
#include "vorl/SortableRow.h"
#include "vorl/barycenter.h"
#include "vorl/median.h"
#include "vorl/read.h"
#include "vorl/unique.h"
#include "winding/AABB.h"
#include "winding/exterior_edges.h"
#include "winding/tesselate_boundary.h"

using Eigen::MatrixXd;
using Eigen::MatrixXi;
using vorl_test::Mesh;
typedef BoundingTree<Eigen::Vector3d> Tree;
typedef AABB<Eigen::Vector3d> Box;

namespace {

// ---- The reference build ----

MatrixXi map_boundary(const MatrixXi& F) {
  std::map<std::pair<int, int>, int> count;
  for (Eigen::Index f = 0; f < F.rows(); ++f)
    for (int k = 0; k < 3; ++k) {
      // Edge k runs from corner k+1 to corner k+2; the order does not matter
      // to the counts.
      const int s = F(f, (k + 1) % 3), d = F(f, (k + 2) % 3);
      if (s < d)
        ++count[{s, d}];
      else
        --count[{d, s}];
    }
  std::vector<std::pair<int, int>> rows;
  for (const auto& e : count) {
    for (int k = 0; k < e.second; ++k) rows.push_back(e.first);
    for (int k = 0; k < -e.second; ++k) rows.push_back({e.first.second, e.first.first});
  }
  MatrixXi E(rows.size(), 2);
  for (size_t r = 0; r < rows.size(); ++r) E.row(r) << rows[r].first, rows[r].second;
  return E;
}

MatrixXi reference_cap(const MatrixXi& F) {
  const MatrixXi E = map_boundary(F);
  if (E.rows() == 0) return MatrixXi(0, F.cols());
  const int c = E(fan_centre_index(std::rand(), int(E.rows())), 0);
  std::vector<int> t;
  for (Eigen::Index e = 0; e < E.rows(); ++e)
    if (E(e, 0) != c && E(e, 1) != c) t.insert(t.end(), {c, E(e, 0), E(e, 1)});
  if (t.empty()) return MatrixXi(0, 0);
  MatrixXi cap(t.size() / 3, 3);
  for (size_t i = 0; i < t.size(); ++i) cap(i / 3, i % 3) = t[i];
  return cap;
}

struct RefNode {
  MatrixXi F, cap;
  Eigen::Vector3d lo, hi;
  std::vector<std::unique_ptr<RefNode>> children;
};

void reference_grow(const MatrixXd& V, RefNode& n) {
  n.cap = reference_cap(n.F);
  const double inf = std::numeric_limits<double>::infinity();
  n.lo.setConstant(inf);
  n.hi.setConstant(-inf);
  for (Eigen::Index f = 0; f < n.F.rows(); ++f)
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) {
        const double q = V(n.F(f, c), k);
        if (n.lo(k) > q) n.lo(k) = q;
        if (n.hi(k) < q) n.hi(k) = q;
      }
  if (n.F.rows() <= 100 || n.cap.rows() - 1 > n.F.rows()) return;
  int axis = -1;
  double best = -inf;
  for (int k = 0; k < 3; ++k)
    if (n.hi(k) - n.lo(k) > best) {
      best = n.hi(k) - n.lo(k);
      axis = k;
    }
  if (axis < 0) return;
  MatrixXd BC;
  vorl::barycenter(V, n.F, BC);
  double s;
  vorl::median(Eigen::VectorXd(BC.col(axis)), s);
  std::vector<int> side[2];
  for (Eigen::Index i = 0; i < n.F.rows(); ++i) side[!(BC(i, axis) <= s)].push_back(int(i));
  if (side[0].empty() || side[1].empty()) return;
  for (const std::vector<int>& rows : side) {
    std::unique_ptr<RefNode> child(new RefNode);
    child->F.resize(rows.size(), 3);
    for (size_t i = 0; i < rows.size(); ++i) child->F.row(i) = n.F.row(rows[i]);
    reference_grow(V, *child);
    n.children.push_back(std::move(child));
  }
}

struct Reference {
  MatrixXd SV;
  RefNode root;
  int next_draw = 0;
};

// The whole reference build from the generator state set by srand(seed).
Reference reference_build(const Mesh& m, unsigned seed) {
  std::vector<SortableRow<Eigen::VectorXd>> rows(m.V.rows());
  for (Eigen::Index i = 0; i < m.V.rows(); ++i) rows[i].data = m.V.row(i).transpose();
  std::vector<SortableRow<Eigen::VectorXd>> distinct;
  std::vector<size_t> IA, IU;
  vorl::unique(rows, distinct, IA, IU);
  Reference r;
  r.SV.resize(distinct.size(), 3);
  for (size_t i = 0; i < distinct.size(); ++i) r.SV.row(i) = distinct[i].data.transpose();
  r.root.F.resize(m.F.rows(), 3);
  for (Eigen::Index f = 0; f < m.F.rows(); ++f)
    for (int c = 0; c < 3; ++c) r.root.F(f, c) = int(IU[m.F(f, c)]);
  std::srand(seed);
  reference_grow(r.SV, r.root);
  r.next_draw = std::rand();
  return r;
}

// ---- The build under test ----

struct Built {
  std::unique_ptr<Box> root;
  int next_draw = 0;
};

Built build(const Mesh& m, unsigned seed, int threads) {
  const int old = omp_get_max_threads();
  omp_set_num_threads(threads);
  Built b;
  std::srand(seed);
  b.root.reset(new Box(m.V, m.F));
  b.root->split_method = Box::MEDIAN_SPLIT;
  b.root->grow();
  b.next_draw = std::rand();
  omp_set_num_threads(old);
  return b;
}

bool same_bits(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b) {
  return a.rows() == b.rows() && a.cols() == b.cols() &&
         std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
}

// Node by node in creation order; stops at the first difference.
void expect_same_tree(const RefNode& r, const Box& b, const std::string& path) {
  SCOPED_TRACE("node " + path);
  ASSERT_EQ(b.F, r.F);
  ASSERT_EQ(b.cap.rows(), r.cap.rows());
  ASSERT_EQ(b.cap.cols(), r.cap.cols());
  ASSERT_EQ(b.cap, r.cap);
  ASSERT_TRUE(same_bits(b.min_corner, r.lo) && same_bits(b.max_corner, r.hi));
  ASSERT_EQ(b.children.size(), r.children.size());
  size_t i = 0;
  for (const Tree* c : b.children) {
    expect_same_tree(*r.children[i], *static_cast<const Box*>(c), path + "." + std::to_string(i));
    if (::testing::Test::HasFatalFailure()) return;
    ++i;
  }
}

// How many nodes had their fate decided by the draw: grown with more than
// 100 faces and a boundary for which some fan centres give a cap that passes
// the split rule and others do not.
struct DrawDecided {
  int split = 0, leaf = 0;
};
void count_draw_decided(const Box& b, DrawDecided& d) {
  if (b.F.rows() > 100) {
    const MatrixXi E = exterior_edges(b.F);
    Eigen::Index lo = E.rows(), hi = 0;
    for (Eigen::Index k = 0; k < E.rows(); ++k) {
      const int c = E(k, 0);
      Eigen::Index n = 0;
      for (Eigen::Index e = 0; e < E.rows(); ++e) n += E(e, 0) != c && E(e, 1) != c;
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
    if (lo - 1 <= b.F.rows() && hi - 1 > b.F.rows()) ++(b.children.empty() ? d.leaf : d.split);
  }
  for (const Tree* c : b.children) count_draw_decided(*static_cast<const Box*>(c), d);
}

// ---- Meshes ----

// Triangles that all share vertex 0 (at the origin) but no edge: fanned
// out from 0, each boundary is small only when the cap is centred there, so
// whether a node is split depends on its draw.
Mesh spikes(int count) {
  Mesh m;
  m.V.resize(1 + 2 * count, 3);
  m.V.row(0) << 0, 0, 0;
  const Mesh dirs = vorl_test::uv_sphere(count / 8 + 2, 9);
  m.F.resize(count, 3);
  for (int i = 0; i < count; ++i) {
    const Eigen::Vector3d d = dirs.V.row(i % dirs.V.rows()).transpose() * (1.0 + 0.01 * (i / 7));
    m.V.row(1 + 2 * i) = d.transpose();
    m.V.row(2 + 2 * i) = (d + Eigen::Vector3d(0.02, 0.03, -0.01)).transpose();
    m.F.row(i) << 0, 1 + 2 * i, 2 + 2 * i;
  }
  return m;
}

struct Case {
  std::string name;
  Mesh mesh;
};

std::vector<Case> assorted_meshes() {
  std::vector<Case> cases;
  // Large enough (over 8000 faces) that subtrees are built by several
  // threads.
  const Mesh sphere = vorl_test::shuffled(vorl_test::uv_sphere(64, 65), 5);
  cases.push_back({"closed", sphere});
  std::vector<int> holes;
  for (int f = 3; f < sphere.F.rows(); f += 37) holes.push_back(f);
  const Mesh open = vorl_test::without_faces(sphere, holes);
  cases.push_back({"open", open});
  cases.push_back({"inconsistent", vorl_test::with_reversed_faces(sphere, 7)});
  // Every face with its own corners, which the root merges back.
  const Mesh soup = vorl_test::soup(open);
  cases.push_back({"duplicated vertices", soup});
  // Apart: the same faces each moved a little, so nothing merges.
  Mesh apart = soup;
  for (Eigen::Index f = 0; f < apart.F.rows(); ++f)
    for (int c = 0; c < 3; ++c) apart.V.row(3 * f + c) *= 1.0 + 1e-3 * double(f % 5);
  cases.push_back({"triangle soup", apart});
  // Signed zeros merged with each other, repeated corners, a duplicated
  // face, and a NaN corner.
  Mesh degenerate = open;
  const int nv = int(open.V.rows());
  degenerate.V.conservativeResize(nv + 3, 3);
  degenerate.V.row(nv) << 0.0, -0.0, 1.5;
  degenerate.V.row(nv + 1) << -0.0, 0.0, 1.5;
  degenerate.V.row(nv + 2) << std::nan(""), 0.5, 0.5;
  degenerate.F.conservativeResize(open.F.rows() + 5, 3);
  degenerate.F.bottomRows(5) << 5, 5, 9, nv, nv + 1, 2, 7, 7, 7, open.F(10, 0), open.F(10, 1),
      open.F(10, 2), nv + 2, 1, 2;
  cases.push_back({"degenerate", degenerate});
  cases.push_back({"nested", vorl_test::combined(vorl_test::uv_sphere(80, 40, 2.0),
                                                 vorl_test::uv_sphere(60, 30, 0.7, {0.3, 0, 0}))});
  cases.push_back({"spikes", spikes(6000)});
  cases.push_back({"spikes and sphere", vorl_test::combined(spikes(3000), open)});
  for (const char* name : {"tet-closed.obj", "cube-open.off", "fin-nonmanifold.obj",
                           "cross-selfintersecting.obj", "degenerate.off"}) {
    Mesh m;
    EXPECT_TRUE(vorl::read(vorl_test::data_path(name), m.V, m.F)) << name;
    cases.push_back({name, m});
  }
  return cases;
}

}  // namespace

TEST(HierarchyBuild, SameTreeAndDrawsAsTheOneThreadReference) {
  DrawDecided decided;
  for (const Case& c : assorted_meshes()) {
    for (unsigned seed : {1u, 77u}) {
      SCOPED_TRACE(c.name + ", seed " + std::to_string(seed));
      const Reference ref = reference_build(c.mesh, seed);
      for (int threads : {1, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const Built b = build(c.mesh, seed, threads);
        EXPECT_TRUE(same_bits(b.root->SV, ref.SV));
        expect_same_tree(ref.root, *b.root, "root");
        EXPECT_EQ(b.next_draw, ref.next_draw);
        if (threads == 8) count_draw_decided(*b.root, decided);
      }
    }
  }
  // The draw-dependent splits were exercised both ways.
  EXPECT_GT(decided.split, 0);
  EXPECT_GT(decided.leaf, 0);
}

TEST(HierarchyBuild, WindingNumbersDoNotDependOnTheBuildThreads) {
  Tree::method = Tree::EXACT_DESCENT;
  for (const Case& c : assorted_meshes()) {
    SCOPED_TRACE(c.name);
    const Built one = build(c.mesh, 1, 1), eight = build(c.mesh, 1, 8);
    const Eigen::Vector3d lo = one.root->min_corner, hi = one.root->max_corner;
    const Eigen::Vector3d d = (hi - lo).cwiseMax(Eigen::Vector3d::Constant(1e-3));
    const MatrixXd P = vorl_test::random_points(500, lo - 0.1 * d, hi + 0.1 * d, 3);
    std::vector<double> a(P.rows()), b(P.rows());
    for (Eigen::Index i = 0; i < P.rows(); ++i) {
      a[i] = one.root->gyvel(P.row(i).transpose());
      b[i] = eight.root->gyvel(P.row(i).transpose());
    }
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), sizeof(double) * a.size()));
  }
}
