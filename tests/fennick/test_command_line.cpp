// The fennick program, run as a separate process: usage, messages, exit
// status, eps lines and output naming.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "refused_meshes.h"
#include "test_util.h"
#include "vorl/readOBJ.h"
#include "vorl/readOFF.h"

using vorl_test::fresh_dir;
using vorl_test::read_file;
using vorl_test::scratch_dir;

namespace {

// Each test here builds its input files in a directory of its own, starts the program there
// through run(), and compares the exit status and both captured streams with the text it expects.
// Most messages are matched in full, colour codes included, so a change in wording or in the order
// of lines fails a test. Mesh names are mostly passed relative to that directory, because the
// program repeats the name as given and derives the output path from it. Files left behind are
// checked by existence or by reading them back, so within a test the order of runs can matter.
const std::string kGreen = "\033[32m", kBoldRed = "\033[1m\033[31m", kReset = "\033[m";
// The blank after "or" belongs to the expected text, since standard error is compared whole.
const std::string kUsage =
    "Usage:\n"
    "  fennick [path to mesh]\n"
    "or \n"
    "  fennick [path to mesh] [eps]\n";

// The square with a sliver along its bottom edge, and a face with a
// repeated index at the end.
const std::string kSquareObj =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 1e-7 0\n"
    "f 1 5 4\nf 5 2 3\nf 5 3 4\nf 1 2 5\nf 2 2 3\n";

// What one run left behind. The status stays -1 when the fork fails or the program is ended by a
// signal, so it cannot be mistaken for an exit code.
struct Outcome {
  std::string out, err;
  int status = -1;
};

// Runs the program with exactly these arguments (no shell) in directory cwd.
Outcome run(const std::vector<std::string>& args, const std::string& cwd = scratch_dir()) {
  // The process id and this counter together name the capture files, so neither a later run nor
  // another test process sharing the scratch directory overwrites them.
  static int n = 0;
  const std::string out =
      scratch_dir() + "/cli-" + std::to_string(getpid()) + "-" + std::to_string(++n);
  const pid_t pid = fork();
  if (pid == 0) {
    // Both capture files are opened before chdir, so their paths mean the same here as in the
    // parent, which reads them back.
    const int o = open((out + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open((out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    // The argument vector must end in a null pointer. The const_casts only satisfy execv's
    // signature. The program is started after chdir, so a relative FENNICK_EXE would be looked up
    // from cwd.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(FENNICK_EXE));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(FENNICK_EXE, argv.data());
    // Reached only if execv failed. _exit, unlike exit, skips the exit handlers and stdio buffers
    // copied from the test process, which would otherwise run or be flushed twice.
    _exit(127);
  }
  Outcome r;
  int st = 0;
  // waitpid comes before the files are read, so that the program has finished writing them.
  if (pid > 0 && waitpid(pid, &st, 0) == pid && WIFEXITED(st)) r.status = WEXITSTATUS(st);
  r.out = read_file(out + ".out");
  r.err = read_file(out + ".err");
  return r;
}

// lstat does not follow links: a symbolic link counts as existing even if its target does not, and
// so does a directory.
bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string write(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

// The line expected first on standard output after a successful read; mesh must be spelled exactly
// as on the command line.
std::string read_line(const std::string& mesh) {
  return kGreen + "Read " + mesh + " successfully." + kReset + "\n";
}

TEST(FennickProgram, WrongArgumentCountPrintsUsage) {
  // No argument and three arguments lie just outside the accepted counts of one and two.
  for (const auto& args :
       {std::vector<std::string>{}, std::vector<std::string>{"a.obj", "1e-3", "extra"}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kUsage);
    EXPECT_EQ(r.out, "");
  }
}

TEST(FennickProgram, UnparsableEpsExitsOneAfterTheReadLine) {
  const std::string d = fresh_dir("cli-parse");
  write(d + "/mesh.obj", kSquareObj);
  // Text with no number at its start is refused. Compare "2e-3x" in EpsLines, where the number
  // comes first and the rest is ignored.
  for (const std::string eps : {"abc", "", "x1e-3"}) {
    const Outcome r = run({"mesh.obj", eps}, d);
    EXPECT_EQ(r.status, 1) << eps;
    EXPECT_EQ(r.out,
              read_line("mesh.obj") + kBoldRed + "Parsing " + eps + " failed." + kReset + "\n");
    EXPECT_FALSE(exists(d + "/mesh-collapse.obj"));
  }
}

TEST(FennickProgram, FailedReadExitsNonZero) {
  const std::string d = fresh_dir("cli-read");
  write(d + "/mesh.txt", kSquareObj);
  // The header announces three vertices and a face, but only two vertex lines follow.
  write(d + "/broken.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n");
  struct Case {
    std::vector<std::string> args;
    std::string mesh, err_has;
  };
  std::vector<Case> cases = {
      {{"missing.obj", "1e-3"}, "missing.obj", "missing.obj could not be opened"},
      {{"missing.obj", "abc"},
       "missing.obj",
       "missing.obj could not be opened"},  // eps never looked at
      {{"mesh.txt"}, "mesh.txt", "read() does not recognize extension: .txt"},
      {{"broken.off"}, "broken.off", ""},  // the OFF reader speaks on standard output
  };
  for (const vorl_test::RefusedMesh& m : vorl_test::refused_meshes()) {
    write(d + "/" + m.name, m.text);
    cases.push_back({{m.name}, m.name, ""});
  }
  for (const Case& c : cases) {
    const Outcome r = run(c.args, d);
    EXPECT_NE(r.status, 0) << c.mesh;
    EXPECT_NE(r.err.find(c.err_has), std::string::npos) << r.err;
    // Only the end of standard output is compared, because a reader may print a message of its own
    // before this line.
    const std::string red = kBoldRed + "Reading " + c.mesh + " failed." + kReset + "\n";
    // Without this stop, the unsigned subtraction below would wrap on a short output and substr
    // would throw.
    ASSERT_GE(r.out.size(), red.size());
    EXPECT_EQ(r.out.substr(r.out.size() - red.size()), red);
    // The read failure must end the run before eps is parsed, which the "abc" case would otherwise
    // reveal.
    EXPECT_EQ(r.out.find("Parsing"), std::string::npos);
    EXPECT_EQ(r.out.find("writing mesh"), std::string::npos);
  }
  EXPECT_FALSE(exists(d + "/missing-collapse.obj"));
  EXPECT_FALSE(exists(d + "/broken-collapse.off"));
}

TEST(FennickProgram, EpsLines) {
  const std::string d = fresh_dir("cli-eps");
  write(d + "/mesh.obj", kSquareObj);
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  // A leading blank is skipped and parsing stops at the first character that does not fit, so
  // "2e-3x" gives 0.002. A negative eps is accepted as well. The value is printed in the default
  // stream format, hence 1e-2 as 0.01.
  const std::vector<Case> cases = {
      {{"mesh.obj"}, "Default eps: 1e-07"},  {{"mesh.obj", "1e-2"}, "eps: 0.01"},
      {{"mesh.obj", "2e-3x"}, "eps: 0.002"}, {{"mesh.obj", " 5"}, "eps: 5"},
      {{"mesh.obj", "1e-07"}, "eps: 1e-07"}, {{"mesh.obj", "-0.25"}, "eps: -0.25"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.args, d);
    EXPECT_EQ(r.status, 0) << c.line << r.err;
    EXPECT_EQ(r.out, read_line("mesh.obj") + c.line + "\nwriting mesh to ./mesh-collapse.obj\n");
    EXPECT_EQ(r.err, "");
  }
}

TEST(FennickProgram, OutputNaming) {
  const std::string d = fresh_dir("cli-naming");
  mkdir((d + "/sub").c_str(), 0755);
  mkdir((d + "/sub.d").c_str(), 0755);
  struct Case {
    std::string input, output;
  };
  // Only the last dot of the file name starts the extension: "left.arm.off" keeps "left.arm", and
  // the dot in the directory "sub.d" is left alone. A bare name gets the prefix "./".
  const std::vector<Case> cases = {
      {"mesh.OFF", "./mesh-collapse.off"},       {"mesh.OBJ", "./mesh-collapse.obj"},
      {"sub/mesh.obj", "sub/mesh-collapse.obj"}, {"sub/left.arm.off", "sub/left.arm-collapse.off"},
      {"sub.d/m.OBJ", "sub.d/m-collapse.obj"},
  };
  for (const Case& c : cases) {
    // The last letter tells the two formats apart, .off ending in f and .obj in j, so each file
    // gets content matching its extension.
    const bool off = c.input.back() == 'F' || c.input.back() == 'f';
    write(d + "/" + c.input, off ? read_file(vorl_test::data_path("tet-closed.off")) : kSquareObj);
    const Outcome r = run({c.input}, d);
    EXPECT_EQ(r.status, 0) << c.input << r.err;
    EXPECT_EQ(r.out, read_line(c.input) + "Default eps: 1e-07\nwriting mesh to " + c.output + "\n");
    EXPECT_TRUE(exists(d + "/" + c.output)) << c.output;
  }
  // Whatever the case of the extension, the output's is lower case.
  EXPECT_FALSE(exists(d + "/mesh-collapse.OFF"));

  // An absolute path: the prefix is the directory, "/", the name.
  const std::string abs = d + "/sub/mesh.obj";
  // Uses the sub/mesh.obj written by the loop above; running from "/" shows that the output
  // follows the mesh's path and not the working directory.
  Outcome r = run({abs}, "/");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("writing mesh to " + d + "/sub/mesh-collapse.obj\n"), std::string::npos)
      << r.out;

  // A file in the root directory gets two slashes before its name.
  const std::string name = "vorl-fennick-test-" + std::to_string(getpid());
  const std::string root = "/" + name + ".obj";
  FILE* f = std::fopen(root.c_str(), "wb");
  // The skip leaves the test here, after the naming checks above have already run.
  if (f == nullptr) GTEST_SKIP() << "the root directory is not writable";
  std::fputs(kSquareObj.c_str(), f);
  std::fclose(f);
  r = run({root}, d);
  const std::string out = "//" + name + "-collapse.obj";
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, read_line(root) + "Default eps: 1e-07\nwriting mesh to " + out + "\n");
  EXPECT_TRUE(exists(out));
  // These two files lie outside the test's own directory, so they are removed by hand.
  std::remove(out.c_str());
  std::remove(root.c_str());
}

TEST(FennickProgram, WrittenMeshKeepsEveryVertexAndTheSurvivingFaces) {
  const std::string d = fresh_dir("cli-content");
  mkdir((d + "/dir").c_str(), 0755);
  write(d + "/dir/mesh.obj", kSquareObj);
  Eigen::MatrixXd V, Vout;
  Eigen::MatrixXi F, Fout;
  ASSERT_TRUE(vorl::readOBJ(d + "/dir/mesh.obj", V, F));

  // eps 0: nothing collapses, only the face with a repeated index goes.
  Outcome r = run({"dir/mesh.obj", "0"}, d);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(vorl::readOBJ(d + "/dir/mesh-collapse.obj", Vout, Fout));
  ASSERT_EQ(Vout.rows(), 5);
  // Compares bits, not rounded values: 1e-7 and the other coordinates must survive the writing and
  // reading exactly.
  EXPECT_EQ(std::memcmp(V.data(), Vout.data(), sizeof(double) * V.size()), 0);
  // The face with the repeated index is the last of five, so the survivors are the first four in
  // their old order.
  EXPECT_EQ(Fout, F.topRows(4));

  // The default collapses the sliver; the unused vertex 4 stays, unmoved.
  r = run({"dir/mesh.obj"}, d);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(vorl::readOBJ(d + "/dir/mesh-collapse.obj", Vout, Fout));
  ASSERT_EQ(Vout.rows(), 5);
  EXPECT_EQ(std::memcmp(V.data(), Vout.data(), sizeof(double) * V.size()), 0);
  // Counted from zero, the input faces are 0 4 3, 4 1 2, 4 2 3, 0 1 4 and 1 1 2. Replacing vertex
  // 4 by 1 turns the second and fourth into faces with a repeated index, which go along with the
  // fifth; 0 1 3 and 1 2 3 remain.
  Eigen::MatrixXi want(2, 3);
  want << 0, 1, 3, 1, 2, 3;
  EXPECT_EQ(Fout, want);

  // OFF in, OFF out, quads kept as quads.
  write(d + "/dir/quads.off", read_file(vorl_test::data_path("cube-quads.off")));
  r = run({"dir/quads.off"}, d);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(vorl::readOFF(d + "/dir/quads.off", V, F));
  ASSERT_TRUE(vorl::readOFF(d + "/dir/quads-collapse.off", Vout, Fout));
  EXPECT_EQ(Vout, V);
  EXPECT_EQ(Fout, F);
  EXPECT_EQ(Fout.cols(), 4);
}

// A 1e-3 wide grid of 200 well-shaped triangles, optionally with the colour
// scanners and mesh editors write after each vertex ("v x y z r g b"), and
// optionally after an editor's byte-order mark.
std::string grid_obj(bool colours, const std::string& mark = "") {
  const int n = 10;
  std::ostringstream s;
  // Seventeen significant digits are enough for a double to be read back unchanged.
  s.precision(17);
  s << mark;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      s << "v " << i * 1e-4 << " " << j * 1e-4 << " 0";
      // Colours run up to 255 while the grid is 1e-3 wide, so taking them for coordinates would
      // stretch the bounding box enormously and make the triangles look tiny beside it.
      if (colours) s << " " << (i * 53 + j * 17) % 256 << " " << (i * 7) % 256 << " " << j * 20;
      s << "\n";
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // OBJ indices count from 1 and each row holds n + 1 = 11 vertices. For i = 2, j = 1 the
      // corners are a = 14, b = 15, c = 25, d = 26, split along the diagonal from a to d.
      const int a = j * (n + 1) + i + 1, b = a + 1, c = a + n + 1, d = c + 1;
      s << "f " << a << " " << b << " " << d << "\nf " << a << " " << d << " " << c << "\n";
    }
  return s.str();
}

TEST(FennickProgram, ColouredOrMarkedMeshCollapsesAsThePlainOne) {
  const std::string d = fresh_dir("cli-colour");
  write(d + "/plain.obj", grid_obj(false));
  write(d + "/coloured.obj", grid_obj(true));
  write(d + "/marked.obj", grid_obj(false, "\xEF\xBB\xBF"));
  write(d + "/marked.off", "\xEF\xBB\xBF" + read_file(vorl_test::data_path("tet-closed.off")));
  write(d + "/plain.off", read_file(vorl_test::data_path("tet-closed.off")));
  // The plain meshes run first, since their outputs are the references for the cases below.
  for (const char* plain : {"plain.obj", "plain.off"}) ASSERT_EQ(run({plain, "1e-4"}, d).status, 0);
  struct Case {
    const char *mesh, *output, *plain_output;
  } cases[] = {{"coloured.obj", "coloured-collapse.obj", "plain-collapse.obj"},
               {"marked.obj", "marked-collapse.obj", "plain-collapse.obj"},
               {"marked.off", "marked-collapse.off", "plain-collapse.off"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh);
    const Outcome r = run({c.mesh, "1e-4"}, d);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Byte equality also means that neither the colours nor the mark reach the output.
    EXPECT_EQ(read_file(d + "/" + c.output), read_file(d + "/" + c.plain_output));
  }
  // Nothing in the grid is small: every face stays.
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  ASSERT_TRUE(vorl::readOBJ(d + "/coloured-collapse.obj", V, F));
  // Guards against outputs that agree only because all of them lost their faces: 2 * 10 * 10
  // triangles on 11 * 11 vertices.
  EXPECT_EQ(F.rows(), 200);
  EXPECT_EQ(V.rows(), 121);
}

// A 20 by 20 grid of unit squares, 800 triangles, with one more vertex that
// no face uses, first or last.
std::string unit_grid_obj(const std::string& extra, bool extra_first) {
  // An extra vertex written first takes index 1 and moves each grid vertex up by one, so the faces
  // must shift with it.
  const int n = 20, shift = extra_first ? 1 : 0;
  std::ostringstream s;
  if (extra_first) s << "v " << extra << "\n";
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) s << "v " << i << " " << j << " 0\n";
  if (!extra_first) s << "v " << extra << "\n";
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // With the extra vertex first, the square at i = j = 0 has a = 2, b = 3, c = 23 and d = 24.
      const int a = j * (n + 1) + i + 1 + shift, b = a + 1, c = a + n + 1, d = c + 1;
      s << "f " << a << " " << b << " " << d << "\nf " << a << " " << d << " " << c << "\n";
    }
  return s.str();
}

// Against an infinite diagonal every face would count as small and the
// output would hold none: such a mesh is refused, and nothing is written.
TEST(FennickProgram, MeshWithoutAFiniteDiagonalIsRefused) {
  const std::string d = fresh_dir("cli-diagonal");
  const std::string refusal =
      ": the bounding-box diagonal of its vertices, or its square, is not finite.";
  // 1e200 and -1e155 are finite themselves, but their squares, 1e400 and 1e310, exceed the largest
  // double, about 1.8e308. Comparisons with nan are false, so whether a running minimum or maximum
  // notices one can depend on its place in the list.
  struct Case {
    const char* extra;
    bool first;
  } cases[] = {{"inf 0 0", false},
               {"1e200 0 0", false},
               {"0 -1e155 0", false},
               {"0 0 -inf", true},
               {"nan 0 0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    write(d + "/grid.obj", unit_grid_obj(c.extra, c.first));
    const Outcome r = run({"grid.obj"}, d);
    EXPECT_EQ(r.status, 1);
    // The refusal comes after the eps line and takes the place of the "writing mesh" line.
    EXPECT_EQ(r.out, read_line("grid.obj") + "Default eps: 1e-07\n" + kBoldRed +
                         "Not collapsing grid.obj" + refusal + kReset + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(exists(d + "/grid-collapse.obj"));
  }

  // With the far vertex a finite distance away, every face stays.
  write(d + "/grid.obj", unit_grid_obj("3 0 0", false));
  // This run has to follow the loop, because it leaves the grid-collapse.obj that the loop
  // requires to be absent.
  const Outcome r = run({"grid.obj"}, d);
  EXPECT_EQ(r.status, 0) << r.err;
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  ASSERT_TRUE(vorl::readOBJ(d + "/grid-collapse.obj", V, F));
  EXPECT_EQ(F.rows(), 800);
}

TEST(FennickProgram, FailedWriteExitsNonZero) {
  const std::string d = fresh_dir("cli-write");
  write(d + "/mesh.obj", kSquareObj);
  write(d + "/mesh.off", read_file(vorl_test::data_path("tet-closed.off")));
  // The output path is taken by a directory: the file cannot be opened.
  mkdir((d + "/mesh-collapse.obj").c_str(), 0755);
  Outcome r = run({"mesh.obj"}, d);
  // A directory in the way blocks the opening even for a privileged user, whom file permissions
  // would not stop.
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.out,
            read_line("mesh.obj") + "Default eps: 1e-07\nwriting mesh to ./mesh-collapse.obj\n");
  EXPECT_EQ(r.err, "IOError: writeOBJ() could not open ./mesh-collapse.obj\n");

  // The output path leads to a full device: the writes fail.
  if (!exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Opening through the link succeeds and the device then reports no space. With buffered output
  // that error may surface only at a flush or at closing, so this exercises a different failure
  // from the one above.
  ASSERT_EQ(symlink("/dev/full", (d + "/mesh-collapse.off").c_str()), 0);
  r = run({"mesh.off", "1e-3"}, d);
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.out, read_line("mesh.off") + "eps: 0.001\nwriting mesh to ./mesh-collapse.off\n");
  EXPECT_EQ(r.err, "writeOFF(): could not write file ./mesh-collapse.off\n");
}

}  // namespace
