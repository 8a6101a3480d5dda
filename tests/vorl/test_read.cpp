// Path splitting and the choice of mesh reader by extension.
#include <sys/stat.h>

#include <string>
#include <vector>

#include <Eigen/Core>
#include <gtest/gtest.h>

#include "test_util.h"
#include "vorl/basename.h"
#include "vorl/dirname.h"
#include "vorl/pathinfo.h"
#include "vorl/read.h"

using vorl_test::capture;
using vorl_test::data_path;
using vorl_test::read_file;
using vorl_test::write_temp;

// dirname and basename on their own must agree with the first two parts that pathinfo gives.
TEST(Pathinfo, SplitsPaths) {
  struct Case {
    std::string path, dir, base, ext, name;
  };
  // The last dot of the base name divides name and extension, so "left.arm.off" gives "left.arm"
  // and "off", and ".hidden" is all extension with an empty name. Trailing slashes are dropped
  // before splitting, but "a//b" keeps one slash in its directory. A bare file name has the
  // directory ".", while the empty path gives four empty parts.
  const std::vector<Case> cases = {
      {"/data/bunny.obj", "/data", "bunny.obj", "obj", "bunny"},
      {"bunny.obj", ".", "bunny.obj", "obj", "bunny"},
      {"/bunny.off", "/", "bunny.off", "off", "bunny"},
      {"a/left.arm.off", "a", "left.arm.off", "off", "left.arm"},
      {"dir.old/mesh", "dir.old", "mesh", "", "mesh"},
      {"a/.hidden", "a", ".hidden", "hidden", ""},
      {"a/mesh.", "a", "mesh.", "", "mesh"},
      {"a//b", "a/", "b", "", "b"},
      {"a/b/", "a", "b", "", "b"},
      {"a/b//", "a", "b", "", "b"},
      {"/", "/", "", "", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(vorl::dirname(c.path), c.dir);
    EXPECT_EQ(vorl::basename(c.path), c.base);
    // The outputs start as "x", so a part that should be empty must really be cleared.
    std::string d = "x", b = "x", e = "x", n = "x";
    vorl::pathinfo(c.path, d, b, e, n);
    EXPECT_EQ(d, c.dir);
    EXPECT_EQ(b, c.base);
    EXPECT_EQ(e, c.ext);
    EXPECT_EQ(n, c.name);
  }
}

TEST(Pathinfo, OutputPrefix) {
  auto prefix = [](const std::string& path) {
    std::string d, b, e, n;
    vorl::pathinfo(path, d, b, e, n);
    return d + "/" + n;
  };
  EXPECT_EQ(prefix("bunny.obj"), "./bunny");
  // The directory of a file in the root is "/" itself, so joining with another slash gives two.
  EXPECT_EQ(prefix("/bunny.obj"), "//bunny");
  EXPECT_EQ(prefix("/data/bunny.obj"), "/data/bunny");
}

namespace {
// A copy of a fixture under a new name in the scratch directory.
std::string copy_fixture(const std::string& fixture, const std::string& name) {
  // The bytes stay those of the fixture, so a test can vary the file name alone. The returned path
  // lies in the scratch directory.
  return write_temp(name, read_file(data_path(fixture)));
}
}  // namespace

TEST(ReadMesh, MatrixFormDispatchesOnTheExactExtension) {
  struct Case {
    std::string name;  // scratch file name, a copy of the closed tetrahedron
    const char* fixture;
    bool ok;
    std::string err;
  };
  // The extension is accepted all in lower case or all in upper case, but not mixed. The refused
  // files hold valid OBJ data, so the name decides. The "%s%n" case checks that the extension
  // reaches the message as plain text and is not taken as a printf format.
  const std::vector<Case> cases = {
      {"mesh.obj", "tet-closed.obj", true, ""},
      {"MESH.OBJ", "tet-closed.obj", true, ""},
      {"mesh.off", "tet-closed.off", true, ""},
      {"MESH.OFF", "tet-closed.off", true, ""},
      {"mesh.Obj", "tet-closed.obj", false, "read() does not recognize extension: .Obj\n"},
      {"mesh.obj.bak", "tet-closed.obj", false, "read() does not recognize extension: .bak\n"},
      {"mesh", "tet-closed.obj", false, "read() does not recognize extension: \n"},
      {"mesh.%s%n", "tet-closed.obj", false, "read() does not recognize extension: .%s%n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = copy_fixture(c.fixture, c.name);
    Eigen::MatrixXd V = Eigen::MatrixXd::Constant(1, 1, 7.0);
    Eigen::MatrixXi F = Eigen::MatrixXi::Constant(1, 1, 7);
    // Starts as the opposite of the expected result, so the check below depends on the value the
    // call returned.
    bool ok = !c.ok;
    const auto out = capture([&] { ok = vorl::read(path, V, F); });
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(out.err, c.err);
    if (c.ok) {
      // A tetrahedron has 4 vertices and 4 triangles, so the 1x1 starting values must have been
      // replaced.
      EXPECT_EQ(V.rows(), 4);
      EXPECT_EQ(F.rows(), 4);
    } else {
      // A refused extension leaves both outputs with the size and value they had before the call.
      EXPECT_EQ(V, Eigen::MatrixXd::Constant(1, 1, 7.0));
      EXPECT_EQ(F, Eigen::MatrixXi::Constant(1, 1, 7));
    }
  }
  // The extension runs over the whole path, directory part included.
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  // The last dot here belongs to the folder name, so what follows it, slash included, counts as
  // the extension.
  const auto out = capture([&] { EXPECT_FALSE(vorl::read("dir.d/mesh", V, F)); });
  EXPECT_EQ(out.err, "read() does not recognize extension: .d/mesh\n");
}

// read passes on the message of the reader it chose and adds none of its own. The OFF message goes
// to stdout, the OBJ message to stderr and without a final newline.
TEST(ReadMesh, ReaderFailuresKeepTheirOwnStreams) {
  Eigen::MatrixXd V;
  Eigen::MatrixXi F;
  // The header announces 3 vertices and 1 face, but the data ends after one vertex.
  const std::string off = write_temp("broken.off", "OFF\n3 1 0\n0 0 0\n");
  auto out = capture([&] { EXPECT_FALSE(vorl::read(off, V, F)); });
  EXPECT_EQ(out.out, "Error: bad line in " + off + "\n");
  EXPECT_EQ(out.err, "");

  const std::string obj = write_temp("broken.obj", "v 1 2\n");
  out = capture([&] { EXPECT_FALSE(vorl::read(obj, V, F)); });
  EXPECT_EQ(out.err, "Error: readOBJ() vertex on line 1 should have 3 or 4 coordinates");
  EXPECT_EQ(out.out, "");
}

// Unlike the matrix form, the list form ignores case and looks at the base name alone. So
// "dir.obj/mesh.off" is read as OFF, and "dir.off/mesh" has no extension and is refused.
TEST(ReadMesh, ListFormTakesTheBaseNamesExtensionInAnyCase) {
  struct Case {
    std::string name;
    const char* fixture;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"mesh.Obj", "cube-closed.obj", true},
      {"MESH.oFf", "cube-closed.off", true},
      {"dir.obj/mesh.off", "cube-closed.off", true},
      {"mesh.ply", "cube-closed.obj", false},
      {"dir.off/mesh", "cube-closed.off", false},
  };
  // Both folders must exist before copy_fixture writes into them. mkdir fails on an existing
  // folder, so the scratch directory must not hold them yet.
  ASSERT_EQ(::mkdir((vorl_test::scratch_dir() + "/dir.obj").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((vorl_test::scratch_dir() + "/dir.off").c_str(), 0700), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = copy_fixture(c.fixture, c.name);
    // One row holding a 5 in each list, to show whether a refused file left the outputs alone.
    std::vector<std::vector<double>> V{{5}};
    std::vector<std::vector<int>> F{{5}};
    bool ok = !c.ok;
    const auto out = capture([&] { ok = vorl::read(path, V, F); });
    EXPECT_EQ(ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(V.size(), 8u);
      EXPECT_EQ(F.size(), 12u);
      // OBJ files count vertices from 1 and OFF files from 0, yet both fixtures must give the same
      // zero-based first face.
      EXPECT_EQ(F[0], (std::vector<int>{0, 2, 3}));
      EXPECT_EQ(out.err, "");
    } else {
      // This message names the whole path, where the matrix form names just the extension.
      EXPECT_EQ(out.err, "Error: read: " + path + " is not a recognized mesh file format.\n");
      EXPECT_EQ(V, (std::vector<std::vector<double>>{{5}}));
      EXPECT_EQ(F, (std::vector<std::vector<int>>{{5}}));
    }
  }
}
