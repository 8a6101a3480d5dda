// Integer ranges low, low + 1, ..., high.
#pragma once

#include <Eigen/Core>

namespace vorl {

// Returns the column vector [low, low + 1, ..., high] (both bounds inclusive).
// high < low is an empty range: one error line on standard error naming the
// bounds, and an empty result. The element count is formed as
// floor(double(high - low)) + 1 with the difference taken in H.
// Instantiated for <int, int, int> and <int, int, long>.
template <typename T, typename L, typename H>
Eigen::Matrix<T, Eigen::Dynamic, 1> colon(const L low, const H high);

}  // namespace vorl
