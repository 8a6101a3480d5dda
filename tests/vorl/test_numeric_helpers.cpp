// Integer ranges, rounding, medians, wall-clock time and slicing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "test_util.h"
#include "vorl/colon.h"
#include "vorl/get_seconds.h"
#include "vorl/median.h"
#include "vorl/round.h"
#include "vorl/slice.h"

using vorl_test::capture;

namespace {

// Copies into a std::vector, whose == also compares lengths. Eigen's own comparison expects
// operands of equal size. An empty vector gives an empty range and so an empty list.
std::vector<int> as_list(const Eigen::VectorXi& v) {
  return std::vector<int>(v.data(), v.data() + v.size());
}

TEST(Colon, InclusiveRanges) {
  // Both ends belong to the range, so 3 to 5 has 5 - 3 + 1 = 3 entries, and equal bounds give one.
  EXPECT_EQ(as_list(vorl::colon<int, int, int>(3, 5)), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(as_list(vorl::colon<int, int, int>(4, 4)), (std::vector<int>{4}));
  EXPECT_EQ(as_list(vorl::colon<int, int, int>(-2, 1)), (std::vector<int>{-2, -1, 0, 1}));
  EXPECT_EQ(as_list(vorl::colon<int, int, long>(0, 4L)), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(Colon, EmptyRangeGivesEmptyResultAndOneErrorLine) {
  struct Case {
    int low;
    long high;
  } cases[] = {{0, -1}, {5, 3}};
  for (const Case& c : cases) {
    // The same bounds go through the int and the long form inside one capture, so two messages are
    // expected.
    Eigen::VectorXi a, b;
    auto out = capture([&] {
      a = vorl::colon<int, int, int>(c.low, static_cast<int>(c.high));
      b = vorl::colon<int, int, long>(c.low, c.high);
    });
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(b.size(), 0);
    EXPECT_EQ(out.out, "");
    // One line per call, naming the function and both bounds.
    std::string line = out.err.substr(0, out.err.find('\n') + 1);
    // The first line, newline included, must make up the whole output when doubled, so both forms
    // print the same text. Without a newline, npos + 1 wraps to 0 and line is empty, which the
    // searches below reject.
    EXPECT_EQ(out.err, line + line) << out.err;
    EXPECT_NE(line.find("colon"), std::string::npos);
    EXPECT_NE(line.find(std::to_string(c.low)), std::string::npos);
    EXPECT_NE(line.find(std::to_string(c.high)), std::string::npos);
  }
}

TEST(Colon, RangeTooLongForAnIntIsRefusedNotWrapped) {
  const struct {
    int low;
    long high;
  } cases[] = {
      {0, 5000000000L},
      // The length itself does not fit a 64-bit difference.
      {std::numeric_limits<int>::min(), std::numeric_limits<long>::max()},
      {-1, std::numeric_limits<long>::max()},
  };
  // Cutting 5000000000 to 32 bits would leave 705032704, a believable length, so a wrapped size
  // could go unnoticed. In the last case, subtracting -1 from the largest long already overflows.
  for (const auto& c : cases) {
    Eigen::VectorXi r;
    auto out = capture([&] { r = vorl::colon<int, int, long>(c.low, c.high); });
    EXPECT_EQ(r.size(), 0) << c.low << ":" << c.high;
    EXPECT_NE(out.err.find("colon"), std::string::npos);
  }
  // The longest range an int can count is still accepted at the edge.
  Eigen::VectorXi r;
  // The range is short, but its last value is the largest int. A loop that steps an int counter
  // past the upper bound would overflow here.
  auto out = capture([&] {
    r = vorl::colon<int, int, int>(std::numeric_limits<int>::max() - 2,
                                   std::numeric_limits<int>::max());
  });
  EXPECT_EQ(as_list(r), (std::vector<int>{std::numeric_limits<int>::max() - 2,
                                          std::numeric_limits<int>::max() - 1,
                                          std::numeric_limits<int>::max()}));
  EXPECT_EQ(out.err, "");
}

TEST(Round, HalfAwayFromZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double x, y;
  } cases[] = {{2.5, 3},
               {-2.5, -3},
               {1.4999, 1},
               {-0.5, -1},
               {0.49999999999999994, 1},
               {-0.49999999999999994, -1},
               {-1.5, -2},
               {7, 7},
               {-7, -7},
               {1e300, 1e300}};
  Eigen::MatrixXd X(2, 5), Y;
  // Fills the 2x5 matrix column by column: case 7 goes to row 1, column 3. The check below uses
  // the same mapping.
  for (int i = 0; i < 10; ++i) X(i % 2, i / 2) = cases[i].x;
  vorl::round(X, Y);
  ASSERT_EQ(Y.rows(), 2);
  ASSERT_EQ(Y.cols(), 5);
  // For 0.49999999999999994 the sum with 0.5 already rounds to 1.0 in double, hence the expected
  // 1. At 1e300 adding 0.5 changes nothing, and the value is far too large to pass through an
  // integer type.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Y(i % 2, i / 2), cases[i].y) << "x = " << cases[i].x;

  // Zero and (-0.5, 0] take the ceil branch and give negative zero (the
  // difference is formed first, so -0.49999999999999994 - 0.5 is already -1).
  Eigen::MatrixXd Z(1, 4);
  Z << 0.0, -0.0, -0.25, -0.4999;
  vorl::round(Z, Y);
  for (int j = 0; j < 4; ++j) {
    // 0.0 and -0.0 compare equal, so the sign bit has to be checked separately.
    EXPECT_EQ(Y(0, j), 0.0);
    EXPECT_TRUE(std::signbit(Y(0, j))) << "x = " << Z(0, j);
  }
  // 0.25 is positive: floor(0.75) is +0.
  Z.resize(1, 2);
  Z << 0.25, nan;
  vorl::round(Z, Y);
  EXPECT_FALSE(std::signbit(Y(0, 0)));
  EXPECT_TRUE(std::isnan(Y(0, 1)));
}

TEST(Round, InPlace) {
  Eigen::MatrixXd X(3, 1);
  X << 1.5, -1.5, 0.2;
  // Input and output are the same object, so an entry must be read before its result is stored,
  // and sizing the output must not lose the input.
  vorl::round(X, X);
  EXPECT_EQ(X(0), 2);
  EXPECT_EQ(X(1), -2);
  EXPECT_EQ(X(2), 0);
}

// Takes the list by value because the Map needs a pointer to non-const data. The return copies the
// entries into a vector that owns them before v goes away.
Eigen::VectorXd vec(std::vector<double> v) {
  return Eigen::Map<Eigen::VectorXd>(v.data(), static_cast<Eigen::Index>(v.size()));
}

// The result is the element at index n / 2 of the sorted data, without averaging. For {4, 1, 3, 2}
// that is index 2 of 1 2 3 4, so 3, and for {-1, -3} it is index 1, so -1.
TEST(Median, MiddleOrUpperMiddle) {
  const struct {
    std::vector<double> v;
    double m;
  } cases[] = {{{3, 1, 2}, 2}, {{4, 1, 3, 2}, 3}, {{5}, 5}, {{2, 2, 1, 2}, 2}, {{-1, -3}, -1}};
  for (const auto& c : cases) {
    const Eigen::VectorXd V = vec(c.v);
    double m = -99;
    EXPECT_TRUE(vorl::median(V, m));
    EXPECT_EQ(m, c.m);
    // Finding the median reorders data, so it has to happen on a copy and leave the caller's
    // vector in its old order.
    EXPECT_EQ(V, vec(c.v)) << "input changed";
  }
}

// An empty vector is reported by the return value alone: m keeps its value and nothing goes to
// stderr.
TEST(Median, EmptyVectorLeavesResultAlone) {
  double m = 42;
  auto out = capture([&] { EXPECT_FALSE(vorl::median(Eigen::VectorXd(), m)); });
  EXPECT_EQ(m, 42);
  EXPECT_EQ(out.err, "");
}

TEST(Median, NaNDataEndsInBoundsWithNaNOrderedLast) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double m = 0;
  ASSERT_TRUE(vorl::median(vec({nan, 3, nan, 1, 2}), m));
  EXPECT_EQ(m, 3);  // 1 2 3 NaN NaN
  // With nothing but NaN the call still succeeds, and the median itself is NaN.
  ASSERT_TRUE(vorl::median(vec({nan, nan, nan}), m));
  EXPECT_TRUE(std::isnan(m));

  // Large inputs drive the selection through its partitioning loops, where
  // an inconsistent order runs past the buffer (the sanitizer build sees it).
  std::vector<double> big;
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same mix of numbers
  // and NaN on each run.
  unsigned s = 12345;
  for (int i = 0; i < 5000; ++i) {
    s = s * 1103515245u + 12345u;
    big.push_back((s >> 16) % 3 == 0 ? nan : static_cast<double>((s >> 8) % 1000));
  }
  const Eigen::VectorXd V = vec(big);
  ASSERT_TRUE(vorl::median(V, m));
  // The expected value is found independently. NaN sorts last, so the numbers alone fill the front
  // of the full order.
  std::vector<double> sorted;
  for (double x : big)
    if (!std::isnan(x)) sorted.push_back(x);
  std::sort(sorted.begin(), sorted.end());
  const size_t k = big.size() / 2;
  // k is 2500, counted over all 5000 entries. If fewer numbers than that remain, the middle falls
  // among the NaN entries.
  if (k < sorted.size())
    EXPECT_EQ(m, sorted[k]);
  else
    EXPECT_TRUE(std::isnan(m));
}

TEST(GetSeconds, WallClockWithMicrosecondsAndSameHiresReading) {
  const double t0 = vorl::get_seconds();
  const double h0 = vorl::get_seconds_hires();
  EXPECT_GT(t0, 1.6e9);  // seconds since the epoch, not since start-up
  // t0 was read first, so this order holds when both functions read the same clock.
  EXPECT_GE(h0, t0);
  EXPECT_LT(h0 - t0, 0.5);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const double t1 = vorl::get_seconds_hires();
  // The wide tolerance accepts 0.05 to 0.35 seconds, since a sleep may last longer than asked on a
  // busy machine.
  EXPECT_NEAR(t1 - t0, 0.2, 0.15);
  // Successive readings move in steps finer than a millisecond.
  double a = vorl::get_seconds(), b = a;
  // Stops at the first reading that differs. The cap ends the loop if the clock stands still, and
  // the next check then fails.
  for (int i = 0; i < 1000000 && b == a; ++i) b = vorl::get_seconds();
  EXPECT_GT(b, a);
  EXPECT_LT(b - a, 1e-3);
}

TEST(Slice, DenseRowsAndColumnsRepeatAndReorder) {
  Eigen::MatrixXd X(3, 2);
  X << 1, 2, 3, 4, 5, 6;
  Eigen::VectorXi R(3), K(1);
  R << 2, 0, 2;
  K << 1;
  // Starts with a wrong size, so slice has to resize its output to the lengths of R and K.
  Eigen::MatrixXd Y(7, 7);
  vorl::slice(X, R, K, Y);
  ASSERT_EQ(Y.rows(), 3);
  ASSERT_EQ(Y.cols(), 1);
  EXPECT_EQ(Y(0), 6);
  EXPECT_EQ(Y(1), 2);
  EXPECT_EQ(Y(2), 6);

  Eigen::VectorXi all(2);
  all << 1, 0;
  // Rows 2, 0, 2 with the columns swapped: row 2 of X is 5 6 and comes out as 6 5, twice.
  vorl::slice(X, R, all, Y);
  Eigen::MatrixXd expect(3, 2);
  expect << 6, 5, 2, 1, 6, 5;
  EXPECT_EQ(Y, expect);

  // An empty index list empties its own dimension, while the other keeps the length of its list.
  vorl::slice(X, Eigen::VectorXi(), all, Y);
  EXPECT_EQ(Y.rows(), 0);
  EXPECT_EQ(Y.cols(), 2);
  vorl::slice(X, R, Eigen::VectorXi(), Y);
  EXPECT_EQ(Y.rows(), 3);
  EXPECT_EQ(Y.cols(), 0);

  Eigen::MatrixXf Xf = X.cast<float>(), Yf;
  vorl::slice(Xf, R, K, Yf);
  EXPECT_EQ(Yf(1), 2.0f);
}

TEST(Slice, Vectors) {
  Eigen::VectorXi X(4), R(3), Y;
  X << 10, 11, 12, 13;
  R << 3, 3, 0;
  vorl::slice(X, R, Y);
  EXPECT_EQ(as_list(Y), (std::vector<int>{13, 13, 10}));
  vorl::slice(X, Eigen::VectorXi(), Y);
  EXPECT_EQ(Y.size(), 0);

  Eigen::VectorXd Xd(2), Yd;
  Xd << 0.5, 1.5;
  Eigen::VectorXi R1(1);
  R1 << 1;
  vorl::slice(Xd, R1, Yd);
  ASSERT_EQ(Yd.size(), 1);
  EXPECT_EQ(Yd(0), 1.5);
  Eigen::VectorXf Xf = Xd.cast<float>(), Yf;
  vorl::slice(Xf, R1, Yf);
  EXPECT_EQ(Yf(0), 1.5f);
}

// The dense slice, checked on its own above, supplies the expected values for the sparse one.
TEST(Slice, SparseMatchesDenseAndDuplicatesRepeatedIndices) {
  Eigen::MatrixXd D(3, 4);
  D << 1, 0, 0, 2,  //
      0, 3, 0, 0,   //
      4, 0, 5, 0;
  Eigen::SparseMatrix<double> X = D.sparseView(), Y;
  Eigen::VectorXi R(4), K(3);
  // The indices are unsorted and repeated on both axes. The 4 at row 2, column 0 is picked by two
  // rows and two columns, so it must appear four times.
  R << 2, 0, 2, 1;
  K << 3, 0, 0;
  vorl::slice<double>(X, R, K, Y);
  Eigen::MatrixXd expect;
  vorl::slice(D, R, K, expect);
  ASSERT_EQ(Y.rows(), 4);
  ASSERT_EQ(Y.cols(), 3);
  EXPECT_EQ(Eigen::MatrixXd(Y), expect);
  EXPECT_EQ(Y.nonZeros(), (expect.array() != 0).count());  // no stored zeros, no lost copies

  vorl::slice<double>(X, Eigen::VectorXi(), K, Y);
  EXPECT_EQ(Y.rows(), 0);
  EXPECT_EQ(Y.cols(), 3);
  EXPECT_EQ(Y.nonZeros(), 0);
}

}  // namespace
