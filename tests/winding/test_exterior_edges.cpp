// Net oriented boundary of triangle lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <string>

#include "winding/exterior_edges.h"

namespace {

using Eigen::MatrixXi;

TEST(ExteriorEdges, NetBoundaryOfSmallMeshes) {
  struct Case {
    const char* name;
    MatrixXi F, E;
  } cases[] = {
      {"one triangle", MatrixXi{{0, 1, 2}}, MatrixXi{{0, 1}, {2, 0}, {1, 2}}},
      {"square: diagonal cancels", MatrixXi{{0, 1, 2}, {0, 2, 3}},
       MatrixXi{{0, 1}, {3, 0}, {1, 2}, {2, 3}}},
      {"closed tetrahedron", MatrixXi{{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}}, MatrixXi(0, 2)},
      {"no faces", MatrixXi(0, 3), MatrixXi(0, 2)},
      {"duplicated face", MatrixXi{{0, 1, 2}, {0, 1, 2}},
       MatrixXi{{0, 1}, {0, 1}, {2, 0}, {2, 0}, {1, 2}, {1, 2}}},
      // both faces run 1->2: counted twice, not cancelled
      {"inconsistent orientation", MatrixXi{{0, 1, 2}, {1, 2, 3}},
       MatrixXi{{0, 1}, {2, 0}, {1, 2}, {1, 2}, {3, 1}, {2, 3}}},
      // 0->1 and 1->0 cancel, the zero-length edge 0->0 always counts down
      {"repeated corner", MatrixXi{{0, 0, 1}}, MatrixXi{{0, 0}}},
      {"two repeated corners", MatrixXi{{3, 3, 5}, {3, 5, 3}}, MatrixXi{{3, 3}, {3, 3}}},
      // three faces on edge 0-1: +1 -1 +1 leaves it once
      {"non-manifold fin", MatrixXi{{0, 1, 2}, {1, 0, 3}, {0, 1, 4}},
       MatrixXi{{0, 1}, {2, 0}, {0, 3}, {4, 0}, {1, 2}, {3, 1}, {1, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MatrixXi E = exterior_edges(c.F);
    ASSERT_EQ(E.rows(), c.E.rows());
    ASSERT_EQ(E.cols(), 2);
    EXPECT_EQ(E, c.E);

    MatrixXi out(4, 4);  // stale contents must go
    exterior_edges(c.F, out);
    EXPECT_EQ(out, E);
  }
}

// Against a reference that walks each face's corners directly: the net count
// of every undirected edge is what E lists, and E comes in key order.
void expect_matches_direct_count(const MatrixXi& F) {
  std::map<std::pair<int, int>, int> net;
  for (int i = 0; i < F.rows(); ++i) {
    for (int j = 0; j < 3; ++j) {
      const int a = F(i, j), b = F(i, (j + 1) % 3);
      if (a < b) {
        ++net[{a, b}];
      } else {
        --net[{b, a}];  // a zero-length edge counts down
      }
    }
  }
  std::map<std::pair<int, int>, int> listed;
  const MatrixXi E = exterior_edges(F);
  ASSERT_EQ(E.cols(), 2);
  std::pair<int, int> previous(std::numeric_limits<int>::min(), std::numeric_limits<int>::min());
  for (int r = 0; r < E.rows(); ++r) {
    const int a = E(r, 0), b = E(r, 1);
    const std::pair<int, int> key(std::min(a, b), std::max(a, b));
    ASSERT_LE(previous, key) << "rows out of key order at " << r;
    previous = key;
    listed[key] += a < b ? 1 : -1;
  }
  for (const auto& entry : net) {
    if (entry.second == 0) continue;
    EXPECT_EQ(listed[entry.first], entry.second)
        << "edge " << entry.first.first << "-" << entry.first.second;
  }
  for (const auto& entry : listed) {
    const auto it = net.find(entry.first);
    EXPECT_TRUE(it != net.end() && it->second == entry.second)
        << "edge " << entry.first.first << "-" << entry.first.second;
  }
}

TEST(ExteriorEdges, MatchesDirectCountOnRandomSoups) {
  std::mt19937 gen(20261221);
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const int nv = 2 + trial % 7;
    const int nf = trial % 13;
    std::uniform_int_distribution<int> vertex(0, nv - 1);
    MatrixXi F(nf, 3);
    for (int i = 0; i < nf; ++i)
      for (int j = 0; j < 3; ++j) F(i, j) = vertex(gen);
    expect_matches_direct_count(F);
  }
  // Long lists, with few or many distinct indices, and indices far from 0
  // or spread over the whole int range.
  const int lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
  struct Case {
    const char* name;
    int faces, lo, hi;
  } cases[] = {
      {"many repeats", 6000, 0, 30},
      {"mostly distinct", 6000, 0, 9000},
      {"negative", 3000, -1000000000, -999990000},
      {"near the top", 3000, highest - 4000, highest},
      {"whole range", 3000, lowest, highest},
      {"whole range, small", 40, lowest, highest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uniform_int_distribution<int> vertex(c.lo, c.hi);
    MatrixXi F(c.faces, 3);
    for (int i = 0; i < c.faces; ++i)
      for (int j = 0; j < 3; ++j) F(i, j) = vertex(gen);
    // Some faces traversed both ways and twice, so edges cancel and repeat.
    for (int i = 0; i + 3 < c.faces; i += 9) {
      F.row(i + 1) << F(i, 0), F(i, 2), F(i, 1);
      F.row(i + 2) = F.row(i);
    }
    expect_matches_direct_count(F);
  }
}

}  // namespace
