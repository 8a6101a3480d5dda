// Merging coincident vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "test_util.h"
#include "vorl/remove_duplicate_vertices.h"

namespace {

using Eigen::MatrixXd;
using Eigen::MatrixXi;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Merged {
  MatrixXd SV;
  MatrixXi SVI, SVJ, SF;
};

Merged merge(const MatrixXd& V, const MatrixXi& F, double epsilon) {
  Merged m;
  vorl::remove_duplicate_vertices(V, F, epsilon, m.SV, m.SVI, m.SVJ, m.SF);
  return m;
}

// What holds whatever the representative: each group's row is one of its
// members, every vertex maps into SV, and faces follow their vertices.
void expect_consistent(const MatrixXd& V, const MatrixXi& F, const Merged& m) {
  ASSERT_EQ(m.SVI.rows(), m.SV.rows());
  ASSERT_EQ(m.SVJ.rows(), V.rows());
  ASSERT_EQ(m.SV.cols(), V.cols());
  for (int g = 0; g < m.SV.rows(); ++g) {
    ASSERT_GE(m.SVI(g), 0);
    ASSERT_LT(m.SVI(g), V.rows());
    EXPECT_EQ(m.SVJ(m.SVI(g)), g);
    if (!V.row(m.SVI(g)).hasNaN()) {
      EXPECT_EQ(m.SV.row(g), V.row(m.SVI(g)));
    }
  }
  for (int i = 0; i < V.rows(); ++i) {
    ASSERT_GE(m.SVJ(i), 0);
    ASSERT_LT(m.SVJ(i), m.SV.rows());
  }
  ASSERT_EQ(m.SF.rows(), F.rows());
  ASSERT_EQ(m.SF.cols(), F.cols());
  for (int f = 0; f < F.rows(); ++f)
    for (int c = 0; c < F.cols(); ++c) EXPECT_EQ(m.SF(f, c), m.SVJ(F(f, c)));
}

TEST(RemoveDuplicateVertices, ExactBranchForZeroNegativeAndNaNEpsilon) {
  const MatrixXd V{{1, 0, 0}, {0, 0, 0}, {1, 0, 0}};
  const MatrixXi F{{0, 1, 2}};
  for (double epsilon : {0.0, -1.0, kNaN}) {
    SCOPED_TRACE(testing::Message() << "epsilon " << epsilon);
    const Merged m = merge(V, F, epsilon);
    EXPECT_EQ(m.SV, (MatrixXd{{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(m.SVJ, (MatrixXi{{1}, {0}, {1}}));
    ASSERT_EQ(m.SVI.rows(), 2);
    EXPECT_EQ(m.SVI(0), 1);
    EXPECT_TRUE(m.SVI(1) == 0 || m.SVI(1) == 2);
    EXPECT_EQ(m.SF, (MatrixXi{{1, 0, 1}}));
    expect_consistent(V, F, m);
  }
}

// A cube whose six faces each bring their own four corners: 24 rows, every
// corner three times, zeros written with both signs.
TEST(RemoveDuplicateVertices, SplitCubeBecomesClosedEightVertexCube) {
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  MatrixXd V(24, 3);
  MatrixXi F(12, 3);
  for (int q = 0; q < 6; ++q) {
    for (int k = 0; k < 4; ++k) {
      const int corner = quads[q][k];
      for (int axis = 0; axis < 3; ++axis) {
        const bool one = corner & (4 >> axis);
        V(4 * q + k, axis) = one ? 1.0 : ((q + k + axis) % 2 ? -0.0 : 0.0);
      }
    }
    F.row(2 * q) << 4 * q, 4 * q + 1, 4 * q + 2;
    F.row(2 * q + 1) << 4 * q, 4 * q + 2, 4 * q + 3;
  }

  // Exact merge, and a grid merge of slightly jittered corners.
  MatrixXd jittered = V;
  std::mt19937 gen(1);
  std::uniform_real_distribution<double> jitter(-1e-9, 1e-9);
  for (int i = 0; i < jittered.size(); ++i) jittered(i) += jitter(gen);

  for (const auto& run : {std::make_pair(&V, 0.0), std::make_pair(&jittered, 1e-6)}) {
    SCOPED_TRACE(testing::Message() << "epsilon " << run.second);
    const Merged m = merge(*run.first, F, run.second);
    expect_consistent(*run.first, F, m);
    ASSERT_EQ(m.SV.rows(), 8);
    // Corners come in lexicographic order: x, then y, then z.
    for (int c = 0; c < 8; ++c) {
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(m.SV(c, axis), (c & (4 >> axis)) ? 1.0 : 0.0, 1e-8) << "corner " << c;
      }
    }
    // Closed: every directed edge is met exactly once by each orientation.
    std::map<std::pair<int, int>, int> directed;
    for (int f = 0; f < m.SF.rows(); ++f)
      for (int k = 0; k < 3; ++k) ++directed[{m.SF(f, k), m.SF(f, (k + 1) % 3)}];
    EXPECT_EQ(directed.size(), 36u);
    for (const auto& e : directed) {
      EXPECT_EQ(e.second, 1);
      const auto back = directed.find({e.first.second, e.first.first});
      EXPECT_TRUE(back != directed.end() && back->second == 1);
    }
  }
}

TEST(RemoveDuplicateVertices, SignedZerosMerge) {
  const MatrixXd V{{0.0, 1.0, -0.0}, {-0.0, 1.0, 0.0}, {-0.0, 1.0, -0.0}, {0.0, 2.0, 0.0}};
  MatrixXd SV;
  MatrixXi SVI, SVJ;
  for (double epsilon : {0.0, 0.01}) {
    vorl::remove_duplicate_vertices(V, epsilon, SV, SVI, SVJ);
    EXPECT_EQ(SV.rows(), 2) << "epsilon " << epsilon;
    EXPECT_EQ(SVJ, (MatrixXi{{0}, {0}, {0}, {1}}));
  }
}

// Cells are 10 * epsilon wide, boundaries at odd multiples of 5 * epsilon, a
// coordinate on a boundary going away from zero.
TEST(RemoveDuplicateVertices, GridCellsAndTheirBoundaries) {
  struct Case {
    const char* name;
    double epsilon;
    std::vector<double> x;
    std::vector<int> group;  // expected SVJ
  } cases[] = {
      // cells 1.0 wide: 0.6 and 1.4 (0.8 apart) merge, 0.4 and 0.6 do not
      {"far apart but one cell", 0.1, {0.4, 0.6, 1.4}, {0, 1, 1}},
      // cells 0.5 wide: 0.24 -> 0, 0.25 and 0.26 -> 1, -0.25 -> -1,
      // -0.24 -> the cell around zero
      {"boundaries go away from zero", 0.05, {-0.25, 0.24, 0.25, 0.26, -0.24}, {0, 1, 2, 2, 1}},
      {"far from the origin", 0.05, {-100.25, -100.2, 100.25, 100.24}, {0, 1, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatrixXd V(c.x.size(), 1);
    for (size_t i = 0; i < c.x.size(); ++i) V(i, 0) = c.x[i];
    MatrixXd SV;
    MatrixXi SVI, SVJ;
    vorl::remove_duplicate_vertices(V, c.epsilon, SV, SVI, SVJ);
    ASSERT_EQ(SVJ.rows(), V.rows());
    for (size_t i = 0; i < c.x.size(); ++i) EXPECT_EQ(SVJ(i), c.group[i]) << "x = " << c.x[i];
    // Representatives keep their own, unrounded coordinates.
    for (int g = 0; g < SV.rows(); ++g) EXPECT_EQ(SV(g, 0), V(SVI(g), 0));
  }
}

TEST(RemoveDuplicateVertices, NoDuplicatesMeansSortedRowsAndRenumberedFaces) {
  const MatrixXd V{{2, 0, 0}, {0, 1, 0}, {0, 0, 5}, {0, 0, 1}};
  MatrixXi F{{0, 1, 2}, {2, 1, 3}};
  const MatrixXi F0 = F;
  MatrixXd SV;
  MatrixXi SVI, SVJ;
  // SF is F itself here.
  vorl::remove_duplicate_vertices(V, F, 0.0, SV, SVI, SVJ, F);
  EXPECT_EQ(SV, (MatrixXd{{0, 0, 1}, {0, 0, 5}, {0, 1, 0}, {2, 0, 0}}));
  EXPECT_EQ(SVI, (MatrixXi{{3}, {2}, {1}, {0}}));
  EXPECT_EQ(F, (MatrixXi{{3, 2, 1}, {1, 2, 0}}));
  for (int f = 0; f < 2; ++f)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(SV.row(F(f, c)), V.row(F0(f, c)));
}

TEST(RemoveDuplicateVertices, EmptyInput) {
  const Merged m = merge(MatrixXd(0, 3), MatrixXi(0, 3), 0.0);
  EXPECT_EQ(m.SV.rows(), 0);
  EXPECT_EQ(m.SV.cols(), 3);
  EXPECT_EQ(m.SVI.size(), 0);
  EXPECT_EQ(m.SVJ.size(), 0);
  EXPECT_EQ(m.SF.rows(), 0);
  EXPECT_EQ(m.SF.cols(), 3);

  const Merged g = merge(MatrixXd(0, 3), MatrixXi(0, 4), 0.5);
  EXPECT_EQ(g.SV.rows(), 0);
  EXPECT_EQ(g.SF.cols(), 4);
}

// Without columns the grid has no column list to take: the empty range is
// reported, and the result is the exact branch's.
TEST(RemoveDuplicateVertices, GridWithoutColumnsReportsTheEmptyRange) {
  MatrixXd SV;
  MatrixXi SVI, SVJ;
  const auto out = vorl_test::capture(
      [&] { vorl::remove_duplicate_vertices(MatrixXd(3, 0), 0.1, SV, SVI, SVJ); });
  EXPECT_FALSE(out.err.empty());
  EXPECT_EQ(SV.rows(), 1);
  EXPECT_EQ(SV.cols(), 0);
  EXPECT_EQ(SVJ, MatrixXi::Zero(3, 1));
}

// NaN coordinates neither merge nor push an index out of range, in either
// branch.
TEST(RemoveDuplicateVertices, VerticesHoldingNaNStayInBounds) {
  std::mt19937 gen(4);
  std::uniform_int_distribution<int> pick(0, 3);
  MatrixXd V(300, 3);
  int nan_rows = 0;
  for (int i = 0; i < V.rows(); ++i) {
    for (int j = 0; j < 3; ++j) V(i, j) = pick(gen) == 0 ? kNaN : pick(gen) * 0.5;
    nan_rows += V.row(i).hasNaN();
  }
  MatrixXi F(100, 3);
  for (int i = 0; i < F.size(); ++i) F(i) = i % V.rows();
  for (double epsilon : {0.0, 0.01}) {
    SCOPED_TRACE(testing::Message() << "epsilon " << epsilon);
    const Merged m = merge(V, F, epsilon);
    expect_consistent(V, F, m);
    int nan_groups = 0;
    for (int g = 0; g < m.SV.rows(); ++g) nan_groups += m.SV.row(g).hasNaN();
    EXPECT_EQ(nan_groups, nan_rows);
  }
}

}  // namespace
