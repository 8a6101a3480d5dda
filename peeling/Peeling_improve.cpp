// Greedy improvement of a labelling and projection of the constrained facets.
#include "peeling/Peeling.h"

template <int d>
int Peeling<d>::improve(std::vector<bool>& outside, std::queue<int>& queue, bool legal) {
  int flips = 0;
  while (!queue.empty()) {
    const int e = queue.front();
    queue.pop();
    checkElement(outside, e);  // before its label is read
    const bool target = !outside[e];
    const double change = cut_capacity_change(outside, e, target);
    if (!(change < 0)) continue;  // 0, a rise and NaN are no improvement
    // The costlier connectivity test only for improving flips.
    if (legal && !is_legal(outside, e, target)) continue;
    outside[e] = target;
    ++flips;
    for (int i = 0; i <= d; ++i) {
      const int n = m_elemNeighbors[e].getV(i);
      if (n != -1) queue.push(n);
    }
  }
  return flips;
}

template <int d>
void Peeling<d>::project(std::vector<bool>& outside) {
  project_constrained_facets(outside);
}

template <int d>
void Peeling<d>::project_constrained_facets(std::vector<bool>& outside) {
  checkLabelling(outside);

  std::vector<Facet> toCover;
  for (const Facet& constrained : m_constrFacets) {
    const Facet facet = constrained.sorted();
    // clang-format off
    PEELING_ASSERT(m_facetElementMap.count(facet)==1);
    // clang-format on
    const Tuple<2>& record = m_facetElementMap.find(facet)->second;
    // clang-format off
    PEELING_ASSERT(record.getV(0)!=-1);
    // clang-format on
    if (outside[record.getV(0)]) toCover.push_back(facet);
  }

  for (const Facet& facet : toCover) {
    // clang-format off
    PEELING_ASSERT(m_facetElementMap.count(facet)==1);
    // clang-format on
    const Tuple<2>& record = m_facetElementMap.find(facet)->second;
    const int a = record.getV(0);
    const int b = record.getV(1);
    // An earlier step of this pass may have covered it already.
    if (!outside[a]) continue;
    if (b != -1 && !outside[b]) continue;
    // The larger value wins; a tie (or NaN) goes to b, the higher index.
    const int chosen = (b == -1 || m_values[a] > m_values[b]) ? a : b;
    forceInside(outside, chosen, chosen);
  }
}

template <int d>
void Peeling<d>::forceInside(std::vector<bool>& outside, int x, int seed) {
  outside[x] = false;
  std::queue<int> queue;
  for (int i = 0; i <= d; ++i) {
    const int n = m_elemNeighbors[seed].getV(i);
    if (n != -1) queue.push(n);
  }
  improve(outside, queue, true);  // its flip count is of no interest here
}

template int Peeling<2>::improve(std::vector<bool>&, std::queue<int>&, bool);
template int Peeling<3>::improve(std::vector<bool>&, std::queue<int>&, bool);
template void Peeling<2>::project(std::vector<bool>&);
template void Peeling<3>::project(std::vector<bool>&);
template void Peeling<2>::project_constrained_facets(std::vector<bool>&);
template void Peeling<3>::project_constrained_facets(std::vector<bool>&);
template void Peeling<2>::forceInside(std::vector<bool>&, int, int);
template void Peeling<3>::forceInside(std::vector<bool>&, int, int);
