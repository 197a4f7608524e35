// Replacing a file whole: the old bytes stay until the new ones are complete and on the
// disk, whatever fails on the way, and nothing that is no regular file is ever written to
// or renamed over.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "files/OutputFile.h"

namespace vellmar {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vellmar-output-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms(0755));
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    //! The names in the directory, to see that no temporary is left.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    //! The message of Open's refusal, or "" when it opened.
    static std::string Refusal(const std::string& target) {
        try {
            ReplacedFile file;
            file.Open(target);
        } catch (const OutputFileError& e) {
            return e.what();
        }
        return "";
    }
    static mode_t Mode(const std::string& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info.st_mode;
    }
    fs::path dir_;
};

using Names = std::vector<std::string>;

TEST_F(OutputFileTest, ReplacesTheFileWithExactlyTheBytesWritten) {
    const std::string target = Write("r.txt", std::string(100000, 'o'));
    ::chmod(target.c_str(), 0640);
    // Small pieces and one larger than the buffer, bytes of every kind.
    std::string bytes("a\0b\r\n\xff", 6);
    bytes += std::string(200000, 'n');
    {
        ReplacedFile file;
        file.Open(target);
        file.Write(bytes.substr(0, 3));
        file.Write(bytes.substr(3));
        file.Commit();
    }
    EXPECT_EQ(Read(target), bytes);
    EXPECT_EQ(Mode(target) & 07777, 0640u);  // the replaced file's bits
    EXPECT_EQ(Listing(), Names{"r.txt"});

    // A new file has what open gives: 0666 less the umask.
    const mode_t mask = ::umask(022);
    {
        ReplacedFile file;
        file.Open(Path("new.txt"));
        file.Write("x");
        file.Commit();
    }
    ::umask(mask);
    EXPECT_EQ(Read(Path("new.txt")), "x");
    EXPECT_EQ(Mode(Path("new.txt")) & 07777, 0644u);
}

TEST_F(OutputFileTest, UntilTheCommitTheOldFileStaysAndWithoutOneTheTemporaryGoes) {
    const std::string target = Write("r.txt", "old");
    {
        ReplacedFile file;
        file.Open(target);
        file.Write(std::string(300000, 'n'));  // more than the buffer: on the disk already
        EXPECT_EQ(Read(target), "old");
        EXPECT_EQ(fs::path(file.TemporaryPath()).parent_path(), dir_);
        EXPECT_EQ(fs::path(file.TemporaryPath()).extension(), ".txt");
        EXPECT_EQ(Read(file.TemporaryPath()).size(), 300000u);
        EXPECT_EQ(Listing().size(), 2u);
    }
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Listing(), Names{"r.txt"});

    // A file that did not exist does not come into being.
    {
        ReplacedFile file;
        file.Open(Path("absent.txt"));
        file.Write("x");
        file.Discard();
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(Listing(), Names{"r.txt"});
}

// A file size limit refuses the bytes as a full disk does (EFBIG instead of ENOSPC), at
// the write that crosses it: in the middle of the writing or only at the commit.
TEST_F(OutputFileTest, AWriteTheSystemRefusesLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* name;
        std::size_t before;  // bytes written before the one that fails
        bool failsInWrite;
    };
    const Case cases[] = {{"in a write", 200000, true}, {"at the commit", 5000, false}};
    const std::string old = std::string(3000, 'o');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = Write("r.txt", old);
        const auto oldXfsz = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        std::string message;
        bool inWrite = true;
        try {
            ReplacedFile file;
            file.Open(target);
            file.Write(std::string(c.before, 'n'));
            inWrite = false;
            file.Commit();
        } catch (const OutputFileError& e) {
            message = e.what();
        }
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldXfsz);
        EXPECT_EQ(message, "Cannot write file \"" + target + "\": File too large");
        EXPECT_EQ(inWrite, c.failsInWrite);
        EXPECT_EQ(Read(target), old);
        EXPECT_EQ(Listing(), Names{"r.txt"});
    }
}

TEST_F(OutputFileTest, RefusesWhatIsNoRegularFileWithoutTouchingIt) {
    const std::string fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(Path("sub"));
    const std::string special =
        ": is not a regular file (a pipe, a device or a socket cannot be written here)";
    // Opening the FIFO for writing would wait for a reader; the root user could rename
    // over /dev/null and remove the device.
    EXPECT_EQ(Refusal(fifo), fifo + special);
    EXPECT_EQ(Refusal("/dev/null"), "/dev/null" + special);
    EXPECT_EQ(Refusal(Path("sub")), Path("sub") + ": is a directory, not a file");
    EXPECT_EQ(Refusal(Path("new/")), Path("new/") + ": cannot be written (Is a directory)");
    EXPECT_EQ(Refusal(Path("missing/r.txt")),
              Path("missing/r.txt") + ": cannot be written (No such file or directory)");
    EXPECT_EQ(Refusal(""), ": cannot be written (No such file or directory)");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(Listing(), (Names{"pipe", "sub"}));
}

TEST_F(OutputFileTest, TheCommitRenamesOverNothingThatTookTheTargetsPlace) {
    const std::string target = Write("r.txt", "old");
    ReplacedFile file;
    file.Open(target);
    file.Write("new");
    fs::remove(target);
    ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    EXPECT_THROW(file.Commit(), OutputFileError);
    EXPECT_TRUE(fs::is_fifo(target));
    EXPECT_EQ(Listing(), Names{"r.txt"});
}

//! Runs `open` in a child process under an ordinary user's id when the tests run as root,
//! who may write anything; returns what it wrote to its standard output.
std::string AsOrdinaryUser(const std::function<std::string()>& open) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return "no pipe";
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            _exit(2);
        }
        const std::string text = open();
        if (::write(pipeFds[1], text.data(), text.size()) < 0) {
            _exit(3);
        }
        _exit(0);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return text;
}

TEST_F(OutputFileTest, AFileOrADirectoryTheUserMayNotWriteIsRefusedAsAnOpenWouldBe) {
    // Owned by the test's user: a file of 0644 in a directory anyone may write, and a
    // directory of 0755; another user may read them but write neither.
    fs::create_directory(Path("open"));
    fs::permissions(Path("open"), fs::perms(0777));
    const std::string readOnly = Write("open/r.txt", "old");
    fs::create_directory(Path("closed"));
    const std::string inClosed = Path("closed/r.txt");
    const std::string denied = ": cannot be written (Permission denied)";
    if (::geteuid() != 0) {
        ::chmod(readOnly.c_str(), 0444);
        ::chmod(Path("closed").c_str(), 0555);
    }
    EXPECT_EQ(AsOrdinaryUser([&] { return Refusal(readOnly); }), readOnly + denied);
    EXPECT_EQ(AsOrdinaryUser([&] { return Refusal(inClosed); }), inClosed + denied);
    EXPECT_EQ(Read(readOnly), "old");
    EXPECT_FALSE(fs::exists(inClosed));
}

TEST_F(OutputFileTest, ThroughASymbolicLinkTheLinkStaysAndItsFileIsReplaced) {
    fs::create_directory(Path("data"));
    const std::string real = Write("data/real.txt", "old");
    fs::create_symlink("data/real.txt", Path("link.txt"));         // relative to its directory
    fs::create_symlink(Path("link.txt"), Path("data/chain.txt"));  // a link to a link
    fs::create_symlink("later.txt", Path("data/dangling.txt"));    // to a file not there yet
    for (const char* name : {"link.txt", "data/chain.txt"}) {
        SCOPED_TRACE(name);
        ReplacedFile file;
        file.Open(Path(name));
        EXPECT_EQ(fs::path(file.TemporaryPath()).parent_path(), dir_ / "data");
        file.Write(name);
        file.Commit();
        EXPECT_TRUE(fs::is_symlink(Path(name)));
        EXPECT_EQ(Read(real), name);
    }
    {
        ReplacedFile file;
        file.Open(Path("data/dangling.txt"));
        file.Write("now");
        file.Commit();
    }
    EXPECT_TRUE(fs::is_symlink(Path("data/dangling.txt")));
    EXPECT_EQ(Read(Path("data/later.txt")), "now");
}

TEST_F(OutputFileTest, SameFileKnowsAFileUnderEverySpelling) {
    Write("r.txt", "x");
    Write("other.txt", "y");
    fs::create_directory(Path("d"));
    fs::create_symlink("r.txt", Path("link.txt"));
    fs::create_symlink("new.json", Path("to-new.json"));
    fs::create_hard_link(Path("r.txt"), Path("hard.txt"));
    struct Case {
        std::string a;
        std::string b;
        bool same;
    };
    const Case cases[] = {
        {Path("r.txt"), Path("r.txt"), true},
        {Path("r.txt"), Path("d/../r.txt"), true},
        {Path("r.txt"), (dir_ / "." / "r.txt").string(), true},
        {Path("r.txt"), Path("link.txt"), true},
        {Path("r.txt"), Path("hard.txt"), true},
        {Path("r.txt"), Path("other.txt"), false},
        // Neither exists: the file each would create.
        {Path("new.json"), Path("d/../new.json"), true},
        {Path("new.json"), Path("to-new.json"), true},
        {Path("new.json"), Path("new2.json"), false},
        {Path("new.json"), Path("r.txt"), false},
        {Path("d/new.json"), Path("new.json"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " " << c.b;
        EXPECT_EQ(SameFile(c.b, c.a), c.same) << c.b << " " << c.a;
    }
    // Relative spellings against the current directory.
    const fs::path before = fs::current_path();
    fs::current_path(dir_ / "d");
    EXPECT_TRUE(SameFile("../r.txt", Path("r.txt")));
    EXPECT_TRUE(SameFile("new.json", "./new.json"));
    EXPECT_FALSE(SameFile("../new.json", "new.json"));
    fs::current_path(before);
}

// A signal that ends the program removes the temporaries of files not yet committed; the
// process still ends by that signal, and the old file stays.
TEST_F(OutputFileTest, ASignalRemovesThePendingTemporariesAndStillEndsTheProcess) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string target = Write("r.txt", "old");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            RemoveTemporariesOnSignals();
            ReplacedFile result;
            ReplacedFile summary;
            result.Open(target);
            summary.Open(Path("s.json"));
            result.Write(std::string(100000, 'n'));
            if (::write(ready[1], "r", 1) != 1) {
                _exit(2);
            }
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(Listing().size(), 3u);  // the file and two temporaries
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(Read(target), "old");
        EXPECT_EQ(Listing(), Names{"r.txt"});
    }
}

}  // namespace
}  // namespace vellmar
