/*
 * Turns a face list into its boundary edges, picks one edge's start as the fan centre, then sizes
 * and fills the cap in two passes over those edges.
 */
#include "winding/tesselate_boundary.h"

#include <cstdlib>

#include "winding/exterior_edges.h"

int fan_centre_index(int r, int edge_count) {
  // Dividing before multiplying, in double, avoids int overflow: r = 1073741824 with 4 edges
  // scales to just above 2, giving row 2.
  const double scaled = (static_cast<double>(r) / 2147483647.0) * static_cast<double>(edge_count);
  int k = static_cast<int>(scaled);
  if (k >= edge_count) k = edge_count - 1;
  if (k < 0) k = 0;
  return k;
}

void cap_from_edges(const Eigen::MatrixXi& E, Eigen::Index cols, Eigen::MatrixXi& cap) {
  if (E.rows() == 0) {
    cap.resize(0, cols);
    return;
  }
  const int k = fan_centre_index(std::rand(), static_cast<int>(E.rows()));
  const int c = E(k, 0);

  Eigen::Index n = 0;
  // This test must match the skip in the fill loop below, or t would run past the n rows
  // allocated.
  for (Eigen::Index e = 0; e < E.rows(); ++e) n += E(e, 0) != c && E(e, 1) != c;
  // No triangle at all gives a 0 x 0 cap, as an empty list of rows would.
  cap.resize(n, n > 0 ? 3 : 0);
  Eigen::Index t = 0;
  for (Eigen::Index e = 0; e < E.rows(); ++e) {
    const int s = E(e, 0);
    const int d = E(e, 1);
    if (s == c || d == c) continue;
    cap(t, 0) = c;
    cap(t, 1) = s;
    cap(t, 2) = d;
    ++t;
  }
}

void tesselate_boundary(const Eigen::MatrixXi& F, Eigen::MatrixXi& cap) {
  const Eigen::MatrixXi E = exterior_edges(F);
  cap_from_edges(E, F.cols(), cap);
}

Eigen::MatrixXi tesselate_boundary(const Eigen::MatrixXi& F) {
  Eigen::MatrixXi cap;
  tesselate_boundary(F, cap);
  return cap;
}
