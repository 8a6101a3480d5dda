// Preparation of the peeling model: input conversion, facet, edge and vertex
// adjacency, constrained facets and the assertion report.
#include <cmath>
#include <limits>

#include "peeling_fixtures.h"

using namespace peeling_test;

namespace {

using Pair = std::array<int, 2>;

TEST(TupleTest, OrdersLexicographicallyAndSortsKeys) {
  // The second entry decides, 2 before 3, although the last entries would order the other way.
  EXPECT_TRUE(tuple<3>({{1, 2, 3}}) < tuple<3>({{1, 3, 0}}));
  EXPECT_FALSE(tuple<3>({{1, 3, 0}}) < tuple<3>({{1, 2, 3}}));
  // A tuple must not be less than itself, or it could not serve as a std::map key.
  EXPECT_FALSE(tuple<3>({{1, 2, 3}}) < tuple<3>({{1, 2, 3}}));
  // All orders of the same vertices have to sort to one key; elements that list a shared facet
  // differently meet in the maps through it.
  const std::array<int, 3> key = {{2, 5, 9}};
  EXPECT_EQ(entries(tuple<3>({{5, 2, 9}}).sorted()), key);
  EXPECT_EQ(entries(tuple<3>({{9, 5, 2}}).sorted()), key);
}

TEST(PeelingInitTest, EmptyModel) {
  Peeling<3> model;
  initModel<3>(model, {});
  EXPECT_EQ(model.getNumElements(), 0);
  EXPECT_TRUE(model.m_facetElementMap.empty());
  EXPECT_TRUE(model.m_edgeElementMap.empty());
  EXPECT_TRUE(model.m_vertexElementMap.empty());
  EXPECT_TRUE(model.m_elemNeighbors.empty());
  EXPECT_TRUE(model.m_constrFacetSet.empty());
}

TEST(PeelingInitTest, TwoTrianglesShareOneEdge) {
  Peeling<2> model;
  initModel<2>(model, kTwoTriangles);
  ASSERT_EQ(model.getNumElements(), 2);
  // Two triangles have three edges each, and the shared one is stored once: 6 - 1 = 5.
  ASSERT_EQ(model.m_facetElementMap.size(), 5u);
  // A record has two element slots, and -1 in the second marks a boundary facet.
  for (const auto& [facet, record] : model.m_facetElementMap) {
    if (facet == tuple<2>({{1, 2}}))
      EXPECT_EQ(entries(record), (Pair{{0, 1}}));
    else
      EXPECT_EQ(record.getV(1), -1) << facet.getV(0) << "," << facet.getV(1);
  }
  // Slot k is the neighbour across local facet k. The shared edge is the second one of t0 =
  // (0,1,2) but the first one of t1 = (2,1,3), so the two slots differ.
  EXPECT_EQ(entries(model.m_elemNeighbors[0]), (std::array<int, 3>{{-1, 1, -1}}));
  EXPECT_EQ(entries(model.m_elemNeighbors[1]), (std::array<int, 3>{{0, -1, -1}}));
  // In a triangle mesh the edges are the facets already, so the separate edge map is filled for
  // tetrahedra only.
  EXPECT_TRUE(model.m_edgeElementMap.empty());
  EXPECT_EQ(model.incident(1), (std::vector<int>{0, 1}));
  EXPECT_EQ(model.incident(3), (std::vector<int>{1}));
}

TEST(PeelingInitTest, ClosedFanNeighboursGoRound) {
  Peeling<2> model;
  initModel<2>(model, kClosedFan);
  // Local facets (0,1), (1,2), (2,0) of each triangle (0, r, r').
  EXPECT_EQ(entries(model.m_elemNeighbors[0]), (std::array<int, 3>{{3, -1, 1}}));
  EXPECT_EQ(entries(model.m_elemNeighbors[1]), (std::array<int, 3>{{0, -1, 2}}));
  EXPECT_EQ(entries(model.m_elemNeighbors[2]), (std::array<int, 3>{{1, -1, 3}}));
  EXPECT_EQ(entries(model.m_elemNeighbors[3]), (std::array<int, 3>{{2, -1, 0}}));
  // Element lists come out in ascending order, and these comparisons depend on it.
  EXPECT_EQ(model.incident(0), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(model.incident(1), (std::vector<int>{0, 3}));
  // Each interior edge's record holds the lower element first.
  EXPECT_EQ(entries(model.m_facetElementMap.at(tuple<2>({{0, 1}}))), (Pair{{0, 3}}));
}

TEST(PeelingInitTest, TetrahedronFanAroundAnEdge) {
  Peeling<3> model;
  initModel<3>(model, kTetFan);
  // Both argument orders must find the same edge, so the lookup cannot depend on which vertex
  // comes first.
  EXPECT_EQ(model.incident(0, 1), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(model.incident(1, 0), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(model.incident(2, 1), (std::vector<int>{0, 3}));
  EXPECT_EQ(model.incident(3, 4), (std::vector<int>{1}));
  // Six edges per tetrahedron: (0,1), four spokes to the rim from each of 0
  // and 1, and the four rim edges.
  EXPECT_EQ(model.m_edgeElementMap.size(), 1u + 4u + 4u + 4u);
  // T0 = (0,1,2,3): local facets (0,1,2) -> T3, (1,2,3) boundary,
  // (2,3,0) boundary, (3,0,1) -> T1.
  EXPECT_EQ(entries(model.m_elemNeighbors[0]), (std::array<int, 4>{{3, -1, -1, 1}}));
  EXPECT_EQ(entries(model.m_facetElementMap.at(tuple<3>({{0, 1, 2}}))), (Pair{{0, 3}}));
}

TEST(PeelingInitTest, ConstrainedFacetsMatchInAnyOrder) {
  Peeling<2> model;
  // The shared edge given reversed, twice, and one boundary edge.
  initModel<2>(model, kTwoTriangles, {{{2, 1}}, {{1, 2}}, {{3, 2}}});
  ASSERT_EQ(model.m_constrFacets.size(), 3u);
  EXPECT_EQ(entries(model.m_constrFacets[0]), (Pair{{2, 1}}));  // kept as given
  // The list above keeps all three entries, while (2,1) and (1,2) collapse to one key here,
  // leaving 2.
  EXPECT_EQ(model.m_constrFacetSet.size(), 2u);
  // A 1 marks a constrained local facet, in the same slot order as m_elemNeighbors.
  EXPECT_EQ(entries(model.m_elemConstrFacets[0]), (std::array<int, 3>{{0, 1, 0}}));
  // t1 = (2,1,3): local facets (2,1), (1,3), (3,2).
  EXPECT_EQ(entries(model.m_elemConstrFacets[1]), (std::array<int, 3>{{1, 0, 1}}));
}

TEST(PeelingInitTest, IndicesAreTruncatedAndMadeZeroBased) {
  // Truncation comes before the subtraction: 0.5 becomes 0 and then -1. Subtracting first would
  // give -0.5, which truncates to 0.
  Peeling<2> model;
  // 1-based 1, 2.9, 3.5 -> 0, 1, 2; 0.5 -> -1 is just another key.
  const double elements[] = {1.0, 2.9, 3.5};
  const double facets[] = {0.5, 1.0};
  const double value = 7.0;
  // The facet (-1,0) belongs to no element, so init fails, but only after the conversion; the
  // stored arrays can still be inspected below.
  EXPECT_EQ(errorOf([&] { model.init(1, elements, &value, 1, facets); }),
            "some constrained facets are not element facets");
  EXPECT_EQ(entries(model.m_elements[0]), (std::array<int, 3>{{0, 1, 2}}));
  EXPECT_EQ(entries(model.m_constrFacets[0]), (Pair{{-1, 0}}));
  EXPECT_EQ(model.m_values[0], 7.0);
}

TEST(PeelingInitTest, RefusesIndicesWithoutAnIntValue) {
  // Converting a NaN, an infinity or a value beyond the int range to int is undefined in C++, so
  // the check must precede the cast. The lower bound is exclusive, which leaves room for the
  // subtraction: -2147483647 - 1 still fits.
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(), 3.0e9, -3.0e9};
  for (const double b : bad) {
    Peeling<2> model;
    const double elements[] = {1.0, 2.0, b};
    const double value = 0.0;
    EXPECT_TRUE(isReport(errorOf([&] { model.init(1, elements, &value, 0, nullptr); }),
                         "std::isfinite(value) && value > -2147483648.0 && value < 2147483648.0"))
        << b;
  }
  Peeling<2> model;
  const double elements[] = {1.0, 2.0, 3.0};
  // The element indices are valid here, so the failure can only come from the constrained facet.
  const double facets[] = {1.0, std::numeric_limits<double>::quiet_NaN()};
  const double value = 0.0;
  EXPECT_FALSE(errorOf([&] { model.init(1, elements, &value, 1, facets); }).empty());
}

TEST(PeelingInitTest, RefusesBadCountsAndCostLengths) {
  Peeling<2> model;
  // The arrays are null as well, but the count is reported, so it is tested before the pointers.
  EXPECT_TRUE(
      isReport(errorOf([&] { model.init(-1, nullptr, nullptr, 0, nullptr); }), "E >= 0 && F >= 0"));
  Peeling<2> noData;
  // Null arrays are refused once there is an element to read; with E == 0 the condition lets them
  // through.
  EXPECT_TRUE(isReport(errorOf([&] { noData.init(1, nullptr, nullptr, 0, nullptr); }),
                       "E == 0 || (elements != nullptr && values != nullptr)"));
  Peeling<2> shortCosts;
  EXPECT_TRUE(isReport(errorOf([&] {
                         initModel<2>(shortCosts, kTwoTriangles, {}, {},
                                      zeroWeights<2>(kTwoTriangles), {1.0}, {});
                       }),
                       "m_DataTermOutside.size() == m_elements.size()"));
  // The empty outside list raises no complaint, so the report concerns the inside list, with 3
  // costs for 2 elements.
  Peeling<2> longCosts;
  EXPECT_TRUE(isReport(errorOf([&] {
                         initModel<2>(longCosts, kTwoTriangles, {}, {},
                                      zeroWeights<2>(kTwoTriangles), {}, {1.0, 2.0, 3.0});
                       }),
                       "m_DataTermInside.size() == m_elements.size()"));
}

TEST(PeelingInitTest, DegenerateTriangleIsItsOwnNeighbour) {
  Peeling<2> model;
  initModel<2>(model, {{{4, 4, 7}}});
  // (4,4) is a boundary edge; (4,7) and (7,4) share one key.
  EXPECT_EQ(entries(model.m_facetElementMap.at(tuple<2>({{4, 4}}))), (Pair{{0, -1}}));
  EXPECT_EQ(entries(model.m_facetElementMap.at(tuple<2>({{4, 7}}))), (Pair{{0, 0}}));
  // The element fills both slots of the record for (4,7), so across either of those edges it finds
  // itself.
  EXPECT_EQ(entries(model.m_elemNeighbors[0]), (std::array<int, 3>{{-1, 0, 0}}));
  // The list gets one entry per corner, not per element, so vertex 4 names element 0 twice. Code
  // that walks these lists has to expect repeats.
  EXPECT_EQ(model.incident(4), (std::vector<int>{0, 0}));
}

// All three local edges have the key (2,2), and the third one finds both slots of the record
// taken.
TEST(PeelingInitTest, TripleVertexTriangleFails) {
  Peeling<2> model;
  EXPECT_EQ(errorOf([&] { initModel<2>(model, {{{2, 2, 2}}}); }), "prepareFacetElementMap failed");
}

TEST(PeelingInitTest, ThreeElementsOnOneFacetFail) {
  Peeling<2> triangles;
  EXPECT_EQ(errorOf([&] {
              // All three triangles use edge (0,1). The constrained facet (7,8) does not exist
              // either, so the expected message also fixes the order: the facet map is built
              // before constrained facets are matched.
              initModel<2>(triangles, {{{0, 1, 2}}, {{1, 0, 3}}, {{4, 1, 0}}}, {{{7, 8}}});
            }),
            "prepareFacetElementMap failed");
  Peeling<3> tets;
  EXPECT_EQ(errorOf([&] {
              initModel<3>(tets, {{{0, 1, 2, 3}}, {{2, 1, 0, 4}}, {{5, 0, 2, 1}}});
            }),
            "prepareFacetElementMap failed");
}

TEST(PeelingInitTest, MissingConstrainedFacetsFail) {
  Peeling<3> model;
  EXPECT_EQ(errorOf([&] {
              // One valid facet does not excuse the others. The vertices of (2,3,4) all exist, but
              // 2 and 4 never share a tetrahedron, so known vertices are not enough.
              initModel<3>(model, kTetFan, {{{0, 1, 2}}, {{9, 8, 7}}, {{2, 3, 4}}});
            }),
            "some constrained facets are not element facets");
  Peeling<2> empty;
  EXPECT_EQ(errorOf([&] {
              // With no elements there is no facet to match, so any constrained facet is an error
              // even for an empty model.
              initModel<2>(empty, {}, {{{0, 1}}});
            }),
            "some constrained facets are not element facets");
}

TEST(PeelingLookupTest, UnknownVertexOrEdgeFailsWithTheReport) {
  Peeling<3> model;
  initModel<3>(model, kTetFan);
  EXPECT_TRUE(isReport(errorOf([&] { model.incident(42); }), "m_vertexElementMap.count(i)==1"));
  // Vertices 2 and 4 lie opposite each other on the rim. Both are known, but no tetrahedron has
  // them as an edge, so the lookup fails instead of returning an empty list.
  EXPECT_TRUE(isReport(errorOf([&] { model.incident(2, 4); }), "m_edgeElementMap.count(edge)==1"));
  Peeling<2> planar;
  initModel<2>(planar, kTwoTriangles);
  // Edge (1,2) does exist in this mesh; the call is refused for the dimension alone.
  EXPECT_TRUE(isReport(errorOf([&] { planar.incident(1, 2); }), "d==3"));
  EXPECT_TRUE(isReport(errorOf([&] { planar.prepareEdgeElementMap(); }), "d==3"));
}

TEST(PeelingLookupTest, ReportTextForm) {
  const std::string text =
      errorOf([] { peelingAssertFailed(1007, "m_vertexElementMap.count(i)==1"); });
  // The comparison is exact, so the opening backquote, the closing apostrophe and the final
  // newline all belong to the format.
  EXPECT_EQ(text, "Peeling:1007: failed assertion `m_vertexElementMap.count(i)==1'\n");
}

}  // namespace
