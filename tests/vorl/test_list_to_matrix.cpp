// Conversion between lists of rows and dense matrices.
#include <cstdint>
#include <vector>

#include <Eigen/Core>
#include <gtest/gtest.h>

#include "test_util.h"
#include "vorl/list_to_matrix.h"
#include "vorl/matrix_to_list.h"

using vorl_test::capture;

namespace {
using RowMajor3d = Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>;
using RowMajor2d = Eigen::Matrix<double, Eigen::Dynamic, 2, Eigen::RowMajor>;
using RowMajorXu = Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
}  // namespace

// The targets start out filled, so a call that returned true without touching them would fail the
// size checks.
TEST(ListToMatrix, EmptyListsEmptyTheTargetKeepingItsShape) {
  Eigen::MatrixXi Mi = Eigen::MatrixXi::Ones(2, 2);
  EXPECT_TRUE(vorl::list_to_matrix(std::vector<std::vector<int>>{}, Mi));
  EXPECT_EQ(Mi.rows(), 0);
  EXPECT_EQ(Mi.cols(), 0);

  Eigen::VectorXd v = Eigen::VectorXd::Ones(3);
  EXPECT_TRUE(vorl::list_to_matrix(std::vector<double>{}, v));
  EXPECT_EQ(v.size(), 0);

  // The column count of this type is fixed at 3 at compile time, so an empty list can bring just
  // the row count to zero.
  RowMajor3d R = RowMajor3d::Ones(4, 3);
  EXPECT_TRUE(vorl::list_to_matrix(std::vector<std::vector<double>>{}, R));
  EXPECT_EQ(R.rows(), 0);

  // Four empty rows are not an empty list. The row count is kept and the result is 4x0.
  Eigen::MatrixXd E;
  EXPECT_TRUE(vorl::list_to_matrix(std::vector<std::vector<double>>(4), E));
  EXPECT_EQ(E.rows(), 4);
  EXPECT_EQ(E.cols(), 0);
}

TEST(ListToMatrix, UnequalRowsFailLeavingTheTargetAsItWas) {
  Eigen::MatrixXi M(2, 2);
  M << 7, 8, 9, 10;
  // A full copy, so the last check compares shape and entries after the failed call.
  const Eigen::MatrixXi before = M;
  const std::vector<std::vector<int>> ragged{{1, 2, 3}, {1, 2, 3, 4}, {1, 2, 3}};
  // Starts as the opposite of the expected result, so the check depends on what the call returns.
  bool ok = true;
  const auto c = capture([&] { ok = vorl::list_to_matrix(ragged, M); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.err, "Error: list_to_matrix() list elements are not all the same size: (min: 3, max: 4)\n");
  EXPECT_EQ(c.out, "");
  EXPECT_EQ(M, before);
}

TEST(ListToMatrix, FixedWidthTargetRefusesOtherRowLengths) {
  // Rows of width 0, 2 or 4 agree among themselves, so they are refused for not matching the 3
  // fixed columns. Width 0 is refused too, although a fully dynamic target accepts empty rows.
  for (int width : {0, 2, 4}) {
    RowMajor3d R = RowMajor3d::Constant(1, 3, 5.0);
    const std::vector<std::vector<double>> rows(2, std::vector<double>(width, 1.0));
    bool ok = true;
    const auto c = capture([&] { ok = vorl::list_to_matrix(rows, R); });
    EXPECT_FALSE(ok) << width;
    EXPECT_NE(c.err.find("Error: list_to_matrix()"), std::string::npos) << width;
    // Still 1x3 and filled with 5.0, so the target was neither resized to the two incoming rows
    // nor partly overwritten.
    EXPECT_EQ(R, RowMajor3d::Constant(1, 3, 5.0)) << width;
  }
  RowMajor2d T;
  EXPECT_TRUE(vorl::list_to_matrix(std::vector<std::vector<double>>{{1, 2}, {3, 4}}, T));
  EXPECT_EQ(T, (RowMajor2d(2, 2) << 1, 2, 3, 4).finished());
}

TEST(ListToMatrix, EntriesAreRowMajorWhateverTheStorageAndConvertLikeACast) {
  const std::vector<std::vector<double>> d{{1.5, 2.5, 3.5}, {4.5, 5.5, 6.5}};
  // C is column-major by default and R is row-major. Their buffers hold the same entries in
  // different orders, so a flat copy of the rows into memory would scramble C.
  Eigen::MatrixXd C;
  RowMajor3d R;
  ASSERT_TRUE(vorl::list_to_matrix(d, C));
  ASSERT_TRUE(vorl::list_to_matrix(d, R));
  const Eigen::MatrixXd expect = (Eigen::MatrixXd(2, 3) << 1.5, 2.5, 3.5, 4.5, 5.5, 6.5).finished();
  EXPECT_EQ(C, expect);
  EXPECT_EQ(Eigen::MatrixXd(R), expect);

  Eigen::MatrixXi T;  // truncation toward zero
  // The pair tells truncation from its neighbours: rounding would give 3 and -3, and floor would
  // turn -2.9 into -3.
  ASSERT_TRUE(vorl::list_to_matrix(std::vector<std::vector<double>>{{2.9, -2.9}}, T));
  EXPECT_EQ(T, (Eigen::MatrixXi(1, 2) << 2, -2).finished());

  Eigen::MatrixXd X;  // int to double exactly
  // The smallest int is written as a difference because 2147483648 does not fit an int, so
  // negating that literal would not give an int either.
  ASSERT_TRUE(vorl::list_to_matrix(std::vector<std::vector<int>>{{2147483647, -2147483647 - 1}}, X));
  EXPECT_EQ(X(0, 0), 2147483647.0);
  EXPECT_EQ(X(0, 1), -2147483648.0);

  Eigen::MatrixXi B;
  // std::vector<bool> hands out proxy objects instead of references to bool, so its entries have
  // to be converted one at a time.
  ASSERT_TRUE(vorl::list_to_matrix(std::vector<std::vector<bool>>{{true, false}, {false, true}}, B));
  EXPECT_EQ(B, (Eigen::MatrixXi(2, 2) << 1, 0, 0, 1).finished());

  RowMajorXu U;  // the 32-bit pattern is kept
  ASSERT_TRUE(vorl::list_to_matrix(std::vector<std::vector<int>>{{-1, 0, 7}}, U));
  // Conversion to unsigned works modulo 2^32, so -1 becomes 4294967296 - 1.
  EXPECT_EQ(U(0, 0), 4294967295u);
  EXPECT_EQ(U(0, 2), 7u);
}

// A flat list of n entries gives an n x 1 result, for matrix and vector targets alike.
TEST(ListToMatrix, FlatListsBecomeOneColumn) {
  Eigen::MatrixXd D;
  ASSERT_TRUE(vorl::list_to_matrix(std::vector<int>{3, -4}, D));
  EXPECT_EQ(D, (Eigen::MatrixXd(2, 1) << 3, -4).finished());

  Eigen::MatrixXi B;
  ASSERT_TRUE(vorl::list_to_matrix(std::vector<bool>{true, false, true}, B));
  EXPECT_EQ(B, (Eigen::MatrixXi(3, 1) << 1, 0, 1).finished());

  Eigen::VectorXi v;
  // The target is passed through its Eigen base class, and the resize and the entries must show up
  // in v itself.
  Eigen::PlainObjectBase<Eigen::VectorXi>& base = v;
  ASSERT_TRUE(vorl::list_to_matrix(std::vector<int>{5, 6, 7}, base));
  EXPECT_EQ(v, Eigen::Vector3i(5, 6, 7));

  Eigen::VectorXd w;
  ASSERT_TRUE(vorl::list_to_matrix(std::vector<double>{0.25}, w));
  EXPECT_EQ(w.size(), 1);
  EXPECT_EQ(w(0), 0.25);
}

TEST(ListToMatrix, MaxAndMinSize) {
  // -1 marks a list without rows. It differs from 0, which means that some row is empty, as in the
  // third row of d below.
  EXPECT_EQ(vorl::max_size(std::vector<std::vector<int>>{}), -1);
  EXPECT_EQ(vorl::min_size(std::vector<std::vector<int>>{}), -1);
  const std::vector<std::vector<double>> d{{1, 2}, {1, 2, 3, 4, 5}, {}};
  EXPECT_EQ(vorl::max_size(d), 5);
  EXPECT_EQ(vorl::min_size(d), 0);
  const std::vector<std::vector<bool>> b{{true}, {true, false}};
  EXPECT_EQ(vorl::max_size(b), 2);
  EXPECT_EQ(vorl::min_size(b), 1);
}

TEST(MatrixToList, ReplacesWhatTheListHeld) {
  const Eigen::MatrixXi M = (Eigen::MatrixXi(2, 3) << 1, 2, 3, 4, 5, 6).finished();
  // The list starts with more rows than the matrix has, and each holds a 9, so appending or
  // failing to shrink would show in the comparison.
  std::vector<std::vector<int>> L(5, std::vector<int>{9});
  vorl::matrix_to_list(M, L);
  // The outer parentheses are needed because braces do not stop the macro from splitting its
  // arguments at commas.
  EXPECT_EQ(L, (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}}));

  // A 0x2 matrix becomes an empty list, so its column count is lost on the way.
  const Eigen::MatrixXd D = Eigen::MatrixXd::Zero(0, 2);
  std::vector<std::vector<double>> LD(3);
  vorl::matrix_to_list(D, LD);
  EXPECT_TRUE(LD.empty());

  const Eigen::VectorXd v = Eigen::Vector3d(0.5, -1, 2);
  std::vector<double> flat(7, 1.0);
  vorl::matrix_to_list(v, flat);
  EXPECT_EQ(flat, (std::vector<double>{0.5, -1, 2}));
  // The one-argument form returns the list and must agree with the form that fills one.
  EXPECT_EQ(vorl::matrix_to_list(v), flat);
  EXPECT_EQ(vorl::matrix_to_list(Eigen::VectorXi(Eigen::Vector2i(4, 3))), (std::vector<int>{4, 3}));
}
