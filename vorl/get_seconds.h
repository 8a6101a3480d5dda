// Wall-clock time in seconds.
#pragma once

namespace vorl {

// Seconds since the Unix epoch, with microsecond resolution. Only differences
// of two readings are meaningful to callers.
double get_seconds();

// The same reading as get_seconds().
double get_seconds_hires();

}  // namespace vorl
