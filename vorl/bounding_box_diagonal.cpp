#include "vorl/bounding_box_diagonal.h"

#include <cmath>

#include "vorl/mat_max.h"
#include "vorl/mat_min.h"

namespace vorl {

double bounding_box_diagonal(const Eigen::MatrixXd& V, const Eigen::MatrixXi& /*F*/) {
  // No vertex, no box: the extremes of an empty column are infinite.
  if (V.rows() == 0) return 0.0;
  Eigen::VectorXd hi, lo;
  Eigen::VectorXi ihi, ilo;
  mat_max(V, 1, hi, ihi);
  mat_min(V, 1, lo, ilo);
  double sum = 0.0;
  for (Eigen::Index c = 0; c < V.cols(); ++c) {
    const double d = hi(c) - lo(c);
    sum += d * d;
  }
  return std::sqrt(sum);
}

}  // namespace vorl
