// The skorrel command line, run as its own process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "refused_meshes.h"
#include "test_util.h"
#include "vorl/readOBJ.h"
#include "vorl/readOFF.h"

using vorl_test::fresh_dir;

namespace {

// What one run left behind. The status stays -1 when the shell that std::system starts does not
// itself exit normally, so a test for a nonzero status accepts that case too.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs the program in dir with the given argument string.
Outcome run(const std::string& dir, const std::string& args) {
  // Numbers the capture files run0, run1 and so on, so that a later call in the same process does
  // not overwrite an earlier one's.
  static int n = 0;
  const std::string base = vorl_test::scratch_dir() + "/run" + std::to_string(n++);
  // dir and base are in single quotes and may hold spaces, but not a single quote. args is pasted
  // as it is, so the shell splits it and a caller quotes paths itself. The redirections are opened
  // after the cd, so a relative base would be looked up in dir.
  const std::string cmd = "cd '" + dir + "' && '" SKORREL_PROGRAM "' " + args + " >'" + base +
                          ".out' 2>'" + base + ".err' </dev/null";
  const int raw = std::system(cmd.c_str());
  Outcome r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = vorl_test::read_file(base + ".out");
  r.err = vorl_test::read_file(base + ".err");
  return r;
}

// stat follows links: a directory counts as existing, a link to nothing does not.
bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Two triangles crossing each other along a segment, in OFF.
const char* kCrossingOff =
    "OFF\n6 2 0\n0 0 0\n2 0 0\n0 2 0\n0.25 0.5 -1\n1 0.5 -1\n0.5 0.5 1\n3 0 1 2\n3 3 4 5\n";
// The same two triangles as in kCrossingOff, with OBJ's indices counted from 1. The second crosses
// z = 0 halfway up its two slanted edges, at (0.375, 0.5, 0) and (0.75, 0.5, 0), both inside the
// first.
const char* kCrossingObj =
    "v 0 0 0\nv 2 0 0\nv 0 2 0\nv 0.25 0.5 -1\nv 1 0.5 -1\nv 0.5 0.5 1\nf 1 2 3\nf 4 5 6\n";
// Compared byte for byte with the program's output, so spacing and number format must stay as the
// writer makes them.
const char* kTetraOff =
    "OFF\n4 4 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n";

}  // namespace

TEST(SkorrelProgram, UsageWithoutArgument) {
  const Outcome r = run(vorl_test::scratch_dir(), "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Usage:\n  skorrel [path to .off/.obj mesh]\n");
  EXPECT_EQ(r.out, "");
}

TEST(SkorrelProgram, ObjInputWithUpperCaseExtension) {
  const std::string dir = fresh_dir("upper");
  vorl_test::write_temp("upper/mesh.OBJ", kCrossingObj);
  const std::string path = dir + "/mesh.OBJ";
  const Outcome r = run(dir, "'" + path + "' ignored-extra-argument");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "\033[32mRead " + path + " successfully.\033[m\n" + "writing pair list to " +
                       dir + "/mesh-IF.dmat\n" + "writing mesh to " + dir + "/mesh-skorrel.obj\n");
  const std::string pairs = vorl_test::read_file(dir + "/mesh-IF.dmat");
  // The DMAT header gives columns, then rows: one pair of faces. Which of the two faces comes
  // first is left open.
  EXPECT_TRUE(pairs == "2 1\n0\n1\n" || pairs == "2 1\n1\n0\n") << pairs;
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  ASSERT_TRUE(vorl::readOBJ(dir + "/mesh-skorrel.obj", V, F));
  // 6 input vertices + 2 ends * 2 faces = 10.
  EXPECT_EQ(V.rows(), 10);  // both ends of the crossing, once per face
  EXPECT_GT(F.rows(), 2);
  // The upper-case .OBJ must lead to OBJ output, not fall back to OFF.
  EXPECT_FALSE(exists(dir + "/mesh-skorrel.off"));
}

TEST(SkorrelProgram, CleanOffMeshIsWrittenBackUnchanged) {
  const std::string dir = fresh_dir("clean");
  vorl_test::write_temp("clean/tet.off", kTetraOff);
  const Outcome r = run(dir, "tet.off");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "\033[32mRead tet.off successfully.\033[m\n"
            "writing pair list to ./tet-IF.dmat\n"
            "writing mesh to ./tet-skorrel.off\n");
  EXPECT_EQ(vorl_test::read_file(dir + "/tet-IF.dmat"), "2 0\n");
  EXPECT_EQ(vorl_test::read_file(dir + "/tet-skorrel.off"), kTetraOff);
}

TEST(SkorrelProgram, CrossingOffMeshIsRepaired) {
  const std::string dir = fresh_dir("crossing");
  vorl_test::write_temp("crossing/x.off", kCrossingOff);
  const Outcome r = run(dir, "x.off");
  EXPECT_EQ(r.status, 0) << r.err;
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  bool read = false;
  vorl_test::capture([&] { read = vorl::readOFF(dir + "/x-skorrel.off", V, F); });
  ASSERT_TRUE(read);
  ASSERT_EQ(V.rows(), 10);
  // Row 6 is the first vertex after the six input ones. Neither end of the crossing is the origin,
  // so a row of zeros here would mean a new vertex was never filled in.
  EXPECT_EQ(V.row(6).cwiseAbs().maxCoeff() > 0, true);
  EXPECT_GT(F.rows(), 2);
}

// Vertex colours ("v x y z r g b") and an editor's byte-order mark: the
// search runs on x, y, z, and the input's vertices are written back with
// their x, y, z unchanged, as for the plain file.
TEST(SkorrelProgram, ColouredOrMarkedMeshIsRepairedAsThePlainOne) {
  const std::string dir = fresh_dir("coloured");
  const std::string coloured =
      "v 0 0 0 255 0 0\nv 2 0 0 0 255 0\nv 0 2 0 0 0 255\nv 0.25 0.5 -1 9 9 9\n"
      "v 1 0.5 -1 0 0 0\nv 0.5 0.5 1 1 2 3\nf 1 2 3\nf 4 5 6\n";
  vorl_test::write_temp("coloured/plain.obj", kCrossingObj);
  vorl_test::write_temp("coloured/colour.obj", coloured);
  vorl_test::write_temp("coloured/marked.obj", "\xEF\xBB\xBF" + std::string(kCrossingObj));
  vorl_test::write_temp("coloured/plain.off", kCrossingOff);
  vorl_test::write_temp("coloured/marked.off", "\xEF\xBB\xBF" + std::string(kCrossingOff));
  // Must run before the cases, whose outputs are compared with these. Both runs write
  // plain-IF.dmat, so the list that remains is the one from plain.off; the meshes differ in
  // extension and both stay.
  for (const char* plain : {"plain.obj", "plain.off"}) ASSERT_EQ(run(dir, plain).status, 0);
  struct Case {
    const char *mesh, *stem, *ext;
  } cases[] = {{"colour.obj", "colour", ".obj"},
               {"marked.obj", "marked", ".obj"},
               {"marked.off", "marked", ".off"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh);
    const Outcome r = run(dir, c.mesh);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string stem = dir + "/" + c.stem, plain = dir + "/plain";
    EXPECT_EQ(vorl_test::read_file(stem + "-IF.dmat"), vorl_test::read_file(plain + "-IF.dmat"));
    EXPECT_EQ(vorl_test::read_file(stem + "-skorrel" + c.ext),
              vorl_test::read_file(plain + "-skorrel" + c.ext));
  }
  // Equal files could also be equally empty of pairs; this pins the reference to one crossing.
  EXPECT_EQ(vorl_test::read_file(dir + "/plain-IF.dmat").substr(0, 4), "2 1\n");
}

TEST(SkorrelProgram, RefusedInputsFailWithoutOutput) {
  struct Bad {
    std::string name, text, message;
  };
  std::vector<Bad> cases = {
      {"quad.off", "OFF\n4 1 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n",
       "has faces with 4 corners; only triangle meshes are supported."},
      {"missing.off", "", "\033[1m\033[31mReading missing.off failed.\033[m\n"},
      {"mesh.ply", "ply\n", "\033[1m\033[31mReading mesh.ply failed.\033[m\n"},
      {"garbage.obj", "v 0 0 0\nf 1 2 3\n", "\033[1m\033[31mReading garbage.obj failed.\033[m\n"},
  };
  // Only the start of the message is asked for here, so a reason may follow "failed." on the same
  // line.
  for (const vorl_test::RefusedMesh& m : vorl_test::refused_meshes())
    cases.push_back({m.name, m.text, "\033[1m\033[31mReading " + std::string(m.name) + " failed."});
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.name);
    const std::string dir = fresh_dir("bad-" + b.name);
    // missing.off is never created, which is what makes its read fail. Each case has its own
    // folder, so an output found there can only come from this run.
    if (b.name != "missing.off") vorl_test::write_temp("bad-" + b.name + "/" + b.name, b.text);
    const Outcome r = run(dir, b.name);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
    const std::string stem = b.name.substr(0, b.name.find('.'));
    EXPECT_FALSE(exists(dir + "/" + stem + "-IF.dmat"));
    EXPECT_FALSE(exists(dir + "/" + stem + "-skorrel.off"));
    EXPECT_FALSE(exists(dir + "/" + stem + "-skorrel.obj"));
  }
  // The failed read is told once, in one line.
  const Outcome r = run(fresh_dir("bad-once"), "nothing.off");
  EXPECT_EQ(r.out.find("successfully"), std::string::npos);
  const size_t told = r.err.find("Reading nothing.off failed.");
  EXPECT_NE(told, std::string::npos);
  // Searching from one past the first match finds a repeat of the message, if there is one.
  EXPECT_EQ(r.err.find("Reading nothing.off failed.", told + 1), std::string::npos);
}

TEST(SkorrelProgram, FailedWriteFailsTheRun) {
  const std::string dir = fresh_dir("unwritable");
  vorl_test::write_temp("unwritable/m.off", kTetraOff);
  // A directory where the pair list should go: the file cannot be opened.
  mkdir((dir + "/m-IF.dmat").c_str(), 0755);
  const Outcome r = run(dir, "m.off");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("IOError: writeDMAT() could not open ./m-IF.dmat..."), std::string::npos)
      << r.err;
  // The two files are one result: without the pair list, no mesh either.
  struct stat st;
  // lstat instead of exists(), so that even a link to nothing left under this name fails the test.
  EXPECT_NE(lstat((dir + "/m-skorrel.off").c_str(), &st), 0);
}
