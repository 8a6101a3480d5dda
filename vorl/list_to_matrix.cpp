// The conversions the library's callers use, compiled once here so that a
// change to the templates is checked with the library itself.
#include "vorl/list_to_matrix.h"
#include "vorl/matrix_to_list.h"

namespace vorl {

using RowMajor3d = Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>;
using RowMajor2d = Eigen::Matrix<double, Eigen::Dynamic, 2, Eigen::RowMajor>;
using RowMajorXu = Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Lists of rows bind to the row-list overload and flat lists to the single-column one: both match
// a nested vector, and the more specialized template wins.
template bool list_to_matrix(const std::vector<std::vector<int>>&, Eigen::PlainObjectBase<Eigen::MatrixXi>&);
template bool list_to_matrix(const std::vector<std::vector<double>>&, Eigen::PlainObjectBase<Eigen::MatrixXd>&);
// The cast drops the fraction, so 2.9 is stored as 2 and -2.9 as -2.
template bool list_to_matrix(const std::vector<std::vector<double>>&, Eigen::PlainObjectBase<Eigen::MatrixXi>&);
template bool list_to_matrix(const std::vector<std::vector<bool>>&, Eigen::PlainObjectBase<Eigen::MatrixXi>&);
template bool list_to_matrix(const std::vector<std::vector<int>>&, Eigen::PlainObjectBase<Eigen::MatrixXd>&);
// The width is fixed at 3 by the type, so rows of 2 or 4 entries are refused before M is resized.
template bool list_to_matrix(const std::vector<std::vector<double>>&, Eigen::PlainObjectBase<RowMajor3d>&);
template bool list_to_matrix(const std::vector<std::vector<double>>&, Eigen::PlainObjectBase<RowMajor2d>&);
// An int of -1 turns into 4294967295 here, so indices have to be checked while they are still
// signed.
template bool list_to_matrix(const std::vector<std::vector<int>>&, Eigen::PlainObjectBase<RowMajorXu>&);
template bool list_to_matrix(const std::vector<double>&, Eigen::PlainObjectBase<Eigen::VectorXd>&);
template bool list_to_matrix(const std::vector<bool>&, Eigen::PlainObjectBase<Eigen::MatrixXi>&);
template bool list_to_matrix(const std::vector<int>&, Eigen::PlainObjectBase<Eigen::MatrixXi>&);
template bool list_to_matrix(const std::vector<int>&, Eigen::PlainObjectBase<Eigen::MatrixXd>&);
template bool list_to_matrix(const std::vector<int>&, Eigen::PlainObjectBase<Eigen::VectorXi>&);

// list_to_matrix takes a list as rectangular when both helpers agree; rows of 3, 4 and 3 entries
// give 4 and 3 and are refused.
template int max_size(const std::vector<std::vector<int>>&);
template int max_size(const std::vector<std::vector<double>>&);
template int max_size(const std::vector<std::vector<bool>>&);
template int min_size(const std::vector<std::vector<int>>&);
template int min_size(const std::vector<std::vector<double>>&);
template int min_size(const std::vector<std::vector<bool>>&);

template void matrix_to_list(const Eigen::MatrixBase<Eigen::MatrixXd>&, std::vector<std::vector<double>>&);
template void matrix_to_list(const Eigen::MatrixBase<Eigen::MatrixXi>&, std::vector<std::vector<int>>&);
template void matrix_to_list(const Eigen::MatrixBase<Eigen::VectorXd>&, std::vector<double>&);
// The returning form is chosen by its single argument and fills its list through the two-argument
// overload.
template std::vector<double> matrix_to_list(const Eigen::MatrixBase<Eigen::VectorXd>&);
template std::vector<int> matrix_to_list(const Eigen::MatrixBase<Eigen::VectorXi>&);

}  // namespace vorl
