// Greedy improvement and the projection of constrained facets.
#include <cmath>
#include <limits>

#include "peeling_fixtures.h"

using namespace peeling_test;

namespace {

std::queue<int> queueOf(std::initializer_list<int> elements) {
  std::queue<int> q;
  for (const int e : elements) q.push(e);
  return q;
}

TEST(ImproveTest, EmptyQueueFlipsNothing) {
  Peeling<2> model;
  initModel<2>(model, kTwoTriangles, {}, {}, {}, {0, 0}, {5, 5});
  std::vector<bool> outside = {false, false};
  std::queue<int> q;
  EXPECT_EQ(model.improve(outside, q, true), 0);
  EXPECT_EQ(outside, (std::vector<bool>{false, false}));
}

TEST(ImproveTest, ZeroChangeIsNotAFlip) {
  Peeling<2> model;
  initModel<2>(model, kTwoTriangles, {}, {}, zeroWeights<2>(kTwoTriangles), {3, 3}, {3, 3});
  std::vector<bool> outside = {false, true};
  std::queue<int> q = queueOf({0, 1, 0});
  EXPECT_EQ(model.improve(outside, q, false), 0);
  EXPECT_EQ(outside, (std::vector<bool>{false, true}));
  EXPECT_TRUE(q.empty());
}

// The closed fan with t0, t1, t2 inside and t3 outside: moving t1 out pays
// (its inside cost is 10) but splits the inside around vertex 0.
class ImproveFanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initModel<2>(model, kClosedFan, {}, {}, zeroWeights<2>(kClosedFan), {0, 0, 0, 0},
                 {0, 10, 0, 0});
  }
  Peeling<2> model;
  std::vector<bool> outside = {false, false, false, true};
};

TEST_F(ImproveFanTest, LegalityFlagOnRefusesTheSplittingFlip) {
  std::queue<int> q = queueOf({1});
  EXPECT_EQ(model.improve(outside, q, true), 0);
  EXPECT_EQ(outside, (std::vector<bool>{false, false, false, true}));
}

TEST_F(ImproveFanTest, LegalityFlagOffMakesIt) {
  std::queue<int> q = queueOf({1});
  EXPECT_EQ(model.improve(outside, q, false), 1);
  EXPECT_EQ(outside, (std::vector<bool>{false, true, false, true}));
}

TEST(ImproveTest, FlipsSpreadToNeighboursAndCountFlips) {
  // Every element prefers outside; a cut costs nothing. Starting from t0 the
  // flips spread through the neighbours to the whole fan.
  Peeling<2> model;
  initModel<2>(model, kClosedFan, {}, {}, zeroWeights<2>(kClosedFan), {0, 0, 0, 0}, {1, 1, 1, 1});
  std::vector<bool> outside(4, false);
  std::queue<int> q = queueOf({0});
  EXPECT_EQ(model.improve(outside, q, false), 4);
  EXPECT_EQ(outside, std::vector<bool>(4, true));
}

TEST(ImproveTest, NeighboursOfATetrahedronAreQueued) {
  Peeling<3> model;
  initModel<3>(model, kTetFan, {}, {}, zeroWeights<3>(kTetFan), {0, 0, 0, 0}, {1, 1, 1, 1});
  std::vector<bool> outside(4, false);
  std::queue<int> q = queueOf({0});
  EXPECT_EQ(model.improve(outside, q, false), 4);
}

TEST(ImproveTest, RefusesQueuedElementsOutsideTheModel) {
  Peeling<2> model;
  initModel<2>(model, kTwoTriangles, {}, {}, zeroWeights<2>(kTwoTriangles));
  std::vector<bool> outside = {false, false};
  std::queue<int> q = queueOf({5});
  EXPECT_TRUE(isReport(errorOf([&] { model.improve(outside, q, true); }), "e<outside.size()"));
  std::queue<int> negative = queueOf({-1});
  EXPECT_TRUE(isReport(errorOf([&] { model.improve(outside, negative, true); }), "e>=0"));
}

struct ProjectCase {
  const char* name;
  Rows<2> constrained;
  std::vector<double> values;
  std::vector<bool> outside;
  std::vector<bool> expected;
};

TEST(ProjectTest, Table) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ProjectCase cases[] = {
      {"no constrained facets", {}, {1, 2}, {true, true}, {true, true}},
      {"boundary facet", {{{0, 1}}}, {1, 2}, {true, true}, {false, true}},
      {"tie goes to the higher index", {{{1, 2}}}, {4, 4}, {true, true}, {true, false}},
      {"larger value wins", {{{2, 1}}}, {5, 4}, {true, true}, {false, true}},
      {"NaN goes to the higher index", {{{1, 2}}}, {nan, 1}, {true, true}, {true, false}},
      {"covered by the first element", {{{1, 2}}}, {1, 2}, {false, true}, {false, true}},
      {"covered by the second element", {{{1, 2}}}, {2, 1}, {true, false}, {true, false}},
      {"listed twice", {{{1, 2}}, {{2, 1}}}, {1, 2}, {true, true}, {true, false}},
  };
  for (const ProjectCase& c : cases) {
    // Zero costs and weights: the local improve after a forced flip finds
    // nothing to improve.
    Peeling<2> model;
    initModel<2>(model, kTwoTriangles, c.constrained, c.values, zeroWeights<2>(kTwoTriangles));
    std::vector<bool> outside = c.outside;
    model.project(outside);
    EXPECT_EQ(outside, c.expected) << c.name;
  }
}

TEST(ProjectTest, ForcedFlipIsFollowedByALegalImprove) {
  // The constrained boundary edge of t0 forces it inside although inside
  // costs more; the improve seeded with its neighbours then pulls t1 in,
  // which is cheaper inside, and leaves t0 alone.
  Peeling<2> model;
  initModel<2>(model, kTwoTriangles, {{{0, 1}}}, {1, 2}, zeroWeights<2>(kTwoTriangles), {0, 4},
               {3, 0});
  std::vector<bool> outside = {true, true};
  model.project(outside);
  EXPECT_EQ(outside, (std::vector<bool>{false, false}));
  // Every constrained facet now touches the inside.
  std::queue<int> q = queueOf({0, 1});
  EXPECT_EQ(model.improve(outside, q, true), 0);
}

TEST(ProjectTest, TetrahedraCoverTheirConstrainedFace) {
  Peeling<3> model;
  // Face (0,1,3) lies between T0 and T1; (1,2,3) is T0's boundary face.
  initModel<3>(model, kTetFan, {{{3, 1, 0}}, {{1, 2, 3}}}, {9, 1, 1, 1}, zeroWeights<3>(kTetFan));
  std::vector<bool> outside(4, true);
  model.project(outside);
  EXPECT_EQ(outside, (std::vector<bool>{false, true, true, true}));
}

}  // namespace
