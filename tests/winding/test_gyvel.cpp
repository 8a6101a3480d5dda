// Brute-force winding numbers: closed shells, orientation, nesting, planar
// polygons, degenerate positions, index forms and thread counts.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "meshes.h"
#include "winding/gyvel.h"

using vorl_test::Mesh;

namespace {

// Results are plain angles, not turns: one shell around a point gives 4*pi in space, and one loop
// gives 2*pi in size in the plane.
const double pi = std::acos(-1.0);

// Hands gyvel_3 the raw column-major arrays with their row counts. W starts at -1, which is no
// multiple of 4*pi, so an entry left unwritten stands out.
std::vector<double> winding3(const Mesh& m, const Eigen::MatrixXd& P) {
  std::vector<double> W(P.rows(), -1.0);
  gyvel_3(m.V.data(), int(m.V.rows()), m.F.data(), int(m.F.rows()), P.data(), int(P.rows()),
          W.data());
  return W;
}

std::vector<double> winding3_double(const Mesh& m, const Eigen::MatrixXd& P) {
  const Eigen::MatrixXd Fd = m.F.cast<double>();
  std::vector<double> W(P.rows(), -1.0);
  gyvel_3(m.V.data(), int(m.V.rows()), Fd.data(), int(Fd.rows()), P.data(), int(P.rows()),
          W.data());
  return W;
}

std::vector<double> winding2(const vorl_test::Polygon& p, const Eigen::MatrixXd& P) {
  std::vector<double> W(P.rows(), -1.0);
  gyvel_2(p.V.data(), int(p.V.rows()), p.E.data(), int(p.E.rows()), P.data(), int(P.rows()),
          W.data());
  return W;
}

// The first row fixes the column count, so there must be at least one row and no later one may be
// longer.
Eigen::MatrixXd points(std::initializer_list<std::initializer_list<double>> rows) {
  Eigen::MatrixXd P(rows.size(), rows.begin()->size());
  int i = 0;
  for (auto& r : rows) {
    int k = 0;
    for (double x : r) P(i, k++) = x;
    ++i;
  }
  return P;
}

// The unit square (0,0)..(1,1), edges counter-clockwise.
vorl_test::Polygon unit_square() {
  vorl_test::Polygon square;
  square.V.resize(4, 2);
  square.V << 0, 0, 1, 0, 1, 1, 0, 1;
  square.E.resize(4, 2);
  square.E << 0, 1, 1, 2, 2, 3, 3, 0;
  return square;
}

struct ThreadCount {
  // old is read in the initialiser, before the body changes the setting, so the destructor can put
  // it back at the end of the scope even when an ASSERT returns early.
  explicit ThreadCount(int t) : old(omp_get_max_threads()) { omp_set_num_threads(t); }
  ~ThreadCount() { omp_set_num_threads(old); }
  int old;
};

}  // namespace

TEST(Gyvel3, ClosedShellsInsideOutsideAndReversed) {
  struct Case {
    const char* name;
    Mesh mesh;
    Eigen::Vector3d inside, outside;
  };
  const std::vector<Case> cases = {
      {"tetrahedron", vorl_test::tetrahedron(), {0.1, 0.2, 0.3}, {1, 1, 1}},
      {"cube", vorl_test::unit_cube(), {0.5, 0.25, 0.75}, {2, 0.5, 0.5}},
      {"sphere", vorl_test::uv_sphere(16, 9), {0.1, -0.2, 0.3}, {0, 0, 1.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Eigen::MatrixXd P(2, 3);
    P.row(0) = c.inside;
    P.row(1) = c.outside;
    const std::vector<double> W = winding3(c.mesh, P);
    // A closed shell covers the whole sphere of directions, 4*pi, from any inside point. That
    // holds for the faceted sphere too, so the tolerance only has to absorb rounding.
    EXPECT_NEAR(W[0], 4 * pi, 1e-12);
    EXPECT_NEAR(W[1], 0.0, 1e-12);
    const std::vector<double> R = winding3(vorl_test::reversed(c.mesh), P);
    EXPECT_NEAR(R[0], -4 * pi, 1e-12);
    EXPECT_NEAR(R[1], 0.0, 1e-12);
  }
}

TEST(Gyvel3, NestedShellsCountTwice) {
  const Mesh outer = vorl_test::box(Eigen::Vector3d(-2, -2, -2), Eigen::Vector3d(2, 2, 2));
  const Mesh inner = vorl_test::uv_sphere(12, 7);
  const Mesh both = vorl_test::combined(outer, inner);
  // The first point is inside both shells. The second is about 2.12 from the centre, beyond the
  // unit sphere but within the box, and the third is outside both.
  const Eigen::MatrixXd P = points({{0.1, 0.1, 0.1}, {1.5, 1.5, 0}, {3, 0, 0}});
  const std::vector<double> W = winding3(both, P);
  EXPECT_NEAR(W[0], 8 * pi, 1e-12);
  EXPECT_NEAR(W[1], 4 * pi, 1e-12);
  EXPECT_NEAR(W[2], 0.0, 1e-12);
  // An inner shell facing inwards cancels the outer one.
  const std::vector<double> H = winding3(vorl_test::combined(outer, vorl_test::reversed(inner)), P);
  EXPECT_NEAR(H[0], 0.0, 1e-12);
  EXPECT_NEAR(H[1], 4 * pi, 1e-12);
}

TEST(Gyvel3, SingleTriangleSignFollowsNormal) {
  // Triangle in z = 0 with normal +z: positive behind it, negative in front.
  Mesh t;
  t.V.resize(3, 3);
  t.V << 0, 0, 0, 1, 0, 0, 0, 1, 0;
  t.F.resize(1, 3);
  t.F << 0, 1, 2;
  const std::vector<double> W = winding3(t, points({{0.2, 0.2, -0.1}, {0.2, 0.2, 0.1}}));
  EXPECT_GT(W[0], 0.0);
  EXPECT_LT(W[1], 0.0);
  // The two points mirror each other in the plane z = 0, so the angles have the same size and
  // opposite signs.
  EXPECT_DOUBLE_EQ(W[0], -W[1]);
  // Close above the triangle the solid angle tends to a hemisphere (2*pi).
  EXPECT_NEAR(winding3(t, points({{0.2, 0.2, -1e-9}}))[0], 2 * pi, 1e-6);
}

TEST(Gyvel3, PointOnCornerGivesNoNaN) {
  // At the corner where the three right angles meet, only the opposite face
  // contributes: an eighth of the sphere.
  const std::vector<double> W = winding3(vorl_test::tetrahedron(), points({{0, 0, 0}}));
  EXPECT_FALSE(std::isnan(W[0]));
  EXPECT_NEAR(W[0], pi / 2, 1e-12);
  // Every corner and an edge midpoint of the cube: finite values.
  const Mesh cube = vorl_test::unit_cube();
  // The query points are the cube's own vertices, so some corner vectors have zero length, and
  // dividing by such a length would give NaN or infinity.
  const std::vector<double> C = winding3(cube, cube.V);
  for (double w : C) EXPECT_TRUE(std::isfinite(w));
}

TEST(Gyvel3, EmptyInputs) {
  const Mesh tet = vorl_test::tetrahedron();
  // No points: W is not touched.
  double sentinel = 42.0;
  // The point count is 0 although the point pointer is valid, so the count alone must stop any
  // write.
  gyvel_3(tet.V.data(), 4, tet.F.data(), 4, tet.V.data(), 0, &sentinel);
  EXPECT_EQ(sentinel, 42.0);
  // No elements: all zeros, whatever W held.
  const Eigen::MatrixXd P = vorl_test::random_points(1500, {-1, -1, -1}, {1, 1, 1});
  // Filled with 7 so that a call returning early on zero faces, without writing the zeros, would
  // be caught.
  std::vector<double> W(1500, 7.0);
  gyvel_3(tet.V.data(), 4, tet.F.data(), 0, P.data(), 1500, W.data());
  for (double w : W) EXPECT_EQ(w, 0.0);
}

TEST(Gyvel3, IntAndDoubleIndicesAgreeBitForBit) {
  const Mesh s = vorl_test::uv_sphere(24, 13);  // 576 faces
  // The full sphere has 2*40*19 = 1520 faces, 1515 after the drop. With holes the sums need not be
  // multiples of 4*pi, so the comparison also covers partial angles.
  const Mesh open = vorl_test::without_faces(vorl_test::uv_sphere(40, 20), {0, 5, 300, 301, 700});
  for (const Mesh* m : {&s, &open}) {
    const Eigen::MatrixXd P = vorl_test::random_points(1200, {-1.2, -1.2, -1.2}, {1.2, 1.2, 1.2});
    const std::vector<double> a = winding3(*m, P), b = winding3_double(*m, P);
    ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(double)));
  }
}

TEST(Gyvel3, DoubleIndicesTruncateTowardZero) {
  const Mesh tet = vorl_test::tetrahedron();
  Eigen::MatrixXd Fd = tet.F.cast<double>();
  // Face 1 is (0, 3, 2): write it as (-0.5, 3.7, 2.9).
  Fd.row(1) << -0.5, 3.7, 2.9;
  const Eigen::MatrixXd P = points({{0.1, 0.2, 0.3}, {-0.3, 0.5, 0.5}});
  std::vector<double> a(2), b(2);
  gyvel_3(tet.V.data(), 4, Fd.data(), 4, P.data(), 2, a.data());
  gyvel_3(tet.V.data(), 4, tet.F.data(), 4, P.data(), 2, b.data());
  EXPECT_EQ(0, std::memcmp(a.data(), b.data(), sizeof(double) * 2));
}

// Sizes on both sides of the thresholds, and fewer points than threads.
TEST(Gyvel3, ResultsDoNotDependOnThreadCount) {
  const Mesh big = vorl_test::without_faces(vorl_test::uv_sphere(32, 33), {3, 4, 1000});  // 2045
  const Mesh small = vorl_test::uv_sphere(25, 21);                                        // 1000
  struct Case {
    const Mesh* mesh;
    int points;
  } cases[] = {{&big, 1001}, {&big, 1000}, {&big, 2}, {&big, 5}, {&big, 1}, {&small, 1001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    const Eigen::MatrixXd P =
        vorl_test::random_points(c.points, {-1.1, -1.1, -1.1}, {1.1, 1.1, 1.1});
    std::vector<double> one;
    {
      ThreadCount t(1);
      one = winding3(*c.mesh, P);
    }
    for (int threads : {2, 3, 8}) {
      ThreadCount t(threads);
      const std::vector<double> many = winding3(*c.mesh, P);
      // Adding doubles in another order can change the last bits, so equal bytes mean the split
      // among threads must not regroup the sum of a point.
      ASSERT_EQ(0, std::memcmp(one.data(), many.data(), one.size() * sizeof(double)))
          << threads << " threads";
    }
    // One point at a time, element order, gives the same sums too.
    for (int j = 0; j < c.points; j += 97) {
      // A row of P is not contiguous in column-major storage; the copy makes a 1 by 3 matrix whose
      // data pointer can be passed on.
      const Eigen::MatrixXd q = P.row(j);
      ASSERT_EQ(one[j], winding3(*c.mesh, q)[0]);
    }
  }
}

TEST(Gyvel2, PolygonsAroundAndOutside) {
  const vorl_test::Polygon square = unit_square();
  const Eigen::MatrixXd P = points({{0.5, 0.5}, {2, 0.5}, {0.5, -3}});
  const std::vector<double> W = winding2(square, P);
  // In the plane a counter-clockwise loop counts negative; swapping the ends of each edge below
  // flips the sign.
  EXPECT_NEAR(W[0], -2 * pi, 1e-12);
  EXPECT_NEAR(W[1], 0.0, 1e-12);
  EXPECT_NEAR(W[2], 0.0, 1e-12);
  vorl_test::Polygon cw = square;
  cw.E.col(0).swap(cw.E.col(1));
  EXPECT_NEAR(winding2(cw, P)[0], 2 * pi, 1e-12);
}

TEST(Gyvel2, PointOnEndPointStaysFinite) {
  const vorl_test::Polygon square = unit_square();
  const std::vector<double> W = winding2(square, square.V);
  for (double w : W) EXPECT_TRUE(std::isfinite(w));
}

TEST(Gyvel2, ResultsDoNotDependOnThreadCount) {
  const vorl_test::Polygon p = vorl_test::circle_polygon(1500);
  Eigen::MatrixXd P = vorl_test::random_points(1001, {-1.5, -1.5, 0}, {1.5, 1.5, 0}).leftCols(2);
  std::vector<double> one;
  {
    ThreadCount t(1);
    one = winding2(p, P);
  }
  for (int j = 0; j < P.rows(); ++j) {
    // Points between 0.99 and 1.01 from the centre are left out, since the polygon lies just
    // within the unit circle and a point near an edge could be on either side.
    const bool in = P.row(j).norm()<0.99, out = P.row(j).norm()> 1.01;
    if (in) {
      EXPECT_NEAR(one[j], -2 * pi, 1e-9);
    }
    if (out) {
      EXPECT_NEAR(one[j], 0.0, 1e-9);
    }
  }
  ThreadCount t(8);
  const std::vector<double> many = winding2(p, P);
  EXPECT_EQ(0, std::memcmp(one.data(), many.data(), one.size() * sizeof(double)));
}
