#include "report/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kernels/Error.h"

namespace vellmar {

bool TextFile::Open(const std::string& path, Mode mode) {
    Close();
    // Appending never creates the file: the tables belong below a summary that must
    // already be there, so a file that has disappeared is a failed open.
    const int flags = mode == Mode::Truncate ? O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC
                                             : O_WRONLY | O_APPEND | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        return false;
    }
    std::FILE* file = ::fdopen(fd, mode == Mode::Truncate ? "wb" : "ab");
    if (file == nullptr) {
        ::close(fd);
        return false;
    }
    file_ = file;
    path_ = path;
    return true;
}

void TextFile::Write(std::string_view text) {
    if (file_ == nullptr) {
        Fail("write", EBADF);
    }
    if (text.empty()) {
        return;
    }
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        Fail("write", errno);
    }
}

void TextFile::WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
}

void TextFile::Flush() {
    if (file_ == nullptr) {
        Fail("flush", EBADF);
    }
    errno = 0;
    if (std::fflush(file_) != 0) {
        Fail("flush", errno);
    }
}

void TextFile::Close() {
    if (file_ == nullptr) {
        return;
    }
    // fclose releases the stream whether or not its last flush succeeds.
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) {
        Fail("close", errno);
    }
}

TextFile::~TextFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void TextFile::Fail(const char* what, int error) {
    std::string message = "Cannot ";
    message += what;
    message += " file \"";
    message += path_;
    message += "\": ";
    message += error != 0 ? std::strerror(error) : "input/output error";
    throw FileError(message);
}

}  // namespace vellmar
