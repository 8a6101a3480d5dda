// An output path that names an input, through a symbolic or a hard link, is
// refused before anything is written: every program, every output, every
// input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "program_dirs.h"
#include "run_program.h"
#include "test_util.h"

using programs_test::folder_state;

namespace {

struct Case {
  const char* exe;
  std::vector<std::string> args;  // also the input files, fixtures by extension
  std::string output;             // as the program names it, run in the folder
  std::string linked_to;          // the input the output is a link to
};

std::string input_text(const std::string& name) {
  if (name.size() > 5 && name.substr(name.size() - 5) == ".node")
    return "2 3 0 0\n0 0.25 0.25 0.25\n1 3 3 3\n";
  const std::string ext = name.substr(name.rfind('.'));
  return vorl_test::read_file(vorl_test::data_path("tet-closed" + ext));
}

TEST(InputLinks, EveryOutputLinkedToEveryInputIsRefused) {
  const std::vector<Case> cases = {
      {GYVEL_EXE, {"m.obj", "p.node"}, "p.dmat", "m.obj"},
      {GYVEL_EXE, {"m.obj", "p.node"}, "p.dmat", "p.node"},
      {GYVEL_EXE, {"m.off", "p.node"}, "p.dmat", "m.off"},
      {SKORREL_EXE, {"m.obj"}, "m-IF.dmat", "m.obj"},
      {SKORREL_EXE, {"m.obj"}, "m-skorrel.obj", "m.obj"},
      {SKORREL_EXE, {"m.off"}, "m-IF.dmat", "m.off"},
      {SKORREL_EXE, {"m.off"}, "m-skorrel.off", "m.off"},
      {FENNICK_EXE, {"m.obj"}, "m-collapse.obj", "m.obj"},
      {FENNICK_EXE, {"m.off"}, "m-collapse.off", "m.off"},
  };
  int n = 0;
  for (const Case& c : cases) {
    for (const bool symbolic : {true, false}) {
      const std::string trace = std::string(c.exe) + " " + c.args[0] + ", " + c.output + " " +
                                (symbolic ? "symbolic" : "hard") + " link to " + c.linked_to;
      SCOPED_TRACE(trace);
      const std::string dir = programs_test::fresh_dir("links-" + std::to_string(n++));
      for (const std::string& a : c.args) programs_test::write_file(dir + "/" + a, input_text(a));
      const std::string out = dir + "/" + c.output;
      // Relative, as `ln -s m.obj m-collapse.obj` makes it.
      ASSERT_EQ(symbolic ? symlink(c.linked_to.c_str(), out.c_str())
                         : link((dir + "/" + c.linked_to).c_str(), out.c_str()),
                0);
      const auto before = folder_state(dir);

      const vorl_test::ProgramRun r = vorl_test::run_program(c.exe, c.args, dir);
      EXPECT_EQ(r.status, 1) << r.out << r.err;
      EXPECT_NE((r.out + r.err).find("to ./" + c.output + ": it is an input file."),
                std::string::npos)
          << r.out << r.err;
      // Inputs and link as they were (same inodes, same bytes); no other
      // output, no temporary.
      EXPECT_EQ(folder_state(dir), before);
      EXPECT_EQ(vorl_test::read_file(dir + "/" + c.linked_to), input_text(c.linked_to));
    }
  }
}

}  // namespace
