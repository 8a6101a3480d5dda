// Peeling sweeps: what peel and peelOneByOne move out, in which order, what
// they print, and where they stop.
#include <sstream>
#include <string>
#include <vector>

#include "fake_mex.h"
#include "peeling_fixtures.h"

using namespace peeling_test;

namespace {

std::vector<double> rising(int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(i);
  return v;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<bool> insideOnly(int n, std::vector<int> inside) {
  std::vector<bool> outside(n, true);
  for (const int e : inside) outside[e] = false;
  return outside;
}

class SweepTest : public ::testing::Test {
 protected:
  void SetUp() override { vorl_fake_mex::clear(); }
  std::vector<std::string> trace() const { return lines(vorl_fake_mex::printed()); }
};

// Values rise along the strip and its first triangle holds a constrained
// boundary edge, so in each sweep every element but the far end would split
// the inside: one element per sweep, from the far end back.
TEST_F(SweepTest, PeelMovesOneElementPerSweepAndStopsWhenNothingMoves) {
  Peeling<2> model;
  initModel<2>(model, strip(10), {{{0, 1}}}, rising(10));
  std::vector<bool> outside = {true, false};  // ignored and replaced
  model.peel(outside);
  EXPECT_EQ(outside, insideOnly(10, {0}));
  std::vector<std::string> expected;
  for (int s = 0; s < 9; ++s)
    expected.push_back("step " + std::to_string(s) + ": 1 elements peeled out");
  expected.push_back("step 9: 0 elements peeled out");
  EXPECT_EQ(trace(), expected);
}

TEST_F(SweepTest, PeelStopsAfterFourHundredSweeps) {
  const int n = 402;
  Peeling<2> model;
  initModel<2>(model, strip(n), {{{0, 1}}}, rising(n));
  std::vector<bool> outside;
  model.peel(outside);
  const std::vector<std::string> t = trace();
  ASSERT_EQ(t.size(), 400u);
  EXPECT_EQ(t.front(), "step 0: 1 elements peeled out");
  EXPECT_EQ(t.back(), "step 399: 1 elements peeled out");
  // Sweep 399 peeled element 2; 0 and 1 are still inside.
  EXPECT_EQ(outside, insideOnly(n, {0, 1}));
}

TEST_F(SweepTest, PeelSweepsInValueOrder) {
  // The constrained edge at the far end: walking the values upwards, each
  // element is the free end when its turn comes, so one sweep takes 0 to 8.
  Peeling<2> model;
  initModel<2>(model, strip(10), {{{10, 11}}}, rising(10));
  std::vector<bool> outside;
  model.peel(outside);
  EXPECT_EQ(outside, insideOnly(10, {9}));
  EXPECT_EQ(trace(), (std::vector<std::string>{"step 0: 9 elements peeled out",
                                               "step 1: 0 elements peeled out"}));
}

TEST_F(SweepTest, PeelTetrahedra) {
  // Around the edge (0, 1); t0 holds the constrained boundary face (1, 2, 3).
  Peeling<3> model;
  initModel<3>(model, kTetFan, {{{1, 2, 3}}}, {0, 1, 2, 3});
  std::vector<bool> outside;
  model.peel(outside);
  EXPECT_EQ(outside, insideOnly(4, {0}));
  EXPECT_EQ(trace(), (std::vector<std::string>{"step 0: 3 elements peeled out",
                                               "step 1: 0 elements peeled out"}));
}

TEST_F(SweepTest, EmptyModel) {
  Peeling<2> model;
  initModel<2>(model, {});
  std::vector<bool> outside = {true};
  model.peel(outside);
  EXPECT_TRUE(outside.empty());
  EXPECT_EQ(trace(), (std::vector<std::string>{"step 0: 0 elements peeled out"}));

  vorl_fake_mex::clear();
  outside = {true};
  model.peelOneByOne(outside, true);
  EXPECT_TRUE(outside.empty());
  EXPECT_EQ(vorl_fake_mex::printed(), "");
}

TEST_F(SweepTest, OneConstrainedElementStaysInside) {
  Peeling<2> model;
  initModel<2>(model, {{{0, 1, 2}}}, {{{2, 0}}});
  std::vector<bool> outside;
  model.peel(outside);
  EXPECT_EQ(outside, std::vector<bool>{false});
  model.peelOneByOne(outside, false);
  EXPECT_EQ(outside, std::vector<bool>{false});
  EXPECT_EQ(trace(), (std::vector<std::string>{"step 0: 0 elements peeled out",
                                               "Finished after peeling 0 elements"}));
}

TEST_F(SweepTest, TwoPiecesNeverPeel) {
  // Two strips of two triangles that share no edge: the inside is never one
  // region, so no element passes.
  Peeling<2> model;
  initModel<2>(model, {{{0, 1, 2}}, {{1, 2, 3}}, {{10, 11, 12}}, {{11, 12, 13}}});
  std::vector<bool> outside;
  model.peel(outside);
  EXPECT_EQ(outside, std::vector<bool>(4, false));
  EXPECT_EQ(trace(), (std::vector<std::string>{"step 0: 0 elements peeled out"}));
}

TEST_F(SweepTest, LastInsideElementIsReported) {
  // Without constrained facets peeling goes on until one element is left,
  // whose tentative flip leaves nothing inside.
  for (const bool oneByOne : {false, true}) {
    Peeling<2> model;
    initModel<2>(model, strip(4), {}, rising(4));
    std::vector<bool> outside;
    const std::string report = errorOf([&] {
      if (oneByOne)
        model.peelOneByOne(outside, false);
      else
        model.peel(outside);
    });
    EXPECT_TRUE(isReport(report, "insideVertex >= 0")) << report;
  }
}

TEST_F(SweepTest, CorruptNeighbourIsReported) {
  Peeling<2> model;
  initModel<2>(model, strip(3), {{{1, 2}}}, rising(3));
  model.m_elemNeighbors[0].setV(1, 7);  // across the constrained edge (1, 2)
  std::vector<bool> outside;
  const char* expression = "neighborIdx >= 0 && neighborIdx < getNumElements()";
  EXPECT_TRUE(isReport(errorOf([&] { model.peel(outside); }), expression));
  EXPECT_TRUE(isReport(errorOf([&] { model.peelOneByOne(outside, false); }), expression));
  EXPECT_TRUE(isReport(errorOf([&] { model.peelOneByOne(outside, true); }), expression));
}

// A 3 x 3 grid of squares, two triangles each (18 triangles); triangles 8
// and 9 (the centre square) have inside neighbours across all three edges.
// Triangle 8 has the lowest value; triangle 0 holds the constrained boundary
// edge (0, 1).
class GridPeelTest : public SweepTest {
 protected:
  void SetUp() override {
    SweepTest::SetUp();
    Rows<3> grid;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        const int a = r * 4 + c, b = a + 1, lower = a + 4, lowerRight = a + 5;
        grid.push_back({{a, b, lowerRight}});
        grid.push_back({{a, lowerRight, lower}});
      }
    std::vector<double> values = rising(18);
    for (double& v : values) v += 1;
    values[8] = 0;
    initModel<2>(model, grid, {{{0, 1}}}, values);
  }
  // Position of "step k, peeling element e" in the trace, or -1.
  int stepOf(int e) const {
    const std::vector<std::string> t = trace();
    for (std::size_t k = 0; k < t.size(); ++k)
      if (t[k] == "step " + std::to_string(k) + ", peeling element " + std::to_string(e))
        return static_cast<int>(k);
    return -1;
  }
  Peeling<2> model;
};

TEST_F(GridPeelTest, WithoutBoundaryFlagAnInteriorElementGoesFirst) {
  std::vector<bool> outside;
  model.peelOneByOne(outside, false);
  EXPECT_EQ(stepOf(8), 0);
  EXPECT_EQ(trace().back(), "Finished after peeling 17 elements");
  EXPECT_EQ(outside, insideOnly(18, {0}));
}

TEST_F(GridPeelTest, WithBoundaryFlagOnlyTheBorderOfTheInsideIsPeeled) {
  std::vector<bool> outside;
  model.peelOneByOne(outside, true);
  const std::vector<std::string> t = trace();
  ASSERT_FALSE(t.empty());
  // Triangle 0 is held by its constrained edge; 1 is the lowest border element.
  EXPECT_EQ(t.front(), "step 0, peeling element 1");
  // 8 waits until one of its neighbours (3, 9, 11) has gone.
  const int step8 = stepOf(8);
  ASSERT_GT(step8, 0);
  const int firstNeighbour =
      std::min({stepOf(3) < 0 ? 99 : stepOf(3), stepOf(9) < 0 ? 99 : stepOf(9),
                stepOf(11) < 0 ? 99 : stepOf(11)});
  EXPECT_LT(firstNeighbour, step8);
  EXPECT_EQ(t.back(), "Finished after peeling 17 elements");
  EXPECT_EQ(outside, insideOnly(18, {0}));
}

}  // namespace
