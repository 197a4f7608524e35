// Whole-file reading: the bytes of a regular file, and a prompt refusal of everything that
// would block, exhaust memory or is no file at all.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/InputFile.h"

namespace vellmar {
namespace {

class InputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vellmar-input-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    //! The message of the refusal, or "" when the read succeeded.
    static std::string Refusal(const std::string& path, std::size_t maxBytes) {
        try {
            ReadInputFile(path, maxBytes);
        } catch (const InputFileError& e) {
            return e.what();
        }
        return "";
    }
    std::filesystem::path dir_;
};

TEST_F(InputFileTest, ReadsEveryByteOfARegularFileUpToTheBound) {
    const std::string bytes("a\0b\r\nc\xff", 7);
    EXPECT_EQ(ReadInputFile(Write("f", bytes), 7), bytes);
    EXPECT_EQ(ReadInputFile(Write("empty", ""), 0), "");
    // Larger than any one read, and exactly at the bound.
    const std::string large(300000, 'x');
    EXPECT_EQ(ReadInputFile(Write("large", large), large.size()), large);
}

TEST_F(InputFileTest, RefusesWithThePathAndTheReason) {
    const std::string missing = Path("missing.toml");
    EXPECT_EQ(Refusal(missing, 100),
              missing + ": cannot be opened for reading (No such file or directory)");
    EXPECT_EQ(Refusal(dir_.string(), 100), dir_.string() + ": is a directory, not a file");
    EXPECT_EQ(Refusal(Write("big", std::string(101, 'x')), 100),
              Path("big") + ": is too large: more than 100 bytes, the most it may hold");
    EXPECT_EQ(Refusal(Write("big2", std::string(2049, 'x')), 2048),
              Path("big2") + ": is too large: more than 2 KiB, the most it may hold");
}

TEST_F(InputFileTest, RefusesAFifoWithoutWaitingForAWriter) {
    const std::string fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Before the mend this read blocked for ever: a test run would hang here.
    EXPECT_EQ(Refusal(fifo, 100),
              fifo + ": is not a regular file (a pipe, a device or a socket cannot be read here)");
}

TEST_F(InputFileTest, RefusesDevicesThatNeverEnd) {
    // /dev/zero would fill the memory; /dev/null is no file either.
    for (const char* device : {"/dev/zero", "/dev/null"}) {
        EXPECT_NE(Refusal(device, 1 << 20).find("is not a regular file"), std::string::npos)
            << device;
    }
}

TEST_F(InputFileTest, RefusesASocket) {
    const std::string socketPath = Path("s");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_NE(Refusal(socketPath, 100).find(": cannot be opened for reading"), std::string::npos);
    ::close(fd);
}

TEST(ByteCountText, NamesTheLargestWholeUnit) {
    EXPECT_EQ(ByteCountText(1), "1 byte");
    EXPECT_EQ(ByteCountText(100), "100 bytes");
    EXPECT_EQ(ByteCountText(1536), "1536 bytes");
    EXPECT_EQ(ByteCountText(64 * 1024), "64 KiB");
    EXPECT_EQ(ByteCountText(8u << 20), "8 MiB");
}

}  // namespace
}  // namespace vellmar
