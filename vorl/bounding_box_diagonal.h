// Size of a mesh: the diagonal of its vertices' axis-aligned bounding box.
#pragma once

#include <Eigen/Core>

namespace vorl {

// sqrt of the sum over the columns of V, in column order, of (max - min)^2.
// F is accepted for the caller's convenience and not read. A V without rows
// or without columns gives 0.
double bounding_box_diagonal(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F);

}  // namespace vorl
