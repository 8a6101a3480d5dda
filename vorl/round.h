// Element-wise rounding half away from zero.
#pragma once

#include <Eigen/Core>

namespace vorl {

// Y gets X's shape; each entry becomes x > 0 ? floor(x + 0.5) : ceil(x - 0.5).
// Zero and every x in (-0.5, 0] give -0; NaN stays NaN. X and Y may be the
// same matrix. Instantiated for Eigen::MatrixXd to Eigen::MatrixXd.
template <typename DerivedX, typename DerivedY>
void round(const Eigen::PlainObjectBase<DerivedX>& X, Eigen::PlainObjectBase<DerivedY>& Y);

}  // namespace vorl
