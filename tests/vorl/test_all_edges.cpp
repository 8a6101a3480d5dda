// Directed edges of triangles and oriented faces of tetrahedra.
#include <gtest/gtest.h>

#include <Eigen/Dense>

#include "vorl/all_edges.h"

// The copy compiled outside the vorl namespace (linked into this test).
void all_edges(const Eigen::MatrixXi& F, Eigen::MatrixXi& E);

namespace {

using Eigen::MatrixXi;

struct EdgeCase {
  const char* name;
  MatrixXi F;
  MatrixXi E;
};

TEST(AllEdges, ListsEdgesInBlocksByOppositeCorner) {
  const EdgeCase cases[] = {
      {"one triangle", MatrixXi{{0, 1, 2}}, MatrixXi{{1, 2}, {2, 0}, {0, 1}}},
      {"two triangles sharing 1-2", MatrixXi{{0, 1, 2}, {2, 1, 3}},
       MatrixXi{{1, 2}, {1, 3}, {2, 0}, {3, 2}, {0, 1}, {2, 1}}},
      {"one tetrahedron", MatrixXi{{0, 1, 2, 3}},
       MatrixXi{{1, 3, 2}, {0, 2, 3}, {0, 3, 1}, {0, 1, 2}}},
      {"two tetrahedra", MatrixXi{{0, 1, 2, 3}, {4, 5, 6, 7}},
       MatrixXi{
           {1, 3, 2}, {5, 7, 6}, {0, 2, 3}, {4, 6, 7}, {0, 3, 1}, {4, 7, 5}, {0, 1, 2}, {4, 5, 6}}},
      {"degenerate triangle kept as is", MatrixXi{{4, 4, 5}}, MatrixXi{{4, 5}, {5, 4}, {4, 4}}},
      {"no triangles", MatrixXi(0, 3), MatrixXi(0, 2)},
      {"no tetrahedra", MatrixXi(0, 4), MatrixXi(0, 3)},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    MatrixXi E(7, 7);  // stale contents must go
    vorl::all_edges(c.F, E);
    EXPECT_EQ(E.rows(), c.E.rows());
    EXPECT_EQ(E.cols(), c.E.cols());
    if (E.rows() == c.E.rows() && E.cols() == c.E.cols()) {
      EXPECT_EQ(E, c.E);
    }

    MatrixXi G;
    ::all_edges(c.F, G);
    EXPECT_TRUE(G.rows() == E.rows() && G.cols() == E.cols() && G == E)
        << "the copy outside the namespace differs";
  }
}

// The four faces of a tetrahedron are oriented alike: for a tetrahedron with
// (v1 - v0) x (v2 - v0) . (v3 - v0) < 0 every face normal points away from the
// opposite corner.
TEST(AllEdges, TetrahedronFacesPointOutward) {
  Eigen::MatrixXd V{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
  const MatrixXi T{{0, 1, 2, 3}, {3, 1, 0, 2}};  // second: same tet, other numbering
  for (int t = 0; t < T.rows(); ++t) {
    const Eigen::Vector3d a = V.row(T(t, 1)) - V.row(T(t, 0));
    const Eigen::Vector3d b = V.row(T(t, 2)) - V.row(T(t, 0));
    const Eigen::Vector3d c = V.row(T(t, 3)) - V.row(T(t, 0));
    ASSERT_LT(a.cross(b).dot(c), 0.0) << "fixture orientation";
  }
  MatrixXi E;
  vorl::all_edges(T, E);
  ASSERT_EQ(E.rows(), 8);
  for (int k = 0; k < 4; ++k) {
    for (int t = 0; t < 2; ++t) {
      const int row = k * 2 + t;
      const Eigen::Vector3d p0 = V.row(E(row, 0));
      const Eigen::Vector3d n =
          (Eigen::Vector3d(V.row(E(row, 1))) - p0).cross(Eigen::Vector3d(V.row(E(row, 2))) - p0);
      const Eigen::Vector3d opposite = V.row(T(t, k));
      EXPECT_LT(n.dot(opposite - p0), 0.0) << "block " << k << ", tetrahedron " << t;
    }
  }
}

}  // namespace
