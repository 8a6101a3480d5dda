// Peeling sweeps: from an all-inside start, move elements to the outside in
// ascending order of value while every constrained facet keeps an inside
// element across it and the inside stays one facet-connected region.
#include <vector>

#include "peeling/Peeling.h"

namespace {

// Sweeps of peel before it gives up, even if the last one still peeled.
constexpr int kMaxSweeps = 400;

// Whether the inside element e of the model may move out; it stays out when
// it may. Shared by both sweeps.
template <int d>
bool tryPeel(const Peeling<d>& model, int e, std::vector<bool>& outside) {
  // Named as the assertion report quotes it.
  const auto getNumElements = [&] { return model.getNumElements(); };
  for (int i = 0; i <= d; ++i) {
    if (model.m_elemConstrFacets[e].getV(i) == 0) continue;
    const int neighborIdx = model.m_elemNeighbors[e].getV(i);
    if (neighborIdx == -1) return false;  // constrained facet on the mesh boundary
    PEELING_ASSERT(neighborIdx >= 0 && neighborIdx < getNumElements());
    if (outside[neighborIdx]) return false;
  }
  outside[e] = true;
  int k = 0;
  int insideVertex = -1;
  for (int i = 0; i < getNumElements(); ++i) {
    if (!outside[i]) {
      ++k;
      insideVertex = i;
    }
  }
  PEELING_ASSERT(insideVertex >= 0);
  if (model.connectedComponentInside(outside, insideVertex) < k) {
    outside[e] = false;
    return false;
  }
  return true;
}

}  // namespace

template <int d>
void Peeling<d>::peel(std::vector<bool>& outside) {
  const std::vector<DoubleIntPair> order = sortElementsByValues();
  outside.assign(m_elements.size(), false);

  int sweep = 0;
  while (true) {
    int peeled = 0;
    for (const DoubleIntPair& record : order) {
      const int e = record.index;
      if (!outside[e] && tryPeel(*this, e, outside)) ++peeled;
    }
    myTrace("step %i: %i elements peeled out\n", sweep, peeled);
    if (peeled == 0) break;
    if (++sweep == kMaxSweeps) break;
  }
}

template <int d>
void Peeling<d>::peelOneByOne(std::vector<bool>& outside, bool onlyBoundary) {
  const std::vector<DoubleIntPair> order = sortElementsByValues();
  outside.assign(m_elements.size(), false);
  if (m_elements.empty()) return;

  // Whether e touches the mesh boundary or an outside element.
  const auto onBorder = [&](int e) {
    bool border = false;
    for (int i = 0; i <= d; ++i) {
      const int neighborIdx = m_elemNeighbors[e].getV(i);
      if (neighborIdx == -1) {
        border = true;
        continue;
      }
      PEELING_ASSERT(neighborIdx >= 0 && neighborIdx < getNumElements());
      if (outside[neighborIdx]) border = true;
    }
    return border;
  };

  int peeled = 0;
  while (true) {
    int elementToPeel = -1;
    for (const DoubleIntPair& record : order) {
      const int e = record.index;
      if (outside[e]) continue;
      if (onlyBoundary && !onBorder(e)) continue;
      if (tryPeel(*this, e, outside)) {
        elementToPeel = e;
        break;
      }
    }
    if (elementToPeel == -1) {
      myTrace("Finished after peeling %i elements\n", peeled);
      return;
    }
    myTrace("step %i, peeling element %i\n", peeled, elementToPeel);
    ++peeled;
  }
}

template void Peeling<2>::peel(std::vector<bool>&);
template void Peeling<3>::peel(std::vector<bool>&);
template void Peeling<2>::peelOneByOne(std::vector<bool>&, bool);
template void Peeling<3>::peelOneByOne(std::vector<bool>&, bool);
