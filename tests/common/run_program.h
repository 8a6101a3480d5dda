// Runs a program as a child process in a given directory and environment
// (optionally with a limit on its address space), returning its exit status,
// what it wrote to each stream and its peak resident size.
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

inline ProgramRun run_program(const std::string& exe, const std::vector<std::string>& args,
                              const std::string& cwd = ".",
                              const std::vector<std::pair<std::string, std::string>>& env = {},
                              unsigned long address_space_limit = 0) {
  static int serial = 0;
  const std::string base =
      scratch_dir() + "/run" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  const std::string out_path = base + ".out", err_path = base + ".err";
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    for (const auto& kv : env) setenv(kv.first.c_str(), kv.second.c_str(), 1);
    if (address_space_limit > 0) {
      struct rlimit limit;
      limit.rlim_cur = limit.rlim_max = address_space_limit;
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    }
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
  r.out = read_file(out_path);
  r.err = read_file(err_path);
  return r;
}

}  // namespace vorl_test
