// Median of a vector of doubles.
#pragma once

#include <Eigen/Core>

namespace vorl {

// m = the value an ascending sort of V puts at 0-based position floor(n/2):
// the middle value for odd n, the upper of the two middle values for even n
// (no averaging). NaN entries order after every number, so data holding NaN
// still gives a defined answer. V is not changed; linear expected time.
// Returns false and leaves m unchanged when V is empty.
bool median(const Eigen::VectorXd& V, double& m);

}  // namespace vorl
