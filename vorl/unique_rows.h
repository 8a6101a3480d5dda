// Distinct rows of a matrix.
#pragma once

#include <Eigen/Core>

namespace vorl {

// U: the distinct rows of A in ascending lexicographic order (first column
// first), d x A.cols(). IA (d entries): A.row(IA(i)) equals U.row(i). IU
// (A.rows() entries): U.row(IU(p)) equals A.row(p). -0.0 and 0.0 are equal; a
// row holding NaN stays a row of its own. An A with rows but no columns has
// one distinct (empty) row. Row counts must fit in an int. U may be A
// itself.
// Instantiated for A, U = Eigen::MatrixXi with IA, IU = Eigen::VectorXi, and
// A, U = Eigen::MatrixXd with IA, IU = one-column Eigen::MatrixXi.
template <typename DerivedA, typename DerivedIA, typename DerivedIU>
void unique_rows(const Eigen::PlainObjectBase<DerivedA>& A, Eigen::PlainObjectBase<DerivedA>& U,
                 Eigen::PlainObjectBase<DerivedIA>& IA, Eigen::PlainObjectBase<DerivedIU>& IU);

}  // namespace vorl
