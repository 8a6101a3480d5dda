#include "vorl/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <utility>
#include <vector>

namespace vorl {

namespace {

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Follows symbolic links at path (each relative one from its own folder),
// so that a dangling link still names the file it would create. False with
// ELOOP past the system's own limit of hops.
bool follow_links(std::string& path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::vector<char> buf(st.st_size > 0 ? size_t(st.st_size) + 1 : size_t(PATH_MAX));
    for (;;) {
      const ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
      if (n < 0) return true;  // gone meanwhile: let the open tell
      if (size_t(n) < buf.size()) {
        const std::string link(buf.data(), size_t(n));
        path = !link.empty() && link[0] == '/' ? link : folder_of(path) + "/" + link;
        break;
      }
      buf.resize(buf.size() * 2);
    }
  }
  errno = ELOOP;
  return false;
}

mode_t umask_now() {
  // There is no call that only reads the umask.
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

OutputFile::OutputFile(std::string target) : target_(std::move(target)), path_(target_) {}

OutputFile::~OutputFile() {
  if (temporary_) unlink(path_.c_str());
}

bool OutputFile::open() {
  resolved_ = target_;
  if (!follow_links(resolved_)) return false;
  struct stat st;
  const bool exists = lstat(resolved_.c_str(), &st) == 0;
  const bool missing = !exists && errno == ENOENT;
  const size_t slash = resolved_.rfind('/');
  const std::string name = slash == std::string::npos ? resolved_ : resolved_.substr(slash + 1);
  // Devices, FIFOs, folders, and paths that cannot be looked at: written (or
  // refused) by the open itself, as before.
  if ((exists && !S_ISREG(st.st_mode)) || (!exists && !missing) || name.empty() || name == "." ||
      name == "..") {
    path_ = resolved_;
    return true;
  }
  if (exists && access(resolved_.c_str(), W_OK) != 0) return false;

  // Hidden, and named after the target, so that one left by a killed
  // process is recognised; the name is shortened to stay within NAME_MAX.
  std::string tmpl = folder_of(resolved_) + "/." + name.substr(0, 200) + ".XXXXXX";
  const int fd = mkstemp(&tmpl[0]);
  if (fd < 0) return false;
  const mode_t mode = exists ? (st.st_mode & 0777) : (0666 & ~umask_now());
  // Root keeps the old owner; anyone else gets a file of their own, as a
  // newly made one would be.
  if (exists && fchown(fd, st.st_uid, st.st_gid) != 0) errno = 0;
  int failure = fchmod(fd, mode) == 0 ? 0 : errno;
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) {
    unlink(tmpl.c_str());
    errno = failure;
    return false;
  }
  path_ = tmpl;
  temporary_ = true;
  return true;
}

bool OutputFile::commit() {
  if (!temporary_) return true;
  temporary_ = false;
  if (rename(path_.c_str(), resolved_.c_str()) == 0) return true;
  const int failure = errno;
  unlink(path_.c_str());
  errno = failure;
  return false;
}

}  // namespace vorl
