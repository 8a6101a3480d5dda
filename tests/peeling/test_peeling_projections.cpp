// Single-component projections: which elements are forced inside, in which
// order, where the local improvement is seeded, and the refused lists.
#include <string>
#include <vector>

#include "peeling_fixtures.h"
#include "test_util.h"

using namespace peeling_test;

namespace {

// "io" strings: 'i' inside, 'o' outside.
std::vector<bool> labels(const std::string& s) {
  std::vector<bool> out;
  for (const char c : s) out.push_back(c == 'o');
  return out;
}

std::string text(const std::vector<bool>& outside) {
  std::string s;
  for (const bool o : outside) s += o ? 'o' : 'i';
  return s;
}

enum class Form { Blind, Bfs };

struct ProjectionCase {
  const char* name;
  Form form;
  std::vector<int> list;
  const char* before;
  std::vector<double> values;
  const char* after;
};

// On a strip of six triangles with zero weights and costs, so the local
// improvement never flips and only the forced flips show.
const ProjectionCase kStripCases[] = {
    {"blind: empty list", Form::Blind, {}, "iooioo", {0, 0, 0, 0, 0, 0}, "iooioo"},
    {"bfs: empty list", Form::Bfs, {}, "iooioo", {0, 0, 0, 0, 0, 0}, "iooioo"},
    {"blind: both groups connected",
     Form::Blind,
     {0, 1, 2},
     "iiooio",
     {0, 9, 9, 9, 9, 9},
     "iiooio"},
    {"blind: all inside", Form::Blind, {0, 1, 2, 3, 4, 5}, "iiiiii", {0, 1, 2, 3, 4, 5}, "iiiiii"},
    {"bfs: all inside", Form::Bfs, {0, 1, 2, 3, 4, 5}, "iiiiii", {0, 1, 2, 3, 4, 5}, "iiiiii"},
    {"blind: all outside, connected",
     Form::Blind,
     {1, 2, 3},
     "oooooo",
     {0, 1, 2, 3, 4, 5},
     "oooooo"},
    {"bfs: all outside", Form::Bfs, {1, 2, 3}, "oooooo", {0, 1, 2, 3, 4, 5}, "oooooo"},
    {"blind: all outside, apart: larger value forced",
     Form::Blind,
     {0, 2},
     "oooooo",
     {1, 0, 3, 0, 0, 0},
     "ooiooo"},
    {"blind: all outside, apart: other value order",
     Form::Blind,
     {0, 2},
     "oooooo",
     {3, 0, 1, 0, 0, 0},
     "iooooo"},
    // Inside {0, 2}: element 3 (value 9) is forced first though it does not
    // join them, then 1 (value 1) before 4 and 5 (value 0).
    {"blind: highest value first, between the groups or not",
     Form::Blind,
     {0, 1, 2, 3, 4, 5},
     "ioiooo",
     {0, 1, 0, 9, 0, 0},
     "iiiioo"},
    // The search from 0 meets only 1 on its frontier.
    {"bfs: only the frontier is forced",
     Form::Bfs,
     {0, 1, 2, 3, 4, 5},
     "ioiooo",
     {0, 1, 0, 9, 0, 0},
     "iiiooo"},
    {"blind: equal values, higher index first",
     Form::Blind,
     {0, 1, 2},
     "oioooo",
     {0, 0, 0, 0, 0, 0},
     "oiiooo"},
    {"bfs: inside reached through two forced elements",
     Form::Bfs,
     {0, 1, 2, 3},
     "iooiii",
     {0, 5, 1, 0, 0, 0},
     "iiiiii"},
};

class StripProjectionTest : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(StripProjectionTest, ForcesTheExpectedElements) {
  const ProjectionCase& c = GetParam();
  const Rows<3> mesh = strip(6);
  Peeling<2> model;
  initModel<2>(model, mesh, {}, c.values, zeroWeights<2>(mesh));
  std::vector<bool> outside = labels(c.before);
  if (c.form == Form::Blind)
    model.project_single_cc_blind(c.list, outside);
  else
    model.project_single_cc_bfs(c.list, outside);
  EXPECT_EQ(text(outside), c.after) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, StripProjectionTest, ::testing::ValuesIn(kStripCases),
                         [](const ::testing::TestParamInfo<ProjectionCase>& info) {
                           return vorl_test::case_name(info.param.name);
                         });

// The closed fan with t0 and t2 inside: both forms force the candidate of
// higher index on a tie, which joins the inside in one step.
TEST(ProjectionTest, FanTieGoesToTheHigherIndexInBothForms) {
  for (const Form form : {Form::Blind, Form::Bfs}) {
    Peeling<2> model;
    initModel<2>(model, kClosedFan, {}, {4, 4, 4, 4}, zeroWeights<2>(kClosedFan));
    std::vector<bool> outside = labels("ioio");
    if (form == Form::Blind)
      model.project_single_cc_blind({0, 1, 2, 3}, outside);
    else
      model.project_single_cc_bfs({0, 1, 2, 3}, outside);
    EXPECT_EQ(text(outside), "ioii");
  }
}

TEST(ProjectionTest, SingleCcForwardsToTheBlindForm) {
  const Rows<3> mesh = strip(6);
  Peeling<2> model;
  initModel<2>(model, mesh, {}, {0, 1, 0, 9, 0, 0}, zeroWeights<2>(mesh));
  std::vector<bool> outside = labels("ioiooo");
  model.project_single_cc({0, 1, 2, 3, 4, 5}, outside);
  EXPECT_EQ(text(outside), "iiiioo");
}

// Strip 0..6 with the list {1, 2, 3}; elements 0 and 4 lie outside the list
// and would both gain by moving inside (outside cost 5). The blind form seeds
// its improvement with the forced element's neighbours (1 and 3), the
// breadth-first form with those of the element it last took (1: that is 0
// and 2), so only the latter reaches 0; nothing reaches 4.
TEST(ProjectionTest, LocalImprovementSeeds) {
  const Rows<3> mesh = strip(7);
  const std::vector<double> outsideCosts = {5, 0, 0, 0, 5, 0, 0};
  for (const Form form : {Form::Blind, Form::Bfs}) {
    Peeling<2> model;
    initModel<2>(model, mesh, {}, {0, 0, 0, 0, 0, 0, 0}, {}, outsideCosts);
    std::vector<bool> outside = labels("oioiooo");
    if (form == Form::Blind)
      model.project_single_cc_blind({1, 2, 3}, outside);
    else
      model.project_single_cc_bfs({1, 2, 3}, outside);
    EXPECT_EQ(text(outside), form == Form::Blind ? "oiiiooo" : "iiiiooo");
  }
}

TEST(ProjectionTest, RefusedLists) {
  const Rows<3> mesh = strip(6);
  struct Refused {
    const char* name;
    Form form;
    std::vector<int> list;
    const char* before;
    const char* expression;
    const char* after;
  };
  const Refused cases[] = {
      {"bfs: list not connected", Form::Bfs, {0, 2}, "iooooo", "single_cc(Ele)", "iooooo"},
      {"bfs: repeated entry", Form::Bfs, {0, 1, 1}, "iooooo", "single_cc(Ele)", "iooooo"},
      // Both candidates are used up: 1 forced, its second copy dropped.
      {"blind: repeated entry", Form::Blind, {0, 1, 1}, "iooooo", "!Q.empty()", "iioooo"},
      {"blind: inside apart, nothing to force",
       Form::Blind,
       {0, 2},
       "iiiooo",
       "!Q.empty()",
       "iiiooo"},
  };
  for (const Refused& c : cases) {
    Peeling<2> model;
    initModel<2>(model, mesh, {}, {0, 5, 0, 0, 0, 0}, zeroWeights<2>(mesh));
    std::vector<bool> outside = labels(c.before);
    const std::string report = errorOf([&] {
      if (c.form == Form::Blind)
        model.project_single_cc_blind(c.list, outside);
      else
        model.project_single_cc_bfs(c.list, outside);
    });
    EXPECT_TRUE(isReport(report, c.expression)) << c.name << ": " << report;
    EXPECT_EQ(text(outside), c.after) << c.name;
  }
}

TEST(ProjectionTest, ElementOutsideTheModelIsRefused) {
  const Rows<3> mesh = strip(3);
  Peeling<2> model;
  initModel<2>(model, mesh, {}, {}, zeroWeights<2>(mesh));
  std::vector<bool> outside = labels("ioo");
  EXPECT_TRUE(isReport(errorOf([&] {
                         model.project_single_cc_blind({0, 3}, outside);
                       }),
                       "e<outside.size()"));
  EXPECT_FALSE(errorOf([&] { model.project_single_cc_bfs({-1, 0}, outside); }).empty());
}

// A corrupted neighbour table, one-sided: 0 lists 1 and 2 but neither lists
// 0. The list passes the connectivity test from 0, yet the search from 1 runs
// dry before it reaches 2; that is reported, not read from an empty queue.
TEST(ProjectionTest, BreadthFirstSearchThatRunsDryIsReported) {
  Peeling<2> model;
  initModel<2>(model, {{{0, 1, 2}}, {{3, 4, 5}}, {{6, 7, 8}}});
  model.m_elemNeighbors[0].setV(0, 1);
  model.m_elemNeighbors[0].setV(1, 2);
  std::vector<bool> outside = labels("oii");
  EXPECT_TRUE(isReport(errorOf([&] {
                         model.project_single_cc_bfs({0, 1, 2}, outside);
                       }),
                       "!outQ.empty()"));
}

// Closed fan around vertex 0 with t0 and t2 inside: the vertex's own list is
// repaired with the candidate of larger value; the lists of the rim vertices
// (two triangles each) already pass.
TEST(ProjectionTest, VertexManifoldRepairsEachVertexList) {
  for (const bool t1Larger : {true, false}) {
    Peeling<2> model;
    initModel<2>(model, kClosedFan, {},
                 t1Larger ? std::vector<double>{0, 2, 0, 1} : std::vector<double>{0, 1, 0, 2},
                 zeroWeights<2>(kClosedFan));
    std::vector<bool> outside = labels("ioio");
    model.project_vertex_manifold(outside);
    EXPECT_EQ(text(outside), t1Larger ? "iiio" : "ioii");
  }
}

TEST(ProjectionTest, EdgeManifold) {
  // Tetrahedra around the edge (0, 1): the edge's list is repaired.
  Peeling<3> tets;
  initModel<3>(tets, kTetFan, {}, {0, 2, 0, 1}, zeroWeights<3>(kTetFan));
  std::vector<bool> outside = labels("ioio");
  tets.project_edge_manifold(outside);
  EXPECT_EQ(text(outside), "iiio");

  // A triangle mesh has no edge lists: nothing changes.
  Peeling<2> triangles;
  initModel<2>(triangles, kClosedFan, {}, {0, 2, 0, 1}, zeroWeights<2>(kClosedFan));
  outside = labels("ioio");
  triangles.project_edge_manifold(outside);
  EXPECT_EQ(text(outside), "ioio");
}

}  // namespace
