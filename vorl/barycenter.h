// Per-face barycentres.
#pragma once

#include <Eigen/Core>

namespace vorl {

// BC is #F x V.cols(); row i is the average of the corners of face i, summed
// in corner order and then scaled by 1 / F.cols(). F may have any number of
// columns (polygons and tetrahedra give corner averages); its indices must be
// valid rows of V. An empty F gives a 0 x V.cols() BC.
void barycenter(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, Eigen::MatrixXd& BC);

}  // namespace vorl
