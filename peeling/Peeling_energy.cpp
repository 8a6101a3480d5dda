// Cut energy of a labelling: data costs plus the smoothness weights of the
// facets that separate an inside element from an outside neighbour.
#include "peeling/Peeling.h"

template <int d>
double Peeling<d>::cut_capacity(const std::vector<bool>& outside) const {
  checkLabelling(outside);
  PEELING_ASSERT(m_DataTermOutside.size() == m_elements.size());
  PEELING_ASSERT(m_DataTermInside.size() == m_elements.size());
  const int E = getNumElements();
  if (E == 0) return 0;
  double data = 0;
  double smoothness = 0;
  for (int e = 0; e < E; ++e) {
    data += outside[e] ? m_DataTermOutside[e] : m_DataTermInside[e];
    if (outside[e]) continue;
    for (int k = 0; k <= d; ++k) {
      const int n = m_elemNeighbors[e].getV(k);
      if (n == -1 || !outside[n]) continue;
      // Each cut facet is counted once, from its inside element.
      const auto it = m_SmoothnessTerm.find(std::pair<int, int>(e, n));
      // clang-format off
      PEELING_ASSERT(m_SmoothnessTerm.count(std::pair<int,int>(e,n)) == 1);
      // clang-format on
      smoothness += it->second;
    }
  }
  return smoothness + data;
}

template <int d>
double Peeling<d>::cut_capacity_change(const std::vector<bool>& outside, int e, bool label) {
  checkElement(outside, e);
  PEELING_ASSERT(m_DataTermOutside.size() == m_elements.size());
  PEELING_ASSERT(m_DataTermInside.size() == m_elements.size());
  if (outside[e] == label) return 0;

  double change = 0;
  if (label) {
    change += m_DataTermOutside[e];
    change -= m_DataTermInside[e];
  } else {
    change += m_DataTermInside[e];
    change -= m_DataTermOutside[e];
  }
  for (int k = 0; k <= d; ++k) {
    const int n = m_elemNeighbors[e].getV(k);
    if (n == -1) continue;
    // Missing weights are read as, and stored as, 0.0.
    if (outside[n] == label) {
      // Cut now, joined after the flip: drop the current cut's weight.
      change -= label ? m_SmoothnessTerm[std::pair<int, int>(e, n)]
                      : m_SmoothnessTerm[std::pair<int, int>(n, e)];
    } else {
      // Joined now, cut after the flip: add the new cut's weight.
      change += outside[n] ? m_SmoothnessTerm[std::pair<int, int>(e, n)]
                           : m_SmoothnessTerm[std::pair<int, int>(n, e)];
    }
  }
  return change;
}

template double Peeling<2>::cut_capacity(const std::vector<bool>&) const;
template double Peeling<3>::cut_capacity(const std::vector<bool>&) const;
template double Peeling<2>::cut_capacity_change(const std::vector<bool>&, int, bool);
template double Peeling<3>::cut_capacity_change(const std::vector<bool>&, int, bool);
