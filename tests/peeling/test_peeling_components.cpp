// Value order and the size of the connected inside region.
#include <cmath>
#include <limits>
#include <set>

#include "peeling_fixtures.h"

using namespace peeling_test;

namespace {

TEST(SortElementsByValuesTest, AscendingWithTiesInIndexOrder) {
  Peeling<2> model;
  initModel<2>(model, kClosedFan, {}, {3.0, 1.0, 3.0, -2.0});
  const std::vector<DoubleIntPair> order = model.sortElementsByValues();
  ASSERT_EQ(order.size(), 4u);
  // The value -2 at index 3 comes first and 1 at index 1 second; the two 3s tie, so index 0 stays
  // ahead of index 2.
  const int expected[] = {3, 1, 0, 2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(order[i].index, expected[i]);
    // m_values is read by the original index, so this also fails if sorting reorders the model's
    // own values.
    EXPECT_EQ(order[i].value, model.m_values[expected[i]]);
  }
  Peeling<2> empty;
  initModel<2>(empty, {});
  EXPECT_TRUE(empty.sortElementsByValues().empty());
}

TEST(SortElementsByValuesTest, NaNValuesKeepEveryElementOnce) {
  // Enough elements for the sort to leave its small-range path.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Rows<2 + 1> strip;
  std::vector<double> values;
  for (int i = 0; i < 200; ++i) {
    strip.push_back({{i, i + 1, i + 2}});
    // Indices 0, 3, ..., 198 get a NaN, 67 of the 200. Under a plain < a NaN ties with every
    // number, which is no valid ordering for std::sort, so the sort has to rank NaNs itself, here
    // after all numbers.
    values.push_back(i % 3 == 0 ? nan : std::sin(i * 1.7));
  }
  Peeling<2> model;
  initModel<2>(model, strip, {}, values);
  const std::vector<DoubleIntPair> order = model.sortElementsByValues();
  ASSERT_EQ(order.size(), values.size());
  std::set<int> seen;
  bool nanSeen = false;
  for (std::size_t i = 0; i < order.size(); ++i) {
    seen.insert(order[i].index);
    if (std::isnan(order[i].value)) {
      nanSeen = true;
      continue;
    }
    EXPECT_FALSE(nanSeen) << "a number after a NaN at " << i;
    if (i > 0 && !std::isnan(order[i - 1].value)) {
      EXPECT_LE(order[i - 1].value, order[i].value);
    }
  }
  // The set drops repeats, so together with the size check above this shows that no index was
  // duplicated in place of another.
  EXPECT_EQ(seen.size(), values.size());
}

// Equal values compare false whatever their indices, so the index order of ties has to come from
// the sort and not from this operator.
TEST(DoubleIntPairTest, ComparesValuesOnly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE((DoubleIntPair{1.0, 9} < DoubleIntPair{2.0, 0}));
  EXPECT_FALSE((DoubleIntPair{1.0, 0} < DoubleIntPair{1.0, 9}));
  EXPECT_FALSE((DoubleIntPair{nan, 0} < DoubleIntPair{1.0, 9}));
  EXPECT_FALSE((DoubleIntPair{1.0, 0} < DoubleIntPair{nan, 9}));
}

TEST(ConnectedComponentInsideTest, Table) {
  Peeling<3> model;
  initModel<3>(model, kEdgeSplit);
  struct Case {
    const char* name;
    std::vector<int> outsideElements;
    int start;
    int size;
  };
  // The last two cases share one labelling: three elements outside and two inside regions of 3,
  // which add up to the 9 of the first case. A search that crossed shared edges or vertices would
  // return more than 3.
  const Case cases[] = {
      {"all inside", {}, 4, 9},
      {"isolated element", {0, 2, 4, 7}, 1, 1},
      // Without T1, B and B', the chains T0-A, T0-A' and T2-C, T2-C' touch
      // only along edges and at vertices.
      {"regions touching along an edge", {1, 4, 7}, 0, 3},
      {"the other region", {1, 4, 7}, 5, 3},
  };
  for (const Case& c : cases) {
    std::vector<bool> outside(kEdgeSplit.size(), false);
    for (const int e : c.outsideElements) outside[e] = true;
    EXPECT_EQ(model.connectedComponentInside(outside, c.start), c.size) << c.name;
  }
}

TEST(ConnectedComponentInsideTest, RefusesBadStarts) {
  Peeling<2> model;
  initModel<2>(model, kTwoTriangles);
  EXPECT_TRUE(isReport(errorOf([&] {
                         model.connectedComponentInside({true, false}, 0);
                       }),
                       "!outside[start]"));
  // These are the nearest values on either side of the valid range 0 to 1. The range has to be
  // tested before outside[start] is read, since vector indexing does not check it.
  for (const int start : {-1, 2}) {
    EXPECT_TRUE(isReport(errorOf([&] {
                           model.connectedComponentInside({false, false}, start);
                         }),
                         "node >= 0 && node < getNumElements()"));
  }
  // Start 0 is inside and in range, so the length of the labelling is the only thing left to
  // refuse.
  EXPECT_TRUE(isReport(errorOf([&] { model.connectedComponentInside({false}, 0); }),
                       "outside.size() == m_elements.size()"));
}

}  // namespace
