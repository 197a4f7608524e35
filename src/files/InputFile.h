#pragma once
// Reading a user's input file whole: a regular file only, of bounded size, so that a FIFO,
// a device or a directory given by mistake is refused at once instead of blocking the
// program or filling its memory.

#include <cstddef>
#include <string>
#include <utility>

#include "kernels/Error.h"

namespace vellmar {

//! A file that could not be read; the message starts with the path as given.
class InputFileError : public VellmarError {
  public:
    InputFileError(const std::string& path, std::string reason, int error)
        : VellmarError(path + ": " + reason), reason_(std::move(reason)), error_(error) {}
    //! The message without the path ("is a directory, not a file"), for readers that name
    //! the file in their own way.
    const std::string& Reason() const { return reason_; }
    //! errno of the failed system call, 0 when the file was refused for its kind or size.
    int Error() const { return error_; }

  private:
    std::string reason_;
    int error_;
};

//! The bytes of the regular file `path`. Throws InputFileError with "PATH: reason": the file
//! cannot be opened ("cannot be opened for reading (No such file or directory)"), is a
//! directory, is not a regular file (a FIFO, a device, a socket), holds more than
//! `maxBytes` bytes, or a read fails. Opening never blocks, whatever the path names.
std::string ReadInputFile(const std::string& path, std::size_t maxBytes);

//! A byte count for messages: "8 MiB", "64 KiB", "100 bytes".
std::string ByteCountText(std::size_t bytes);

}  // namespace vellmar
