#include "winding/exterior_edges.h"

#include "vorl/all_edges.h"

void exterior_edges(const Eigen::MatrixXi& F, Eigen::MatrixXi& E) {
  Eigen::MatrixXi all;
  vorl::all_edges(F, all);

  std::map<std::pair<int, int>, int> count;
  for (Eigen::Index e = 0; e < all.rows(); ++e) {
    const int s = all(e, 0);
    const int d = all(e, 1);
    if (s < d) {
      ++count[{s, d}];
    } else {
      --count[{d, s}];
    }
  }

  Eigen::Index rows = 0;
  for (const auto& entry : count) rows += entry.second < 0 ? -entry.second : entry.second;
  E.resize(rows, 2);
  Eigen::Index r = 0;
  for (const auto& entry : count) {
    const int x = entry.first.first;
    const int y = entry.first.second;
    for (int k = 0; k < entry.second; ++k, ++r) {
      E(r, 0) = x;
      E(r, 1) = y;
    }
    for (int k = 0; k < -entry.second; ++k, ++r) {
      E(r, 0) = y;
      E(r, 1) = x;
    }
  }
}

Eigen::MatrixXi exterior_edges(const Eigen::MatrixXi& F) {
  Eigen::MatrixXi E;
  exterior_edges(F, E);
  return E;
}

bool operator==(const EdgeCountEntry& entry, const Compare& c) { return entry.second == c.value; }

bool operator==(const Compare& c, const EdgeCountEntry& entry) { return entry.second == c.value; }
