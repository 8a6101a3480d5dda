// Per-face barycentres, edge lengths, doubled areas and unit normals.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "vorl/barycenter.h"
#include "vorl/doublearea.h"
#include "vorl/edge_lengths.h"
#include "vorl/per_face_normals.h"

namespace {

// Bit pattern, so -0 and NaN payloads compare exactly.
uint64_t bits(double x) {
  uint64_t b;
  // Copying the bytes is the defined way to view a double as an integer; a pointer cast would
  // break the aliasing rules.
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// A right triangle with legs of length 1 in the plane z = 0. The framework builds a new fixture
// for each test, so a test may change V or F without affecting the others.
struct UnitTriangle : testing::Test {
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  void SetUp() override {
    V.resize(3, 3);
    V << 0, 0, 0, 1, 0, 0, 0, 1, 0;
    F.resize(1, 3);
    F << 0, 1, 2;
  }
};

TEST_F(UnitTriangle, AllFourMeasures) {
  Eigen::MatrixXd L, BC, N;
  Eigen::VectorXd D;
  vorl::edge_lengths(V, F, L);
  ASSERT_EQ(L.rows(), 1);
  ASSERT_EQ(L.cols(), 3);
  // Column k holds the edge opposite corner k, so column 0 is the hypotenuse between corners 1 and
  // 2.
  EXPECT_EQ(L(0, 0), std::sqrt(2.0));
  EXPECT_EQ(L(0, 1), 1.0);
  EXPECT_EQ(L(0, 2), 1.0);

  // Heron in the fixed order does not give exactly 1.
  vorl::doublearea(L, D);
  ASSERT_EQ(D.size(), 1);
  // Pins the order of the floating-point operations: regrouping the product, or taking a cross
  // product instead, can change the last bits.
  EXPECT_EQ(bits(D(0)), bits(0.9999999999999996));

  vorl::per_face_normals(V, F, N);
  ASSERT_EQ(N.rows(), 1);
  ASSERT_EQ(N.cols(), 3);
  EXPECT_EQ(N(0, 0), 0.0);
  EXPECT_EQ(N(0, 1), 0.0);
  EXPECT_EQ(N(0, 2), 1.0);

  vorl::barycenter(V, F, BC);
  ASSERT_EQ(BC.rows(), 1);
  ASSERT_EQ(BC.cols(), 3);
  EXPECT_EQ(BC(0, 0), 1.0 * (1.0 / 3));  // scaled by the reciprocal
  EXPECT_EQ(BC(0, 1), 1.0 * (1.0 / 3));
  EXPECT_EQ(BC(0, 2), 0.0);
}

TEST_F(UnitTriangle, ReversedOrderFlipsNormalOnly) {
  // Swapping corners 1 and 2 also swaps length columns 1 and 2, which does not show here because
  // both legs are 1.
  F << 0, 2, 1;
  Eigen::MatrixXd L, N;
  vorl::edge_lengths(V, F, L);
  EXPECT_EQ(L(0, 0), std::sqrt(2.0));
  EXPECT_EQ(L(0, 1), 1.0);
  EXPECT_EQ(L(0, 2), 1.0);
  vorl::per_face_normals(V, F, N);
  EXPECT_EQ(N(0, 2), -1.0);
}

TEST_F(UnitTriangle, EdgeColumnsAreOppositeCorners) {
  V.row(2) << 0, 3, 0;  // corners 0-1 at distance 1, 0-2 at 3, 1-2 at sqrt(10)
  Eigen::MatrixXd L;
  vorl::edge_lengths(V, F, L);
  EXPECT_EQ(L(0, 0), std::sqrt(10.0));
  EXPECT_EQ(L(0, 1), 3.0);
  EXPECT_EQ(L(0, 2), 1.0);
}

TEST(FaceMeasures, EmptyFaces) {
  // The outputs start with wrong shapes, so the checks prove that they are resized even when there
  // is no face to compute.
  Eigen::MatrixXd V = Eigen::MatrixXd::Random(4, 3), L(2, 2), BC(2, 2), N(2, 2);
  Eigen::MatrixXi F(0, 3);
  Eigen::VectorXd D(5);
  vorl::edge_lengths(V, F, L);
  vorl::doublearea(V, F, D);
  vorl::per_face_normals(V, F, N);
  vorl::barycenter(V, F, BC);
  EXPECT_EQ(L.rows(), 0);
  EXPECT_EQ(L.cols(), 3);
  EXPECT_EQ(D.size(), 0);
  EXPECT_EQ(N.rows(), 0);
  EXPECT_EQ(N.cols(), 3);
  EXPECT_EQ(BC.rows(), 0);
  EXPECT_EQ(BC.cols(), 3);
}

TEST(FaceMeasures, DegenerateFaces) {
  Eigen::MatrixXd V(5, 3);
  V << 0, 0, 0,  //
      1, 0, 0,   //
      0, 1, 0,   //
      // A needle: Heron's product rounds below zero, so the doubled area
      // must come out NaN, not 0.
      0.12, 0.06, 0,  //
      0.33, 0.165, 0;
  Eigen::MatrixXi F(2, 3);
  F << 0, 1, 1,  // repeated corner
      0, 3, 4;   // collinear
  Eigen::MatrixXd L, N;
  Eigen::VectorXd D;
  vorl::edge_lengths(V, F, L);
  EXPECT_EQ(L(0, 0), 0.0);
  vorl::doublearea(L, D);
  // The lengths are 0, 1, 1, so s = 1 and the factor s - 1 is exactly zero, which gives 0 rather
  // than NaN.
  EXPECT_EQ(D(0), 0.0);
  // The fixture must really be such a needle.
  const double s = (L(1, 0) + L(1, 1) + L(1, 2)) * 0.5;
  // The grouping must stay the same as in the hand-written formula further down, since the sign of
  // this tiny product depends on rounding.
  ASSERT_LT(((s - L(1, 0)) * s) * (s - L(1, 1)) * (s - L(1, 2)), 0.0);
  EXPECT_TRUE(std::isnan(D(1)));
  vorl::per_face_normals(V, F, N);
  // In the needle each y is exactly half of x, so the cross product cancels to zero just as with
  // the repeated corner. Neither face has a direction, and the normal must say so with NaN.
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isnan(N(i, k))) << i << "," << k;
}

TEST(FaceMeasures, AreaFromVerticesEqualsTwoStepsBitForBit) {
  // A fixed seed repeats the same random faces on every run with the same library.
  srand(7);
  Eigen::MatrixXd V = Eigen::MatrixXd::Random(50, 3);
  Eigen::MatrixXi F(40, 3);
  // The single index runs over all 120 entries of F, and % 50 keeps each one a valid row of V.
  for (int i = 0; i < F.size(); ++i) F(i) = rand() % 50;
  Eigen::MatrixXd L;
  Eigen::VectorXd D1, D2;
  vorl::edge_lengths(V, F, L);
  vorl::doublearea(L, D1);
  vorl::doublearea(V, F, D2);
  ASSERT_EQ(D1.size(), 40);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(bits(D1(i)), bits(D2(i))) << i;

  // Heron as written, by hand.
  for (int i = 0; i < 40; ++i) {
    const double s = (L(i, 0) + L(i, 1) + L(i, 2)) * 0.5;
    // The factors are multiplied in exactly this order, because the comparison allows no
    // difference in the last bit.
    const double d = 2 * std::sqrt(((s - L(i, 0)) * s) * (s - L(i, 1)) * (s - L(i, 2)));
    EXPECT_EQ(bits(d), bits(D1(i))) << i;
  }
}

TEST(FaceMeasures, PlanarVertices) {
  Eigen::MatrixXd V(3, 2);
  V << 0, 0, 3, 0, 0, 4;
  Eigen::MatrixXi F(1, 3);
  F << 0, 1, 2;
  Eigen::MatrixXd L, BC;
  Eigen::VectorXd D;
  vorl::edge_lengths(V, F, L);
  EXPECT_EQ(L(0, 0), 5.0);
  EXPECT_EQ(L(0, 1), 4.0);
  EXPECT_EQ(L(0, 2), 3.0);
  vorl::doublearea(V, F, D);
  // With s = 6 the product is 1 * 6 * 2 * 3 = 36, whose root 6 is doubled to 12.
  EXPECT_EQ(D(0), 12.0);
  vorl::barycenter(V, F, BC);
  // The barycentre keeps the dimension of the vertices, two columns here, and is not padded to
  // three.
  EXPECT_EQ(BC.cols(), 2);
  EXPECT_EQ(BC(0, 0), 3.0 * (1.0 / 3));
}

TEST(FaceMeasures, BarycenterOfQuadsAndTets) {
  Eigen::MatrixXd V(4, 3);
  V << 0, 0, 0, 4, 0, 0, 4, 4, 0, 0, 4, 8;
  Eigen::MatrixXi F(1, 4);
  F << 0, 1, 2, 3;
  Eigen::MatrixXd BC;
  vorl::barycenter(V, F, BC);
  // The mean is over all four corners: x is (0 + 4 + 4 + 0) / 4 = 2, and z is 8 / 4 = 2.
  EXPECT_EQ(BC(0, 0), 2.0);
  EXPECT_EQ(BC(0, 1), 2.0);
  EXPECT_EQ(BC(0, 2), 2.0);
}

TEST(FaceMeasures, NormalsAreUnitAndThreadCountIndependent) {
  srand(11);
  Eigen::MatrixXd V = Eigen::MatrixXd::Random(200, 3);
  // 1001 faces do not divide evenly among 8 threads, so uneven shares are covered too.
  Eigen::MatrixXi F(1001, 3);
  // The second corner lies 1 to 50 places after the first and the third 60 to 129, so modulo 200
  // the three are always distinct and no face has a repeated corner.
  for (int i = 0; i < F.rows(); ++i)
    F.row(i) << i % 200, (i + 1 + i % 50) % 200, (i + 60 + i % 70) % 200;
  Eigen::MatrixXd N1, N8;
  const int saved = omp_get_max_threads();
  omp_set_num_threads(1);
  vorl::per_face_normals(V, F, N1);
  omp_set_num_threads(8);
  vorl::per_face_normals(V, F, N8);
  // The thread count outlasts this test, so it is put back for those that follow.
  omp_set_num_threads(saved);
  ASSERT_EQ(N1.rows(), 1001);
  for (int i = 0; i < N1.rows(); ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(bits(N1(i, k)), bits(N8(i, k)));
    EXPECT_NEAR(N1.row(i).norm(), 1.0, 1e-12);
    // Perpendicular to both edges.
    const Eigen::RowVector3d e1 = V.row(F(i, 1)) - V.row(F(i, 0));
    const Eigen::RowVector3d e2 = V.row(F(i, 2)) - V.row(F(i, 0));
    EXPECT_NEAR(N1.row(i).dot(e1), 0.0, 1e-12);
    EXPECT_NEAR(N1.row(i).dot(e2), 0.0, 1e-12);
  }
}

TEST(FaceMeasures, RowMajorNormalsMatchColumnMajor) {
  // Row-major storage and unsigned indices exercise other template arguments than the plain
  // dynamic matrices used elsewhere.
  Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor> V(4, 3), N;
  V << 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1;
  Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> F(2, 3);
  F << 0, 1, 2, 0, 3, 1;
  vorl::per_face_normals(V, F, N);
  Eigen::MatrixXd Vc = V, Nc;
  Eigen::MatrixXi Fc = F.cast<int>();
  vorl::per_face_normals(Vc, Fc, Nc);
  // Converting N to column-major order changes the layout but not the values, so the comparison is
  // exact.
  EXPECT_EQ(Eigen::MatrixXd(N), Nc);
  // Face 0, 3, 1 has edges along z and then x, whose cross product points along +y.
  EXPECT_EQ(N(1, 1), 1.0);
}

}  // namespace
