// A program that runs out of memory says so in one line and exits with 1,
// instead of aborting, and leaves no output file behind.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_dirs.h"
#include "run_program.h"
#include "test_util.h"

namespace {

// Room for the program and a tiny mesh, not for this grid's lists.
const unsigned long kLimit = 32ul << 20;

// A valid n by n vertex grid of 2 (n-1)^2 triangles.
void write_grid(const std::string& path, int n) {
  std::ofstream s(path);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) s << "v " << i << " " << j << " 0\n";
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      const int a = i * n + j + 1, b = a + 1, c = a + n, d = c + 1;
      s << "f " << a << " " << b << " " << d << "\nf " << a << " " << d << " " << c << "\n";
    }
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) v.push_back(line);
  return v;
}

TEST(OutOfMemory, OneLineAndStatusOne) {
#if defined(__SANITIZE_ADDRESS__)
  // Skipped, not left out, so that both builds list the same tests.
  GTEST_SKIP() << "the sanitizers reserve far more address space than any limit leaves";
#endif
  const std::string dir = programs_test::fresh_dir("oom");
  write_grid(dir + "/big.obj", 400);
  programs_test::write_file(dir + "/tiny.obj",
                            vorl_test::read_file(vorl_test::data_path("tet-closed.obj")));
  programs_test::write_file(dir + "/p.node", "1 3 0 0\n0 0.25 0.25 0.25\n");
  struct Case {
    const char* name;
    const char* exe;
    std::vector<std::string> args;
  } cases[] = {
      {"gyvel", GYVEL_EXE, {"big.obj", "p.node"}},
      {"fennick", FENNICK_EXE, {"big.obj"}},
      {"skorrel", SKORREL_EXE, {"big.obj"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (" " + c.args.back()));
    // The limit leaves the program room to start and to do a small job.
    std::vector<std::string> small = c.args;
    small[0] = "tiny.obj";
    ASSERT_EQ(vorl_test::run_program(c.exe, small, dir, {}, kLimit).status, 0);
    const auto before = programs_test::folder_state(dir);

    const vorl_test::ProgramRun r = vorl_test::run_program(c.exe, c.args, dir, {}, kLimit);
    EXPECT_EQ(r.status, 1) << r.err;  // not an abort (134), nor any signal
    const std::string failure = std::string("Error: ") + c.name + ": out of memory";
    const std::vector<std::string> err = lines(r.err);
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.back(), failure);
    int told = 0;
    for (const std::string& line : lines(r.out + r.err))
      told += line.find("memory") != std::string::npos || line.find("alloc") != std::string::npos;
    EXPECT_EQ(told, 1) << r.out << r.err;
    EXPECT_EQ(programs_test::folder_state(dir), before);
  }
}

}  // namespace
