#pragma once
// Writing a file by replacing it whole: the bytes go to a temporary file beside the target,
// which is renamed over the target only once it is complete and on the disk. A reader sees
// the old file or the new one, never a mix; a run that fails, is killed or fills the disk
// leaves the old file as it was.

#include <string>
#include <string_view>

#include "kernels/Error.h"

namespace vellmar {

//! A file that cannot be written. what() names the path as given; Reason() is the part
//! after the path ("No space left on device", "it is a directory").
class OutputFileError : public FileError {
  public:
    OutputFileError(const std::string& message, std::string reason, int error)
        : FileError(message), reason_(std::move(reason)), error_(error) {}
    const std::string& Reason() const { return reason_; }
    //! errno of the failed system call; EISDIR for a directory, 0 for a target refused
    //! for another kind (a FIFO, a device, a socket).
    int Error() const { return error_; }

  private:
    std::string reason_;
    int error_;
};

//! One file replaced whole. Open makes a uniquely named temporary file in the target's
//! directory (through a symbolic link, in the directory of the file it leads to, so that
//! the link stays), with the permission bits of the file it replaces, else 0666 less the
//! umask. Write buffers and checks every write; Commit puts the bytes on the disk and
//! renames the temporary over the target. Without Commit the destructor removes the
//! temporary, and never throws.
class ReplacedFile {
  public:
    ReplacedFile() = default;
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    //! Starts replacing `target` (relative names resolve against the current directory);
    //! an earlier file still open is discarded first. Nothing is done to the target itself.
    //! Throws OutputFileError with "TARGET: reason" when the target exists and is not a
    //! regular file (a directory, a FIFO, a device, a socket: writing to one could block,
    //! and renaming over one would remove it), when it is a file the user may not write,
    //! or when the temporary cannot be created (a missing or read-only directory).
    void Open(const std::string& target);
    //! Buffered; throws OutputFileError "Cannot write file "TARGET": reason" when the
    //! system refuses the bytes (a full disk, a file size limit).
    void Write(std::string_view bytes);
    //! Writes what is buffered and flushes it to the disk, so that a full disk is found
    //! before any file is put in place; throws as Write, and the temporary is then removed.
    void Sync();
    //! Writes what is buffered, flushes it to the disk and renames the temporary over the
    //! target, then flushes the directory. On failure (OutputFileError, as Write) the
    //! temporary is removed and the target is left as it was.
    void Commit();
    //! Removes the temporary; the target stays as it was. No-op when not open.
    void Discard() noexcept;

    bool IsOpen() const { return fd_ >= 0; }
    //! The target as given to Open.
    const std::string& Target() const { return target_; }
    //! The temporary's path, for a writer that opens files by name (a picture library):
    //! the bytes it writes there are put in place by Commit like those given to Write. It
    //! ends with the target's extension, for writers that choose the format by it.
    const std::string& TemporaryPath() const { return temporary_; }

  private:
    void WriteBuffer();
    [[noreturn]] void FailWrite(int error);

    std::string target_;     // as given
    std::string resolved_;   // the file the target names, through symbolic links
    std::string temporary_;  // beside resolved_
    std::string buffer_;
    int fd_ = -1;
    int slot_ = -1;  // in the list of temporaries removed on a signal
};

//! Whether `a` and `b` name the same file under any spelling ("./r.txt", "d/../r.txt", a
//! symbolic link, a hard link), also when one or both do not exist yet: the files that
//! replacing each would write are compared.
bool SameFile(const std::string& a, const std::string& b);

//! Makes SIGINT, SIGTERM and SIGHUP remove the temporaries of every ReplacedFile not yet
//! committed or discarded before the process ends by the signal as it would have without
//! this. A signal the process ignores stays ignored. For programs, not for libraries:
//! call once at the start of main.
void RemoveTemporariesOnSignals();

}  // namespace vellmar
