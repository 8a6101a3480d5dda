// Size of the connected inside region of an element, and the value order.
#include <cmath>

#include "peeling/Peeling.h"

template <int d>
std::vector<DoubleIntPair> Peeling<d>::sortElementsByValues() const {
  const int E = getNumElements();
  std::vector<DoubleIntPair> order(E);
  for (int i = 0; i < E; ++i) order[i] = DoubleIntPair{m_values[i], i};
  // DoubleIntPair::operator< is no strict weak order once a NaN takes part,
  // and a sort given such an order may run past the list. This order puts
  // every NaN after all numbers and is strict; the stable sort keeps index
  // order among equal values.
  std::stable_sort(order.begin(), order.end(), [](const DoubleIntPair& a, const DoubleIntPair& b) {
    if (std::isnan(a.value)) return false;
    if (std::isnan(b.value)) return true;
    return a < b;
  });
  return order;
}

template <int d>
int Peeling<d>::connectedComponentInside(const std::vector<bool>& outside, int start) const {
  const int node = start;
  PEELING_ASSERT(node >= 0 && node < getNumElements());
  checkLabelling(outside);
  PEELING_ASSERT(!outside[start]);

  std::vector<bool> visited(m_elements.size(), false);
  std::queue<int> queue;
  queue.push(start);
  int count = 0;
  while (!queue.empty()) {
    const int current = queue.front();
    queue.pop();
    if (visited[current]) continue;
    ++count;
    visited[current] = true;
    for (int i = 0; i <= d; ++i) {
      const int neighbor = m_elemNeighbors[current].getV(i);
      if (neighbor < 0) continue;
      PEELING_ASSERT(neighbor >= 0 && neighbor < getNumElements());
      if (!visited[neighbor] && !outside[neighbor]) queue.push(neighbor);
    }
  }
  return count;
}

template std::vector<DoubleIntPair> Peeling<2>::sortElementsByValues() const;
template std::vector<DoubleIntPair> Peeling<3>::sortElementsByValues() const;
template int Peeling<2>::connectedComponentInside(const std::vector<bool>&, int) const;
template int Peeling<3>::connectedComponentInside(const std::vector<bool>&, int) const;
