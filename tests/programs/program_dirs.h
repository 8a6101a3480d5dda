// Folders for running the programs on: fresh ones per case, files written
// into them, and what a folder holds, to show what a run wrote or changed.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "test_util.h"

namespace programs_test {

using vorl_test::fresh_dir;

inline void write_file(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Every entry of a folder: a symbolic link as "-> target", anything else
// as its inode and bytes, so a replaced or rewritten file shows.
inline std::map<std::string, std::string> folder_state(const std::string& dir) {
  std::map<std::string, std::string> state;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return state;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = dir + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      char target[4096];
      const ssize_t n = readlink(path.c_str(), target, sizeof target);
      state[name] = "-> " + std::string(target, n > 0 ? size_t(n) : 0);
    } else {
      state[name] = "inode " + std::to_string(st.st_ino) + ": " + vorl_test::read_file(path);
    }
  }
  closedir(d);
  return state;
}

}  // namespace programs_test
