// Where the writers put a new file, so that a failed write never leaves a
// cut file that looks like a result, nor destroys the file already there.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

namespace vorl {

// A file written in place of a target path.
//
// What the target names decides how (stat through its links, not the text
// of the links):
// - a regular file with a name of its own, or nothing yet: the bytes go to a
//   new hidden temporary in the same folder, which commit() renames onto it,
//   so the target holds either its old bytes or all the new ones. A symbolic
//   link at the target stays, and the file it names gets the result; a hard
//   link to the old file keeps the old bytes. The new file keeps the old
//   one's permissions (and owner, where that is allowed), or gets 0666 less
//   the umask.
// - anything else (a device such as /dev/full, a FIFO, a folder), a file
//   reached through a descriptor link (/dev/stdout, /dev/fd/N,
//   /proc/self/fd/N), or one that has no name left: written directly
//   through the path given, as a plain fopen would, since renaming would
//   replace the node itself or miss the file behind the descriptor.
// Where no temporary can be made beside the target (a folder the user may
// not write) or the rename is refused (a sticky folder, a bind-mounted
// file), the target is written directly as well; a full disk is never such
// a case, so it cannot cut the earlier file.
//
// Use: open(); write to the stream; close(ok) with whether every write
// succeeded; commit(), or commit_all() for files that make one result. A
// temporary not committed is removed by the destructor, also when an
// exception unwinds through the writer.
class OutputFile {
 public:
  // What a writer says when the file cannot be opened or written: printf
  // formats with one %s for the target path, and the stream they go to.
  struct Messages {
    std::FILE* stream;
    const char* open_failed;
    const char* write_failed;
  };

  explicit OutputFile(std::string target);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& target() const { return target_; }

  // The stream to write to, or nullptr (with the open message) when nothing
  // can be written at the target: the folder is missing, or the existing
  // file is not writable.
  std::FILE* open(const Messages& messages);
  // Closes the stream. True when ok (every write succeeded) and the close
  // did; otherwise the write message, the temporary removed, false.
  bool close(bool ok);
  // Puts the closed file in place of the target. False, with the write
  // message and the target as it was, when the file was never opened and
  // closed successfully or cannot be put there.
  bool commit();

  // Removes the temporaries of every OutputFile alive, without allocating:
  // for a program that must end at once (out of memory inside a library).
  static void remove_all_temporaries();

 private:
  friend bool commit_all(std::initializer_list<OutputFile*> files);
  std::FILE* open_failed();
  void list_temporary();
  void unlist();
  void drop_temporary();
  bool copy_to_target() const;
  void failed();

  std::string target_;        // as given
  std::string resolved_;      // the target with its symbolic links followed
  std::string temporary_;     // the temporary's name; the file exists while listed_
  std::FILE* stream_ = nullptr;
  Messages messages_{nullptr, nullptr, nullptr};
  enum class State { fresh, writing, closed, failed, done } state_ = State::fresh;
  // The live temporaries, for remove_all_temporaries().
  OutputFile* prev_ = nullptr;
  OutputFile* next_ = nullptr;
  bool listed_ = false;
};

// Commits every file, but only once each was written and closed: otherwise
// none is, their temporaries are removed and the targets keep what they
// held. For outputs that make one result.
bool commit_all(std::initializer_list<OutputFile*> files);

// Runs write(stream) between open and close of out; write returns whether
// all of its writes succeeded. True when the file is written and closed.
template <typename Write>
bool write_output(OutputFile& out, const OutputFile::Messages& messages, Write&& write) {
  std::FILE* stream = out.open(messages);
  if (stream == nullptr) return false;
  return out.close(write(stream));
}

}  // namespace vorl
