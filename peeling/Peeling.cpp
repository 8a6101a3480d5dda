// Preparation of the peeling model: element and facet input, facet, edge and
// vertex adjacency, and the lookups the legality test uses.
#include "peeling/Peeling.h"

#include <cmath>
#include <string>

// Turns the raw element and facet arrays into the tables that the rest of the model reads. Control
// enters through init, which converts the indices, records which one or two elements hold each
// facet, and derives the neighbour and constraint tables from that record. Edge and vertex lookups
// are built from the elements alone. Facets and edges are keyed by their sorted vertices, so two
// elements that list a shared facet in different orders meet at one entry. The steps depend on
// each other's results and must keep their order; a failed check leaves by exception with the
// model partly filled.
void peelingAssertFailed(int line, const char* expression) {
  throw PeelingError("Peeling:" + std::to_string(line) + ": failed assertion `" + expression +
                     "'\n");
}

namespace {

// A 1-based index held in a double, truncated toward zero and made 0-based.
// Refuses what has no int conversion (NaN, infinities, out of range) instead
// of leaving it undefined.
int toIndex(double value) {
  // The bounds are exclusive so that the subtraction below cannot overflow: the lowest truncated
  // value is -2147483647, which becomes -2147483648. Fractions and non-positive values pass: 3.9
  // gives 2, and 0.5 gives -1.
  PEELING_ASSERT(std::isfinite(value) && value > -2147483648.0 && value < 2147483648.0);
  return static_cast<int>(value) - 1;
}

}  // namespace

template <int d>
void Peeling<d>::init(int E, const double* elements, const double* values, int F,
                      const double* facets, const SmoothnessMap& smoothness,
                      const std::vector<double>& dataTermOutside,
                      const std::vector<double>& dataTermInside) {
  m_SmoothnessTerm = smoothness;
  m_DataTermOutside = dataTermOutside;
  m_DataTermInside = dataTermInside;
  // Runs before the two size checks because m_elements is empty until it has read the input.
  init(E, elements, values, F, facets);
  // The energy reads one cost of each kind per element.
  PEELING_ASSERT(m_DataTermOutside.size() == m_elements.size());
  PEELING_ASSERT(m_DataTermInside.size() == m_elements.size());
}

template <int d>
void Peeling<d>::init(int E, const double* elements, const double* values, int F,
                      const double* facets) {
  // Must precede the casts to size_t, which would turn a negative count into a huge size.
  PEELING_ASSERT(E >= 0 && F >= 0);
  PEELING_ASSERT(E == 0 || (elements != nullptr && values != nullptr));
  PEELING_ASSERT(F == 0 || facets != nullptr);

  // Column-major input: entry (i, c) of an r-row array at position i + c*r.
  const std::size_t rowsE = static_cast<std::size_t>(E);
  const std::size_t rowsF = static_cast<std::size_t>(F);
  m_elements.resize(rowsE);
  m_values.resize(rowsE);
  for (std::size_t i = 0; i < rowsE; ++i) {
    // With E = 4, vertex 2 of element 1 is read from position 1 + 2*4 = 9.
    for (int c = 0; c <= d; ++c) m_elements[i].setV(c, toIndex(elements[i + c * rowsE]));
    m_values[i] = values[i];
  }
  m_constrFacets.resize(rowsF);
  for (std::size_t j = 0; j < rowsF; ++j)
    for (int c = 0; c < d; ++c) m_constrFacets[j].setV(c, toIndex(facets[j + c * rowsF]));

  // Comes first because the next check and prepareElemNeighbors both look facets up in this map.
  // It adds to the map without clearing it, hence the need for a fresh model.
  if (!prepareFacetElementMap()) throw PeelingError("prepareFacetElementMap failed");
  if (!testConstrFacetsPresence())
    throw PeelingError("some constrained facets are not element facets");
  // Needed before prepareElemNeighbors, which reads the set to mark constrained facets.
  prepareConstrFacetSet();
  prepareElemNeighbors();
  if constexpr (d == 3) prepareEdgeElementMap();
  prepareVertexElementMap();
#if defined(VORL_INVARIANTS)
  // Neighbourhood is symmetric, and nothing is left unset.
  for (int i = 0; i < E; ++i) {
    for (int k = 0; k <= d; ++k) {
      const int n = m_elemNeighbors[i].getV(k);
      // Also catches a leftover -2, the unset mark of prepareElemNeighbors.
      PEELING_ASSERT(n >= -1 && n < E);
      if (n == -1) continue;
      bool back = false;
      for (int j = 0; j <= d; ++j) back = back || m_elemNeighbors[n].getV(j) == i;
      // The shared facet may have a different local number in each element, so i may stand at any
      // position in n's entry.
      PEELING_ASSERT(back);
    }
  }
#endif
}

template <int d>
typename Peeling<d>::Facet Peeling<d>::localFacet(int i, int k) const {
  Facet f;
  // Facet k leaves out local vertex (k + d) mod (d + 1), not vertex k: for d = 3 and k = 2 it
  // holds vertices 2, 3, 0 and omits 1.
  for (int j = 0; j < d; ++j) f.setV(j, m_elements[i].getV((k + j) % (d + 1)));
  return f;
}

template <int d>
void Peeling<d>::checkLabelling(const std::vector<bool>& outside) const {
  // Callers index the labelling with element numbers, and vector<bool>'s operator[] is not
  // required to check bounds.
  PEELING_ASSERT(outside.size() == m_elements.size());
}

template <int d>
void Peeling<d>::checkElement(const std::vector<bool>& outside, int e) const {
  // clang-format off
  PEELING_ASSERT(e>=0);
  // clang-format on
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"  // e >= 0 holds here
  // clang-format off
  PEELING_ASSERT(e<outside.size());
  // clang-format on
#pragma GCC diagnostic pop
  checkLabelling(outside);
}

// Elements are visited in ascending order, so the first holder of a facet lands in slot 0 and the
// second replaces the -1 in slot 1. A third holder ends the build.
template <int d>
bool Peeling<d>::prepareFacetElementMap() {
  const int E = getNumElements();
  for (int i = 0; i < E; ++i) {
    for (int k = 0; k <= d; ++k) {
      const Facet facet = localFacet(i, k);
      const auto it = m_facetElementMap.find(facet.sorted());
      if (it == m_facetElementMap.end()) {
        Tuple<2> record;
        record.setV(0, i);
        record.setV(1, -1);
        m_facetElementMap.emplace(facet.sorted(), record);
      } else if (it->second.getV(1) == -1) {
        it->second.setV(1, i);
      } else {
        if constexpr (d == 2) {
          myTrace("prepareFacetElementMap -- edge (%i, %i) belongs to more than 2 triangles\n",
                  facet.getV(0), facet.getV(1));
        } else {
          myTrace(
              "prepareFacetElementMap -- triangle (%i, %i, %i) belongs to more than 2 tets: %i, "
              "%i, %i\n",
              facet.getV(0), facet.getV(1), facet.getV(2), it->second.getV(0), it->second.getV(1),
              i);
        }
        return false;
      }
    }
  }
  return true;
}

template <int d>
bool Peeling<d>::testConstrFacetsPresence() {
  bool result = true;
  const int F = static_cast<int>(m_constrFacets.size());
  for (int j = 0; j < F; ++j) {
    const Facet& facet = m_constrFacets[j];
    // A miss does not stop the loop, so one run reports every bad facet. The traced numbers are
    // 0-based: input row 1 with vertices (5, 6) appears as no. 0 (4,5).
    if (m_facetElementMap.count(facet.sorted()) == 1) continue;
    if constexpr (d == 2) {
      myTrace("Constrained edge no. %i (%i,%i) is not a triangle edge\n", j, facet.getV(0),
              facet.getV(1));
    } else {
      myTrace("Constrained triangle no. %i (%i,%i,%i) is not a tetrahedron triangle\n", j,
              facet.getV(0), facet.getV(1), facet.getV(2));
    }
    result = false;
  }
  return result;
}

template <int d>
void Peeling<d>::prepareConstrFacetSet() {
  m_constrFacetSet.clear();
  // Constrained facets given twice, or in another vertex order, collapse to one key here, while
  // m_constrFacets keeps each row.
  for (const Facet& facet : m_constrFacets) m_constrFacetSet.insert(facet.sorted());
}

template <int d>
void Peeling<d>::prepareElemNeighbors() {
  const int E = getNumElements();
  Element unset;
  // -2 means not yet set, distinct from -1, which is a real result for a boundary facet.
  for (int k = 0; k <= d; ++k) unset.setV(k, -2);
  m_elemNeighbors.assign(E, unset);
  m_elemConstrFacets.assign(E, unset);
  for (int i = 0; i < E; ++i) {
    for (int k = 0; k <= d; ++k) {
      const Facet facet = localFacet(i, k).sorted();
      const auto it = m_facetElementMap.find(facet);
      PEELING_ASSERT(it != m_facetElementMap.end());
      const int a = it->second.getV(0);
      const int b = it->second.getV(1);
      // Takes the holder that is not i: a record (3, 7) gives 7 for element 3 and 3 for element 7,
      // and (3, -1) gives -1.
      m_elemNeighbors[i].setV(k, a == i ? b : a);
      m_elemConstrFacets[i].setV(k, m_constrFacetSet.count(facet) == 1 ? 1 : 0);
    }
  }
}

template <int d>
void Peeling<d>::prepareEdgeElementMap() {
  // clang-format off
  PEELING_ASSERT(d==3);
  // clang-format on
  if constexpr (d == 3) {
    const int E = getNumElements();
    for (int i = 0; i < E; ++i) {
      // The constexpr branch keeps this loop out of the d = 2 instantiation, whose elements have
      // no local vertex 3. For an element (7, 2, 9, 4), the pair {3, 0} yields the key (4, 7).
      for (const auto& local : EDGES_3) {
        Edge edge;
        edge.setV(0, m_elements[i].getV(local[0]));
        edge.setV(1, m_elements[i].getV(local[1]));
        m_edgeElementMap[edge.sorted()].push_back(i);
      }
    }
  }
}

template <int d>
void Peeling<d>::prepareVertexElementMap() {
  const int E = getNumElements();
  for (int i = 0; i < E; ++i)
    for (int c = 0; c <= d; ++c) m_vertexElementMap[m_elements[i].getV(c)].push_back(i);
}

template <int d>
std::vector<int> Peeling<d>::incident(int i) const {
  // clang-format off
  PEELING_ASSERT(m_vertexElementMap.count(i)==1);
  // clang-format on
  return m_vertexElementMap.find(i)->second;
}

template <int d>
std::vector<int> Peeling<d>::incident(int a, int b) const {
  // clang-format off
  PEELING_ASSERT(d==3);
  // clang-format on
  Edge edge;
  edge.setV(0, a);
  edge.setV(1, b);
  // Matches the key form used when the map was built, so (9, 2) and (2, 9) find the same list.
  edge = edge.sorted();
  // clang-format off
  PEELING_ASSERT(m_edgeElementMap.count(edge)==1);
  // clang-format on
  return m_edgeElementMap.find(edge)->second;
}

// Members defined in the other Peeling_*.cpp sources are instantiated there.
template class Peeling<2>;
// The header declares both instantiations extern, so the other sources link to the copies of
// checkLabelling, checkElement and the lookups emitted here.
template class Peeling<3>;
