// Trace lines of the peeling model, as the host's command window receives
// them.
#include <string>

#include "fake_mex.h"
#include "peeling_fixtures.h"

using namespace peeling_test;

namespace {

// Makes model set-up fail in chosen ways and compares, character for character, the text that
// reached the fake print function, while errorOf returns the error text apart from it. The fake's
// record outlasts a single test, so SetUp empties it each time. The tests then call initModel or
// myTrace first and read printed() and print_calls() afterwards.
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override { vorl_fake_mex::clear(); }
};

TEST_F(TraceTest, EdgeOfThreeTrianglesIsNamedAsTheThirdListsIt) {
  Peeling<2> model;
  // The third triangle (4, 1, 0) meets the edge as (1, 0).
  EXPECT_EQ(errorOf([&] {
              initModel<2>(model, {{{0, 1, 2}}, {{1, 0, 3}}, {{4, 1, 0}}});
            }),
            "prepareFacetElementMap failed");
  EXPECT_EQ(vorl_fake_mex::printed(),
            "prepareFacetElementMap -- edge (1, 0) belongs to more than 2 triangles\n");
  EXPECT_EQ(vorl_fake_mex::print_calls(), 1);
}

TEST_F(TraceTest, FaceOfThreeTetrahedraNamesAllThree) {
  Peeling<3> model;
  // A missing constrained facet is not looked at once the facet map failed.
  EXPECT_EQ(errorOf([&] {
              // Each tetrahedron lists the shared face in its own vertex order; the message takes
              // the third's, (5, 0, 2, 1) without 5.
              initModel<3>(model, {{{0, 1, 2, 3}}, {{2, 1, 0, 4}}, {{5, 0, 2, 1}}}, {{{7, 8, 9}}});
            }),
            "prepareFacetElementMap failed");
  EXPECT_EQ(vorl_fake_mex::printed(),
            "prepareFacetElementMap -- triangle (0, 2, 1) belongs to more than 2 tets: 0, 1, 2\n");
}

TEST_F(TraceTest, EveryMissingConstrainedTriangleIsReported) {
  Peeling<3> model;
  EXPECT_EQ(errorOf([&] {
              // Entries 0 and 3 match faces of the fan in whatever vertex order they come. The
              // check goes on past the first miss, and the number printed is the zero-based place
              // in this list.
              initModel<3>(model, kTetFan, {{{1, 0, 2}}, {{9, 8, 7}}, {{2, 3, 4}}, {{3, 1, 0}}});
            }),
            "some constrained facets are not element facets");
  EXPECT_EQ(vorl_fake_mex::printed(),
            "Constrained triangle no. 1 (9,8,7) is not a tetrahedron triangle\n"
            "Constrained triangle no. 2 (2,3,4) is not a tetrahedron triangle\n");
}

TEST_F(TraceTest, MissingConstrainedEdgeOfAnEmptyMesh) {
  Peeling<2> model;
  EXPECT_EQ(errorOf([&] {
              initModel<2>(model, {}, {{{4, 2}}});
            }),
            "some constrained facets are not element facets");
  EXPECT_EQ(vorl_fake_mex::printed(), "Constrained edge no. 0 (4,2) is not a triangle edge\n");
}

TEST_F(TraceTest, SuccessfulInitPrintsNothing) {
  Peeling<3> model;
  initModel<3>(model, kEdgeSplit, {{{3, 1, 0}}});
  // Counting calls instead of comparing text also catches a print of an empty string.
  EXPECT_EQ(vorl_fake_mex::print_calls(), 0);
}

TEST_F(TraceTest, LongTextIsCutTo1023Characters) {
  for (const std::size_t length : {1022u, 1023u, 1024u, 5000u}) {
    vorl_fake_mex::clear();
    std::string text(length, 'x');
    // A distinct first character shows that the start of the text is kept and the tail is cut.
    text[0] = 'a';
    myTrace("%s", text.c_str());
    EXPECT_EQ(vorl_fake_mex::printed(), text.substr(0, 1023)) << length;
    EXPECT_EQ(vorl_fake_mex::print_calls(), 1);
  }
}

TEST_F(TraceTest, FormattedTextIsNotFormattedAgain) {
  // Were the finished text used as a format again, its %d and %n would be read as conversions
  // without arguments.
  myTrace("100%% of %s\n", "%d%n");
  EXPECT_EQ(vorl_fake_mex::printed(), "100% of %d%n\n");
}

}  // namespace
