// A reader or writer message that ends without a line end is followed by
// one before the program's own line, on the stream the message left open;
// a message that ended its line gets no blank line after it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "program_dirs.h"
#include "run_program.h"
#include "test_util.h"

namespace {

// Runs three programs, each case in its own folder, on files that make a reader or writer
// complain, and compares standard output and standard error with the exact text expected. The
// message constants hold what the reader prints, read_line and failed_line build the program's own
// coloured lines, and the cases join them with the line end under test. The streams are compared
// separately, so the order of lines is checked within a stream but not between the two.
const std::string kGreen = "\033[32m", kRed = "\033[1m\033[31m", kPlain = "\033[m";

// The colour code comes before the words, so a missing line end would leave it stuck to the open
// message and the comparison would fail.
std::string read_line(const std::string& path) {
  return kGreen + "Read " + path + " successfully." + kPlain + "\n";
}
std::string failed_line(const std::string& path) {
  return kRed + "Reading " + path + " failed." + kPlain + "\n";
}

const char* const kIndented = "v 0 0 0\n  v 1 0 0\nv 0 1 0\nf 1 2 3\n";
// Only the first word is wrong; the counts, vertices and face after it fit together, so the header
// is the sole cause of failure.
const char* const kBadHeader = "OFX\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";
// An unknown keyword on a last line without a line end: the warning quotes
// the line as read and so leaves its own line open, and the read succeeds.
const char* const kTrailingKeyword = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\no name";
const char* const kNodeText = "1 3 0 0\n0 0.25 0.25 0.25\n";
// These messages stop without a line end, as the reader leaves them. A case that adds "\n" after
// one is expecting the program to have supplied it.
const std::string kIndentedMessage =
    "Error: readOBJ() vertex on line 2 should have 3 or 4 coordinates";
const std::string kHeaderMessage = "Error: bad.off's first line should be OFF or NOFF not OFX...";
const std::string kWarning = "Warning: readOBJ() ignored non-comment line 5:\n  o name";

struct Case {
  const char* name;
  const char* exe;
  std::vector<std::pair<std::string, std::string>> files;  // a text of "" makes a folder
  std::vector<std::string> args;
  // The programs differ in where their own lines go: for bad.off, gyvel puts the failed line on
  // err while the header message is on out, so the added line end must go to out; fennick uses out
  // for both.
  std::string out, err;
};

TEST(MessageLines, ProgramLinesStartOnTheirOwnLine) {
  const std::string tri = vorl_test::read_file(vorl_test::data_path("tet-closed.off"));
  const std::vector<Case> cases = {
      {"gyvel, OBJ vertex error",
       GYVEL_EXE,
       {{"in.obj", kIndented}},
       {"in.obj", "p.node"},
       "",
       kIndentedMessage + "\n" + failed_line("in.obj")},
      {"gyvel, OFF header error on the other stream",
       GYVEL_EXE,
       {{"bad.off", kBadHeader}},
       {"bad.off", "p.node"},
       kHeaderMessage + "\n",
       failed_line("bad.off")},
      {"gyvel, a message that ended its line",
       GYVEL_EXE,
       {},
       {"none.obj", "p.node"},
       "",
       "IOError: none.obj could not be opened...\n" + failed_line("none.obj")},
      {"gyvel, warning on a last line",
       GYVEL_EXE,
       {{"w.obj", kTrailingKeyword}, {"p.node", kNodeText}},
       {"w.obj", "p.node"},
       "writing winding numbers to ./p.dmat\n",
       kWarning + "\n" + read_line("w.obj") + read_line("p.node")},
      {"gyvel, DMAT write error",
       GYVEL_EXE,
       {{"m.off", tri}, {"p.node", kNodeText}, {"p.dmat", ""}},
       {"m.off", "p.node"},
       "writing winding numbers to ./p.dmat\n",
       read_line("m.off") + read_line("p.node") +
           "IOError: writeDMAT() could not open ./p.dmat...\n"},
      {"skorrel, OBJ vertex error",
       SKORREL_EXE,
       {{"in.obj", kIndented}},
       {"in.obj"},
       "",
       kIndentedMessage + "\n" + failed_line("in.obj")},
      {"skorrel, OFF header error",
       SKORREL_EXE,
       {{"bad.off", kBadHeader}},
       {"bad.off"},
       kHeaderMessage + "\n",
       failed_line("bad.off")},
      {"skorrel, both writers fail to open",
       SKORREL_EXE,
       {{"m.off", tri}, {"m-IF.dmat", ""}, {"m-skorrel.off", ""}},
       {"m.off"},
       read_line("m.off") + "writing pair list to ./m-IF.dmat\nwriting mesh to ./m-skorrel.off\n",
       "IOError: writeDMAT() could not open ./m-IF.dmat...\n"
       "writeOFF(): could not open file ./m-skorrel.off\n"},
      {"fennick, OFF header error on the same stream",
       FENNICK_EXE,
       {{"bad.off", kBadHeader}},
       {"bad.off"},
       kHeaderMessage + "\n" + failed_line("bad.off"),
       ""},
      {"fennick, OBJ vertex error",
       FENNICK_EXE,
       {{"in.obj", kIndented}},
       {"in.obj"},
       failed_line("in.obj"),
       kIndentedMessage + "\n"},
      {"fennick, warning on a last line",
       FENNICK_EXE,
       {{"w.obj", kTrailingKeyword}},
       {"w.obj"},
       read_line("w.obj") + "Default eps: 1e-07\nwriting mesh to ./w-collapse.obj\n",
       kWarning + "\n"},
      {"fennick, OFF write error",
       FENNICK_EXE,
       {{"m.off", tri}, {"m-collapse.off", ""}},
       {"m.off"},
       read_line("m.off") + "Default eps: 1e-07\nwriting mesh to ./m-collapse.off\n",
       "writeOFF(): could not open file ./m-collapse.off\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // fresh_dir does not empty a folder that exists, so the counter keeps one case's files, or a
    // folder blocking an output, from reaching the next case.
    const std::string dir = programs_test::fresh_dir("lines-" + std::to_string(n++));
    for (const auto& f : c.files) {
      // A folder standing at an output path such as p.dmat cannot be opened for writing, which
      // brings out the writer's error without relying on file permissions.
      if (f.second.empty())
        mkdir((dir + "/" + f.first).c_str(), 0755);
      else
        programs_test::write_file(dir + "/" + f.first, f.second);
    }
    // Running inside the folder lets the arguments be bare names, so the expected texts need no
    // scratch path.
    const vorl_test::ProgramRun r = vorl_test::run_program(c.exe, c.args, dir);
    // Only -1 is ruled out; these cases pin the text and leave the exit status open.
    EXPECT_NE(r.status, -1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
