#include "vorl/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "vorl/message.h"

#ifndef PROC_SUPER_MAGIC
#define PROC_SUPER_MAGIC 0x9fa0
#endif

namespace vorl {

namespace {

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The links in /proc (/proc/self/fd/N, and /dev/stdout or /dev/fd/N, which
// lead there) name open descriptors; their text is no path to rename onto.
bool in_proc(const std::string& folder) {
  struct statfs fs;
  return statfs(folder.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The text of the symbolic link at path, made a path from path's folder.
bool read_link(const std::string& path, std::string& next) {
  std::vector<char> buf(PATH_MAX);
  for (;;) {
    const ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0) return false;
    if (size_t(n) < buf.size()) {
      const std::string link(buf.data(), size_t(n));
      next = !link.empty() && link[0] == '/' ? link : folder_of(path) + "/" + link;
      return true;
    }
    buf.resize(buf.size() * 2);
  }
}

// Where a replacement must land: the regular file that target names, its
// symbolic links followed (each relative one from its own folder), or the
// name a dangling link would create. False when the target is to be written
// directly: it is not a regular file, has no name left, is reached through
// a descriptor link, or cannot be looked at (the open will tell why).
bool replacement_for(const std::string& target, std::string& resolved, struct stat& old,
                     bool& exists) {
  struct stat named;
  const bool found = stat(target.c_str(), &named) == 0;
  if (!found && errno != ENOENT) return false;
  if (found && (!S_ISREG(named.st_mode) || named.st_nlink == 0)) return false;
  resolved = target;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (lstat(resolved.c_str(), &st) != 0) {
      if (found || errno != ENOENT) return false;  // changed meanwhile
      exists = false;
      break;
    }
    if (!S_ISLNK(st.st_mode)) {
      // The links' text must lead to the very file the path names.
      if (!found || st.st_dev != named.st_dev || st.st_ino != named.st_ino) return false;
      exists = true;
      old = st;
      break;
    }
    std::string next;
    if (hops == 40 || in_proc(folder_of(resolved)) || !read_link(resolved, next)) return false;
    resolved = next;
  }
  const std::string name = name_of(resolved);
  return !name.empty() && name != "." && name != ".." && !in_proc(folder_of(resolved));
}

// Six characters for a temporary's name; O_EXCL settles any clash.
void fill_name(char* x) {
  static std::atomic<uint64_t> counter{0};
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t z = uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 30) ^
               (uint64_t(getpid()) << 40) ^ (counter++ * 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int i = 0; i < 6; ++i, z /= 62) x[i] = letters[z % 62];
}

// A failed temporary that a direct write cannot mend: out of space, where
// truncating the target first would lose the earlier file too.
bool no_space(int error) { return error == ENOSPC || error == EDQUOT; }

// Makes the temporary: path ends in six characters to replace. A new file
// gets 0666 less the umask from the kernel, as fopen's would; a replacement
// starts private and then takes the old file's mode (and, for root, its
// owner). The descriptor, or -1 with errno set and nothing left behind.
int create_temporary(std::string& path, const struct stat* old) {
  char* x = &path[path.size() - 6];
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    fill_name(x);
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) return -1;
  }
  if (fd < 0 || old == nullptr) return fd;
  // Anyone but root gets a file of their own, as a newly made one would be.
  if (fchown(fd, old->st_uid, old->st_gid) != 0) errno = 0;
  if (fchmod(fd, old->st_mode & 0777) == 0) return fd;
  const int error = errno;
  ::close(fd);
  unlink(path.c_str());
  errno = error;
  return -1;
}

std::mutex live_mutex;
OutputFile* live_head = nullptr;

}  // namespace

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {}

OutputFile::~OutputFile() {
  if (stream_ != nullptr) std::fclose(stream_);
  drop_temporary();
}

void OutputFile::list_temporary() {
  std::lock_guard<std::mutex> lock(live_mutex);
  next_ = live_head;
  if (live_head != nullptr) live_head->prev_ = this;
  live_head = this;
  listed_ = true;
}

void OutputFile::unlist() {
  std::lock_guard<std::mutex> lock(live_mutex);
  (prev_ != nullptr ? prev_->next_ : live_head) = next_;
  if (next_ != nullptr) next_->prev_ = prev_;
  prev_ = next_ = nullptr;
  listed_ = false;
}

void OutputFile::drop_temporary() {
  if (!listed_) return;
  unlink(temporary_.c_str());
  unlist();
}

void OutputFile::remove_all_temporaries() {
  std::lock_guard<std::mutex> lock(live_mutex);
  for (OutputFile* f = live_head; f != nullptr; f = f->next_) unlink(f->temporary_.c_str());
}

void OutputFile::failed() {
  message(messages_.stream, messages_.write_failed, target_.c_str());
  state_ = State::failed;
}

std::FILE* OutputFile::open_failed() {
  message(messages_.stream, messages_.open_failed, target_.c_str());
  state_ = State::failed;
  return nullptr;
}

std::FILE* OutputFile::open(const Messages& messages) {
  messages_ = messages;
  if (state_ != State::fresh) return open_failed();
  std::string resolved;
  struct stat old;
  bool exists = false;
  if (replacement_for(target_, resolved, old, exists)) {
    // A file the user may not write is refused, as opening it would be.
    if (exists && access(resolved.c_str(), W_OK) != 0) return open_failed();
    // Hidden, and named after the target, so that one left by a killed
    // process is recognised; the name is shortened to stay within NAME_MAX.
    temporary_ = folder_of(resolved) + "/." + name_of(resolved).substr(0, 200) + ".XXXXXX";
    resolved_ = resolved;
    const int fd = create_temporary(temporary_, exists ? &old : nullptr);
    int error = errno;
    if (fd >= 0) {
      list_temporary();
      stream_ = fdopen(fd, "w");
      if (stream_ == nullptr) {
        error = errno;
        ::close(fd);
        drop_temporary();
      }
    }
    if (stream_ == nullptr && no_space(error)) return open_failed();
    // Otherwise no temporary can be made here (a folder the user may not
    // write): the target itself is written, as before.
  }
  if (stream_ == nullptr) stream_ = std::fopen(target_.c_str(), "w");
  if (stream_ == nullptr) return open_failed();
  state_ = State::writing;
  return stream_;
}

bool OutputFile::close(bool ok) {
  if (state_ != State::writing) return false;
  ok = !std::ferror(stream_) && ok;
  ok = std::fclose(stream_) == 0 && ok;
  stream_ = nullptr;
  if (!ok) {
    drop_temporary();
    failed();
    return false;
  }
  state_ = State::closed;
  return true;
}

bool OutputFile::copy_to_target() const {
  std::FILE* in = std::fopen(temporary_.c_str(), "r");
  if (in == nullptr) return false;
  std::FILE* out = std::fopen(target_.c_str(), "w");
  bool ok = out != nullptr;
  char buf[16384];
  for (size_t n; ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
    ok = std::fwrite(buf, 1, n, out) == n;
  ok = ok && !std::ferror(in);
  std::fclose(in);
  if (out != nullptr) ok = std::fclose(out) == 0 && ok;
  return ok;
}

bool OutputFile::commit() {
  if (state_ == State::writing) close(true);
  if (state_ != State::closed) return false;
  state_ = State::done;
  if (!listed_) return true;  // written directly
  if (rename(temporary_.c_str(), resolved_.c_str()) == 0) {
    unlist();  // the temporary is the target now
    return true;
  }
  // Renaming is refused where writing is not (a sticky folder, a file that
  // is a mount point): write the target directly from the finished bytes.
  const bool copied = !no_space(errno) && copy_to_target();
  drop_temporary();
  if (!copied) failed();
  return copied;
}

bool commit_all(std::initializer_list<OutputFile*> files) {
  bool all = true;
  for (OutputFile* f : files) {
    if (f->state_ == OutputFile::State::writing) f->close(true);
    all = all && f->state_ == OutputFile::State::closed;
  }
  if (!all) {
    for (OutputFile* f : files) {
      f->drop_temporary();
      if (f->state_ == OutputFile::State::closed) f->state_ = OutputFile::State::failed;
    }
    return false;
  }
  bool ok = true;
  for (OutputFile* f : files) ok = f->commit() && ok;
  return ok;
}

}  // namespace vorl
