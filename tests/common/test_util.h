// Helpers shared by the test suites: fixture paths, scratch folders and
// files, captured standard streams.
#pragma once

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorl_test {

// Path of a fixture under tests/data.
inline std::string data_path(const std::string& name) {
  return std::string(VORL_TEST_DATA_DIR) + "/" + name;
}

// Removes path and all it holds; symbolic links are removed, not followed.
inline void remove_tree(const std::string& path) {
  nftw(
      path.c_str(),
      [](const char* p, const struct stat*, int, struct FTW*) {
        std::remove(p);
        return 0;
      },
      16, FTW_DEPTH | FTW_PHYS);
}

// The scratch folder of one test program: a new folder under the build tree
// (VORL_TEST_SCRATCH_ROOT), removed with all it holds when the program ends.
// It is kept when a test failed, to look at what the test left.
inline const std::string& scratch_dir() {
  struct Scratch {
    std::string path;
    pid_t owner = getpid();
    Scratch() {
      // GoogleTest's state is made first, so it is still there when this
      // is destroyed.
      testing::UnitTest::GetInstance();
      mkdir(VORL_TEST_SCRATCH_ROOT, 0755);
      path = VORL_TEST_SCRATCH_ROOT "/vorl-test-XXXXXX";
      if (mkdtemp(&path[0]) == nullptr) {
        std::fprintf(stderr, "cannot make a scratch folder %s: %s\n", path.c_str(),
                     std::strerror(errno));
        std::abort();
      }
    }
    ~Scratch() {
      if (getpid() != owner) return;  // a forked child that exits normally
      if (testing::UnitTest::GetInstance()->Failed())
        std::fprintf(stderr, "scratch folder kept: %s\n", path.c_str());
      else
        remove_tree(path);
    }
  };
  static const Scratch scratch;
  return scratch.path;
}

// A new, empty folder of that name in the scratch folder, for one case;
// whatever an earlier run of the case left there is removed first.
inline std::string fresh_dir(const std::string& name) {
  const std::string d = scratch_dir() + "/" + name;
  remove_tree(d);
  EXPECT_EQ(mkdir(d.c_str(), 0755), 0) << d << ": " << std::strerror(errno);
  return d;
}

// A parameterized case's test name from its description: letters and digits
// kept, every other run of characters one underscore ("blind: all inside"
// gives blind_all_inside), so the case can be picked with a filter.
inline std::string case_name(const std::string& text) {
  std::string name;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += c;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  if (!name.empty() && name.back() == '_') name.pop_back();
  return name;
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
