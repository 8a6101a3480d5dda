// Cut energy of a labelling and the change from one flip.
#include <random>

#include "peeling_fixtures.h"

using namespace peeling_test;

namespace {

TEST(CutCapacityTest, EmptyModelIsZero) {
  Peeling<2> model;
  initModel<2>(model, {}, {}, {}, {});
  EXPECT_EQ(model.cut_capacity({}), 0.0);
}

TEST(CutCapacityTest, UncutLabellingsCostTheirDataTerms) {
  Peeling<2> model;
  // No weights at all: an uncut labelling must not look any up.
  initModel<2>(model, kClosedFan, {}, {}, {}, {1, 2, 4, 8}, {16, 32, 64, 128});
  EXPECT_EQ(model.cut_capacity({false, false, false, false}), 240.0);
  EXPECT_EQ(model.cut_capacity({true, true, true, true}), 15.0);
}

TEST(CutCapacityTest, WeightIsKeyedInsideThenOutside) {
  Peeling<2> model;
  initModel<2>(model, kTwoTriangles, {}, {}, {{{0, 1}, 5.0}, {{1, 0}, 7.0}});
  EXPECT_EQ(model.cut_capacity({false, true}), 5.0);
  EXPECT_EQ(model.cut_capacity({true, false}), 7.0);
}

TEST(CutCapacityTest, MissingWeightFailsUnlessAChangeStoredIt) {
  Peeling<2> model;
  initModel<2>(model, kTwoTriangles, {}, {}, {{{0, 1}, 2.0}});
  EXPECT_TRUE(isReport(errorOf([&] {
                         model.cut_capacity({true, false});
                       }),
                       "m_SmoothnessTerm.count(std::pair<int,int>(e,n)) == 1"));
  // Flipping 0 back to inside reads (1, 0) as a weight of the current cut.
  EXPECT_EQ(model.cut_capacity_change({true, false}, 0, false), 0.0);
  EXPECT_EQ(model.m_SmoothnessTerm.count({1, 0}), 1u);
  EXPECT_EQ(model.cut_capacity({true, false}), 0.0);
}

TEST(CutCapacityTest, RefusesALabellingOfTheWrongLength) {
  Peeling<2> model;
  initModel<2>(model, kTwoTriangles, {}, {}, zeroWeights<2>(kTwoTriangles));
  EXPECT_TRUE(isReport(errorOf([&] { model.cut_capacity({false}); }),
                       "outside.size() == m_elements.size()"));
}

TEST(CutCapacityTest, FiveArgumentInitLeavesNoCostsToRead) {
  Peeling<2> model;
  initModel<2>(model, kTwoTriangles);
  EXPECT_TRUE(isReport(errorOf([&] {
                         model.cut_capacity({false, false});
                       }),
                       "m_DataTermOutside.size() == m_elements.size()"));
  EXPECT_FALSE(errorOf([&] { model.cut_capacity_change({false, false}, 0, true); }).empty());
}

TEST(CutCapacityChangeTest, SameLabelIsExactlyZeroAndLooksNothingUp) {
  Peeling<2> model;
  initModel<2>(model, kTwoTriangles, {}, {}, {}, {1, 1}, {3, 3});
  EXPECT_EQ(model.cut_capacity_change({false, true}, 0, false), 0.0);
  EXPECT_EQ(model.cut_capacity_change({false, true}, 1, true), 0.0);
  EXPECT_TRUE(model.m_SmoothnessTerm.empty());
}

TEST(CutCapacityChangeTest, InsideElementWithTwoOutsideNeighboursAndOneInside) {
  // t1 of the fan has neighbours t0, t2 (and a boundary edge); add a fifth
  // triangle across t1's boundary edge (2, 3).
  const Rows<3> mesh = {{{0, 1, 2}}, {{0, 2, 3}}, {{0, 3, 4}}, {{0, 4, 1}}, {{3, 2, 5}}};
  Peeling<2> model;
  typename Peeling<2>::SmoothnessMap w = zeroWeights<2>(mesh);
  w[{1, 0}] = 2.0;   // (e, n) for outside neighbour t0
  w[{1, 2}] = 3.0;   // (e, n) for outside neighbour t2
  w[{4, 1}] = 11.0;  // (m, e) for inside neighbour t4
  initModel<2>(model, mesh, {}, {}, w, {0, 5, 0, 0, 0}, {0, 1, 0, 0, 0});
  const std::vector<bool> outside = {true, false, true, false, false};
  EXPECT_EQ(model.cut_capacity_change(outside, 1, true), 5.0 - 1.0 - 2.0 - 3.0 + 11.0);
}

TEST(CutCapacityChangeTest, RefusesElementsOutsideTheModel) {
  Peeling<2> model;
  initModel<2>(model, kTwoTriangles, {}, {}, zeroWeights<2>(kTwoTriangles));
  EXPECT_TRUE(isReport(errorOf([&] {
                         model.cut_capacity_change({false, false}, -1, true);
                       }),
                       "e>=0"));
  EXPECT_TRUE(isReport(errorOf([&] {
                         model.cut_capacity_change({false, false}, 2, true);
                       }),
                       "e<outside.size()"));
  // An element inside a too long labelling is still not an element.
  EXPECT_TRUE(isReport(errorOf([&] {
                         model.cut_capacity_change({false, false, false}, 2, true);
                       }),
                       "outside.size() == m_elements.size()"));
}

// With every weight present, the change equals the difference of two
// capacities for every element and label.
template <int d>
void expectChangeIsDifference(const Rows<d + 1>& mesh, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> cost(0.0, 10.0);
  typename Peeling<d>::SmoothnessMap w = zeroWeights<d>(mesh);
  for (auto& entry : w) entry.second = cost(rng);
  std::vector<double> out(mesh.size()), in(mesh.size());
  for (std::size_t i = 0; i < mesh.size(); ++i) {
    out[i] = cost(rng);
    in[i] = cost(rng);
  }
  Peeling<d> model;
  initModel<d>(model, mesh, {}, {}, w, out, in);
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<bool> outside(mesh.size());
    for (std::size_t i = 0; i < mesh.size(); ++i) outside[i] = (rng() & 1) != 0;
    for (int e = 0; e < model.getNumElements(); ++e) {
      for (const bool label : {false, true}) {
        std::vector<bool> flipped = outside;
        flipped[e] = label;
        const double expected = model.cut_capacity(flipped) - model.cut_capacity(outside);
        EXPECT_NEAR(model.cut_capacity_change(outside, e, label), expected, 1e-9)
            << "element " << e << " label " << label;
      }
    }
  }
  EXPECT_EQ(model.m_SmoothnessTerm.size(), w.size());  // nothing was inserted
}

TEST(CutCapacityChangeTest, EqualsDifferenceOfCapacities) {
  expectChangeIsDifference<2>(kClosedFan, 1);
  expectChangeIsDifference<2>({{{0, 1, 2}}, {{0, 2, 3}}, {{0, 3, 4}}, {{0, 4, 1}}, {{3, 2, 5}}}, 2);
  expectChangeIsDifference<3>(kTetFan, 3);
  expectChangeIsDifference<3>(kEdgeSplit, 4);
}

}  // namespace
