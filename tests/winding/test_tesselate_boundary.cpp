// Boundary caps: fans with the same oriented boundary as the faces they stand
// for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "test_util.h"
#include "vorl/read.h"
#include "winding/exterior_edges.h"
#include "winding/gyvel.h"
#include "winding/tesselate_boundary.h"

namespace {

using Eigen::MatrixXd;
using Eigen::MatrixXi;

const int kMaxDraw = 2147483647;

TEST(FanCentreIndex, MapsEveryDrawIntoTheEdgeList) {
  struct Case {
    int r, n, k;
  } cases[] = {
      {0, 1, 0},
      {0, 5, 0},
      {kMaxDraw, 1, 0},
      {kMaxDraw, 2, 1},
      {kMaxDraw, 5, 4},
      {kMaxDraw, 1000000, 999999},
      {kMaxDraw - 1, 5, 4},
      {1073741823, 2, 0},  // just below one half
      {1073741824, 2, 1},
      {858993458, 5, 1},  // either side of two fifths
      {858993459, 5, 2},
      {429496729, 5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fan_centre_index(c.r, c.n), c.k) << "r = " << c.r << ", n = " << c.n;
  }
  // Draws from both ends of the range stay within the list and never
  // decrease with r.
  for (int n = 1; n <= 40; ++n) {
    int last = 0;
    for (long long r : {0LL, 1LL, 1000LL, 1LL << 30, (long long)kMaxDraw - 2,
                        (long long)kMaxDraw - 1, (long long)kMaxDraw}) {
      const int k = fan_centre_index(static_cast<int>(r), n);
      EXPECT_GE(k, 0);
      EXPECT_LT(k, n) << "r = " << r << ", n = " << n;
      EXPECT_GE(k, last);
      last = k;
    }
  }
}

// Rows with both ends equal: they bound nothing and are dropped when
// boundaries are compared (a cap never holds the zero-length edge at its own
// centre).
MatrixXi without_zero_length(const MatrixXi& E) {
  std::vector<int> keep;
  for (int r = 0; r < E.rows(); ++r)
    if (E(r, 0) != E(r, 1)) keep.push_back(r);
  MatrixXi out(keep.size(), 2);
  for (size_t i = 0; i < keep.size(); ++i) out.row(i) = E.row(keep[i]);
  return out;
}

MatrixXi stack(const MatrixXi& A, const MatrixXi& B) {
  MatrixXi S(A.rows() + B.rows(), 3);
  if (A.rows() > 0) S.topRows(A.rows()) = A;
  if (B.rows() > 0) S.bottomRows(B.rows()) = B;
  return S;
}

MatrixXi reversed(const MatrixXi& F) {
  MatrixXi R = F;
  R.col(1) = F.col(2);
  R.col(2) = F.col(1);
  return R;
}

struct Mesh {
  std::string name;
  MatrixXi F;
};

std::vector<Mesh> cap_meshes() {
  std::vector<Mesh> meshes = {
      {"closed tetrahedron", MatrixXi{{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}}},
      {"closed octahedron",
       MatrixXi{
           {0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}}},
      {"one triangle", MatrixXi{{0, 1, 2}}},
      {"square", MatrixXi{{0, 1, 2}, {0, 2, 3}}},
      {"cube without its top", MatrixXi{{0, 2, 3},
                                        {0, 3, 1},
                                        {0, 1, 5},
                                        {0, 5, 4},
                                        {2, 6, 7},
                                        {2, 7, 3},
                                        {0, 4, 6},
                                        {0, 6, 2},
                                        {1, 3, 7},
                                        {1, 7, 5}}},
      // open tube: two boundary loops, at most one through the centre
      {"open tube",
       MatrixXi{
           {0, 1, 4}, {1, 5, 4}, {1, 2, 5}, {2, 6, 5}, {2, 3, 6}, {3, 7, 6}, {3, 0, 7}, {0, 4, 7}}},
      {"two separate triangles", MatrixXi{{0, 1, 2}, {3, 4, 5}}},
      {"non-manifold fin", MatrixXi{{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}},
      {"duplicated face", MatrixXi{{0, 1, 2}, {0, 1, 2}}},
      {"duplicated face in a square", MatrixXi{{0, 1, 2}, {0, 2, 3}, {0, 2, 3}}},
      {"inconsistent orientation", MatrixXi{{0, 1, 2}, {1, 2, 3}}},
      {"repeated corner", MatrixXi{{0, 0, 1}}},
      {"repeated corner beside a triangle", MatrixXi{{0, 1, 3}, {0, 1, 2}, {0, 0, 3}}},
      {"all corners equal", MatrixXi{{2, 2, 2}, {0, 1, 2}}},
      {"no faces", MatrixXi(0, 3)},
  };
  // Seeded soups over few vertices: every kind of repetition and non-manifold
  // edge at once.
  std::mt19937 gen(7);
  for (int t = 0; t < 60; ++t) {
    const int nv = 3 + t % 6;
    const int nf = 1 + t % 9;
    std::uniform_int_distribution<int> vertex(0, nv - 1);
    MatrixXi F(nf, 3);
    for (int i = 0; i < nf; ++i)
      for (int j = 0; j < 3; ++j) F(i, j) = vertex(gen);
    meshes.push_back({"soup " + std::to_string(t), F});
  }
  return meshes;
}

// The properties the hierarchy relies on, for whatever centre the draw picks:
// the cap bounds what the faces bound, and faces plus reversed cap bound
// nothing.
void expect_cap_properties(const MatrixXi& F, const MatrixXi& cap) {
  const MatrixXi E = exterior_edges(F);
  if (E.rows() == 0) {
    EXPECT_EQ(cap.rows(), 0);
    EXPECT_EQ(cap.cols(), 3);
    return;
  }
  if (cap.rows() == 0) {
    EXPECT_EQ(cap.cols(), 0);
  } else {
    ASSERT_EQ(cap.cols(), 3);
  }

  // One centre, the start of some boundary edge, and no triangle that
  // touches it twice.
  if (cap.rows() > 0) {
    const int c = cap(0, 0);
    bool starts_an_edge = false;
    int touching = 0;
    for (int r = 0; r < E.rows(); ++r) {
      starts_an_edge = starts_an_edge || E(r, 0) == c;
      touching += E(r, 0) == c || E(r, 1) == c;
    }
    EXPECT_TRUE(starts_an_edge);
    EXPECT_EQ(cap.rows(), E.rows() - touching);
    for (int r = 0; r < cap.rows(); ++r) {
      EXPECT_EQ(cap(r, 0), c);
      EXPECT_NE(cap(r, 1), c);
      EXPECT_NE(cap(r, 2), c);
    }
  }

  const MatrixXi capE = cap.rows() > 0 ? exterior_edges(cap) : MatrixXi(0, 2);
  EXPECT_EQ(without_zero_length(capE), without_zero_length(E));
  const MatrixXi closed = cap.rows() > 0 ? stack(F, reversed(cap)) : F;
  EXPECT_EQ(without_zero_length(exterior_edges(closed)).rows(), 0);
}

TEST(TesselateBoundary, CapBoundsWhatTheFacesBound) {
  for (const Mesh& m : cap_meshes()) {
    SCOPED_TRACE(m.name);
    // Several seeds, so that different centres are tried.
    for (unsigned seed : {1u, 2u, 3u, 77u, 12345u}) {
      std::srand(seed);
      const MatrixXi cap = tesselate_boundary(m.F);
      expect_cap_properties(m.F, cap);
      if (testing::Test::HasFailure()) return;
    }
  }
}

// One draw for every non-empty boundary, none for closed or empty input, and
// the centre is the start of the edge that draw selects.
TEST(TesselateBoundary, DrawsOnceAndCentresOnTheDrawnEdge) {
  for (const Mesh& m : cap_meshes()) {
    SCOPED_TRACE(m.name);
    const MatrixXi E = exterior_edges(m.F);
    std::srand(99);
    const int r = std::rand();
    const int next = std::rand();

    std::srand(99);
    MatrixXi cap;
    tesselate_boundary(m.F, cap);
    const int after = std::rand();
    if (E.rows() == 0) {
      EXPECT_EQ(after, r) << "closed input must not draw";
      continue;
    }
    EXPECT_EQ(after, next) << "expected exactly one draw";
    const int c = E(fan_centre_index(r, static_cast<int>(E.rows())), 0);
    for (int i = 0; i < cap.rows(); ++i) EXPECT_EQ(cap(i, 0), c);
  }
}

TEST(TesselateBoundary, SmallCapsHaveTheExpectedShape) {
  // One triangle: itself, rotated so the centre comes first.
  const MatrixXi T{{0, 1, 2}};
  for (unsigned seed : {1u, 5u, 9u}) {
    std::srand(seed);
    const MatrixXi cap = tesselate_boundary(T);
    ASSERT_EQ(cap.rows(), 1);
    const MatrixXi rotations{{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
    bool found = false;
    for (int k = 0; k < 3; ++k) found = found || cap.row(0) == rotations.row(k);
    EXPECT_TRUE(found) << cap;
  }
  // A square closes with two triangles; a closed or empty mesh with 0 x 3;
  // a boundary that is only the zero-length edge at the centre with 0 x 0.
  EXPECT_EQ(tesselate_boundary(MatrixXi{{0, 1, 2}, {0, 2, 3}}).rows(), 2);
  const MatrixXi closed = tesselate_boundary(MatrixXi{{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}});
  EXPECT_EQ(closed.rows(), 0);
  EXPECT_EQ(closed.cols(), 3);
  const MatrixXi empty = tesselate_boundary(MatrixXi(0, 3));
  EXPECT_EQ(empty.rows(), 0);
  EXPECT_EQ(empty.cols(), 3);
  const MatrixXi degenerate = tesselate_boundary(MatrixXi{{0, 0, 1}});
  EXPECT_EQ(degenerate.rows(), 0);
  EXPECT_EQ(degenerate.cols(), 0);
}

double winding(const MatrixXd& V, const MatrixXi& F, const Eigen::Vector3d& p) {
  double w = 0;
  gyvel_3<int>(V.data(), static_cast<int>(V.rows()), F.data(), static_cast<int>(F.rows()), p.data(),
               1, &w);
  return w;
}

// Outside the convex hull the cap and the faces give the same winding number.
TEST(TesselateBoundary, CapMatchesFacesOutsideTheHull) {
  const MatrixXd V{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                   {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  const MatrixXi open_cube{{0, 2, 3}, {0, 3, 1}, {0, 1, 5}, {0, 5, 4}, {2, 6, 7},
                           {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  const Eigen::Vector3d points[] = {
      {0.5, 0.5, 1.7}, {2.0, -1.0, 0.3}, {-0.4, 0.5, 0.5}, {0.5, 0.5, -3.0}, {3.0, 3.0, 3.0}};
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    std::srand(seed);
    const MatrixXi cap = tesselate_boundary(open_cube);
    ASSERT_EQ(cap.rows(), 2);
    for (const Eigen::Vector3d& p : points) {
      const double wf = winding(V, open_cube, p);
      EXPECT_NEAR(winding(V, cap, p), wf, 1e-12) << p.transpose();
    }
    // Above the missing lid the faces are seen through the hole: a real,
    // non-zero value that the cap must reproduce.
    EXPECT_GT(std::abs(winding(V, open_cube, points[0])), 0.1);
  }
}

// The shared fixture meshes: the cap keeps their boundary and their winding
// numbers at points well outside the mesh.
TEST(TesselateBoundary, FixtureMeshes) {
  for (const char* name : {"tet-closed.off", "cube-closed.off", "cube-open.off",
                           "fin-nonmanifold.off", "cross-selfintersecting.off", "degenerate.off"}) {
    SCOPED_TRACE(name);
    MatrixXd V;
    MatrixXi F;
    ASSERT_TRUE(vorl::read(vorl_test::data_path(name), V, F));
    ASSERT_EQ(F.cols(), 3);
    const Eigen::RowVector3d lo = V.colwise().minCoeff(), hi = V.colwise().maxCoeff();
    const Eigen::Vector3d mid = (0.5 * (lo + hi)).transpose();
    const double reach = 2.0 * (hi - lo).norm() + 1.0;
    for (unsigned seed : {1u, 2u, 3u}) {
      std::srand(seed);
      const MatrixXi cap = tesselate_boundary(F);
      expect_cap_properties(F, cap);
      for (const Eigen::Vector3d& dir :
           {Eigen::Vector3d(1, 0.2, 0.1), Eigen::Vector3d(-0.3, 1, 0.5),
            Eigen::Vector3d(0.1, -0.4, -1)}) {
        const Eigen::Vector3d p = mid + reach * dir;
        const double wcap = cap.rows() > 0 ? winding(V, cap, p) : 0.0;
        EXPECT_NEAR(wcap, winding(V, F, p), 1e-12) << p.transpose();
      }
    }
  }
}

}  // namespace
