#include "files/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vellmar {

namespace {

//! Closes the descriptor whatever leaves the scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

[[noreturn]] void Fail(const std::string& path, const std::string& reason, int error) {
    throw InputFileError(path, reason, error);
}

[[noreturn]] void FailSystem(const std::string& path, const char* what, int error) {
    Fail(path, std::string(what) + " (" + std::strerror(error) + ")", error);
}

}  // namespace

std::string ByteCountText(std::size_t bytes) {
    constexpr std::size_t KiB = 1024;
    constexpr std::size_t MiB = KiB * KiB;
    if (bytes >= MiB && bytes % MiB == 0) {
        return std::to_string(bytes / MiB) + " MiB";
    }
    if (bytes >= KiB && bytes % KiB == 0) {
        return std::to_string(bytes / KiB) + " KiB";
    }
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string ReadInputFile(const std::string& path, std::size_t maxBytes) {
    // O_NONBLOCK so that opening a FIFO with no writer returns at once; the kind of file is
    // checked on the open descriptor, so that nothing can be swapped in between.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        FailSystem(path, "cannot be opened for reading", errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        FailSystem(path, "cannot be read", errno);
    }
    if (S_ISDIR(info.st_mode)) {
        Fail(path, "is a directory, not a file", 0);
    }
    if (!S_ISREG(info.st_mode)) {
        Fail(path, "is not a regular file (a pipe, a device or a socket cannot be read here)", 0);
    }
    const auto tooLarge = [&] {
        Fail(path, "is too large: more than " + ByteCountText(maxBytes) + ", the most it may hold",
             0);
    };
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        tooLarge();
    }
    // The size may change while the file is read: read until the end, but never past the
    // bound.
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == text.size()) {
            if (text.size() > maxBytes) {
                tooLarge();
            }
            text.resize(std::min(maxBytes + 1, text.size() * 2 + 4096));
        }
        const ssize_t got = ::read(fd.get(), text.data() + used, text.size() - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailSystem(path, "cannot be read", errno);
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    if (used > maxBytes) {
        tooLarge();
    }
    text.resize(used);
    return text;
}

}  // namespace vellmar
