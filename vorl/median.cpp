#include "vorl/median.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "vorl/matrix_to_list.h"

namespace vorl {

bool median(const Eigen::VectorXd& V, double& m) {
  if (V.size() == 0) return false;
  std::vector<double> values;
  matrix_to_list(V, values);
  const size_t k = values.size() / 2;
  // Plain < is no strict weak order once NaN is present, and the selection
  // may then run off the ends of the buffer; put NaN last instead.
  auto less = [](double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); };
  std::nth_element(values.begin(), values.begin() + k, values.end(), less);
  m = values[k];
  return true;
}

}  // namespace vorl
