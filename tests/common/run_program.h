// Runs a program as a child process in a given directory and environment
// (optionally with limits on its address space and file sizes), returning
// its exit status, what it wrote to each stream and its peak resident size.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "test_util.h"

namespace vorl_test {

struct ProgramRun {
  int status = -1;  // exit status, or -1 if the child did not exit normally
  std::string out, err;
  long peak_rss_kb = -1;  // the child's largest resident set, in KiB
};

// How a child runs: its folder, environment, limits, and where its
// standard output goes (captured, or a descriptor of the caller's).
struct RunOptions {
  std::string cwd = ".";
  std::vector<std::pair<std::string, std::string>> env;
  unsigned long address_space_limit = 0;  // bytes; 0 for none
  unsigned long file_size_limit = 0;      // bytes; 0 for none
  int stdout_fd = -1;                     // -1: captured into ProgramRun::out
};

inline bool set_limit(int resource, unsigned long bytes) {
  if (bytes == 0) return true;
  struct rlimit limit;
  limit.rlim_cur = limit.rlim_max = bytes;
  return setrlimit(resource, &limit) == 0;
}

inline ProgramRun run_program(const std::string& exe, const std::vector<std::string>& args,
                              const RunOptions& options) {
  static int serial = 0;
  const std::string base =
      scratch_dir() + "/run" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  const std::string out_path = base + ".out", err_path = base + ".err";
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = options.stdout_fd >= 0
                      ? options.stdout_fd
                      : open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(options.cwd.c_str()) != 0)
      _exit(127);
    for (const auto& kv : options.env) setenv(kv.first.c_str(), kv.second.c_str(), 1);
    if (!set_limit(RLIMIT_AS, options.address_space_limit) ||
        !set_limit(RLIMIT_FSIZE, options.file_size_limit))
      _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  ProgramRun r;
  int status = 0;
  struct rusage usage;
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
    r.peak_rss_kb = usage.ru_maxrss;
  }
  if (options.stdout_fd < 0) r.out = read_file(out_path);
  r.err = read_file(err_path);
  unlink(out_path.c_str());
  unlink(err_path.c_str());
  return r;
}

inline ProgramRun run_program(const std::string& exe, const std::vector<std::string>& args,
                              const std::string& cwd = ".",
                              const std::vector<std::pair<std::string, std::string>>& env = {},
                              unsigned long address_space_limit = 0) {
  RunOptions options;
  options.cwd = cwd;
  options.env = env;
  options.address_space_limit = address_space_limit;
  return run_program(exe, args, options);
}

}  // namespace vorl_test
