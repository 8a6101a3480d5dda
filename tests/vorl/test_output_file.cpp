// How the DMAT, OBJ and OFF writers put their file at the target: whole or
// not at all, an earlier file kept byte for byte when the write fails, links
// followed, devices and FIFOs written directly, the permissions a plain
// fopen would give.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <sys/sysmacros.h>
#endif
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_util.h"
#include "vorl/OutputFile.h"
#include "vorl/writeDMAT.h"
#include "vorl/writeOBJ.h"
#include "vorl/writeOFF.h"

using vorl_test::fresh_dir;
using vorl_test::read_file;

namespace {

using RowV3 = Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>;
using RowV2 = Eigen::Matrix<double, Eigen::Dynamic, 2, Eigen::RowMajor>;
using RowU = Eigen::Matrix<unsigned int, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// A mesh of some 100 KB in every format, so that a limit of a few KB cuts
// it in the middle.
struct Big {
  Eigen::MatrixXd V = Eigen::MatrixXd::Random(1500, 3);
  Eigen::MatrixXi F;
  RowV3 rv;
  RowU rf;
  std::vector<std::vector<double>> rows;
  Big() {
    F.resize(1500, 3);
    for (int i = 0; i < 1500; ++i) F.row(i) << i, (i + 1) % 1500, (i + 7) % 1500;
    rv = V;
    rf = F.cast<unsigned int>();
    for (int i = 0; i < 1500; ++i) rows.push_back({V(i, 0), V(i, 1)});
  }
};

struct Writer {
  const char* name;
  std::function<bool(const std::string&)> write;
  // The message of a failed write for a path, and whether it is on stdout.
  std::function<std::string(const std::string&)> failed;
  bool on_stdout;
};

std::vector<Writer> writers(const Big& b) {
  auto dmat = [](const std::string& p) {
    return "IOError: writeDMAT() could not write " + p + "...";
  };
  auto obj = [](const std::string& p) { return "IOError: writeOBJ() could not write " + p + "\n"; };
  auto off = [](const std::string& p) { return "writeOFF(): could not write file " + p + "\n"; };
  return {
      {"DMAT, int matrix", [&](const std::string& p) { return vorl::writeDMAT(p, b.F); }, dmat,
       false},
      {"DMAT, double matrix", [&](const std::string& p) { return vorl::writeDMAT(p, b.V); }, dmat,
       false},
      {"DMAT, vector",
       [&](const std::string& p) { return vorl::writeDMAT(p, Eigen::VectorXd(b.V.col(0))); }, dmat,
       false},
      {"DMAT, list", [&](const std::string& p) { return vorl::writeDMAT<double>(p, b.rows); }, dmat,
       false},
      {"OBJ", [&](const std::string& p) { return vorl::writeOBJ(p, b.V, b.F); }, obj, false},
      {"OBJ, full form",
       [&](const std::string& p) {
         return vorl::writeOBJ(p, b.rv, b.rf, RowV3(), RowU(), RowV2(), RowU());
       },
       [](const std::string& p) { return "IOError: " + p + " could not be written...\n"; }, true},
      {"OFF", [&](const std::string& p) { return vorl::writeOFF(p, b.V, b.F); }, off, false},
      {"OFF, row-major", [&](const std::string& p) { return vorl::writeOFF(p, b.rv, b.rf); }, off,
       false},
  };
}

std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

mode_t mode_of(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

bool is_symlink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

struct ChildRun {
  bool exited = false;
  int status = -1;
  std::string out, err;
};

// Runs write in a child process whose files may grow to at most limit bytes
// (SIGXFSZ ignored, so the write fails as on a full disk instead of killing
// it); the child exits with 0 when write returned true.
ChildRun with_file_size_limit(rlim_t limit, const std::function<bool()>& write) {
  const std::string out = vorl_test::scratch_dir() + "/child.out";
  const std::string err = vorl_test::scratch_dir() + "/child.err";
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
    struct rlimit r;
    r.rlim_cur = r.rlim_max = limit;
    if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(127);
    signal(SIGXFSZ, SIG_IGN);
    const bool ok = write();
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(ok ? 0 : 1);
  }
  ChildRun c;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    c.exited = true;
    c.status = WEXITSTATUS(status);
  }
  c.out = read_file(out);
  c.err = read_file(err);
  return c;
}

TEST(OutputFile, FailedWriteUnderAFileSizeLimitKeepsTheTarget) {
  const Big b;
  int n = 0;
  for (const Writer& w : writers(b)) {
    SCOPED_TRACE(w.name);
    for (const bool earlier : {false, true}) {
      const std::string dir = fresh_dir("fsize-" + std::to_string(n++));
      const std::string target = dir + "/out";
      const std::string old_bytes = "an earlier result\n";
      if (earlier) {
        vorl_test::write_temp(target.substr(vorl_test::scratch_dir().size() + 1), old_bytes);
        chmod(target.c_str(), 0640);
      }
      const ChildRun c = with_file_size_limit(4096, [&] { return w.write(target); });
      ASSERT_TRUE(c.exited);
      EXPECT_EQ(c.status, 1);
      EXPECT_EQ(w.on_stdout ? c.out : c.err, w.failed(target));
      if (earlier) {
        EXPECT_EQ(read_file(target), old_bytes);
        EXPECT_EQ(mode_of(target), 0640u);
        EXPECT_EQ(entries(dir), std::set<std::string>{"out"});  // no temporary left
      } else {
        EXPECT_EQ(entries(dir), std::set<std::string>{});
      }
      // The same write without the limit succeeds: the limit was the cause.
      if (!earlier) {
        EXPECT_EQ(with_file_size_limit(RLIM_INFINITY, [&] { return w.write(target); }).status, 0);
        EXPECT_GT(read_file(target).size(), 4096u);
      }
    }
  }
}

// A device that opens and refuses every byte. As root, a private node like
// /dev/full, so that a writer that wrongly renames onto a device replaces
// that one and not the system's; elsewhere /dev/full, which an unprivileged
// writer cannot replace. Empty when there is none.
std::string full_device(const std::string& dir) {
  const std::string own = dir + "/full";
  if (mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) return own;
  struct stat st;
  return stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode) ? "/dev/full" : "";
}

TEST(OutputFile, FullDeviceThroughALinkFailsAndKeepsTheLink) {
  const std::string dir = fresh_dir("full-link");
  const std::string device = full_device(dir);
  if (device.empty()) GTEST_SKIP() << "no full device";
  const Big b;
  const std::string link = dir + "/out";
  ASSERT_EQ(symlink(device.c_str(), link.c_str()), 0);
  const std::set<std::string> before = entries(dir);
  for (const Writer& w : writers(b)) {
    SCOPED_TRACE(w.name);
    bool ok = true;
    const vorl_test::Captured c = vorl_test::capture([&] { ok = w.write(link); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(w.on_stdout ? c.out : c.err, w.failed(link));
    // Written directly: the device node is still a device, the link a link.
    EXPECT_TRUE(is_symlink(link));
    struct stat st;
    ASSERT_EQ(lstat(device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(entries(dir), before);
  }
}

TEST(OutputFile, SuccessfulWriteLeavesNoTemporaryAndFopensPermissions) {
  const Big b;
  const mode_t saved = umask(0);
  int n = 0;
  for (const Writer& w : writers(b)) {
    SCOPED_TRACE(w.name);
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(0)}) {
      umask(mask);
      const std::string dir = fresh_dir("perm-" + std::to_string(n++));
      const std::string target = dir + "/out";
      EXPECT_TRUE(w.write(target));
      EXPECT_EQ(mode_of(target), 0666u & ~mask) << std::oct << mask;
      EXPECT_EQ(entries(dir), std::set<std::string>{"out"});
      // Over an existing file of other bytes: the result replaces them, and
      // the file's permissions stay, as writing over it keeps them.
      const std::string result = read_file(target);
      std::ofstream(target, std::ios::binary) << "an earlier result\n";
      chmod(target.c_str(), 0604);
      EXPECT_TRUE(w.write(target));
      EXPECT_EQ(mode_of(target), 0604u);
      EXPECT_EQ(read_file(target), result);
      EXPECT_EQ(entries(dir), std::set<std::string>{"out"});
    }
  }
  umask(saved);
}

TEST(OutputFile, SymbolicLinksAreFollowedAndStay) {
  const std::string dir = fresh_dir("links");
  mkdir((dir + "/a").c_str(), 0755);
  mkdir((dir + "/b").c_str(), 0755);
  Eigen::MatrixXi W(1, 2);
  W << 4, 5;
  const std::string want = "2 1\n4\n5\n";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
    std::string written;                                     // the file that gets the result
  } cases[] = {
      {"relative, into another folder", {{"a/out", "../b/file"}}, "b/file"},
      {"absolute", {{"a/abs", dir + "/b/abs-file"}}, "b/abs-file"},
      {"dangling: the named file is made", {{"a/new", "../b/new-file"}}, "b/new-file"},
      {"a chain", {{"a/one", "two"}, {"a/two", "../b/chained"}}, "b/chained"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& l : c.links)
      ASSERT_EQ(symlink(l.second.c_str(), (dir + "/" + l.first).c_str()), 0);
    // An earlier file at the end of the links, except for the dangling one.
    if (std::string(c.name).find("dangling") == std::string::npos)
      vorl_test::write_temp("links/" + c.written, "old\n");
    const std::string path = dir + "/" + c.links[0].first;
    ASSERT_TRUE(vorl::writeDMAT(path, W));
    for (const auto& l : c.links) EXPECT_TRUE(is_symlink(dir + "/" + l.first)) << l.first;
    EXPECT_EQ(read_file(dir + "/" + c.written), want);
  }
  // Nothing but the links and their files: no temporary in either folder.
  EXPECT_EQ(entries(dir + "/a"), (std::set<std::string>{"abs", "new", "one", "out", "two"}));
  EXPECT_EQ(entries(dir + "/b"),
            (std::set<std::string>{"abs-file", "chained", "file", "new-file"}));
}

TEST(OutputFile, FifoIsWrittenDirectly) {
  const std::string fifo = fresh_dir("fifo") + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // A reader first, so that the writer's open does not wait; the file is
  // small enough for the pipe's buffer.
  const int in = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(in, 0);
  Eigen::MatrixXd V(3, 3);
  V << 0, 0, 0, 1, 0, 0, 0, 1, 0;
  Eigen::MatrixXi F(1, 3);
  F << 0, 1, 2;
  EXPECT_TRUE(vorl::writeOFF(fifo, V, F));
  std::string got;
  char buf[256];
  for (ssize_t k; (k = read(in, buf, sizeof buf)) > 0;) got.append(buf, size_t(k));
  close(in);
  EXPECT_EQ(got, "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
  struct stat st;
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

const vorl::OutputFile::Messages test_messages = {stderr, "cannot open %s;", "cannot write %s;"};

TEST(OutputFile, AnUncommittedTemporaryIsRemovedAndTheTargetKept) {
  const std::string dir = fresh_dir("uncommitted");
  const std::string target = vorl_test::write_temp("uncommitted/out", "kept\n");
  // A writer that stops half way, by an exception or by returning early.
  try {
    vorl::OutputFile out(target);
    std::FILE* f = out.open(test_messages);
    ASSERT_NE(f, nullptr);
    std::fputs("half", f);
    EXPECT_EQ(entries(dir).size(), 2u);  // the temporary beside the target
    throw std::runtime_error("stopped");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(read_file(target), "kept\n");
  EXPECT_EQ(entries(dir), std::set<std::string>{"out"});
  {
    vorl::OutputFile out(target);
    ASSERT_NE(out.open(test_messages), nullptr);
    const vorl_test::Captured c = vorl_test::capture([&] { EXPECT_FALSE(out.close(false)); });
    EXPECT_EQ(c.err, "cannot write " + target + ";");
    EXPECT_FALSE(out.commit());
  }
  EXPECT_EQ(read_file(target), "kept\n");
  EXPECT_EQ(entries(dir), std::set<std::string>{"out"});
}

// Outputs that make one result: put in place together, or neither is.
TEST(OutputFile, FilesCommittedTogetherLandTogetherOrNotAtAll) {
  const std::string dir = fresh_dir("together");
  const std::string a = vorl_test::write_temp("together/a", "old a\n");
  const std::string b = vorl_test::write_temp("together/b", "old b\n");
  enum Second { kWritten, kWriteFailed, kNeverOpened };
  for (const Second second : {kWriteFailed, kNeverOpened, kWritten}) {
    SCOPED_TRACE(second);
    vorl::OutputFile first(a), other(b);
    std::FILE* f = first.open(test_messages);
    ASSERT_NE(f, nullptr);
    std::fputs("new a\n", f);
    ASSERT_TRUE(first.close(true));
    if (second != kNeverOpened) {
      std::FILE* g = other.open(test_messages);
      ASSERT_NE(g, nullptr);
      std::fputs("new b\n", g);
      vorl_test::capture([&] { other.close(second == kWritten); });
    }
    EXPECT_EQ(vorl::commit_all({&first, &other}), second == kWritten);
    EXPECT_EQ(read_file(a), second == kWritten ? "new a\n" : "old a\n");
    EXPECT_EQ(read_file(b), second == kWritten ? "new b\n" : "old b\n");
    EXPECT_EQ(entries(dir), (std::set<std::string>{"a", "b"}));
  }
}

TEST(OutputFile, NothingIsCommittedWithoutASuccessfulOpen) {
  const std::string dir = fresh_dir("no-open");
  vorl::OutputFile never(dir + "/never");
  EXPECT_FALSE(never.commit());
  vorl::OutputFile missing(dir + "/no-such-folder/out");
  const vorl_test::Captured c =
      vorl_test::capture([&] { EXPECT_EQ(missing.open(test_messages), nullptr); });
  EXPECT_EQ(c.err, "cannot open " + dir + "/no-such-folder/out;");
  EXPECT_FALSE(missing.commit());
  EXPECT_EQ(entries(dir), std::set<std::string>{});
}

}  // namespace
