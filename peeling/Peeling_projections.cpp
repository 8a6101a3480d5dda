// Single-component projections: forced flips to inside, highest value first,
// until the inside (and, for the blind form, the outside) of an element list
// is one facet-connected group.
#include <cmath>
#include <queue>
#include <set>
#include <utility>
#include <vector>

#include "peeling/Peeling.h"

namespace {

// A candidate for a forced flip: (value, element index).
using Candidate = std::pair<double, int>;

// Larger value first, then larger index. std::pair's own < is no strict weak
// order once a NaN value takes part, and a heap built on such an order is
// undefined; here a NaN value ranks below every number, so it is forced last.
struct CandidateLess {
  bool operator()(const Candidate& a, const Candidate& b) const {
    const bool aNaN = std::isnan(a.first);
    const bool bNaN = std::isnan(b.first);
    if (aNaN != bNaN) return aNaN;
    if (!aNaN && a.first != b.first) return a.first < b.first;
    return a.second < b.second;
  }
};

using CandidateQueue = std::priority_queue<Candidate, std::vector<Candidate>, CandidateLess>;

}  // namespace

template <int d>
void Peeling<d>::project_single_cc(const std::vector<int>& Ele, std::vector<bool>& outside) {
  project_single_cc_blind(Ele, outside);
}

template <int d>
void Peeling<d>::project_single_cc_blind(const std::vector<int>& Ele, std::vector<bool>& outside) {
  checkLabelling(outside);
  // The candidates are gathered once: an element that moves outside later is
  // never forced.
  CandidateQueue Q;
  for (const int e : Ele) {
    checkElement(outside, e);
    if (outside[e]) Q.push(Candidate(m_values[e], e));
  }

  while (true) {
    std::vector<int> in, out;
    for (const int e : Ele) (outside[e] ? out : in).push_back(e);
    if (single_cc(in) && single_cc(out)) return;

    // A candidate that is inside by now (forced, or moved by improve) is dropped.
    int x = -1;
    do {
      PEELING_ASSERT(!Q.empty());
      x = Q.top().second;
      Q.pop();
    } while (!outside[x]);
    forceInside(outside, x, x);
  }
}

template <int d>
void Peeling<d>::project_single_cc_bfs(const std::vector<int>& Ele, std::vector<bool>& outside) {
  if (Ele.empty()) return;
  checkLabelling(outside);
  // Also refuses a repeated entry, which the search below could not finish;
  // so the entries are distinct from here on.
  PEELING_ASSERT(single_cc(Ele));

  // The search stays within the list and is done once it has reached every
  // entry that was inside when the call began, whatever improve does to
  // their labels meanwhile.
  const std::set<int> inList(Ele.begin(), Ele.end());
  std::set<int> origInside;
  for (const int e : Ele) {
    if (!outside[e]) origInside.insert(e);
  }

  std::queue<int> Q;
  for (const int e : Ele) {
    if (!outside[e]) {
      Q.push(e);
      break;
    }
  }
  if (Q.empty()) return;  // nothing inside to connect

  std::set<int> visited;
  CandidateQueue outQ;
  std::size_t reached = 0;
  int last = -1;  // the element last taken from Q
  while (true) {
    while (!Q.empty()) {
      const int e = Q.front();
      Q.pop();
      last = e;
      if (!visited.insert(e).second) continue;
      if (origInside.count(e) != 0 && ++reached == origInside.size()) return;
      for (int i = 0; i <= d; ++i) {
        const int n = m_elemNeighbors[e].getV(i);
        if (n == -1 || inList.count(n) == 0 || visited.count(n) != 0) continue;
        if (outside[n])
          outQ.push(Candidate(m_values[n], n));
        else
          Q.push(n);
      }
    }

    // A connected list of distinct elements is reached in full before the
    // frontier runs dry; should that ever not hold, report it instead of
    // reading an empty queue.
    PEELING_ASSERT(!outQ.empty());
    const int x = outQ.top().second;
    outQ.pop();
    Q.push(x);
    if (outside[x]) forceInside(outside, x, last);
  }
}

template <int d>
void Peeling<d>::project_vertex_manifold(std::vector<bool>& outside) {
  for (const auto& entry : m_vertexElementMap) project_single_cc_blind(entry.second, outside);
}

template <int d>
void Peeling<d>::project_edge_manifold(std::vector<bool>& outside) {
  // Filled for tetrahedra only: nothing to do for a triangle mesh.
  for (const auto& entry : m_edgeElementMap) project_single_cc_blind(entry.second, outside);
}

template void Peeling<2>::project_single_cc(const std::vector<int>&, std::vector<bool>&);
template void Peeling<3>::project_single_cc(const std::vector<int>&, std::vector<bool>&);
template void Peeling<2>::project_single_cc_blind(const std::vector<int>&, std::vector<bool>&);
template void Peeling<3>::project_single_cc_blind(const std::vector<int>&, std::vector<bool>&);
template void Peeling<2>::project_single_cc_bfs(const std::vector<int>&, std::vector<bool>&);
template void Peeling<3>::project_single_cc_bfs(const std::vector<int>&, std::vector<bool>&);
template void Peeling<2>::project_vertex_manifold(std::vector<bool>&);
template void Peeling<3>::project_vertex_manifold(std::vector<bool>&);
template void Peeling<2>::project_edge_manifold(std::vector<bool>&);
template void Peeling<3>::project_edge_manifold(std::vector<bool>&);
