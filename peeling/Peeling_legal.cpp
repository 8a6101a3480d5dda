// Legality of a flip: constrained facets stay covered and the inside stays
// connected around each vertex and (tetrahedra) each edge of the element.
#include "peeling/Peeling.h"

template <int d>
bool Peeling<d>::single_cc(const std::vector<int>& list) const {
  if (list.empty()) return true;
  // Lists are the elements around one vertex or edge: keep the marks local
  // instead of touching a mark per element of the mesh.
  std::map<int, bool> reached;  // key present = member
  for (const int x : list) {
    PEELING_ASSERT(x >= 0 && x < getNumElements());
    reached[x] = false;
  }
  std::queue<int> queue;
  queue.push(list.front());
  std::size_t count = 0;
  while (!queue.empty()) {
    const int x = queue.front();
    queue.pop();
    bool& xReached = reached.find(x)->second;
    if (xReached) continue;
    xReached = true;
    ++count;
    for (int k = 0; k <= d; ++k) {
      const int n = m_elemNeighbors[x].getV(k);
      if (n == -1) continue;
      const auto it = reached.find(n);
      if (it != reached.end() && !it->second) queue.push(n);
    }
  }
  // Counts distinct elements: a list naming one twice never passes.
  return count == list.size();
}

template <int d>
bool Peeling<d>::is_legal(const std::vector<bool>& outside, int e, bool label) const {
  PEELING_ASSERT(e >= 0 && e < getNumElements());
  checkLabelling(outside);

  // Moving to outside must leave an inside element across every constrained
  // facet of e.
  if (label) {
    for (int k = 0; k <= d; ++k) {
      if (m_elemConstrFacets[e].getV(k) == 0) continue;
      const int n = m_elemNeighbors[e].getV(k);
      if (n == -1 || outside[n]) return false;
    }
  }

  // The elements of a list that are inside once e has the label.
  const auto insideAfter = [&](const std::vector<int>& list) {
    std::vector<int> kept;
    for (const int x : list) {
      if (label ? (x != e && !outside[x]) : (x == e || !outside[x])) kept.push_back(x);
    }
    return kept;
  };

  const Element& element = m_elements[e];
  if constexpr (d == 3) {
    for (const auto& local : EDGES_3) {
      if (!single_cc(insideAfter(incident(element.getV(local[0]), element.getV(local[1])))))
        return false;
    }
  }
  for (int c = 0; c <= d; ++c) {
    if (!single_cc(insideAfter(incident(element.getV(c))))) return false;
  }
  return true;
}

template bool Peeling<2>::single_cc(const std::vector<int>&) const;
template bool Peeling<3>::single_cc(const std::vector<int>&) const;
template bool Peeling<2>::is_legal(const std::vector<bool>&, int, bool) const;
template bool Peeling<3>::is_legal(const std::vector<bool>&, int, bool) const;
