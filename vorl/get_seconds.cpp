/*
 * Reads the system clock through gettimeofday and returns it as fractional seconds.
 */
#include "vorl/get_seconds.h"

#include <sys/time.h>

namespace vorl {

double get_seconds() {
  timeval now;
  gettimeofday(&now, nullptr);
  return now.tv_sec + now.tv_usec / 1e6;
}

double get_seconds_hires() { return get_seconds(); }

}  // namespace vorl
