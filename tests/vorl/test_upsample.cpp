// Midpoint subdivision: numbering of the new vertices, the four children of
// each face, shared and non-manifold edges, the in-place form.
#include <gtest/gtest.h>

#include <array>

#include "vorl/upsample.h"

namespace {

Eigen::MatrixXi faces(std::initializer_list<std::array<int, 3>> rows) {
  Eigen::MatrixXi F(rows.size(), 3);
  int i = 0;
  for (auto& r : rows) F.row(i++) << r[0], r[1], r[2];
  return F;
}

}  // namespace

TEST(Upsample, OneTriangle) {
  Eigen::MatrixXd V(3, 3);
  V << 0, 0, 0, 2, 0, 0, 0, 2, 0;
  const Eigen::MatrixXi F = faces({{0, 1, 2}});
  Eigen::MatrixXd NV;
  Eigen::MatrixXi NF;
  vorl::upsample(V, F, NV, NF);
  Eigen::MatrixXd expectV(6, 3);
  expectV << 0, 0, 0, 2, 0, 0, 0, 2, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0;
  EXPECT_EQ(NV, expectV);
  EXPECT_EQ(NF, faces({{0, 3, 5}, {1, 4, 3}, {3, 4, 5}, {4, 2, 5}}));
}

TEST(Upsample, SharedEdgeGetsOneMidpoint) {
  Eigen::MatrixXd V(4, 3);
  V << 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0;
  const Eigen::MatrixXi F = faces({{0, 1, 2}, {2, 1, 3}});
  Eigen::MatrixXd NV;
  Eigen::MatrixXi NF;
  vorl::upsample(V, F, NV, NF);
  ASSERT_EQ(NV.rows(), 9);
  EXPECT_EQ(NV.topRows(4), V);
  // Face 0: x=4 (0-1), y=5 (1-2), z=6 (2-0); face 1: x=5 (2-1), y=7 (1-3), z=8 (3-2).
  EXPECT_EQ(NF, faces({{0, 4, 6},
                       {1, 5, 4},
                       {4, 5, 6},
                       {5, 2, 6},
                       {2, 5, 8},
                       {1, 7, 5},
                       {5, 7, 8},
                       {7, 3, 8}}));
  EXPECT_EQ(NV.row(5), Eigen::RowVector3d(0.5, 0.5, 0));
  EXPECT_EQ(NV.row(7), Eigen::RowVector3d(1, 0.5, 0));
}

TEST(Upsample, EdgeOfThreeFacesGetsTwoMidpoints) {
  Eigen::MatrixXd V(5, 3);
  V << 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1;
  // Edge 0-1 is shared by all three faces.
  const Eigen::MatrixXi F = faces({{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
  Eigen::MatrixXd NV;
  Eigen::MatrixXi NF;
  vorl::upsample(V, F, NV, NF);
  // Face 0 keeps its own midpoint of 0-1; faces 1 and 2 share a second one
  // at the same place.
  const int m0 = NF(0, 1), m1 = NF(4, 1), m2 = NF(8, 1);
  EXPECT_NE(m0, m1);
  EXPECT_EQ(m1, m2);
  EXPECT_EQ(NV.row(m0), NV.row(m1));
  EXPECT_EQ(NV.row(m0), Eigen::RowVector3d(0.5, 0, 0));
  EXPECT_EQ(NV.rows(), 5 + 3 * 3 - 2 + 1);
}

TEST(Upsample, EmptyFacesKeepVertices) {
  Eigen::MatrixXd V(2, 2);
  V << 1, 2, 3, 4;
  const Eigen::MatrixXi F(0, 3);
  Eigen::MatrixXd NV;
  Eigen::MatrixXi NF;
  vorl::upsample(V, F, NV, NF);
  EXPECT_EQ(NV, V);
  EXPECT_EQ(NF.rows(), 0);
  EXPECT_EQ(NF.cols(), 3);
}

TEST(Upsample, InPlaceRepeatsAndKeepsInputVerticesFirst) {
  // A closed tetrahedron: every edge shared, so #V + #E after each step.
  Eigen::MatrixXd V(4, 3);
  V << 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1;
  Eigen::MatrixXi F = faces({{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}});
  const Eigen::MatrixXd V0 = V;
  Eigen::MatrixXd NV;
  Eigen::MatrixXi NF;
  vorl::upsample(V, F, NV, NF);
  for (int n = 1; n <= 3; ++n) {
    const Eigen::Index nv = V.rows(), nf = F.rows();
    vorl::upsample(V, F);
    EXPECT_EQ(F.rows(), 4 * nf);
    EXPECT_EQ(V.rows(), nv + nf * 3 / 2);  // Euler: closed mesh, E = 3F/2
    EXPECT_EQ(V.topRows(4), V0);
    if (n == 1) {
      EXPECT_EQ(V, NV);
      EXPECT_EQ(F, NF);
    }
    EXPECT_GE(F.minCoeff(), 0);
    EXPECT_LT(F.maxCoeff(), V.rows());
  }
}
