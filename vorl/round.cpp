#include "vorl/round.h"

#include <cmath>

namespace vorl {

template <typename DerivedX, typename DerivedY>
void round(const Eigen::PlainObjectBase<DerivedX>& X, Eigen::PlainObjectBase<DerivedY>& Y) {
  // Same shape keeps the storage, so rounding in place is safe: every entry
  // is read before it is written.
  Y.resize(X.rows(), X.cols());
  for (Eigen::Index j = 0; j < X.cols(); ++j) {
    for (Eigen::Index i = 0; i < X.rows(); ++i) {
      const double x = X(i, j);
      Y(i, j) = x > 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
    }
  }
}

template void round<Eigen::MatrixXd, Eigen::MatrixXd>(
    const Eigen::PlainObjectBase<Eigen::MatrixXd>&, Eigen::PlainObjectBase<Eigen::MatrixXd>&);

}  // namespace vorl
