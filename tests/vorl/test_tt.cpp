// Triangle-triangle adjacency.
#include <gtest/gtest.h>

#include <Eigen/Dense>

#include "vorl/tt.h"

namespace {

using Eigen::MatrixXd;
using Eigen::MatrixXi;

struct Adjacency {
  MatrixXi TT, TTi;
};

Adjacency adjacency(const MatrixXi& F) {
  const MatrixXd V;  // never read
  Adjacency a;
  vorl::tt(V, F, a.TT, a.TTi);
  MatrixXi only_tt;
  vorl::tt(V, F, only_tt);
  EXPECT_EQ(only_tt, a.TT) << "the TT-only form disagrees";
  return a;
}

TEST(TriangleAdjacency, SmallPatterns) {
  struct Case {
    const char* name;
    MatrixXi F, TT, TTi;
  } cases[] = {
      {"one triangle", MatrixXi{{0, 1, 2}}, MatrixXi{{-1, -1, -1}}, MatrixXi{{-1, -1, -1}}},
      // edge 1 of face 0 (1->2) is edge 0 of face 1 (2->1)
      {"two triangles sharing 1-2", MatrixXi{{0, 1, 2}, {2, 1, 3}},
       MatrixXi{{-1, 1, -1}, {0, -1, -1}}, MatrixXi{{-1, 0, -1}, {1, -1, -1}}},
      // same direction on the shared edge: linked all the same
      {"inconsistent orientation", MatrixXi{{0, 1, 2}, {1, 2, 3}},
       MatrixXi{{-1, 1, -1}, {0, -1, -1}}, MatrixXi{{-1, 0, -1}, {1, -1, -1}}},
      // edge 0-1 is edge 0 of every face: 0 -> 1, 1 -> 2, 2 -> 1
      {"three faces on one edge", MatrixXi{{0, 1, 2}, {1, 0, 3}, {0, 1, 4}},
       MatrixXi{{1, -1, -1}, {2, -1, -1}, {1, -1, -1}},
       MatrixXi{{0, -1, -1}, {0, -1, -1}, {0, -1, -1}}},
      // edges 1 (4->5) and 2 (5->4) of the face share a key and link to it
      {"repeated vertex", MatrixXi{{4, 4, 5}}, MatrixXi{{-1, 0, 0}}, MatrixXi{{-1, 2, 1}}},
      {"no faces", MatrixXi(0, 3), MatrixXi(0, 3), MatrixXi(0, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Adjacency a = adjacency(c.F);
    ASSERT_EQ(a.TT.rows(), c.TT.rows());
    ASSERT_EQ(a.TT.cols(), c.TT.cols());
    ASSERT_EQ(a.TTi.rows(), c.TTi.rows());
    ASSERT_EQ(a.TTi.cols(), c.TTi.cols());
    EXPECT_EQ(a.TT, c.TT);
    EXPECT_EQ(a.TTi, c.TTi);
  }
}

TEST(TriangleAdjacency, RecordsAreSortedByEdgeThenFace) {
  const MatrixXi F{{2, 1, 0}, {1, 2, 3}};
  std::vector<std::vector<int>> records;
  vorl::tt_preprocess(MatrixXd(), F, records);
  const std::vector<std::vector<int>> expected = {{0, 1, 0, 1}, {0, 2, 0, 2}, {1, 2, 0, 0},
                                                  {1, 2, 1, 0}, {1, 3, 1, 2}, {2, 3, 1, 1}};
  EXPECT_EQ(records, expected);

  MatrixXi TT, TTi;
  vorl::tt_extractTT(F, records, TT);
  vorl::tt_extractTTi(F, records, TTi);
  EXPECT_EQ(TT, (MatrixXi{{1, -1, -1}, {0, -1, -1}}));
  EXPECT_EQ(TTi, (MatrixXi{{0, -1, -1}, {0, -1, -1}}));
}

// On a closed manifold every edge has exactly one neighbour, and following
// the link and back returns to the same face and edge.
TEST(TriangleAdjacency, ClosedOctahedronLinksEveryEdgeBothWays) {
  const MatrixXi F{{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                   {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
  const Adjacency a = adjacency(F);
  for (int f = 0; f < F.rows(); ++f) {
    for (int i = 0; i < 3; ++i) {
      const int g = a.TT(f, i), j = a.TTi(f, i);
      ASSERT_GE(g, 0) << "face " << f << " edge " << i;
      ASSERT_GE(j, 0);
      EXPECT_NE(g, f);
      EXPECT_EQ(a.TT(g, j), f);
      EXPECT_EQ(a.TTi(g, j), i);
      // the neighbour's edge j is the same edge, run the other way
      EXPECT_EQ(F(g, j), F(f, (i + 1) % 3));
      EXPECT_EQ(F(g, (j + 1) % 3), F(f, i));
    }
  }
}

// Rows are closed polygons of any width; a quad's edge 3 runs from corner 3
// back to corner 0.
TEST(TriangleAdjacency, QuadsUseTheirOwnColumnCount) {
  const MatrixXi F{{0, 1, 2, 3}, {0, 3, 4, 5}};
  MatrixXi TT, TTi;
  vorl::tt(MatrixXi(), F, TT, TTi);
  EXPECT_EQ(TT, (MatrixXi{{-1, -1, -1, 1}, {0, -1, -1, -1}}));
  EXPECT_EQ(TTi, (MatrixXi{{-1, -1, -1, 0}, {3, -1, -1, -1}}));
}

}  // namespace
