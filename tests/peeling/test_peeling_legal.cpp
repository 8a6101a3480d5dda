// Legality of a flip and facet connectivity of element lists.
#include "peeling_fixtures.h"

using namespace peeling_test;

namespace {

TEST(SingleCcTest, Table) {
  // A chain a-b-c-d along the fan with the closing edge t3-t0 left out:
  // use an open fan of four triangles.
  const Rows<3> openFan = {{{0, 1, 2}}, {{0, 2, 3}}, {{0, 3, 4}}, {{0, 4, 5}}};
  Peeling<2> model;
  initModel<2>(model, openFan);
  struct Case {
    std::vector<int> list;
    bool connected;
  };
  const Case cases[] = {
      {{}, true},           {{2}, true},     {{0, 2}, false},  // no shared edge
      {{0, 2, 1}, true},                                       // chain listed out of order
      {{0, 1, 2, 3}, true}, {{3, 0}, false}, {{1, 1}, false},  // a repeated element never passes
      {{0, 1, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(model.single_cc(c.list), c.connected) << ::testing::PrintToString(c.list);
  }
  EXPECT_TRUE(isReport(errorOf([&] {
                         model.single_cc({0, 4});
                       }),
                       "x >= 0 && x < getNumElements()"));
}

TEST(IsLegalTest, ConstrainedFacetTable) {
  // Two triangles; the constrained edge is the shared one (1,2) or t0's
  // boundary edge (0,1).
  struct Case {
    const char* name;
    Rows<2> constrained;
    std::vector<bool> outside;
    int e;
    bool label;
    bool legal;
  };
  const Case cases[] = {
      {"boundary facet, to outside", {{{0, 1}}}, {false, false}, 0, true, false},
      {"boundary facet, to inside", {{{0, 1}}}, {true, false}, 0, false, true},
      {"shared facet, outside neighbour", {{{1, 2}}}, {false, true}, 0, true, false},
      {"shared facet, inside neighbour", {{{2, 1}}}, {false, false}, 0, true, true},
      {"no constrained facet", {}, {false, true}, 0, true, true},
  };
  for (const Case& c : cases) {
    Peeling<2> model;
    initModel<2>(model, kTwoTriangles, c.constrained);
    EXPECT_EQ(model.is_legal(c.outside, c.e, c.label), c.legal) << c.name;
  }
}

TEST(IsLegalTest, ClosedFanVertexTable) {
  Peeling<2> model;
  initModel<2>(model, kClosedFan);
  struct Case {
    const char* name;
    std::vector<bool> outside;
    int e;
    bool label;
    bool legal;
  };
  const Case cases[] = {
      {"t3 inside joins t0 and t2", {false, false, false, false}, 1, true, true},
      {"t3 outside: t0 and t2 fall apart", {false, false, false, true}, 1, true, false},
      {"last inside element leaves", {true, false, true, true}, 1, true, true},
      {"joining next to nothing", {true, true, true, true}, 2, false, true},
      {"joining between two groups", {false, true, false, true}, 1, false, true},
      {"joining apart from the inside", {false, true, true, true}, 2, false, false},
  };
  for (const Case& c : cases) EXPECT_EQ(model.is_legal(c.outside, c.e, c.label), c.legal) << c.name;
}

TEST(IsLegalTest, TetrahedronEdgeTable) {
  Peeling<3> model;
  initModel<3>(model, kEdgeSplit);
  std::vector<bool> allInside(kEdgeSplit.size(), false);
  // Every vertex neighbourhood of T1 stays connected without it...
  for (int c = 0; c < 4; ++c) {
    std::vector<int> kept;
    for (const int x : model.incident(kEdgeSplit[1][c]))
      if (x != 1) kept.push_back(x);
    EXPECT_TRUE(model.single_cc(kept)) << "vertex " << kEdgeSplit[1][c];
  }
  // ...but the edge (0, 1) does not.
  EXPECT_FALSE(model.is_legal(allInside, 1, true));
  // The fan closed by a fourth tetrahedron keeps the edge connected.
  Peeling<3> fan;
  initModel<3>(fan, kTetFan);
  EXPECT_TRUE(fan.is_legal({false, false, false, false}, 1, true));
  EXPECT_FALSE(fan.is_legal({false, false, false, true}, 1, true));
  // Joining the inside where no inside element touches it.
  EXPECT_TRUE(fan.is_legal({true, true, true, true}, 2, false));
  EXPECT_FALSE(fan.is_legal({false, true, true, true}, 2, false));
}

TEST(IsLegalTest, RepeatedVertexFailsWheneverTheElementIsKept) {
  // (4, 4, 7) stands twice in the list of vertex 4.
  Peeling<2> model;
  initModel<2>(model, {{{4, 4, 7}}});
  EXPECT_FALSE(model.is_legal({true}, 0, false));  // kept: listed twice
  EXPECT_TRUE(model.is_legal({false}, 0, true));   // dropped: empty lists
}

TEST(IsLegalTest, RefusesElementsOutsideTheModel) {
  Peeling<2> model;
  initModel<2>(model, kTwoTriangles);
  EXPECT_TRUE(isReport(errorOf([&] {
                         model.is_legal({false, false}, 2, true);
                       }),
                       "e >= 0 && e < getNumElements()"));
  EXPECT_TRUE(isReport(errorOf([&] { model.is_legal({false}, 0, true); }),
                       "outside.size() == m_elements.size()"));
}

}  // namespace
