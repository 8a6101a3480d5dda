// Shared by the reader fuzz targets: the readers take paths, so each input
// is written to a scratch file of this process first.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// In memory (/dev/shm) where that exists, since rewriting a file on disk may
// wait for the disk every time.
inline const std::string& scratch_path(const char* name) {
  static const std::string path = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                  "/fuzz_" + name + "-" + std::to_string(getpid());
  return path;
}

// The readers' messages would flood the fuzzer's log: send them to
// /dev/null. libFuzzer and the sanitizers keep the real standard error
// (their own handle and file descriptor 2).
inline void silence() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  FILE* null = std::fopen("/dev/null", "w");
  if (!null) std::abort();
  stderr = null;
}

// Writes the input to the scratch file of `name` and returns its path;
// remove it with unlink once the readers are done.
inline const std::string& write_input(const char* name, const uint8_t* data, size_t size) {
  silence();
  const std::string& path = scratch_path(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

}  // namespace fuzz
