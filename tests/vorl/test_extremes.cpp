// Per-column and per-row extremes, and the bounding-box diagonal built on them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vorl/bounding_box_diagonal.h"
#include "vorl/mat_max.h"
#include "vorl/mat_min.h"

namespace {

// Checks the smallest and largest entries of a matrix by column and by row, with their positions,
// and then the box diagonal that rests on such extremes. Most inputs are small enough to work out
// by hand, and the results are exact, so they are compared without tolerance. Ties, NaN and empty
// matrices get their own cases, because there the result depends on how the scan starts and
// compares.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(MatExtremes, ColumnsAndRowsWithFirstOccurrenceOnTies) {
  Eigen::MatrixXd X(3, 4);
  // The values are filled in row by row, so column 0 is 1, 3, 3. Its maximum 3 stands in rows 1
  // and 2, and index 1 is expected.
  X << 1, 5, -2, 7, 3, 5, -2, 0, 3, -1, -9, 7;
  Eigen::VectorXd Y;
  Eigen::VectorXi I;
  vorl::mat_max(X, 1, Y, I);
  EXPECT_EQ(Y, Eigen::Vector4d(3, 5, -2, 7));
  EXPECT_EQ(I, Eigen::Vector4i(1, 0, 0, 0));
  vorl::mat_min(X, 1, Y, I);
  EXPECT_EQ(Y, Eigen::Vector4d(1, -1, -9, 0));
  EXPECT_EQ(I, Eigen::Vector4i(0, 2, 2, 1));
  // Any dim other than 1 runs along the rows.
  for (int dim : {2, 0, 7}) {
    vorl::mat_max(X, dim, Y, I);
    EXPECT_EQ(Y, Eigen::Vector3d(7, 5, 7)) << dim;
    EXPECT_EQ(I, Eigen::Vector3i(3, 1, 3)) << dim;
    vorl::mat_min(X, dim, Y, I);
    EXPECT_EQ(Y, Eigen::Vector3d(-2, -2, -9)) << dim;
    EXPECT_EQ(I, Eigen::Vector3i(2, 2, 2)) << dim;
  }
}

TEST(MatExtremes, NaNIsTakenOnlyWhenFirst) {
  Eigen::MatrixXd X(3, 2);
  // The columns are NaN, 4, 2 and 1, NaN, 3. Comparisons with NaN are false, so a leading NaN is
  // never replaced and a later one never taken.
  X << kNaN, 1, 4, kNaN, 2, 3;
  Eigen::VectorXd Y;
  Eigen::VectorXi I;
  vorl::mat_max(X, 1, Y, I);
  EXPECT_TRUE(std::isnan(Y(0)));
  EXPECT_EQ(I(0), 0);
  EXPECT_EQ(Y(1), 3);
  EXPECT_EQ(I(1), 2);
  vorl::mat_min(X, 1, Y, I);
  EXPECT_TRUE(std::isnan(Y(0)));
  EXPECT_EQ(Y(1), 1);
  EXPECT_EQ(I(1), 0);
}

TEST(MatExtremes, EmptyReducedDimensionReadsNothing) {
  // The wrong size and the 42s show whether the output is resized and overwritten.
  Eigen::VectorXd Y = Eigen::VectorXd::Constant(5, 42);
  Eigen::VectorXi I;
  vorl::mat_max(Eigen::MatrixXd(0, 3), 1, Y, I);
  ASSERT_EQ(Y.size(), 3);
  ASSERT_EQ(I.size(), 3);
  for (int i = 0; i < 3; ++i) {
    // Minus infinity is the neutral start of a maximum, and -1 marks that no entry was chosen.
    EXPECT_EQ(Y(i), -kInf);
    EXPECT_EQ(I(i), -1);
  }
  vorl::mat_min(Eigen::MatrixXd(2, 0), 2, Y, I);
  ASSERT_EQ(Y.size(), 2);
  EXPECT_EQ(Y(0), kInf);
  EXPECT_EQ(I(1), -1);
  // Nothing to reduce at all.
  vorl::mat_max(Eigen::MatrixXd(0, 0), 1, Y, I);
  EXPECT_EQ(Y.size(), 0);
  EXPECT_EQ(I.size(), 0);
}

TEST(BoundingBoxDiagonal, ExtentsOfTheVertices) {
  Eigen::MatrixXd V(3, 3);
  // The extents are 4 - 1 = 3, 2 - (-2) = 4 and 12 - 0 = 12.
  V << 1, -2, 0, 4, 2, 0, 2, 0, 12;
  // F is not read: faces that use only some vertices change nothing.
  Eigen::MatrixXi F(1, 3);
  F << 0, 0, 0;
  EXPECT_EQ(vorl::bounding_box_diagonal(V, F), 13.0);  // sqrt(9 + 16 + 144)
  EXPECT_EQ(vorl::bounding_box_diagonal(V, Eigen::MatrixXi(0, 3)), 13.0);
  // Planar vertices.
  Eigen::MatrixXd P(2, 2);
  P << 0, 0, 3, 4;
  EXPECT_EQ(vorl::bounding_box_diagonal(P, F), 5.0);
  // One point, or all points at one place.
  EXPECT_EQ(vorl::bounding_box_diagonal(Eigen::MatrixXd::Constant(4, 3, 7.5), F), 0.0);
}

TEST(BoundingBoxDiagonal, NoVerticesGiveZero) {
  // Extremes of an empty column are infinite and would give an infinite diagonal, so zero has to
  // be a case of its own.
  EXPECT_EQ(vorl::bounding_box_diagonal(Eigen::MatrixXd(0, 3), Eigen::MatrixXi(0, 3)), 0.0);
  EXPECT_EQ(vorl::bounding_box_diagonal(Eigen::MatrixXd(), Eigen::MatrixXi()), 0.0);
  EXPECT_EQ(vorl::bounding_box_diagonal(Eigen::MatrixXd(5, 0), Eigen::MatrixXi()), 0.0);
}

}  // namespace
