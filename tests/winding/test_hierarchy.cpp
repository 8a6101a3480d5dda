// Bounding hierarchy against the brute-force sum: closed, open,
// inconsistently oriented, duplicate-vertex and degenerate meshes, points on
// box faces, flat patches; splitting rules, bounds, statics and the listing.
#include <gtest/gtest.h>
#include <omp.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include "meshes.h"
#include "test_util.h"
#include "winding/AABB.h"
#include "winding/gyvel.h"

using vorl_test::Mesh;
typedef BoundingTree<Eigen::Vector3d> Tree;
typedef AABB<Eigen::Vector3d> Box;

namespace {

const double pi = std::acos(-1.0);

static_assert(!std::is_copy_constructible<Tree>::value, "tree nodes are not copyable");
static_assert(!std::is_copy_assignable<Box>::value, "tree nodes are not assignable");

double brute(const Mesh& m, const Eigen::Vector3d& p) {
  double w = 0.0;
  gyvel_3(m.V.data(), int(m.V.rows()), m.F.data(), int(m.F.rows()), p.data(), 1, &w);
  return w;
}

// The grown tree the programs build.
struct Grown {
  explicit Grown(const Mesh& m) : root(m.V, m.F) {
    root.split_method = Box::MEDIAN_SPLIT;
    root.grow();
    Tree::method = Tree::EXACT_DESCENT;
  }
  Box root;
};

void for_each_node(const Box& node, const std::function<void(const Box&)>& f) {
  f(node);
  for (const Tree* c : node.children) for_each_node(*static_cast<const Box*>(c), f);
}

// Points on the faces, edges and corners of every node box (where the cap
// shortcut used to misfire), plus random points around the mesh.
std::vector<Eigen::Vector3d> probe_points(const Box& root) {
  std::vector<Eigen::Vector3d> pts;
  for_each_node(root, [&](const Box& b) {
    const Eigen::Vector3d lo = b.min_corner, hi = b.max_corner, mid = (lo + hi) * 0.5;
    for (int k = 0; k < 3; ++k) {
      Eigen::Vector3d p = mid;
      p(k) = lo(k);
      pts.push_back(p);
      p(k) = hi(k);
      pts.push_back(p);
    }
    pts.push_back(lo);
    pts.push_back(hi);
  });
  const Eigen::Vector3d d = root.max_corner - root.min_corner;
  const Eigen::MatrixXd R =
      vorl_test::random_points(400, root.min_corner - 0.2 * d, root.max_corner + 0.2 * d, 7);
  for (int i = 0; i < R.rows(); ++i) pts.push_back(R.row(i).transpose());
  return pts;
}

// Distance from p to the triangle (a, b, c), by the closest-point regions.
double triangle_distance(const Eigen::Vector3d& p, const Eigen::Vector3d& a,
                         const Eigen::Vector3d& b, const Eigen::Vector3d& c) {
  const Eigen::Vector3d ab = b - a, ac = c - a, ap = p - a;
  const double d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return ap.norm();
  const Eigen::Vector3d bp = p - b;
  const double d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return bp.norm();
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return (p - (a + ab * (d1 / (d1 - d3)))).norm();
  const Eigen::Vector3d cp = p - c;
  const double d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return cp.norm();
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return (p - (a + ac * (d2 / (d2 - d6)))).norm();
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
    return (p - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))))).norm();
  const double denom = 1.0 / (va + vb + vc);
  return (p - (a + ab * (vb * denom) + ac * (vc * denom))).norm();
}

double surface_distance(const Mesh& m, const Eigen::Vector3d& p) {
  double d = std::numeric_limits<double>::infinity();
  for (Eigen::Index f = 0; f < m.F.rows(); ++f)
    d = std::min(
        d, triangle_distance(p, m.V.row(m.F(f, 0)).transpose(), m.V.row(m.F(f, 1)).transpose(),
                             m.V.row(m.F(f, 2)).transpose()));
  return d;
}

// On (or within rounding of) the surface the sum itself is ill-conditioned,
// so such points are left out; every other point must agree.
void expect_matches_brute_force(const Mesh& m) {
  Grown t(m);
  int compared = 0;
  for (const Eigen::Vector3d& p : probe_points(t.root)) {
    if (surface_distance(m, p) < 1e-6) continue;
    ++compared;
    const double a = brute(m, p), b = t.root.gyvel(p);
    if (std::isnan(a)) {
      EXPECT_TRUE(std::isnan(b)) << p.transpose();
    } else {
      ASSERT_NEAR(a, b, 1e-9) << "at " << p.transpose();
    }
  }
  EXPECT_GT(compared, 400);
}

// A flat n x n grid of unit squares in z = 0 with the squares of `holes`
// (row-major cell numbers) left out.
Mesh flat_grid(int n, const std::vector<int>& holes) {
  Mesh m;
  m.V.resize((n + 1) * (n + 1), 3);
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) m.V.row(i * (n + 1) + j) << j, i, 0;
  std::vector<std::array<int, 3>> tris;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      bool hole = false;
      for (int h : holes) hole = hole || h == i * n + j;
      if (hole) continue;
      const int a = i * (n + 1) + j, b = a + 1, c = a + n + 2, d = a + n + 1;
      tris.push_back({a, b, c});
      tris.push_back({a, c, d});
    }
  m.F.resize(tris.size(), 3);
  for (size_t f = 0; f < tris.size(); ++f) m.F.row(f) << tris[f][0], tris[f][1], tris[f][2];
  return m;
}

}  // namespace

TEST(Hierarchy, MatchesBruteForceOnAssortedMeshes) {
  const Mesh sphere = vorl_test::shuffled(vorl_test::uv_sphere(32, 33), 3);  // 2048 faces, closed
  std::vector<int> holes;
  for (int f = 100; f < 2048; f += 173) holes.push_back(f);
  const Mesh open = vorl_test::without_faces(sphere, holes);
  const Mesh inconsistent = vorl_test::with_reversed_faces(sphere, 7);
  const Mesh soup = vorl_test::soup(open);
  // Degenerate faces: repeated corners, collinear corners, a duplicated face.
  Mesh degenerate = open;
  degenerate.V.conservativeResize(open.V.rows() + 1, 3);
  degenerate.V.row(open.V.rows()) = (open.V.row(0) + open.V.row(2)) * 0.5;
  degenerate.F.conservativeResize(open.F.rows() + 4, 3);
  const int last = int(open.V.rows());
  degenerate.F.bottomRows(4) << 5, 5, 9, 0, last, 2, 7, 7, 7, open.F(10, 0), open.F(10, 1),
      open.F(10, 2);
  const Mesh nested = vorl_test::combined(vorl_test::uv_sphere(20, 14, 2.0),
                                          vorl_test::uv_sphere(24, 12, 0.7, {0.3, 0, 0}));
  struct Case {
    const char* name;
    const Mesh* mesh;
  } cases[] = {{"closed", &sphere},
               {"open", &open},
               {"inconsistent", &inconsistent},
               {"soup", &soup},
               {"degenerate", &degenerate},
               {"nested", &nested}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_matches_brute_force(*c.mesh);
  }
}

TEST(Hierarchy, FlatPatchQueriedInItsPlane) {
  // Boxes of a flat patch have no thickness: every query in the plane lies
  // on their faces, and the caps span the holes. Such points must descend.
  const Mesh small = flat_grid(5, {6, 7, 12, 18});                       // 42 faces: one leaf
  const Mesh big = flat_grid(16, {17, 18, 33, 34, 100, 101, 200, 250});  // 496 faces
  for (const Mesh* m : {&small, &big}) {
    Grown t(*m);
    const int n = int(m->V.col(0).maxCoeff());
    for (double x = -0.5; x <= n + 0.5; x += 0.25)
      for (double y = -0.5; y <= n + 0.5; y += 0.25) {
        const Eigen::Vector3d p(x + 0.125, y + 0.0625, 0.0);
        ASSERT_NEAR(t.root.gyvel(p), brute(*m, p), 1e-9) << p.transpose();
      }
  }
  // The shortcut would be wrong there: in its plane the root cap differs
  // from the faces by 2*pi at some points (on a cap triangle over a hole or
  // off a patch triangle).
  Grown t(small);
  int differ = 0;
  for (double x = 0.1; x < 5; x += 0.5)
    for (double y = 0.2; y < 5; y += 0.5) {
      const Eigen::Vector3d p(x, y, 0.0);
      if (std::fabs(t.root.gyvel_boundary(p) - brute(small, p)) > 1.0) ++differ;
    }
  EXPECT_GT(differ, 0);
}

TEST(Hierarchy, ClosedMeshInsideAndOutsideTheRootBox) {
  const Mesh sphere = vorl_test::uv_sphere(40, 30);
  Grown t(sphere);
  EXPECT_FALSE(t.root.children.empty());
  const Eigen::MatrixXd in = vorl_test::random_points(200, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5});
  for (int i = 0; i < in.rows(); ++i)
    EXPECT_NEAR(t.root.gyvel(in.row(i).transpose()), 4 * pi, 1e-9);
  const Eigen::MatrixXd out = vorl_test::random_points(200, {1.01, -3, -3}, {3, 3, 3});
  for (int i = 0; i < out.rows(); ++i) EXPECT_EQ(t.root.gyvel(out.row(i).transpose()), 0.0);
  EXPECT_EQ(t.root.cap.rows(), 0);
}

TEST(Hierarchy, SameResultsOnOneAndEightThreads) {
  const Mesh open = vorl_test::without_faces(vorl_test::uv_sphere(48, 40), {10, 500, 501, 2000});
  Grown t(open);
  const Eigen::MatrixXd P = vorl_test::random_points(3000, {-1.2, -1.2, -1.2}, {1.2, 1.2, 1.2});
  auto run = [&](int threads) {
    omp_set_num_threads(threads);
    std::vector<double> W(P.rows());
#pragma omp parallel for schedule(dynamic, 16)
    for (int i = 0; i < int(P.rows()); ++i) W[i] = t.root.gyvel(P.row(i).transpose());
    return W;
  };
  const int old = omp_get_max_threads();
  const std::vector<double> one = run(1), eight = run(8);
  omp_set_num_threads(old);
  EXPECT_EQ(0, std::memcmp(one.data(), eight.data(), one.size() * sizeof(double)));
}

TEST(Hierarchy, SmallMeshIsOneLeaf) {
  const Mesh cube = vorl_test::unit_cube();
  Grown closed(cube);
  EXPECT_TRUE(closed.root.children.empty());
  EXPECT_NEAR(closed.root.gyvel({0.5, 0.5, 0.5}), 4 * pi, 1e-12);
  EXPECT_EQ(closed.root.gyvel({1.5, 0.5, 0.5}), 0.0);

  // An open patch: outside its box the cap gives the value.
  const Mesh patch = vorl_test::without_faces(vorl_test::uv_sphere(8, 6), {0, 1, 2});
  Grown open(patch);
  const Eigen::Vector3d far(3, 0.2, 0.1), near(0.1, 0.1, 0.1);
  EXPECT_EQ(open.root.gyvel(far), open.root.gyvel_boundary(far));
  EXPECT_EQ(open.root.gyvel(near), open.root.gyvel_all(near));
  EXPECT_NEAR(open.root.gyvel(far), brute(patch, far), 1e-12);

  // Disjoint triangles: the cap is larger than the faces by two or more, so
  // the faces are summed everywhere, and the node is never split.
  Mesh soup;
  const int n = 120;
  soup.V.resize(3 * n, 3);
  soup.F.resize(n, 3);
  for (int i = 0; i < n; ++i) {
    soup.V.row(3 * i) << i, 0, 0;
    soup.V.row(3 * i + 1) << i + 0.5, 0, 0;
    soup.V.row(3 * i + 2) << i, 0.5, 0.1;
    soup.F.row(i) << 3 * i, 3 * i + 1, 3 * i + 2;
  }
  Grown apart(soup);
  EXPECT_GT(apart.root.cap.rows() - 1, apart.root.F.rows());
  EXPECT_TRUE(apart.root.children.empty());
  const Eigen::Vector3d away(-5, 1, 1);
  EXPECT_EQ(apart.root.gyvel(away), apart.root.gyvel_all(away));
}

TEST(Hierarchy, SplitRules) {
  // 101 faces of a closed-ish mesh are split; 100 are not.
  Mesh s = vorl_test::uv_sphere(8, 8);  // 112 faces, equal x and y extents
  s.V.col(2) *= 0.5;
  Grown split(s);
  ASSERT_EQ(split.root.children.size(), 2u);
  const Box& c0 = *static_cast<const Box*>(split.root.children.front());
  const Box& c1 = *static_cast<const Box*>(split.root.children.back());
  EXPECT_EQ(c0.F.rows() + c1.F.rows(), s.F.rows());
  EXPECT_EQ(c0.parent, &split.root);
  EXPECT_EQ(&c0.V, &split.root.SV);
  EXPECT_EQ(c0.SV.size(), 0);
  // Equal x and y extents: the split runs along x, at the upper median.
  const Eigen::Vector3d ext = split.root.max_corner - split.root.min_corner;
  ASSERT_EQ(ext.x(), ext.y());
  ASSERT_GT(ext.x(), ext.z());
  double c0max = -1e9, c1min = 1e9;
  for (Eigen::Index f = 0; f < c0.F.rows(); ++f)
    c0max = std::max(c0max, (c0.V(c0.F(f, 0), 0) + c0.V(c0.F(f, 1), 0) + c0.V(c0.F(f, 2), 0)) / 3);
  for (Eigen::Index f = 0; f < c1.F.rows(); ++f)
    c1min = std::min(c1min, (c1.V(c1.F(f, 0), 0) + c1.V(c1.F(f, 1), 0) + c1.V(c1.F(f, 2), 0)) / 3);
  EXPECT_LT(c0max, c1min + 1e-12);

  // The same triangle 101 times with alternating orientation: one boundary
  // loop, so the cap is small, but every barycentre is equal and one side
  // of the split would be empty.
  Mesh stack;
  stack.V.resize(3, 3);
  stack.V << 0, 0, 0, 4, 0, 0, 2, 1, 0.5;
  stack.F.resize(101, 3);
  for (int i = 0; i < 101; ++i)
    if (i % 2)
      stack.F.row(i) << 0, 2, 1;
    else
      stack.F.row(i) << 0, 1, 2;
  Grown same(stack);
  EXPECT_EQ(same.root.cap.rows(), 1);
  EXPECT_TRUE(same.root.children.empty());
}

TEST(Hierarchy, DuplicateVerticesAreMerged) {
  // A unit square whose two triangles reach the diagonal through separate
  // copies of its end points: after the merge the diagonal is interior.
  Mesh sq;
  sq.V.resize(6, 3);
  sq.V << 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0;
  sq.F.resize(2, 3);
  sq.F << 0, 1, 2, 3, 4, 5;
  Box root(sq.V, sq.F);
  EXPECT_EQ(root.SV.rows(), 4);
  EXPECT_EQ(root.cap.rows(), 2);
  EXPECT_EQ(&root.getV(), &root.SV);
  EXPECT_EQ(root.getF().rows(), 2);
  EXPECT_EQ(&root.getcap(), &root.cap);
}

TEST(Hierarchy, BoxCornersAndEmptyNode) {
  Mesh m = vorl_test::tetrahedron();
  m.V.conservativeResize(6, 3);
  m.V.row(4) << 9, 9, 9;  // unused: not in the box
  m.V.row(5) << -1, std::numeric_limits<double>::quiet_NaN(), 0.5;
  m.F.conservativeResize(5, 3);
  m.F.row(4) << 5, 1, 2;  // a NaN coordinate never moves the box
  Box root(m.V, m.F);
  EXPECT_EQ(root.min_corner, Eigen::Vector3d(-1, 0, 0));
  EXPECT_EQ(root.max_corner, Eigen::Vector3d(1, 1, 1));
  // The closed box: its faces, edges and corners are inside.
  EXPECT_TRUE(root.inside({1, 1, 1}));
  EXPECT_TRUE(root.inside({-1, 0, 0}));
  EXPECT_TRUE(root.inside({1, 0.5, 0.5}));
  EXPECT_FALSE(root.inside({1.0000001, 0.5, 0.5}));
  EXPECT_FALSE(root.inside({0.5, -1e-300, 0.5}));

  const Eigen::MatrixXi none(0, 3);
  Box empty(m.V, none);
  EXPECT_EQ(empty.min_corner(0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(empty.max_corner(2), -std::numeric_limits<double>::infinity());
  EXPECT_FALSE(empty.inside({0, 0, 0}));
  empty.grow();
  EXPECT_EQ(empty.gyvel({0, 0, 0}), 0.0);
}

TEST(Hierarchy, BoundsAndDescentMethods) {
  Box cube(vorl_test::unit_cube().V, vorl_test::unit_cube().F);
  EXPECT_EQ(cube.max_simple_abs_gyvel({0.5, 0.5, 0.5}), std::numeric_limits<double>::infinity());
  EXPECT_EQ(cube.max_abs_gyvel({5, 5, 5}), std::numeric_limits<double>::infinity());
  // Face on from x = 10 only the far face x = 0 counts: the solid angle of a
  // unit square seen from distance 10 along its axis.
  EXPECT_NEAR(cube.max_simple_abs_gyvel({10, 0.5, 0.5}), 4 * std::asin(1.0 / 401.0), 1e-12);
  // From a corner direction three far faces count: more than one face alone.
  EXPECT_GT(cube.max_simple_abs_gyvel({3, 3, 3}),
            cube.max_simple_abs_gyvel({3 * std::sqrt(3.0), 0.5, 0.5}));

  const Tree plain(vorl_test::unit_cube().V, vorl_test::unit_cube().F);
  EXPECT_TRUE(plain.inside({100, 0, 0}));
  EXPECT_EQ(plain.max_simple_abs_gyvel({100, 0, 0}), std::numeric_limits<double>::infinity());
  EXPECT_EQ(plain.gyvel({0.5, 0.5, 0.5}), plain.gyvel_all({0.5, 0.5, 0.5}));

  const Mesh sphere = vorl_test::uv_sphere(24, 20);
  Grown t(sphere);
  const Eigen::Vector3d in(0.1, 0.2, 0.1);
  const double exact = t.root.gyvel(in);
  Tree::method = Tree::BOUNDED_DESCENT;
  Tree::min_max_w = 0.0;
  EXPECT_NEAR(t.root.gyvel(in), exact, 1e-12);
  Tree::min_max_w = std::numeric_limits<double>::infinity();
  EXPECT_EQ(t.root.gyvel(in), 0.0);
  Tree::min_max_w = 0.0;
  Tree::method = 7;
  EXPECT_EQ(t.root.gyvel(in), 0.0);
  Tree::method = Tree::EXACT_DESCENT;
  EXPECT_EQ(t.root.gyvel(in), exact);
}

TEST(Hierarchy, TreesShareNoVertexData) {
  const Mesh a = vorl_test::uv_sphere(30, 20);
  const Mesh b = vorl_test::box({5, 5, 5}, {6, 7, 8});
  Grown first(a);
  const Eigen::MatrixXd P = vorl_test::random_points(100, {-1, -1, -1}, {1, 1, 1});
  std::vector<double> before;
  for (int i = 0; i < P.rows(); ++i) before.push_back(first.root.gyvel(P.row(i).transpose()));
  {
    Grown second(b);
    EXPECT_NEAR(second.root.gyvel({5.5, 6, 7}), 4 * pi, 1e-12);
  }
  for (int i = 0; i < P.rows(); ++i) EXPECT_EQ(first.root.gyvel(P.row(i).transpose()), before[i]);
}

TEST(Hierarchy, PrintListsTheFacesOfTheSubtree) {
  Mesh tri;
  tri.V.resize(3, 3);
  tri.V << 0, 0, 0, 0, 1, 0, 1, 0, 0;  // already in the merge's sorted order
  tri.F.resize(1, 3);
  tri.F << 0, 1, 2;
  const Box leaf(tri.V, tri.F);
  const auto c = vorl_test::capture([&] { leaf.print(">"); });
  EXPECT_EQ(c.out, ">[\n0 1 2\n]");

  Grown t(vorl_test::uv_sphere(10, 7));
  const auto listing = vorl_test::capture([&] { t.root.print("#"); });
  int nodes = 0;
  for_each_node(t.root, [&](const Box&) { ++nodes; });
  int opened = 0;
  for (size_t i = listing.out.find("#["); i != std::string::npos; i = listing.out.find("#[", i + 1))
    ++opened;
  EXPECT_EQ(opened, nodes);
  EXPECT_NE(listing.out.find("],\n#["), std::string::npos);
}
