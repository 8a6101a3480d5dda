/*
 * Lists the sides of each element by copying vertex indices from F, with the column count alone
 * choosing between triangles and tetrahedra.
 */
#include "vorl/all_edges.h"

VORL_ALL_EDGES_BEGIN

void all_edges(const Eigen::MatrixXi& F, Eigen::MatrixXi& E) {
  const Eigen::Index n = F.rows();
  if (F.cols() == 3) {
    // F and E must be distinct matrices, since resizing E would discard indices still to be read.
    E.resize(3 * n, 2);
    for (Eigen::Index i = 0; i < n; ++i) {
      E(i, 0) = F(i, 1);
      E(i, 1) = F(i, 2);
      E(n + i, 0) = F(i, 2);
      E(n + i, 1) = F(i, 0);
      E(2 * n + i, 0) = F(i, 0);
      E(2 * n + i, 1) = F(i, 1);
    }
  } else if (F.cols() == 4) {
    // Corner triples of the face opposite corner k, in block order.
    static const int face[4][3] = {{1, 3, 2}, {0, 2, 3}, {0, 3, 1}, {0, 1, 2}};
    // With n = 2, k = 3 and i = 1, row 7 receives corners 0, 1, 2 of tetrahedron 1.
    E.resize(4 * n, 3);
    for (int k = 0; k < 4; ++k) {
      for (Eigen::Index i = 0; i < n; ++i) {
        for (int j = 0; j < 3; ++j) E(k * n + i, j) = F(i, face[k][j]);
      }
    }
  } else {
    E.resize(0, 0);
  }
}

VORL_ALL_EDGES_END
