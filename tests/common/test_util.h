// Helpers shared by the test suites: fixture paths, scratch files, captured
// standard streams.
#pragma once

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace vorl_test {

// Path of a fixture under tests/data.
inline std::string data_path(const std::string& name) {
  return std::string(VORL_TEST_DATA_DIR) + "/" + name;
}

// A scratch directory for one test program, removed by nobody: it lives
// under the build tree's working directory of the test.
inline std::string scratch_dir() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/vorl-test-XXXXXX";
    const char* d = mkdtemp(tmpl);
    return std::string(d ? d : "/tmp");
  }();
  return dir;
}

// Writes text to a new file in the scratch directory and returns its path.
inline std::string write_temp(const std::string& name, const std::string& text) {
  const std::string path = scratch_dir() + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out << text;
  return path;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Captures what is written to standard output and standard error (at the
// file-descriptor level, so C stdio and iostreams are both seen).
struct Captured {
  std::string out, err;
};
template <class F>
Captured capture(F&& f) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  f();
  std::cout << std::flush;
  fflush(stdout);
  Captured c;
  c.out = testing::internal::GetCapturedStdout();
  c.err = testing::internal::GetCapturedStderr();
  return c;
}

}  // namespace vorl_test
