// The peeling model: a planar triangle mesh (d = 2) or a tetrahedral mesh
// (d = 3) whose elements a graph cut has labelled inside or outside, with its
// adjacency maps, constrained facets, smoothness weights and data costs, and
// the operations that score, check and change a labelling.
//
// A labelling `outside` is a vector of bools with one entry per element
// (true = outside), owned by the caller. Every failed check throws
// PeelingError (PeelingError.h) carrying the text to show the user; trace
// lines go to the host's command window through myTrace.
#pragma once

#include <algorithm>
#include <map>
#include <queue>
#include <set>
#include <utility>
#include <vector>

#include "peeling/PeelingError.h"

// n signed ints, ordered lexicographically. Used for elements (d + 1 vertex
// indices), facets (d), edges (2) and per-element records.
template <int n>
class Tuple {
 public:
  int getV(int i) const { return m_v[i]; }
  void setV(int i, int value) { m_v[i] = value; }

  // The same entries in ascending order: the key form of a facet or an edge,
  // so that keys are unoriented.
  Tuple sorted() const {
    Tuple t = *this;
    std::sort(t.m_v, t.m_v + n);
    return t;
  }

  bool operator<(const Tuple& other) const {
    return std::lexicographical_compare(m_v, m_v + n, other.m_v, other.m_v + n);
  }
  bool operator==(const Tuple& other) const { return std::equal(m_v, m_v + n, other.m_v); }
  bool operator!=(const Tuple& other) const { return !(*this == other); }

 private:
  int m_v[n] = {};
};

// The six edges of a tetrahedron as pairs of local vertices.
inline constexpr int EDGES_3[6][2] = {{1, 2}, {2, 0}, {0, 1}, {3, 0}, {3, 1}, {3, 2}};

// One entry of the value order: an element's value and its index. operator<
// compares the values alone with the plain floating-point <, so it is false
// whenever a NaN takes part; Peeling::sortElementsByValues sorts with an order
// of its own that is safe for NaN.
struct DoubleIntPair {
  double value;
  int index;
  bool operator<(const DoubleIntPair& other) const { return value < other.value; }
};

// printf-style trace line to the host's command window: formatted into at
// most 1023 characters (longer text is cut), written with mexPrintf("%s"),
// then standard output is flushed.
void myTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

template <int d>
class Peeling {
 public:
  static_assert(d == 2 || d == 3, "the model holds triangles or tetrahedra");

  using Element = Tuple<d + 1>;
  using Facet = Tuple<d>;
  using Edge = Tuple<2>;
  using SmoothnessMap = std::map<std::pair<int, int>, double>;

  Peeling() = default;

  // ---- Preparation (Peeling.cpp) ----

  // Reads E elements (E x (d+1) column-major doubles, 1-based vertex indices),
  // their E values and F constrained facets (F x d column-major, 1-based),
  // then builds every map. Indices are truncated toward zero and made 0-based;
  // a count below 0, a missing array or an index that is not finite or does
  // not fit an int after conversion is refused with an assertion report. A
  // facet held by three elements fails with "prepareFacetElementMap failed",
  // constrained facets that are no element facet with "some constrained
  // facets are not element facets" (after one trace line each). Run once, on
  // a freshly constructed model.
  void init(int E, const double* elements, const double* values, int F, const double* facets);
  // As above, after copying the smoothness weights and the per-element data
  // costs; both cost vectors must hold exactly E entries.
  void init(int E, const double* elements, const double* values, int F, const double* facets,
            const SmoothnessMap& smoothness, const std::vector<double>& dataTermOutside,
            const std::vector<double>& dataTermInside);

  int getNumElements() const { return static_cast<int>(m_elements.size()); }

  // The steps of init, in the order init runs them.
  bool prepareFacetElementMap();
  bool testConstrFacetsPresence();
  void prepareConstrFacetSet();
  void prepareElemNeighbors();
  void prepareEdgeElementMap();  // d = 3 only; the d = 2 form fails "d==3"
  void prepareVertexElementMap();

  // Copies of the element lists of a vertex, and (d = 3) of an edge given by
  // its two vertices in any order. A vertex or edge no element uses fails.
  std::vector<int> incident(int i) const;
  std::vector<int> incident(int a, int b) const;

  // ---- Cut energy (Peeling_energy.cpp) ----

  // Data cost of every element's label plus the weight (inside, outside) of
  // every cut facet; a cut facet without a stored weight fails.
  double cut_capacity(const std::vector<bool>& outside) const;
  // Cut capacity with e set to `label` minus that of `outside`; exactly 0 when
  // e already has the label. Weights that are not stored are inserted as 0.0.
  double cut_capacity_change(const std::vector<bool>& outside, int e, bool label);

  // ---- Legal flips (Peeling_legal.cpp) ----

  // Whether flipping e to `label` keeps every constrained facet of e touching
  // an inside element (checked for a flip to outside only) and the inside
  // elements around each vertex and (d = 3) each edge of e connected.
  bool is_legal(const std::vector<bool>& outside, int e, bool label) const;
  // Whether the listed elements form one facet-connected set (true when
  // empty); a list naming an element twice never passes.
  bool single_cc(const std::vector<int>& list) const;

  // ---- Greedy improvement and projection (Peeling_improve.cpp) ----

  // Flips queued elements while a flip strictly lowers the cut energy (and,
  // with `legal`, is legal), queueing the neighbours of every flipped element.
  // Empties the queue; returns the number of flips.
  int improve(std::vector<bool>& outside, std::queue<int>& queue, bool legal);
  // Makes every constrained facet touch an inside element.
  void project(std::vector<bool>& outside);
  void project_constrained_facets(std::vector<bool>& outside);

  // ---- Single-component projections (Peeling_projections.cpp) ----
  // Forced flips to inside, largest value first (ties: larger index; NaN
  // values last), each followed by a legal local improve, until the listed
  // elements' inside (blind form: and outside) is one facet-connected group.
  // The blind form fails "!Q.empty()" when its candidates run out; the
  // breadth-first form needs a connected list of distinct elements
  // ("single_cc(Ele)") and forces only outside elements on its frontier.

  void project_single_cc(const std::vector<int>& Ele, std::vector<bool>& outside);
  void project_single_cc_blind(const std::vector<int>& Ele, std::vector<bool>& outside);
  void project_single_cc_bfs(const std::vector<int>& Ele, std::vector<bool>& outside);
  void project_vertex_manifold(std::vector<bool>& outside);
  void project_edge_manifold(std::vector<bool>& outside);

  // ---- Inside components and value order (Peeling_components.cpp) ----

  // Every element once, as (value, index), by ascending value; equal values
  // keep index order and NaN values come last.
  std::vector<DoubleIntPair> sortElementsByValues() const;
  // Number of inside elements reachable from the inside element `start`
  // through facets shared by two inside elements.
  int connectedComponentInside(const std::vector<bool>& outside, int start) const;

  // ---- Peeling sweeps (Peeling_sweeps.cpp) ----
  // Both replace `outside` by an all-inside labelling of E entries, then move
  // elements out in ascending value order while every constrained facet keeps
  // an inside element across it and the inside stays one region. peel sweeps
  // the whole order (at most 400 sweeps); peelOneByOne moves the lowest
  // element that passes, with onlyBoundary only one on the inside's border.
  // Each sweep or step prints a trace line.

  void peel(std::vector<bool>& outside);
  void peelOneByOne(std::vector<bool>& outside, bool onlyBoundary);

  // ---- The model ----
  // Filled by init and not changed afterwards, except that
  // cut_capacity_change may add missing weights to m_SmoothnessTerm.

  std::vector<Element> m_elements;  // 0-based vertex indices, input order
  std::vector<double> m_values;
  std::vector<Facet> m_constrFacets;  // input order, vertices unsorted
  // Sorted facet -> (lower element, other element or -1 on the boundary).
  std::map<Facet, Tuple<2>> m_facetElementMap;
  // Sorted edge -> tetrahedra holding it, ascending (empty for d = 2).
  std::map<Edge, std::vector<int>> m_edgeElementMap;
  // Vertex -> elements using it, ascending (twice for a repeated vertex).
  std::map<int, std::vector<int>> m_vertexElementMap;
  std::set<Facet> m_constrFacetSet;  // sorted keys
  // Per element, entry k: the element across local facet k, or -1.
  std::vector<Element> m_elemNeighbors;
  // Per element, entry k: 1 when local facet k is constrained, else 0.
  std::vector<Element> m_elemConstrFacets;
  // (inside element, outside element) -> weight of the facet between them.
  SmoothnessMap m_SmoothnessTerm;
  std::vector<double> m_DataTermOutside;
  std::vector<double> m_DataTermInside;

 private:
  // Local facet k of element i: its local vertices k, k+1, ..., k+d-1 (mod d+1).
  Facet localFacet(int i, int k) const;
  // Refuses a labelling whose length is not the element count.
  void checkLabelling(const std::vector<bool>& outside) const;
  // Refuses an element number outside the labelling, or a labelling that
  // does not fit the model.
  void checkElement(const std::vector<bool>& outside, int e) const;
  // Sets x inside whatever that costs, then lets a legal improve repair the
  // labelling from the neighbours of `seed` (x itself, except in the
  // breadth-first projection, which seeds from where its search stood).
  void forceInside(std::vector<bool>& outside, int x, int seed);
};

// The model's operations are compiled for these two dimensions only.
extern template class Peeling<2>;
extern template class Peeling<3>;
