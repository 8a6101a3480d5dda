/*
 * Finds column or row minima by running the shared scan with a less-than test.
 */
#include "vorl/mat_min.h"

#include <limits>

#include "vorl/mat_extreme.h"

namespace vorl {

template <typename T>
void mat_min(const Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic>& X, int dim,
             Eigen::Matrix<T, Eigen::Dynamic, 1>& Y, Eigen::VectorXi& I) {
  // Strict comparison keeps the first tie: 4, 2, 2 gives position 1.
  detail::mat_extreme(X, dim, std::numeric_limits<T>::infinity(), Y, I,
                      [](const T& a, const T& b) { return a < b; });
}

template void mat_min<double>(const Eigen::MatrixXd&, int, Eigen::VectorXd&, Eigen::VectorXi&);

}  // namespace vorl
