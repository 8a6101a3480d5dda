// Where the writers put a new file, so that a failed write never leaves a
// cut file that looks like a result, nor destroys the file already there.
#pragma once

#include <string>

namespace vorl {

// A file written in place of a target path. A symbolic link at the target
// is followed (the link stays; the file it names gets the result). When what
// it names is a regular file or nothing yet, the bytes go to a new temporary
// file in the same folder that commit() renames onto it, so the target holds
// either its old bytes or all the new ones; a hard link to the old file keeps
// the old bytes. The new file gets the permissions (and, where allowed, the
// owner) that writing over the old one would have kept, or 0666 less the
// umask. Anything else at the target (a device such as /dev/full, a FIFO, a
// folder) is opened directly, as a plain fopen would, since renaming would
// replace the node itself.
//
// Use: open(); fopen or std::ofstream on path(); write; close and check the
// close; commit(). A temporary that was not committed is removed by the
// destructor, also when an exception unwinds through the writer.
class OutputFile {
 public:
  explicit OutputFile(std::string target);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares path() for writing; false (errno set) when no file can be made
  // there: the folder is missing or not writable, or the existing file is
  // not writable.
  bool open();
  // The file to open for writing after open(): the temporary, or the target
  // itself when it is written directly.
  const std::string& path() const { return path_; }
  // Puts the written and closed file in place of the target; false (the
  // temporary removed, the target untouched) when that fails.
  bool commit();

 private:
  std::string target_;      // as given
  std::string path_;        // where the bytes go
  std::string resolved_;    // the target with its symbolic links followed
  bool temporary_ = false;  // path_ is a temporary still to be renamed
};

}  // namespace vorl
