// A program that runs out of memory says so in one line and exits with 1,
// instead of aborting, and leaves no output file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../skorrel/skorrel_meshes.h"
#include "program_dirs.h"
#include "run_program.h"
#include "test_util.h"
#include "vorl/writeOFF.h"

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

// The names in a folder: a temporary left behind shows.
std::vector<std::string> names(const std::string& dir) {
  std::vector<std::string> v;
  for (const auto& e : programs_test::folder_state(dir)) v.push_back(e.first);
  return v;
}

// What a run that ran out of memory must show: status 1 and the line, or
// it did not run out and wrote both files.
void expect_whole_or_out_of_memory(const vorl_test::ProgramRun& r, const std::string& dir,
                                   const std::vector<std::string>& inputs,
                                   const std::vector<std::string>& outputs) {
  ASSERT_TRUE(r.status == 0 || r.status == 1) << r.status << r.err;  // -1: a signal
  std::vector<std::string> want = inputs;
  if (r.status == 0) {
    want.insert(want.end(), outputs.begin(), outputs.end());
  } else {
    const std::vector<std::string> err = lines(r.err);
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.back(), "Error: skorrel: out of memory");
  }
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names(dir), want);
  for (const std::string& o : outputs) unlink((dir + "/" + o).c_str());
}

// The exact arithmetic allocates through GMP, whose own allocator aborts:
// every limit ends in a result or in the out-of-memory line.
TEST(OutOfMemory, SkorrelUnderEveryLimitOfAddressSpace) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers reserve far more address space than any limit leaves";
#endif
  const std::string dir = programs_test::fresh_dir("oom-spheres");
  const skorrel_meshes::Mesh m = skorrel_meshes::two_spheres(40);  // 64,000 faces
  ASSERT_TRUE(vorl::writeOFF(dir + "/s.off", m.V, m.F));
  for (unsigned long kb = 30000; kb <= 60000; kb += 1000) {
    SCOPED_TRACE("ulimit -v " + std::to_string(kb));
    const vorl_test::ProgramRun r = vorl_test::run_program(SKORREL_EXE, {"s.off"}, dir, {},
                                                           kb << 10);
    expect_whole_or_out_of_memory(r, dir, {"s.off"}, {"s-IF.dmat", "s-skorrel.off"});
  }
}

// The same where the failure is placed: after n allocations, most of them
// inside GMP for the larger n.
TEST(OutOfMemory, SkorrelWhereverAnAllocationFails) {
#if !defined(FAIL_MALLOC_LIBRARY)
  GTEST_SKIP() << "the sanitizers' allocator lets no other malloc in";
#else
  const std::string dir = programs_test::fresh_dir("oom-injected");
  const skorrel_meshes::Mesh m = skorrel_meshes::two_spheres(16);  // 10,240 faces, 336 pairs
  ASSERT_TRUE(vorl::writeOFF(dir + "/s.off", m.V, m.F));
  for (const long n : {20000L, 40000L, 60000L, 100000L, 140000L, 200000L, 300000L, 100000000L}) {
    SCOPED_TRACE("allocations before the failure: " + std::to_string(n));
    const vorl_test::ProgramRun r =
        vorl_test::run_program(SKORREL_EXE, {"s.off"}, dir,
                               {{"LD_PRELOAD", FAIL_MALLOC_LIBRARY},
                                {"VORL_FAIL_MALLOC_AFTER", std::to_string(n)}});
    expect_whole_or_out_of_memory(r, dir, {"s.off"}, {"s-IF.dmat", "s-skorrel.off"});
    if (n == 100000000L) {
      EXPECT_EQ(r.status, 0);  // the shim itself lets a run through
    }
  }
#endif
}

}  // namespace
