#include "winding/tesselate_boundary.h"

#include <cstdlib>
#include <vector>

#include "vorl/list_to_matrix.h"
#include "winding/exterior_edges.h"

int fan_centre_index(int r, int edge_count) {
  const double scaled = (static_cast<double>(r) / 2147483647.0) * static_cast<double>(edge_count);
  int k = static_cast<int>(scaled);
  if (k >= edge_count) k = edge_count - 1;
  if (k < 0) k = 0;
  return k;
}

void tesselate_boundary(const Eigen::MatrixXi& F, Eigen::MatrixXi& cap) {
  const Eigen::MatrixXi E = exterior_edges(F);
  if (E.rows() == 0) {
    cap.resize(0, F.cols());
    return;
  }
  const int k = fan_centre_index(std::rand(), static_cast<int>(E.rows()));
  const int c = E(k, 0);

  std::vector<std::vector<int>> fan;
  fan.reserve(E.rows());
  for (Eigen::Index e = 0; e < E.rows(); ++e) {
    const int s = E(e, 0);
    const int d = E(e, 1);
    if (s != c && d != c) fan.push_back({c, s, d});
  }
  vorl::list_to_matrix(fan, cap);
}

Eigen::MatrixXi tesselate_boundary(const Eigen::MatrixXi& F) {
  Eigen::MatrixXi cap;
  tesselate_boundary(F, cap);
  return cap;
}
