// Sorting with its permutation, and reordering by a permutation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

#include "vorl/reorder.h"
#include "vorl/sort.h"

namespace {

using Eigen::MatrixXd;
using Eigen::MatrixXi;

// Exercises the list and matrix overloads of vorl::sort, plus vorl::reorder, on small worked
// inputs and seeded random ones. The tests share one convention: entry k of an index names the
// source position of output k, so sorted[k] equals A[index[k]], and reorder reads its index the
// same way. Outputs are often reused between calls or passed as the input too, so stale contents
// and aliasing are covered along the way. For lists holding NaN the exact order is not spelled
// out; the index is instead checked to be a permutation.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SortList, GivesValuesAndTheirSourcePositions) {
  std::vector<int> sorted{9, 9, 9, 9};  // stale contents must go
  std::vector<size_t> index{4, 4};
  // The smallest value, 1, sits at position 1, then 2 at position 2 and 3 at position 0, hence
  // index {1, 2, 0}. The outputs start with four and two entries, so one has to shrink and the
  // other has to grow to three.
  vorl::sort(std::vector<int>{3, 1, 2}, true, sorted, index);
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(index, (std::vector<size_t>{1, 2, 0}));
  vorl::sort(std::vector<int>{3, 1, 2}, false, sorted, index);
  EXPECT_EQ(sorted, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(index, (std::vector<size_t>{0, 2, 1}));

  // Both outputs still hold three entries from the call above, so an empty input has to clear
  // them.
  vorl::sort(std::vector<int>{}, true, sorted, index);
  EXPECT_TRUE(sorted.empty());
  EXPECT_TRUE(index.empty());
}

// Ties may come in either order, but descending is ascending reversed.
TEST(SortList, DescendingIsAscendingReversedAlsoForTies) {
  std::vector<int> up, down;
  std::vector<size_t> iu, id;
  const std::vector<int> A{5, 5, 1};
  vorl::sort(A, true, up, iu);
  vorl::sort(A, false, down, id);
  EXPECT_EQ(up, (std::vector<int>{1, 5, 5}));
  EXPECT_EQ(down, (std::vector<int>{5, 5, 1}));
  ASSERT_EQ(iu.size(), 3u);
  EXPECT_EQ(iu[0], 2u);
  EXPECT_TRUE((iu[1] == 0 && iu[2] == 1) || (iu[1] == 1 && iu[2] == 0));
  // Tie order is left open, so the expected index is built from iu: if iu is {2, 0, 1}, id must be
  // {1, 0, 2}.
  EXPECT_EQ(id, (std::vector<size_t>{iu[2], iu[1], iu[0]}));

  // Many ties, doubles with both zeros: still the exact reverse.
  std::mt19937 gen(3);
  std::uniform_int_distribution<int> small(-3, 3);
  std::vector<double> B(500);
  // The first draw picks -0.0 one time in seven; the second can itself be 0 and gives +0.0. The
  // two zeros tie under <, and 500 entries share only seven distinct values.
  for (double& b : B) b = small(gen) == 0 ? -0.0 : small(gen) * 0.5;
  std::vector<double> sb, sd;
  std::vector<size_t> ib, idd;
  vorl::sort(B, true, sb, ib);
  vorl::sort(B, false, sd, idd);
  std::reverse(idd.begin(), idd.end());
  EXPECT_EQ(ib, idd);
  EXPECT_TRUE(std::is_sorted(sb.begin(), sb.end()));
}

TEST(SortList, SortsInPlace) {
  std::vector<double> v{2.5, -1.0, 0.0};
  std::vector<size_t> index;
  vorl::sort(v, true, v, index);
  EXPECT_EQ(v, (std::vector<double>{-1.0, 0.0, 2.5}));
  EXPECT_EQ(index, (std::vector<size_t>{1, 2, 0}));
}

// Lists holding NaN have no order under <; the sort must still end within
// the list with a permutation, numbers ascending and NaNs gathered last.
TEST(SortList, ListsHoldingNaNStayInBoundsAndEndOrdered) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> value(-10, 10);
  for (int n : {1, 2, 17, 40, 300, 5000}) {
    // Position 0 is NaN for every step, so each list holds at least one, and a step of 1 makes the
    // whole list NaN.
    for (int nan_every : {1, 2, 3, 7}) {
      std::vector<double> A(n);
      for (int i = 0; i < n; ++i) A[i] = i % nan_every == 0 ? kNaN : value(gen);
      std::vector<double> S;
      std::vector<size_t> index;
      vorl::sort(A, true, S, index);
      ASSERT_EQ(S.size(), A.size());
      // Sorted, a valid index reads 0, 1, ..., n - 1; a repeated or lost position would break that
      // run.
      std::vector<size_t> perm = index;
      std::sort(perm.begin(), perm.end());
      for (int i = 0; i < n; ++i) ASSERT_EQ(perm[i], static_cast<size_t>(i)) << "not a permutation";
      const auto first_nan =
          std::find_if(S.begin(), S.end(), [](double x) { return std::isnan(x); });
      // Only the part before the first NaN is tested for order, since comparisons with NaN are
      // false and is_sorted would accept {5, NaN, 1}.
      EXPECT_TRUE(std::is_sorted(S.begin(), first_nan));
      EXPECT_TRUE(std::all_of(first_nan, S.end(), [](double x) { return std::isnan(x); }));
    }
  }
}

TEST(SortList, RowsHoldingNaNStayInBounds) {
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> pick(0, 4);
  std::vector<SortableRow<Eigen::VectorXd>> rows;
  for (int i = 0; i < 2000; ++i) {
    Eigen::VectorXd r(3);
    for (int j = 0; j < 3; ++j) r(j) = pick(gen) == 0 ? kNaN : pick(gen);
    rows.emplace_back(r);
  }
  std::vector<SortableRow<Eigen::VectorXd>> sorted;
  std::vector<size_t> index;
  vorl::sort(rows, true, sorted, index);
  ASSERT_EQ(sorted.size(), rows.size());
  std::vector<size_t> perm = index;
  std::sort(perm.begin(), perm.end());
  for (size_t i = 0; i < perm.size(); ++i) ASSERT_EQ(perm[i], i);
  // Rows without NaN are in lexicographic order among themselves.
  const SortableRow<Eigen::VectorXd>* last = nullptr;
  for (const auto& r : sorted) {
    if (r.data.hasNaN()) continue;
    if (last) {
      // Equal neighbours are allowed; only a row smaller than the previous NaN-free one fails.
      EXPECT_FALSE(r < *last);
    }
    last = &r;
  }
}

TEST(Reorder, FollowsTheIndexIncludingRepeatsAndInPlace) {
  const std::vector<int> abc{10, 20, 30};
  std::vector<int> out{1, 2, 3, 4, 5};
  // Positions 2, 2, 0 pick 30, 30, 10. The output takes the length of the index, not of the input
  // or of its old contents.
  vorl::reorder(abc, {2, 2, 0}, out);
  EXPECT_EQ(out, (std::vector<int>{30, 30, 10}));
  vorl::reorder(abc, {1}, out);
  EXPECT_EQ(out, (std::vector<int>{20}));
  vorl::reorder(abc, {}, out);
  EXPECT_TRUE(out.empty());

  std::vector<int> same = abc;
  // Writing straight into the shared list would put 30 in slot 0 before the last entry reads it,
  // giving 30 instead of 10.
  vorl::reorder(same, {2, 2, 0}, same);
  EXPECT_EQ(same, (std::vector<int>{30, 30, 10}));
  same = abc;
  vorl::reorder(same, {1}, same);
  EXPECT_EQ(same, (std::vector<int>{20}));
}

TEST(SortMatrix, SortsEachColumnOrEachRow) {
  const MatrixXi X{{3, 1}, {1, 2}};
  struct Case {
    // 1 sorts each column and 2 each row; the table expects 0 and -1 to act like 2. IX holds row
    // positions for columns and column positions for rows: column 0 of X is 3, 1, so it becomes 1,
    // 3 with positions 1, 0.
    int dim;
    bool ascending;
    MatrixXi Y, IX;
  } cases[] = {
      {1, true, MatrixXi{{1, 1}, {3, 2}}, MatrixXi{{1, 0}, {0, 1}}},
      {2, true, MatrixXi{{1, 3}, {1, 2}}, MatrixXi{{1, 0}, {0, 1}}},
      {0, true, MatrixXi{{1, 3}, {1, 2}}, MatrixXi{{1, 0}, {0, 1}}},
      {-1, true, MatrixXi{{1, 3}, {1, 2}}, MatrixXi{{1, 0}, {0, 1}}},
      {1, false, MatrixXi{{3, 2}, {1, 1}}, MatrixXi{{0, 1}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dim " << c.dim << (c.ascending ? " up" : " down"));
    MatrixXi Y, IX;
    vorl::sort(X, c.dim, c.ascending, Y, IX);
    EXPECT_EQ(Y, c.Y);
    EXPECT_EQ(IX, c.IX);

    // The same case in doubles must give the same positions.
    const MatrixXd Xd = X.cast<double>();
    MatrixXd Yd;
    MatrixXi IXd;
    vorl::sort(Xd, c.dim, c.ascending, Yd, IXd);
    EXPECT_EQ(Yd, c.Y.cast<double>());
    EXPECT_EQ(IXd, c.IX);

    // In place: each line is read whole before it is written.
    MatrixXi Z = X;
    vorl::sort(Z, c.dim, c.ascending, Z, IX);
    EXPECT_EQ(Z, c.Y);
    EXPECT_EQ(IX, c.IX);
  }
}

TEST(SortMatrix, KeepsLargeIntsAndEmptyShapes) {
  // The difference of the two extremes overflows an int, so ordering by subtraction would fail
  // here. The minimum is written as a sum because 2147483648 does not fit in an int literal.
  const MatrixXi X{{2147483647, -2147483647 - 1, 0}};
  MatrixXi Y, IX;
  vorl::sort(X, 2, true, Y, IX);
  EXPECT_EQ(Y, (MatrixXi{{-2147483647 - 1, 0, 2147483647}}));
  EXPECT_EQ(IX, (MatrixXi{{1, 2, 0}}));

  // Y and IX arrive as 1 x 3 from the call above and must take on both empty shapes, keeping the
  // nonzero dimension.
  for (const MatrixXi& E : {MatrixXi(0, 3), MatrixXi(4, 0)}) {
    vorl::sort(E, 1, true, Y, IX);
    EXPECT_EQ(Y.rows(), E.rows());
    EXPECT_EQ(Y.cols(), E.cols());
    EXPECT_EQ(IX.rows(), E.rows());
    EXPECT_EQ(IX.cols(), E.cols());
  }
}

}  // namespace
