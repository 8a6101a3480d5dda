/*
 * Averages each face's corner positions, accumulating directly in the output rows.
 */
#include "vorl/barycenter.h"

namespace vorl {

void barycenter(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, Eigen::MatrixXd& BC) {
  // The += below needs rows that start at zero.
  BC.setZero(F.rows(), V.cols());
  const double w = 1.0 / F.cols();
  for (Eigen::Index i = 0; i < F.rows(); ++i) {
    for (Eigen::Index j = 0; j < F.cols(); ++j) BC.row(i) += V.row(F(i, j));
    BC.row(i) *= w;
  }
}

}  // namespace vorl
