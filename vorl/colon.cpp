#include "vorl/colon.h"

#include <climits>
#include <cmath>
#include <iostream>

namespace vorl {

template <typename T, typename L, typename H>
Eigen::Matrix<T, Eigen::Dynamic, 1> colon(const L low, const H high) {
  Eigen::Matrix<T, Eigen::Dynamic, 1> I;
  if (high < low) {
    std::cerr << "Error: colon() high (" << high << ") < low (" << low << ")" << std::endl;
    return I;
  }
  // A range longer than an int can count is refused like an empty one. The
  // bound is moved rather than the difference formed, which could overflow.
  if (static_cast<long long>(high) >= static_cast<long long>(low) + INT_MAX) {
    std::cerr << "Error: colon() range " << low << ":" << high << " is too long" << std::endl;
    return I;
  }
  const H diff = high - static_cast<H>(low);
  const int n = static_cast<int>(std::floor(static_cast<double>(diff)) + 1.0);
  I.resize(n);
  for (int i = 0; i < n; ++i) I(i) = static_cast<T>(low + i);
  return I;
}

template Eigen::Matrix<int, Eigen::Dynamic, 1> colon<int, int, int>(const int, const int);
template Eigen::Matrix<int, Eigen::Dynamic, 1> colon<int, int, long>(const int, const long);

}  // namespace vorl
