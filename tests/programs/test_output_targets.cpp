// What the programs' outputs land on, beyond a plain new file: descriptor
// links (/dev/stdout, /proc/self/fd/N) and deleted files behind them, files
// another user lets us write in folders we may not, and skorrel's two files
// as one result under a file-size limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../skorrel/skorrel_meshes.h"
#include "program_dirs.h"
#include "run_program.h"
#include "test_util.h"
#include "vorl/writeOFF.h"

using programs_test::folder_state;
using programs_test::write_file;

namespace {

const char* const kPoints = "2 3 0 0\n0 0.25 0.25 0.25\n1 3 3 3\n";
const char* const kWinding = "1 2\n12.566370614359174\n0\n";
const char* const kNoPairs = "2 0\n";
// The tetrahedron as skorrel writes it back.
const char* const kTetOut =
    "OFF\n4 4 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n";

std::string tet(const std::string& ext) {
  return vorl_test::read_file(vorl_test::data_path("tet-closed" + ext));
}

ino_t inode_of(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string link_text(const std::string& path) {
  char buf[4096];
  const ssize_t n = readlink(path.c_str(), buf, sizeof buf);
  return n > 0 ? std::string(buf, size_t(n)) : "";
}

std::string read_fd(int fd) {
  std::string got;
  char buf[4096];
  for (ssize_t k; (k = read(fd, buf, sizeof buf)) > 0;) got.append(buf, size_t(k));
  return got;
}

// A link to a descriptor names no file to rename onto: the output is
// written through it, the descriptor's file keeps its inode, and nothing is
// made in the folder beside the link.
TEST(OutputTargets, LinksToDescriptorsAreWrittenThrough) {
  enum Stdout { kPipe, kAppendedFile, kDeletedFile };
  struct Case {
    const char* name;
    const char* exe;
    std::vector<std::string> args;
    std::string output;  // the link, as the program names it
    Stdout kind;
    std::string want;  // what the descriptor's file or pipe receives
  } cases[] = {
      {"gyvel, /dev/stdout into a pipe", GYVEL_EXE, {"m.obj", "p.node"}, "p.dmat", kPipe,
       std::string("writing winding numbers to ./p.dmat\n") + kWinding},
      {"gyvel, /dev/stdout appended to a file", GYVEL_EXE, {"m.obj", "p.node"}, "p.dmat",
       kAppendedFile, kWinding},
      {"gyvel, /proc/self/fd/N on a deleted file", GYVEL_EXE, {"m.obj", "p.node"}, "p.dmat",
       kDeletedFile, kWinding},
      {"skorrel, /dev/stdout appended to a file", SKORREL_EXE, {"m.off"}, "m-IF.dmat",
       kAppendedFile, std::string(kNoPairs) + "writing mesh to ./m-skorrel.off\n"},
      {"skorrel, /proc/self/fd/N on a deleted file", SKORREL_EXE, {"m.off"}, "m-IF.dmat",
       kDeletedFile, kNoPairs},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = programs_test::fresh_dir("descriptor-" + std::to_string(n++));
    for (const std::string& a : c.args)
      write_file(dir + "/" + a, a == "p.node" ? kPoints : tet(a.substr(a.rfind('.'))));
    const std::string scratch = dir + "-stdout";
    vorl_test::RunOptions options;
    options.cwd = dir;
    int fd = -1, pipe_fds[2] = {-1, -1};
    std::string link;
    if (c.kind == kPipe) {
      ASSERT_EQ(pipe(pipe_fds), 0);
      options.stdout_fd = pipe_fds[1];
      link = "/dev/stdout";
    } else if (c.kind == kAppendedFile) {
      write_file(scratch, "earlier\n");
      fd = open(scratch.c_str(), O_WRONLY | O_APPEND);
      options.stdout_fd = fd;
      link = "/dev/stdout";
    } else {
      // Open in this process and inherited by the child at the same number.
      fd = open(scratch.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
      ASSERT_EQ(unlink(scratch.c_str()), 0);
      link = "/proc/self/fd/" + std::to_string(fd);
    }
    ASSERT_EQ(symlink(link.c_str(), (dir + "/" + c.output).c_str()), 0);
    const ino_t stdout_inode = c.kind == kAppendedFile ? inode_of(scratch) : 0;
    const auto before = folder_state(dir);

    const vorl_test::ProgramRun r = vorl_test::run_program(c.exe, c.args, options);
    if (c.kind == kPipe) {
      // Small enough for the pipe's buffer: read once the child is done.
      close(pipe_fds[1]);
      EXPECT_EQ(read_fd(pipe_fds[0]), c.want);
      close(pipe_fds[0]);
    }
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(link_text(dir + "/" + c.output), link);  // the link stays a link
    if (c.kind == kAppendedFile) {
      close(fd);
      EXPECT_EQ(inode_of(scratch), stdout_inode);  // not replaced by a new file
      // Opened for writing as fopen opens it, so what came before is gone;
      // what the program prints afterwards is appended.
      EXPECT_EQ(vorl_test::read_file(scratch), c.want);
      unlink(scratch.c_str());
    }
    if (c.kind == kDeletedFile) {
      lseek(fd, 0, SEEK_SET);
      EXPECT_EQ(read_fd(fd), c.want);
      close(fd);
    }
    // No stray "... (deleted)" file, no temporary beside the link; skorrel's
    // mesh is the only new file.
    auto after = folder_state(dir);
    if (c.exe == std::string(SKORREL_EXE)) {
      EXPECT_EQ(after.erase("m-skorrel.off"), 1u);
    }
    EXPECT_EQ(after, before);
  }
}

// A folder with files that another user lets everybody write, and runs of
// the programs as a user who owns neither: the writes land as a plain fopen
// would have made them land.
class AsAnotherUser : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0)
      GTEST_SKIP() << "needs root and setpriv to run as another user";
    // Under /tmp, so that the other user can reach it whatever the build
    // tree's folders allow; removed by TearDown.
    char tmpl[] = "/tmp/vorl-other-user-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    top_ = tmpl;
    chmod(top_.c_str(), 0755);
  }
  void TearDown() override {
    if (!top_.empty()) std::system(("rm -rf '" + top_ + "'").c_str());
  }
  vorl_test::ProgramRun run_as_nobody(const std::string& dir, const std::string& exe,
                                      std::vector<std::string> args) {
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", exe});
    vorl_test::RunOptions options;
    options.cwd = dir;
    return vorl_test::run_program("/usr/bin/setpriv", args, options);
  }
  std::string top_;
};

TEST_F(AsAnotherUser, WritesOverFilesTheUserMayWrite) {
  struct Case {
    const char* name;
    mode_t folder_mode;
    mode_t file_mode;
    const char* exe;
    std::vector<std::string> args;
    std::vector<std::string> outputs;  // there before, owned by root
    std::vector<std::string> wanted;   // their content after; "" for the old one
    int status;
  } cases[] = {
      {"gyvel, a folder the user may not write", 0755, 0666, GYVEL_EXE, {"m.obj", "p.node"},
       {"p.dmat"}, {kWinding}, 0},
      {"gyvel, a sticky folder everybody may write", 01777, 0666, GYVEL_EXE,
       {"m.obj", "p.node"}, {"p.dmat"}, {kWinding}, 0},
      {"skorrel, a sticky folder everybody may write", 01777, 0666, SKORREL_EXE, {"m.off"},
       {"m-IF.dmat", "m-skorrel.off"}, {kNoPairs, kTetOut}, 0},
      {"gyvel, a file the user may not write", 0755, 0644, GYVEL_EXE, {"m.obj", "p.node"},
       {"p.dmat"}, {""}, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = top_ + "/" + std::to_string(n++);
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    for (const std::string& a : c.args)
      write_file(dir + "/" + a, a == "p.node" ? kPoints : tet(a.substr(a.rfind('.'))));
    for (const std::string& o : c.outputs) {
      write_file(dir + "/" + o, "an earlier result\n");
      chmod((dir + "/" + o).c_str(), c.file_mode);
    }
    chmod(dir.c_str(), c.folder_mode);
    const auto before = folder_state(dir);

    const vorl_test::ProgramRun r = run_as_nobody(dir, c.exe, c.args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    for (size_t i = 0; i < c.outputs.size(); ++i) {
      const std::string path = dir + "/" + c.outputs[i];
      EXPECT_EQ(vorl_test::read_file(path),
                c.wanted[i].empty() ? "an earlier result\n" : c.wanted[i])
          << c.outputs[i];
      struct stat st;
      ASSERT_EQ(stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, 0u);  // still the other user's file
      EXPECT_EQ(st.st_mode & 07777, c.file_mode);
    }
    if (c.status != 0) {
      EXPECT_NE(r.err.find("IOError: writeDMAT() could not open ./p.dmat..."), std::string::npos)
          << r.err;
    }
    // The same names: no temporary left behind.
    std::vector<std::string> names_before, names_after;
    for (const auto& e : before) names_before.push_back(e.first);
    for (const auto& e : folder_state(dir)) names_after.push_back(e.first);
    EXPECT_EQ(names_after, names_before);
  }
}

// The pair list and the mesh are one result: a limit on file sizes that the
// small pair list passes and the mesh does not leaves both earlier files as
// they were, and no temporary.
TEST(OutputTargets, SkorrelKeepsBothEarlierOutputsWhenTheMeshWriteFails) {
  const std::string dir = programs_test::fresh_dir("skorrel-fsize");
  const skorrel_meshes::Mesh m = skorrel_meshes::two_spheres(16);  // 10,240 faces, 336 pairs
  ASSERT_TRUE(vorl::writeOFF(dir + "/m.off", m.V, m.F));
  for (const bool earlier : {true, false}) {
    SCOPED_TRACE(earlier ? "over earlier outputs" : "no outputs yet");
    if (earlier) {
      write_file(dir + "/m-IF.dmat", "earlier pairs\n");
      write_file(dir + "/m-skorrel.off", "earlier mesh\n");
    } else {
      unlink((dir + "/m-IF.dmat").c_str());
      unlink((dir + "/m-skorrel.off").c_str());
    }
    const auto before = folder_state(dir);
    vorl_test::RunOptions options;
    options.cwd = dir;
    options.file_size_limit = 64 << 10;  // the pair list is some 3 KB, the mesh 500 KB
    const vorl_test::ProgramRun r = vorl_test::run_program(SKORREL_EXE, {"m.off"}, options);
    EXPECT_EQ(r.status, 1) << r.out << r.err;  // a failed write, not a signal
    EXPECT_NE(r.err.find("writeOFF(): could not write file ./m-skorrel.off"), std::string::npos)
        << r.err;
    EXPECT_EQ(folder_state(dir), before);
  }
  // Without the limit both are written: the limit was the cause.
  vorl_test::RunOptions options;
  options.cwd = dir;
  EXPECT_EQ(vorl_test::run_program(SKORREL_EXE, {"m.off"}, options).status, 0);
  EXPECT_GT(vorl_test::read_file(dir + "/m-skorrel.off").size(), size_t(64 << 10));
  EXPECT_EQ(vorl_test::read_file(dir + "/m-IF.dmat").substr(0, 6), "2 336\n");
}

}  // namespace
