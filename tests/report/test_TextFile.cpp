#include "report/TextFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>

#include "common/TestFiles.h"
#include "kernels/Error.h"

namespace vellmar {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

static_assert(!std::is_copy_constructible_v<TextFile>);
static_assert(!std::is_copy_assignable_v<TextFile>);

// Expects `call` to throw FileError naming the file and the system's reason.
template <typename Call>
void ExpectFileError(Call call, const std::string& path, int error) {
    try {
        call();
        ADD_FAILURE() << "no FileError";
    } catch (const FileError& e) {
        const std::string message = e.what();
        EXPECT_NE(std::string::npos, message.find(path)) << message;
        EXPECT_NE(std::string::npos, message.find(std::strerror(error))) << message;
    }
}

TEST(TextFileTest, WritesBytesAsTheyAreWithCrLfLineEnds) {
    ScratchDir dir;
    const std::string path = dir.File("out.txt");
    TextFile file;
    ASSERT_TRUE(file.Open(path, TextFile::Mode::Truncate));
    EXPECT_TRUE(file.IsOpen());
    file.Write("a\nb");
    file.WriteLine(" \x81\x8E");
    file.WriteLine();
    file.Write("end");
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ("a\nb \x81\x8E\r\n\r\nend", ReadBytes(path));
}

TEST(TextFileTest, TruncateEmptiesAndAppendContinues) {
    ScratchDir dir;
    const std::string path = dir.File("out.txt");
    WriteBytes(path, "old content");
    {
        TextFile file;
        ASSERT_TRUE(file.Open(path, TextFile::Mode::Truncate));
    }
    EXPECT_EQ("", ReadBytes(path));
    {
        TextFile file;
        ASSERT_TRUE(file.Open(path, TextFile::Mode::Append));
        file.WriteLine("one");
    }  // the destructor closes and so writes the buffer out
    TextFile file;
    ASSERT_TRUE(file.Open(path, TextFile::Mode::Append));
    file.WriteLine("two");
    file.Close();
    EXPECT_EQ("one\r\ntwo\r\n", ReadBytes(path));
}

TEST(TextFileTest, FlushHandsTheTextToTheSystemBeforeClose) {
    ScratchDir dir;
    const std::string path = dir.File("out.txt");
    TextFile file;
    ASSERT_TRUE(file.Open(path, TextFile::Mode::Truncate));
    file.Write("piece");
    EXPECT_EQ("", ReadBytes(path));  // still in the buffer
    file.Flush();
    EXPECT_EQ("piece", ReadBytes(path));
    file.Close();
}

TEST(TextFileTest, FailedOpenReturnsFalseAndCreatesNothing) {
    ScratchDir dir;
    WriteBytes(dir.File("plain"), "x");
    struct Case {
        std::string path;
        TextFile::Mode mode;
    };
    const Case cases[] = {
        {dir.File("missing/out.txt"), TextFile::Mode::Truncate},
        {dir.File("missing/out.txt"), TextFile::Mode::Append},
        {dir.File("plain/out.txt"), TextFile::Mode::Truncate},  // fails for root too
        {dir.Path().string(), TextFile::Mode::Truncate},        // a directory
        {dir.Path().string(), TextFile::Mode::Append},
        {dir.File("plain/"), TextFile::Mode::Truncate},  // a file taken for a directory
        {dir.File(std::string(300, 'n')), TextFile::Mode::Truncate},  // name too long
        {dir.File("absent.txt"), TextFile::Mode::Append},             // append never creates
        {"", TextFile::Mode::Truncate},
    };
    for (const Case& c : cases) {
        TextFile file;
        EXPECT_FALSE(file.Open(c.path, c.mode)) << c.path;
        EXPECT_FALSE(file.IsOpen());
        EXPECT_NO_THROW(file.Close());
    }
    // None of these faults can be overridden by root, so the test means the same for every
    // user: nothing is created and the existing file keeps its bytes.
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("absent.txt")));
    EXPECT_EQ("x", ReadBytes(dir.File("plain")));
}

TEST(TextFileTest, FullDeviceFailsOnWriteFlushAndClose) {
    {
        // A write larger than the buffer goes to the system at once and fails there.
        TextFile file;
        ASSERT_TRUE(file.Open("/dev/full", TextFile::Mode::Truncate));
        ExpectFileError([&] { file.Write(std::string(1u << 20, 'x')); }, "/dev/full", ENOSPC);
    }
    {
        TextFile file;
        ASSERT_TRUE(file.Open("/dev/full", TextFile::Mode::Truncate));
        file.Write("text");
        ExpectFileError([&] { file.Flush(); }, "/dev/full", ENOSPC);
    }  // the destructor closes the failed file without throwing
    TextFile file;
    ASSERT_TRUE(file.Open("/dev/full", TextFile::Mode::Append));
    file.WriteLine("text");
    ExpectFileError([&] { file.Close(); }, "/dev/full", ENOSPC);
    EXPECT_FALSE(file.IsOpen());  // closed although the close failed
    EXPECT_NO_THROW(file.Close());
}

TEST(TextFileTest, WritingToAClosedFileThrows) {
    TextFile file;
    EXPECT_THROW(file.Write("x"), FileError);
    EXPECT_THROW(file.WriteLine(), FileError);
    EXPECT_THROW(file.Flush(), FileError);
}

}  // namespace
}  // namespace vellmar
