// Small-triangle collapse: properties over a table of meshes and
// thresholds, and the cases whose exact outcome is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "fennick/fennick.h"
#include "sliver_mesh.h"
#include "test_util.h"
#include "vorl/bounding_box_diagonal.h"
#include "vorl/doublearea.h"
#include "vorl/read.h"

namespace {

const double kDefaultEps = static_cast<double>(1e-7f);
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

Eigen::MatrixXi rows(std::initializer_list<std::initializer_list<int>> r) {
  Eigen::MatrixXi F(static_cast<Eigen::Index>(r.size()),
                    static_cast<Eigen::Index>(r.begin()->size()));
  Eigen::Index i = 0;
  for (auto& row : r) {
    Eigen::Index j = 0;
    for (int x : row) F(i, j++) = x;
    ++i;
  }
  return F;
}

struct Mesh {
  std::string name;
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
};

// The square with a vertex just above the middle of its bottom edge.
Mesh worked_example() {
  Mesh m{"worked-example", Eigen::MatrixXd(5, 3),
         rows({{0, 4, 3}, {4, 1, 2}, {4, 2, 3}, {0, 1, 4}})};
  m.V << 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5, 1e-7, 0;
  return m;
}

bool has_repeat(const Eigen::MatrixXi& F, Eigen::Index i) {
  for (Eigen::Index j = 0; j < F.cols(); ++j)
    for (Eigen::Index k = 0; k < j; ++k)
      if (F(i, k) == F(i, j)) return true;
  return false;
}

// Is FF what some single vertex map T makes of F: the rows T(F(i)) that hold
// no index twice, in input order? T is given where it is known (-1 where it
// is free); the search binds the free entries row by row, backtracking when a
// skipped row would have to survive.
class MappedRows {
 public:
  MappedRows(const Eigen::MatrixXi& F, const Eigen::MatrixXi& FF, std::vector<int> T)
      : F_(F), FF_(FF), T_(std::move(T)) {}
  bool found() { return search(0, 0); }

 private:
  bool droppable(Eigen::Index i) const {
    // A row with an unbound vertex can still be made degenerate by T.
    std::vector<int> img;
    for (Eigen::Index j = 0; j < F_.cols(); ++j) {
      const int t = T_[F_(i, j)];
      if (t < 0) return true;
      for (int u : img)
        if (u == t) return true;
      img.push_back(t);
    }
    return false;
  }
  // Binds T so that row r maps onto output row k; false (and nothing bound)
  // when it cannot.
  bool bind(Eigen::Index r, Eigen::Index k, std::vector<int>& bound) {
    for (Eigen::Index j = 0; j < F_.cols(); ++j) {
      int& t = T_[F_(r, j)];
      if (t < 0) {
        t = FF_(k, j);
        bound.push_back(F_(r, j));
      } else if (t != FF_(k, j)) {
        for (int v : bound) T_[v] = -1;
        bound.clear();
        return false;
      }
    }
    return true;
  }
  bool search(Eigen::Index k, Eigen::Index i) {
    if (++steps_ > 200000) {
      exhausted = true;
      return false;
    }
    if (k == FF_.rows()) {
      for (Eigen::Index r = 0; r < F_.rows(); ++r)
        if (!matched(r) && !droppable(r)) return false;
      return true;
    }
    // Candidates in input order, but an unchanged row first: most rows
    // survive a pass untouched, and trying those first keeps the search short.
    std::vector<Eigen::Index> order;
    for (Eigen::Index r = i; r < F_.rows(); ++r) {
      if (F_.row(r) == FF_.row(k)) {
        order.push_back(r);
        break;
      }
    }
    for (Eigen::Index r = i; r < F_.rows(); ++r) {
      order.push_back(r);
      if (!droppable(r)) break;
    }
    for (Eigen::Index r : order) {
      // Every row skipped before r must be able to vanish.
      bool skippable = true;
      for (Eigen::Index q = i; q < r && skippable; ++q) skippable = droppable(q);
      if (!skippable) continue;
      std::vector<int> bound;
      if (!bind(r, k, bound)) continue;
      match_.push_back(r);
      if (search(k + 1, r + 1)) return true;
      match_.pop_back();
      for (int v : bound) T_[v] = -1;
    }
    return false;
  }
  bool matched(Eigen::Index r) const {
    for (Eigen::Index m : match_)
      if (m == r) return true;
    return false;
  }
  const Eigen::MatrixXi& F_;
  const Eigen::MatrixXi& FF_;
  std::vector<int> T_;
  std::vector<Eigen::Index> match_;
  long steps_ = 0;

 public:
  bool exhausted = false;  // the search gave up: not a proof either way
};

// The smallness test worked out here on its own: D gets the doubled areas of
// F's triangles (first three corners), and a face is small when the returned
// threshold exceeds its D. F needs at least three columns.
double small_face_threshold(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, double eps,
                            Eigen::VectorXd& D) {
  const double diag = vorl::bounding_box_diagonal(V, F);
  vorl::doublearea(V, Eigen::MatrixXi(F.leftCols(3)), D);
  return ((eps + eps) * diag) * diag;
}

// Pass by pass, only corners of small faces may move: every other vertex
// maps onto itself, and the output rows must be the input rows mapped by one
// vertex map, in order, less those that came out with a repeated index.
void expect_mapped_rows_per_pass(const Mesh& m, double eps, const Eigen::MatrixXi& result) {
  Eigen::MatrixXi cur = m.F, next;
  long passes = 0;
  for (;;) {
    ++passes;
    ASSERT_LE(passes, m.V.rows() + 2) << "too many passes";
    const long collapsed = fennick_pass(m.V, cur, eps, next);
    std::vector<int> T(static_cast<size_t>(m.V.rows()));
    for (int v = 0; v < m.V.rows(); ++v) T[v] = v;
    long small = 0;
    if (cur.cols() >= 3 && cur.rows() > 0) {
      Eigen::VectorXd D;
      const double thr = small_face_threshold(m.V, cur, eps, D);
      for (Eigen::Index f = 0; f < cur.rows(); ++f)
        if (thr > D(f)) {
          ++small;
          for (int j = 0; j < 3; ++j) T[cur(f, j)] = -1;
        }
    }
    EXPECT_EQ(collapsed, small) << "pass " << passes;
    MappedRows mr(cur, next, T);
    EXPECT_TRUE(mr.found()) << "pass " << passes
                            << ": output rows are not the mapped input rows in order"
                            << (mr.exhausted ? " (search gave up)" : "");
    if (collapsed == 0) break;
    cur = next;
  }
  EXPECT_EQ(next, result) << "fennick() differs from its passes";
}

void expect_collapse_properties(const Mesh& m, double eps, bool search_maps) {
  SCOPED_TRACE(m.name + " eps " + std::to_string(eps));
  const Eigen::MatrixXd V0 = m.V;
  Eigen::MatrixXi FF;
  fennick(m.V, m.F, eps, FF);  // returning at all: the loop ended

  // Vertices stay bit for bit.
  ASSERT_EQ(m.V.rows(), V0.rows());
  EXPECT_EQ(std::memcmp(m.V.data(), V0.data(), sizeof(double) * V0.size()), 0);

  ASSERT_EQ(FF.cols(), m.F.cols());
  ASSERT_LE(FF.rows(), m.F.rows());
  for (Eigen::Index i = 0; i < FF.rows(); ++i) {
    EXPECT_FALSE(has_repeat(FF, i)) << "row " << i;
    for (Eigen::Index j = 0; j < FF.cols(); ++j) {
      EXPECT_GE(FF(i, j), 0);
      EXPECT_LT(FF(i, j), m.V.rows());
    }
  }
  if (search_maps) expect_mapped_rows_per_pass(m, eps, FF);

  // Nothing small is left, so a second run changes nothing.
  Eigen::MatrixXi again;
  fennick(m.V, FF, eps, again);
  EXPECT_EQ(again, FF);

  if (FF.cols() >= 3 && FF.rows() > 0) {
    Eigen::VectorXd D;
    const double thr = small_face_threshold(m.V, FF, eps, D);
    // At least the threshold or NaN; a NaN threshold leaves everything.
    for (Eigen::Index i = 0; i < D.size(); ++i)
      EXPECT_TRUE(std::isnan(thr) || std::isnan(D(i)) || D(i) >= thr)
          << "face " << i << " area " << D(i) << " thr " << thr;
  }
}

std::vector<Mesh> mesh_table() {
  std::vector<Mesh> t;
  t.push_back(worked_example());
  for (const char* f :
       {"tet-closed.obj", "cube-closed.off", "cube-open.obj", "fin-nonmanifold.off",
        "cross-selfintersecting.obj", "degenerate.obj", "degenerate.off", "cube-quads.off"}) {
    Mesh m{f, {}, {}};
    if (!vorl::read(vorl_test::data_path(f), m.V, m.F))
      ADD_FAILURE() << "cannot read fixture " << f;
    t.push_back(m);
  }
  for (unsigned seed : {1u, 2u, 3u}) {
    Mesh m{"sliver-grid-" + std::to_string(seed), {}, {}};
    fennick_test::sliver_grid(12, 0.4, seed, m.V, m.F);
    t.push_back(m);
  }
  // A random soup of small and large triangles over clustered vertices.
  {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Mesh m{"clustered-soup", Eigen::MatrixXd(60, 3), Eigen::MatrixXi(120, 3)};
    for (int i = 0; i < 60; ++i) {
      const double s = i % 3 == 0 ? 1.0 : 1e-4;  // most vertices near a cluster centre
      m.V.row(i) << (i % 5) + s * u(rng), (i % 7) * 0.5 + s * u(rng), s * u(rng);
    }
    std::uniform_int_distribution<int> pick(0, 59);
    for (int f = 0; f < 120; ++f) m.F.row(f) << pick(rng), pick(rng), pick(rng);
    t.push_back(m);
  }
  return t;
}

TEST(Collapse, PropertiesOverMeshesAndThresholds) {
  // The search for each pass's vertex map grows exponentially when most
  // faces are small, so it runs where the small faces are few.
  for (const Mesh& m : mesh_table()) {
    for (double eps : {kDefaultEps, 1e-5, 0.0, -1.0, kNaN})
      expect_collapse_properties(m, eps, true);
    for (double eps : {1e-3, 0.05, kInf}) expect_collapse_properties(m, eps, false);
  }
}

// A fourth column (the colour of "v x y z r g b" lines, say) is no
// distance: with one, every mesh collapses as without it.
TEST(Collapse, ColumnsPastZTakeNoPart) {
  for (const Mesh& m : mesh_table()) {
    SCOPED_TRACE(m.name);
    Eigen::MatrixXd coloured(m.V.rows(), 4);
    coloured.leftCols(3) = m.V;
    for (Eigen::Index i = 0; i < m.V.rows(); ++i) coloured(i, 3) = (i * 97) % 256;
    for (double eps : {kDefaultEps, 1e-5, 1e-3, 0.05}) {
      Eigen::MatrixXi plain, with_colour, pass_plain, pass_with_colour;
      fennick(m.V, m.F, eps, plain);
      fennick(coloured, m.F, eps, with_colour);
      EXPECT_EQ(with_colour, plain) << "eps " << eps;
      EXPECT_EQ(fennick_pass(coloured, m.F, eps, pass_with_colour),
                fennick_pass(m.V, m.F, eps, pass_plain));
      EXPECT_EQ(pass_with_colour, pass_plain) << "eps " << eps;
    }
  }
}

TEST(Collapse, WorkedExample) {
  const Mesh m = worked_example();
  Eigen::MatrixXi FF;
  fennick(m.V, m.F, kDefaultEps, FF);
  EXPECT_EQ(FF, rows({{0, 1, 3}, {1, 2, 3}}));

  // The sliver goes in the first pass (vertex 4 onto 1); the second finds
  // nothing small.
  Eigen::MatrixXi P1, P2;
  EXPECT_EQ(fennick_pass(m.V, m.F, kDefaultEps, P1), 1);
  EXPECT_EQ(P1, rows({{0, 1, 3}, {1, 2, 3}}));
  EXPECT_EQ(fennick_pass(m.V, P1, kDefaultEps, P2), 0);
  EXPECT_EQ(P2, P1);

  // Planar vertices give the same result.
  Eigen::MatrixXd V2 = m.V.leftCols(2);
  fennick(V2, m.F, kDefaultEps, FF);
  EXPECT_EQ(FF, rows({{0, 1, 3}, {1, 2, 3}}));

  // The output may be the input object.
  Eigen::MatrixXi F = m.F;
  fennick(m.V, F, kDefaultEps, F);
  EXPECT_EQ(F, rows({{0, 1, 3}, {1, 2, 3}}));
}

// Face A sends 5 onto 7, then face B sends 7 onto 9, in one pass: one lookup
// per entry, so 5 becomes 7 (not 9) and 7 becomes 9.
TEST(Collapse, ChainWithinOnePass) {
  Eigen::MatrixXd V = Eigen::MatrixXd::Zero(16, 3);
  V.row(5) << 0, 0, 0;
  V.row(7) << 0.001, 0, 0;
  V.row(0) << -5, 1e-6, 0;  // A = (5, 7, 0): shortest edge 5-7, longest opposite 5
  V.row(9) << 0.001, 0.001, 0;
  V.row(1) << 0.001 + 1e-6, -5, 0;  // B = (7, 9, 1): shortest edge 7-9, longest opposite 7
  V.row(10) << 0, 5, 0;
  V.row(11) << 5, 5, 0;
  V.row(12) << 5, -5, 0;
  V.row(13) << 5, 0, 0;
  const Eigen::MatrixXi F = rows({{5, 7, 0}, {7, 9, 1}, {5, 10, 11}, {7, 12, 13}});
  Eigen::MatrixXi P1, P2;
  EXPECT_EQ(fennick_pass(V, F, kDefaultEps, P1), 2);
  EXPECT_EQ(P1, rows({{7, 9, 0}, {7, 10, 11}, {9, 12, 13}}));
  EXPECT_EQ(fennick_pass(V, P1, kDefaultEps, P2), 0);
  Eigen::MatrixXi FF;
  fennick(V, F, kDefaultEps, FF);
  EXPECT_EQ(FF, P1);
}

// Which corner moves: g (where the shortest and middle edges meet) goes onto
// o (where the shortest and longest meet), first of equal lengths winning.
TEST(Collapse, CornerChoice) {
  const double s = std::ldexp(1.0, -12);  // tiny against the far witness, exact
  struct Case {
    const char* lengths;
    Eigen::Matrix3d tri;  // rows: corners 0, 1, 2
    int moved, onto;      // corners
  };
  Eigen::Matrix3d iso_base, iso_top, equi;
  // l = (x, x, 2a): corners 0 and 1 on the base, 2 the apex.
  iso_base << -0.75, 0, 0, 0.75, 0, 0, 0, 0.66, 0;
  // l = (y, 2a, y) with y > 2a: corner 1 the apex.
  iso_top << -0.5, 0, 0, 0, 1.4, 0, 0.5, 0, 0;
  equi << 1, 0, 0, 0, 1, 0, 0, 0, 1;
  const std::vector<Case> cases = {
      {"(1, 1, 1.5)", iso_base, 2, 1}, {"(1.5, 1, 1.5)", iso_top, 0, 2}, {"equal", equi, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lengths);
    Eigen::MatrixXd V(6, 3);
    V.topRows(3) = c.tri * s;
    V.row(3) << 3, 0, 0;
    V.row(4) << 0, 3, 0;
    V.row(5) << 3, 3, 1;
    // The tiny face, then a large witness through the corner that moves.
    const Eigen::MatrixXi F = rows({{0, 1, 2}, {c.moved, 3, 4}, {3, 4, 5}});
    Eigen::MatrixXi FF;
    fennick(V, F, kDefaultEps, FF);
    EXPECT_EQ(FF, rows({{c.onto, 3, 4}, {3, 4, 5}}));
  }
}

TEST(Collapse, ThresholdIsStrict) {
  Eigen::MatrixXd V(3, 3);
  V << 0, 0, 0, 1, 0, 0, 0.3, 0.01, 0;
  const Eigen::MatrixXi F = rows({{0, 1, 2}});
  Eigen::VectorXd D;
  vorl::doublearea(V, F, D);
  const double diag = vorl::bounding_box_diagonal(V, F);
  // Find an eps whose threshold equals the doubled area exactly.
  double eps = D(0) / (2 * diag * diag);
  auto thr = [&](double e) { return ((e + e) * diag) * diag; };
  for (int step = 0; step < 64 && thr(eps) != D(0); ++step)
    eps = std::nextafter(eps, thr(eps) < D(0) ? kInf : -kInf);
  ASSERT_EQ(thr(eps), D(0));
  Eigen::MatrixXi FF;
  fennick(V, F, eps, FF);
  EXPECT_EQ(FF, F);
  double above = eps;
  while (!(thr(above) > D(0))) above = std::nextafter(above, kInf);
  fennick(V, F, above, FF);
  EXPECT_EQ(FF.rows(), 0);
}

TEST(Collapse, NaNAreaIsNeverSmall) {
  Eigen::MatrixXd V(6, 3);
  V << 0, 0, 0, 1, 1, 0, 0.847, 0.847, 0, 3, 0, 0, 0, 3, 0, 3, 3, 0;
  const Eigen::MatrixXi F = rows({{0, 1, 2}, {3, 4, 5}});
  Eigen::VectorXd D;
  vorl::doublearea(V, F, D);
  ASSERT_TRUE(std::isnan(D(0))) << "the needle should have a NaN doubled area";
  for (double eps : {kDefaultEps, 1.0, kInf}) {
    Eigen::MatrixXi FF;
    fennick(V, F, eps, FF);
    EXPECT_EQ(FF, rows({{0, 1, 2}})) << eps;  // at infinity the big face goes too
  }
}

// eps <= 0 or NaN finds nothing small: one pass that only drops the rows
// holding an index twice; so does a mesh whose vertices all coincide.
TEST(Collapse, NothingSmallOnlyDropsRepeatedRows) {
  const Mesh m = worked_example();
  Eigen::MatrixXi F(6, 3);
  F << m.F, rows({{2, 2, 3}, {1, 0, 1}});
  const Eigen::MatrixXi want = F.topRows(4);
  for (double eps : {0.0, -0.0, -1.0, -kInf, kNaN}) {
    Eigen::MatrixXi FF;
    fennick(m.V, F, eps, FF);
    EXPECT_EQ(FF, want) << eps;
  }
  Eigen::MatrixXd same = Eigen::MatrixXd::Constant(5, 3, 0.25);
  for (double eps : {kDefaultEps, kInf}) {
    Eigen::MatrixXi FF;
    fennick(same, F, eps, FF);
    EXPECT_EQ(FF, want) << eps;
  }
}

TEST(Collapse, InfiniteEpsLeavesOnlyFacesOfUnknownArea) {
  Mesh m;
  fennick_test::sliver_grid(8, 0.5, 11, m.V, m.F);
  Eigen::MatrixXi FF;
  fennick(m.V, m.F, kInf, FF);
  Eigen::VectorXd D;
  vorl::doublearea(m.V, FF, D);
  for (Eigen::Index i = 0; i < D.size(); ++i) EXPECT_TRUE(std::isnan(D(i))) << D(i);
}

// Quads (as an OFF file gives them): measured by their first three corners,
// dropped when any two of the four entries meet.
TEST(Collapse, FourColumnFaces) {
  Eigen::MatrixXd V(7, 3);
  V << 0, 0, 0, 1, 0, 0, 0.5, 1e-9, 0, 0.5, 2, 0, 3, 0, 0, 3, 3, 0, 0, 3, 0;
  // Row 0: its first three corners form a sliver that sends 2 onto 1 or 0.
  // Row 1: corners 0-2 are fine, the fourth repeats the first.
  // Row 2: a fine quad through vertex 2.
  const Eigen::MatrixXi F = rows({{0, 1, 2, 3}, {4, 5, 6, 4}, {2, 4, 5, 3}});
  Eigen::MatrixXi FF;
  fennick(V, F, kDefaultEps, FF);
  ASSERT_EQ(FF.cols(), 4);
  ASSERT_EQ(FF.rows(), 1);
  EXPECT_TRUE(FF(0, 0) == 0 || FF(0, 0) == 1) << FF;
  EXPECT_EQ(FF.row(0).tail(3), Eigen::RowVector3i(4, 5, 3));
}

// Measured as every pass measures it: unused vertices count, columns past z
// do not, and a NaN counts only in the first row, where the extremes start.
TEST(Collapse, DiagonalIsFinite) {
  Mesh grid;
  fennick_test::sliver_grid(4, 0.0, 1, grid.V, grid.F);
  struct Case {
    const char* what;
    Eigen::RowVector3d extra;
    bool first, finite;
  } cases[] = {
      {"unit grid", {4, 4, 0}, false, true},
      {"finite far vertex", {1e150, 0, 0}, false, true},
      {"+inf", {kInf, 0, 0}, false, false},
      {"-inf, first", {0, -kInf, 0}, true, false},
      {"square of a coordinate overflows", {1e200, 0, 0}, false, false},
      {"sum of squares overflows", {1e154, 1e154, 1e154}, false, false},
      {"NaN, first", {kNaN, 0, 0}, true, false},
      {"NaN, later", {0, 0, kNaN}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Eigen::MatrixXd V(grid.V.rows() + 1, 3);
    if (c.first)
      V << c.extra, grid.V;
    else
      V << grid.V, c.extra;
    EXPECT_EQ(fennick_diagonal_is_finite(V), c.finite);
    Eigen::MatrixXd coloured(V.rows(), 4);
    coloured << V, Eigen::VectorXd::Constant(V.rows(), kInf);
    EXPECT_EQ(fennick_diagonal_is_finite(coloured), c.finite);
  }
  EXPECT_TRUE(fennick_diagonal_is_finite(Eigen::MatrixXd(0, 3)));
}

TEST(Collapse, EmptyAndNarrowInput) {
  // No vertices: one pass, whose empty identity map is reported once.
  Eigen::MatrixXi FF = rows({{9, 9, 9}});
  auto c = vorl_test::capture(
      [&] { fennick(Eigen::MatrixXd(0, 3), Eigen::MatrixXi(0, 3), kDefaultEps, FF); });
  EXPECT_EQ(FF.rows(), 0);
  EXPECT_EQ(FF.cols(), 3);
  EXPECT_EQ(std::count(c.err.begin(), c.err.end(), '\n'), 1) << c.err;

  const Mesh m = worked_example();
  fennick(m.V, Eigen::MatrixXi(0, 3), kDefaultEps, FF);
  EXPECT_EQ(FF.rows(), 0);
  EXPECT_EQ(FF.cols(), 3);

  // Edges rather than triangles: nothing to measure, repeated rows go.
  fennick(m.V, rows({{0, 1}, {4, 4}, {1, 2}}), kDefaultEps, FF);
  EXPECT_EQ(FF, rows({{0, 1}, {1, 2}}));
}

}  // namespace
