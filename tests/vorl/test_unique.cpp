// Distinct values and rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "vorl/SortableRow.h"
#include "vorl/unique.h"
#include "vorl/unique_rows.h"

namespace {

using Eigen::MatrixXd;
using Eigen::MatrixXi;
using Eigen::VectorXi;

// Checks the ordering of SortableRow, then vorl::unique on lists and vorl::unique_rows on
// matrices, which share one convention. U holds the distinct entries in ascending order, IA gives
// for each of them an input position it came from, and IU gives for each input its slot in U. The
// worked examples accept any of several equal inputs as the representative, while the helpers that
// compare two calls demand the same choice from both. NaN breaks the equality these checks lean
// on, so rows holding it are compared by bytes or counted.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SortableRowOrder, LexicographicWithShorterPrefixFirst) {
  using Row = SortableRow<VectorXi>;
  // a is a prefix of b and so comes before it, while b comes before c although it is longer,
  // because the second entry already decides: 2 < 3.
  const Row a(VectorXi{{1, 2}}), b(VectorXi{{1, 2, 0}}), c(VectorXi{{1, 3}}), empty;
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(a < c);
  EXPECT_TRUE(b < c);
  EXPECT_FALSE(b < a);
  EXPECT_TRUE(empty < a);
  // A row must not be less than itself, even when empty; sorting needs a strict order.
  EXPECT_FALSE(empty < empty);
  EXPECT_TRUE(empty == Row());
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a == Row(VectorXi{{1, 2}}));

  using RowD = SortableRow<Eigen::VectorXd>;
  const RowD z(Eigen::VectorXd{{0.0, 1.0}}), nz(Eigen::VectorXd{{-0.0, 1.0}});
  // Equality and order have to agree on signed zeros: if one zero counted as less than the other,
  // equal rows could be kept apart by a sort.
  EXPECT_TRUE(z == nz);
  EXPECT_FALSE(z < nz || nz < z);
  const RowD n(Eigen::VectorXd{{kNaN, 1.0}});
  // This is why the later tests expect each row holding NaN to stay a distinct row.
  EXPECT_FALSE(n == n);
}

TEST(Unique, IntList) {
  std::vector<int> U{7};
  std::vector<size_t> IA{1, 2, 3}, IU;
  // The distinct values are 1, 2, 3. Inputs 0 and 2 hold 3 and map to slot 2, input 1 maps to slot
  // 0 and input 3 to slot 1, so IU is {2, 0, 2, 1}.
  vorl::unique(std::vector<int>{3, 1, 3, 2}, U, IA, IU);
  EXPECT_EQ(U, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(IU, (std::vector<size_t>{2, 0, 2, 1}));
  ASSERT_EQ(IA.size(), 3u);
  EXPECT_EQ(IA[0], 1u);
  EXPECT_EQ(IA[1], 3u);
  EXPECT_TRUE(IA[2] == 0 || IA[2] == 2);

  vorl::unique(std::vector<int>{}, U, IA, IU);
  EXPECT_TRUE(U.empty() && IA.empty() && IU.empty());
}

TEST(Unique, RowsOfDifferentLengthsStayDistinct) {
  using Row = SortableRow<VectorXi>;
  // In order these are {1, 2}, {1, 2, 0}, {1, 3}; the last two inputs are equal and share slot 0.
  const std::vector<Row> A{Row(VectorXi{{1, 3}}), Row(VectorXi{{1, 2, 0}}), Row(VectorXi{{1, 2}}),
                           Row(VectorXi{{1, 2}})};
  std::vector<Row> U;
  std::vector<size_t> IA, IU;
  vorl::unique(A, U, IA, IU);
  ASSERT_EQ(U.size(), 3u);
  EXPECT_TRUE(U[0] == A[2]);
  EXPECT_TRUE(U[1] == A[1]);
  EXPECT_TRUE(U[2] == A[0]);
  EXPECT_EQ(IU, (std::vector<size_t>{2, 1, 0, 0}));
  EXPECT_TRUE(IA[0] == 2 || IA[0] == 3);
}

// With A as its own U, a list must come out as with a separate U.
template <typename T>
void expect_in_place_as_separate(const std::vector<T>& A) {
  // B is copied before either call, so both calls start from the same values.
  std::vector<T> U, B = A;
  std::vector<size_t> IA, IU, IB, JB;
  vorl::unique(A, U, IA, IU);
  vorl::unique(B, B, IB, JB);
  ASSERT_EQ(B.size(), U.size());
  for (size_t i = 0; i < U.size(); ++i) EXPECT_TRUE(B[i] == U[i]) << "value " << i;
  // Equal positions mean that the same one of several duplicates was chosen, not merely an equal
  // one.
  EXPECT_EQ(IB, IA);
  EXPECT_EQ(JB, IU);
}

TEST(Unique, InPlaceGivesWhatASeparateOutputGives) {
  using Row = SortableRow<Eigen::VectorXd>;
  expect_in_place_as_separate(std::vector<int>{3, 1, 3, 2});
  expect_in_place_as_separate(std::vector<int>{});
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> pick(0, 6);
  for (int n : {1, 2, 40, 300}) {
    SCOPED_TRACE(n);
    std::vector<int> ints(n);
    std::vector<Row> rows(n);
    for (int i = 0; i < n; ++i) {
      ints[i] = pick(gen);
      // Lengths run from 1 to 3 and values from -3 to 3, which makes 21 possible rows, so lists of
      // 40 and 300 must contain repeats.
      rows[i].data = Eigen::VectorXd::Constant(1 + pick(gen) % 3, pick(gen) - 3.0);
    }
    expect_in_place_as_separate(ints);
    expect_in_place_as_separate(rows);
  }
}

template <typename M, typename I>
void expect_unique_rows_invariants(const M& A, const M& U, const I& IA, const I& IU) {
  // The sizes are asserted first because the loops index by them. A failed ASSERT leaves only this
  // helper; the calling test goes on.
  ASSERT_EQ(IA.size(), U.rows());
  ASSERT_EQ(IU.size(), A.rows());
  ASSERT_EQ(U.cols(), A.cols());
  for (Eigen::Index i = 0; i < U.rows(); ++i) {
    ASSERT_GE(IA(i), 0);
    ASSERT_LT(IA(i), A.rows());
    EXPECT_TRUE((A.row(IA(i)).array() == U.row(i).array()).all()) << "row " << i;
    if (i > 0) {
      using Row = SortableRow<Eigen::Matrix<typename M::Scalar, Eigen::Dynamic, 1>>;
      // Strictly ascending neighbours rule out a wrong order and a duplicate row at once. The
      // transpose turns each matrix row into the column vector that SortableRow is declared with
      // here.
      const bool ascending = Row(U.row(i - 1).transpose()) < Row(U.row(i).transpose());
      EXPECT_TRUE(ascending) << "rows " << i - 1 << " and " << i << " not strictly ascending";
    }
  }
  // With U strictly ascending and each input equal to its mapped row, no distinct row can be
  // missing or appear twice. Input holding NaN cannot pass, since == fails on it.
  for (Eigen::Index p = 0; p < A.rows(); ++p) {
    ASSERT_GE(IU(p), 0);
    ASSERT_LT(IU(p), U.rows());
    EXPECT_TRUE((U.row(IU(p)).array() == A.row(p).array()).all()) << "row " << p;
  }
}

TEST(UniqueRows, IntAndDoubleForms) {
  const MatrixXi A{{1, 2}, {0, 5}, {1, 2}};
  MatrixXi U;
  VectorXi IA, IU;
  // Row 1, {0, 5}, comes first and takes slot 0; rows 0 and 2 are equal and take slot 1, so IU is
  // {1, 0, 1}.
  vorl::unique_rows(A, U, IA, IU);
  EXPECT_EQ(U, (MatrixXi{{0, 5}, {1, 2}}));
  EXPECT_EQ(IU, (VectorXi{{1, 0, 1}}));
  ASSERT_EQ(IA.size(), 2);
  EXPECT_EQ(IA(0), 1);
  EXPECT_TRUE(IA(1) == 0 || IA(1) == 2);

  const MatrixXd Ad = A.cast<double>();
  MatrixXd Ud;
  // Index outputs may also be general matrices, which must come back as a single column.
  MatrixXi IAd, IUd;
  vorl::unique_rows(Ad, Ud, IAd, IUd);
  EXPECT_EQ(Ud, U.cast<double>());
  EXPECT_EQ(IAd.cols(), 1);
  EXPECT_EQ(IUd.cols(), 1);
  EXPECT_EQ(IUd, (MatrixXi{{1}, {0}, {1}}));
}

TEST(UniqueRows, EdgeShapes) {
  MatrixXd U;
  MatrixXi IA, IU;
  // Even without rows, U keeps the column count of the input.
  vorl::unique_rows(MatrixXd(0, 3), U, IA, IU);
  EXPECT_EQ(U.rows(), 0);
  EXPECT_EQ(U.cols(), 3);
  EXPECT_EQ(IA.size(), 0);
  EXPECT_EQ(IU.size(), 0);

  vorl::unique_rows(MatrixXd{{4, 5, 6}}, U, IA, IU);
  EXPECT_EQ(U, (MatrixXd{{4, 5, 6}}));
  EXPECT_EQ(IA, (MatrixXi{{0}}));
  EXPECT_EQ(IU, (MatrixXi{{0}}));

  vorl::unique_rows(MatrixXd(MatrixXd::Constant(5, 2, 3.5)), U, IA, IU);
  EXPECT_EQ(U, (MatrixXd{{3.5, 3.5}}));
  EXPECT_EQ(IU, MatrixXi::Zero(5, 1));

  // Rows but no columns: all rows are the one empty row.
  vorl::unique_rows(MatrixXd(4, 0), U, IA, IU);
  EXPECT_EQ(U.rows(), 1);
  EXPECT_EQ(U.cols(), 0);
  EXPECT_EQ(IA.size(), 1);
  EXPECT_EQ(IU, MatrixXi::Zero(4, 1));
}

TEST(UniqueRows, SignedZerosAreOneRow) {
  const MatrixXd A{{0.0, 1.0}, {-0.0, 1.0}, {0.0, -0.0}, {-0.0, 0.0}};
  MatrixXd U;
  MatrixXi IA, IU;
  vorl::unique_rows(A, U, IA, IU);
  ASSERT_EQ(U.rows(), 2);
  // Rows 2 and 3 are both zero throughout and sort first into slot 0; rows 0 and 1 share slot 1.
  // Comparing bytes would have found four rows.
  EXPECT_EQ(IU, (MatrixXi{{1}, {1}, {0}, {0}}));
  expect_unique_rows_invariants(A, U, IA, IU);
}

// Against a quadratic reference on seeded input with many repeats.
TEST(UniqueRows, MatchesPairwiseComparison) {
  std::mt19937 gen(42);
  std::uniform_int_distribution<int> v(-2, 2);
  for (int trial = 0; trial < 30; ++trial) {
    // n grows from 1 to 204 while d cycles through 1, 2, 3. Five values allow at most 125
    // different rows, so the last trial, 204 rows of width 3, must repeat some.
    const int n = 1 + trial * 7, d = 1 + trial % 3;
    MatrixXi A(n, d);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < d; ++j) A(i, j) = v(gen);
    MatrixXi U;
    VectorXi IA, IU;
    vorl::unique_rows(A, U, IA, IU);
    expect_unique_rows_invariants(A, U, IA, IU);
    // Checking the pairs both ways catches equal rows given different slots as well as different
    // rows given the same one.
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < n; ++q)
        EXPECT_EQ(IU(p) == IU(q), A.row(p) == A.row(q)) << "trial " << trial;
  }
}

// n by d rows of few distinct values (signed zeros and NaN among them), so
// that most rows tie with many others; Ai holds the same pattern as ints.
void tied_rows(std::mt19937& gen, int n, int d, MatrixXd& A, MatrixXi& Ai) {
  const double values[] = {0.0, -0.0, 1.0, -2.5, kNaN};
  std::uniform_int_distribution<int> pick(0, 4);
  A.resize(n, d);
  Ai.resize(n, d);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < d; ++j) {
      const int k = pick(gen);
      A(i, j) = values[k];
      // The ints run from -2 to 2, so the two zeros, equal as doubles, become the different values
      // -2 and -1, and NaN becomes 2.
      Ai(i, j) = k - 2;
    }
}

// With A as its own U, both forms must come out as with a separate U, down
// to the sign of zeros and the rows holding NaN.
template <typename M, typename I>
void expect_rows_in_place_as_separate(const M& A) {
  M U, B = A;
  I IA, IU, IB, JB;
  vorl::unique_rows(A, U, IA, IU);
  vorl::unique_rows(B, B, IB, JB);
  ASSERT_EQ(B.rows(), U.rows());
  ASSERT_EQ(B.cols(), U.cols());
  if (U.size() > 0) {  // an empty matrix may hold no storage at all
    // Bytes are compared because == would treat -0.0 and 0.0 as the same and would reject a NaN
    // that was copied correctly. The shapes asserted above make the byte count right for both
    // matrices.
    EXPECT_EQ(std::memcmp(B.data(), U.data(), sizeof(typename M::Scalar) * U.size()), 0);
  }
  EXPECT_EQ(IB, IA);
  EXPECT_EQ(JB, IU);
}

TEST(UniqueRows, InPlaceGivesWhatASeparateOutputGives) {
  // The index type appears in no parameter, so it cannot be deduced and both types are spelled
  // out.
  expect_rows_in_place_as_separate<MatrixXi, VectorXi>(MatrixXi{{1, 2}, {0, 5}, {1, 2}});
  std::mt19937 gen(8);
  for (int n : {0, 1, 3, 40, 300})
    for (int d : {0, 1, 3}) {
      SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(d));
      MatrixXd A;
      MatrixXi Ai;
      tied_rows(gen, n, d, A, Ai);
      expect_rows_in_place_as_separate<MatrixXd, MatrixXi>(A);
      expect_rows_in_place_as_separate<MatrixXi, VectorXi>(Ai);
    }
}

// NaN rows equal nothing, not even themselves: each is a distinct row of
// its own, and no index runs past the lists.
TEST(UniqueRows, RowsHoldingNaNStayInBounds) {
  std::mt19937 gen(9);
  std::uniform_int_distribution<int> pick(0, 3);
  for (int n : {1, 2, 3, 20, 500}) {
    MatrixXd A(n, 2);
    int nan_rows = 0;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < 2; ++j) A(i, j) = pick(gen) == 0 ? kNaN : pick(gen);
      // hasNaN adds 0 or 1, so a row with two NaNs still counts once.
      nan_rows += A.row(i).hasNaN();
    }
    MatrixXd U;
    MatrixXi IA, IU;
    vorl::unique_rows(A, U, IA, IU);
    ASSERT_EQ(IA.size(), U.rows());
    ASSERT_EQ(IU.size(), n);
    int clean_distinct = 0;
    for (int i = 0; i < U.rows(); ++i) {
      ASSERT_GE(IA(i), 0);
      ASSERT_LT(IA(i), n);
      clean_distinct += !U.row(i).hasNaN();
    }
    std::vector<int> seen(U.rows(), 0);
    for (int p = 0; p < n; ++p) {
      ASSERT_GE(IU(p), 0);
      ASSERT_LT(IU(p), U.rows());
      // Counts how many inputs map to each distinct row; a row holding NaN must end with exactly
      // one.
      ++seen[IU(p)];
      if (!A.row(p).hasNaN()) {
        EXPECT_EQ(U.row(IU(p)), A.row(p));
      }
    }
    // U must hold as many NaN rows as the input does, so none was merged or dropped.
    EXPECT_EQ(U.rows(), clean_distinct + nan_rows);
    for (int i = 0; i < U.rows(); ++i) {
      if (U.row(i).hasNaN()) {
        EXPECT_EQ(seen[i], 1) << "a NaN row was merged";
      }
      // Comparing positions instead of values lets this round trip cover NaN rows too.
      EXPECT_EQ(IU(IA(i)), i);
    }
  }
  // The single NaN row: one distinct row, both maps 0.
  MatrixXd U;
  MatrixXi IA, IU;
  vorl::unique_rows(MatrixXd{{kNaN, 1.0}}, U, IA, IU);
  EXPECT_EQ(U.rows(), 1);
  EXPECT_EQ(IA, (MatrixXi{{0}}));
  EXPECT_EQ(IU, (MatrixXi{{0}}));
}

// The matrix forms sort positions of the rows in place of row copies; they
// must give exactly what the list form over SortableRow gives, down to which
// of several equal rows represents them (it decides the sign of zeros in U)
// and the order of rows holding NaN.
template <typename M, typename I>
void expect_same_as_list_form(const M& A) {
  using Row = SortableRow<Eigen::Matrix<typename M::Scalar, Eigen::Dynamic, 1>>;
  std::vector<Row> rows(A.rows());
  for (Eigen::Index i = 0; i < A.rows(); ++i) rows[i].data = A.row(i).transpose();
  std::vector<Row> distinct;
  std::vector<size_t> ia, iu;
  vorl::unique(rows, distinct, ia, iu);
  M U;
  I IA, IU;
  vorl::unique_rows(A, U, IA, IU);
  // Eigen sizes are signed, so they are cast before being compared with the list sizes.
  ASSERT_EQ(size_t(U.rows()), distinct.size());
  ASSERT_EQ(size_t(IA.size()), ia.size());
  ASSERT_EQ(size_t(IU.size()), iu.size());
  for (size_t i = 0; i < ia.size(); ++i) {
    ASSERT_EQ(size_t(IA(i)), ia[i]) << "representative " << i;
    const auto expected = distinct[i].data;
    // A row of a column-major matrix is not contiguous in memory, so eval() copies it into a
    // packed temporary, which lives until memcmp has returned.
    ASSERT_EQ(0, std::memcmp(U.row(i).transpose().eval().data(), expected.data(),
                             sizeof(typename M::Scalar) * expected.size()))
        << "row " << i;
  }
  for (size_t p = 0; p < iu.size(); ++p) ASSERT_EQ(size_t(IU(p)), iu[p]) << "position " << p;
}

TEST(UniqueRows, SameResultAsTheListForm) {
  std::mt19937 gen(2027);
  for (int n : {0, 1, 2, 17, 40, 300, 5000})
    for (int d : {1, 3}) {
      SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(d));
      MatrixXd A;
      MatrixXi Ai;
      tied_rows(gen, n, d, A, Ai);
      // Signed zeros and NaN occur only in this double input; the int one tests plain ties.
      expect_same_as_list_form<MatrixXd, MatrixXi>(A);
      expect_same_as_list_form<MatrixXi, VectorXi>(Ai);
    }
}

}  // namespace
