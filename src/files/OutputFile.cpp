#include "files/OutputFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace vellmar {

namespace {

// ---- Temporaries to remove when a signal ends the process -------------------------------
//
// A fixed table in static storage, so that the handler only reads memory that is always
// there and calls nothing but unlink and raise. A file that finds no free entry is still
// replaced safely; a signal then leaves its temporary behind, as SIGKILL does.

constexpr int kSlotCount = 16;
constexpr std::size_t kSlotBytes = 4096;

enum SlotState : int { kFree = 0, kFilling = 1, kPending = 2 };
static_assert(std::atomic<int>::is_always_lock_free);

struct Slot {
    std::atomic<int> state{kFree};
    char path[kSlotBytes];
};
Slot slots[kSlotCount];

int ClaimSlot(const std::string& path) {
    if (path.size() >= kSlotBytes) {
        return -1;
    }
    for (int i = 0; i < kSlotCount; ++i) {
        int expected = kFree;
        if (slots[i].state.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            slots[i].state.store(kPending, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void ReleaseSlot(int slot) {
    if (slot >= 0) {
        slots[slot].state.store(kFree, std::memory_order_release);
    }
}

extern "C" void RemoveTemporariesAndEnd(int signal) {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == kPending) {
            ::unlink(slot.path);
        }
    }
    // Only now the default action: a second signal, delivered to another thread meanwhile,
    // has run this handler too instead of ending the process before the files were gone.
    // Raised again, blocked in this thread until the handler returns, the signal then ends
    // the process as if it had never been caught.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
}

//! Holds back the signals whose handler removes the temporaries for as long as it lives, so
//! that the handler never runs between a temporary's creation and its entry in the table:
//! a signal in that gap would end the process and leave the temporary behind. A signal that
//! arrives meanwhile is delivered as soon as the mask is restored.
class TemporarySignalsHeld {
  public:
    TemporarySignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        sigaddset(&held, SIGHUP);
        ::pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~TemporarySignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    TemporarySignalsHeld(const TemporarySignalsHeld&) = delete;
    TemporarySignalsHeld& operator=(const TemporarySignalsHeld&) = delete;

  private:
    sigset_t before_;
};

// ---- Where a target's bytes go ----------------------------------------------------------

//! The file a path names: symbolic links followed, the last one's target as written.
struct Resolved {
    std::string path;
    bool exists = false;
    struct stat info {};
    int error = 0;  // errno of a path that cannot be looked at, 0 when it exists or is absent
};

//! The directory part of `path` with its final slash ("" for a bare name).
std::string DirectoryPart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Resolved Resolve(const std::string& path) {
    constexpr int kMaxLinks = 40;  // as the kernel's own limit
    Resolved r;
    r.path = path;
    for (int links = 0;; ++links) {
        if (::lstat(r.path.c_str(), &r.info) != 0) {
            r.error = errno == ENOENT ? 0 : errno;
            return r;
        }
        if (!S_ISLNK(r.info.st_mode)) {
            r.exists = true;
            return r;
        }
        if (links == kMaxLinks) {
            r.error = ELOOP;
            return r;
        }
        std::string link(kSlotBytes, '\0');
        const ssize_t length = ::readlink(r.path.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) == link.size()) {
            r.error = length < 0 ? errno : ENAMETOOLONG;
            return r;
        }
        link.resize(static_cast<std::size_t>(length));
        r.path = link.front() == '/' ? link : DirectoryPart(r.path) + link;
    }
}

//! Six letters or digits, different for every call and every process.
std::string RandomPart() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<unsigned> counter{0};
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy yet: the process and a counter still tell the names apart; O_EXCL
        // catches any clash.
        const unsigned long mix =
            static_cast<unsigned long>(::getpid()) * 2654435761u + counter.fetch_add(1) * 40503u;
        for (std::size_t k = 0; k < sizeof bytes; ++k) {
            bytes[k] = static_cast<unsigned char>(mix >> (8 * k));
        }
    }
    std::string text;
    for (const unsigned char b : bytes) {
        text += kLetters[b % (sizeof kLetters - 1)];
    }
    return text;
}

//! ".NAME.RANDOM.EXT" in the directory of `resolved`: hidden from listings, and ending
//! with the target's extension.
std::string TemporaryName(const std::string& resolved) {
    const std::string directory = DirectoryPart(resolved);
    std::string name = resolved.substr(directory.size());
    const std::size_t dot = name.rfind('.');
    const std::string extension =
        dot != std::string::npos && dot > 0 && name.size() - dot <= 16 ? name.substr(dot) : "";
    name.resize(std::min<std::size_t>(name.size(), 200));  // room for the rest in NAME_MAX
    return directory + "." + name + "." + RandomPart() + extension;
}

std::string SystemReason(int error) {
    return error != 0 ? std::strerror(error) : "Input/output error";
}

//! Refuses `target`: "TARGET: detail", with `reason` for messages of their own.
[[noreturn]] void Refuse(const std::string& target, const std::string& detail,
                         const std::string& reason, int error) {
    throw OutputFileError(target + ": " + detail, reason, error);
}

[[noreturn]] void RefuseSystem(const std::string& target, int error) {
    const std::string reason = SystemReason(error);
    Refuse(target, "cannot be written (" + reason + ")", reason, error);
}

//! The refusal of an existing target that is no regular file, if it is one.
void RefuseKind(const std::string& target, const struct stat& info) {
    if (S_ISDIR(info.st_mode)) {
        Refuse(target, "is a directory, not a file", "it is a directory, not a file", EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        constexpr const char* kWhy = "(a pipe, a device or a socket cannot be written here)";
        Refuse(target, std::string("is not a regular file ") + kWhy,
               std::string("it is not a regular file ") + kWhy, 0);
    }
}

}  // namespace

void ReplacedFile::Open(const std::string& target) {
    Discard();
    if (target.empty()) {
        RefuseSystem(target, ENOENT);
    }
    const Resolved resolved = Resolve(target);
    if (resolved.error != 0) {
        RefuseSystem(target, resolved.error);
    }
    if (resolved.exists) {
        RefuseKind(target, resolved.info);
        // A file the user may not write stays refused, as an open for writing would be:
        // the rename would otherwise replace it whenever the directory is writable.
        if (::faccessat(AT_FDCWD, resolved.path.c_str(), W_OK, AT_EACCESS) != 0) {
            RefuseSystem(target, errno);
        }
    } else if (resolved.path.back() == '/') {
        RefuseSystem(target, EISDIR);
    }

    // A new file gets 0666 less the umask from open itself; a replaced one its old bits.
    const mode_t createMode = resolved.exists ? 0600 : 0666;
    const TemporarySignalsHeld held;
    int fd = -1;
    std::string temporary;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryName(resolved.path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    createMode);
        if (fd < 0 && errno != EEXIST) {
            RefuseSystem(target, errno);
        }
    }
    if (fd < 0) {
        RefuseSystem(target, EEXIST);
    }
    if (resolved.exists) {
        // The owner can only be kept by a privileged process; the bits always.
        if (::fchown(fd, resolved.info.st_uid, resolved.info.st_gid) != 0) {
            // kept as the user's own
        }
        if (::fchmod(fd, resolved.info.st_mode & 07777) != 0) {
            // a file system without permission bits: the new file has what it gives
        }
    }
    target_ = target;
    resolved_ = resolved.path;
    temporary_ = std::move(temporary);
    fd_ = fd;
    slot_ = ClaimSlot(temporary_);
}

void ReplacedFile::Write(std::string_view bytes) {
    if (temporary_.empty()) {
        throw OutputFileError("Cannot write file \"" + target_ + "\": it is not open",
                              "it is not open", EBADF);
    }
    buffer_.append(bytes);
    constexpr std::size_t kBufferBytes = 64 * 1024;
    if (buffer_.size() >= kBufferBytes) {
        WriteBuffer();
    }
}

void ReplacedFile::WriteBuffer() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailWrite(errno);
        }
        if (written == 0) {
            FailWrite(EIO);
        }
        done += static_cast<std::size_t>(written);
    }
    buffer_.clear();
}

void ReplacedFile::Sync() {
    if (fd_ < 0) {
        throw OutputFileError("Cannot write file \"" + target_ + "\": it is not open",
                              "it is not open", EBADF);
    }
    WriteBuffer();
    if (::fsync(fd_) != 0) {
        FailWrite(errno);
    }
}

void ReplacedFile::Commit() {
    if (temporary_.empty()) {
        throw OutputFileError("Cannot write file \"" + target_ + "\": it is not open",
                              "it is not open", EBADF);
    }
    // The bytes reach the disk before the name does, so that a crash after the rename
    // cannot leave an empty or partial file under the target's name.
    Sync();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        FailWrite(errno);
    }
    // Something else may have taken the target's place since Open: never rename over it.
    struct stat now {};
    if (::lstat(resolved_.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
        Discard();
        RefuseKind(target_, now);
    }
    if (::rename(temporary_.c_str(), resolved_.c_str()) != 0) {
        FailWrite(errno);
    }
    ReleaseSlot(slot_);
    slot_ = -1;
    temporary_.clear();
    // The rename itself reaches the disk with the directory; a directory that cannot be
    // flushed has the new file all the same.
    const std::string directory = DirectoryPart(resolved_);
    const int dir =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void ReplacedFile::Discard() noexcept {
    const int savedErrno = errno;  // a caller may still read the failure's errno
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    ReleaseSlot(slot_);
    slot_ = -1;
    buffer_.clear();
    errno = savedErrno;
}

ReplacedFile::~ReplacedFile() {
    Discard();
}

void ReplacedFile::FailWrite(int error) {
    Discard();
    const std::string reason = SystemReason(error);
    throw OutputFileError("Cannot write file \"" + target_ + "\": " + reason, reason, error);
}

bool SameFile(const std::string& a, const std::string& b) {
    const Resolved ra = Resolve(a);
    const Resolved rb = Resolve(b);
    if (ra.exists && rb.exists) {
        return ra.info.st_dev == rb.info.st_dev && ra.info.st_ino == rb.info.st_ino;
    }
    if (ra.exists != rb.exists) {
        return false;
    }
    // Neither exists yet: the same file is the one both spellings would create.
    namespace fs = std::filesystem;
    std::error_code ea;
    std::error_code eb;
    const fs::path ca = fs::weakly_canonical(fs::absolute(ra.path, ea), ea);
    const fs::path cb = fs::weakly_canonical(fs::absolute(rb.path, eb), eb);
    return !ea && !eb && ca == cb;
}

void RemoveTemporariesOnSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) {
            continue;  // nohup's SIGHUP, say, stays ignored
        }
        struct sigaction action {};
        action.sa_handler = RemoveTemporariesAndEnd;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGINT);
        sigaddset(&action.sa_mask, SIGTERM);
        sigaddset(&action.sa_mask, SIGHUP);
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace vellmar
