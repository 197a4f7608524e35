// The files of an earlier run survive every run that does not complete: a refused path, a
// failed computation, a full disk, a signal, a kill. Outputs never overwrite inputs.

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CliSupport.h"

namespace vellmar {
namespace {

using test::FilesIn;
using test::Outcome;
using test::RunCli;

class CliFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.Ok());
        test::WriteBytes(dir_.File("r.txt"), kEarlierResult);
        test::WriteBytes(dir_.File("r.json"), kEarlierSummary);
    }
    //! Both files hold the earlier run's bytes, and nothing else is in the directory.
    void ExpectEarlierFilesOnly(std::vector<std::string> others = {}) const {
        EXPECT_EQ(test::ReadBytes(dir_.File("r.txt")), kEarlierResult);
        EXPECT_EQ(test::ReadBytes(dir_.File("r.json")), kEarlierSummary);
        others.insert(others.end(), {"r.json", "r.txt"});
        std::sort(others.begin(), others.end());
        std::vector<std::string> names = FilesIn(dir_.Path());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, others);
    }
    //! Hidden temporaries in the directory.
    std::size_t Temporaries() const {
        const std::vector<std::string> names = FilesIn(dir_.Path());
        return std::count_if(names.begin(), names.end(),
                             [](const std::string& name) { return name.front() == '.'; });
    }

    static constexpr const char* kEarlierResult = "the result file of an earlier run\r\n";
    static constexpr const char* kEarlierSummary = "{\"an earlier\": \"summary\"}\n";
    test::ScratchDir dir_;
};

TEST_F(CliFilesTest, ARunThatDoesNotCompleteLeavesTheEarlierFilesAsTheyWere) {
    const std::vector<std::string> files = {"--output", "r.txt", "--summary", "r.json"};
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"a summary path that cannot be written",
         {"--output", "r.txt", "--summary", "nodir/r.json"},
         2,
         "Cannot create summary file \"nodir/r.json\": No such file or directory\n"},
        {"a failed computation", {"--shift-bb", "709"}, 3, ""},
        {"a failed accurate computation", {"--accurate", "--sutterby-a", "0.999"}, 3, ""},
        {"a rejected field", {"--density", "x"}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        if (args.front() != "--output") {
            args.insert(args.end(), files.begin(), files.end());
        }
        const Outcome o = RunCli(args, dir_.Path());
        EXPECT_EQ(o.status, c.status) << o.err;
        if (!c.err.empty()) {
            EXPECT_EQ(o.err, c.err);
        }
        ExpectEarlierFilesOnly();
    }
}

// A file size limit refuses the bytes as a full disk does (EFBIG for ENOSPC); the process
// inherits it with SIGXFSZ ignored.
TEST_F(CliFilesTest, AFullDiskLeavesTheEarlierFilesAsTheyWere) {
    // The summary's bytes are written first, then the result file's 5763.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {"the summary",
         {"--output", "r.txt", "--summary", "r.json"},
         "Cannot write file \"r.json\": File too large\n"},
        {"the result file",
         {"--output", "r.txt"},
         "Can not write result to file\nCannot write file \"r.txt\": File too large\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o;
        {
            const test::FileSizeLimit limit(4096);
            o = RunCli(c.args, dir_.Path());
        }
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, c.err);
        ExpectEarlierFilesOnly();
    }
}

// A run long enough to be stopped in the middle: its temporaries exist from the start.
const std::vector<std::string> kLongRun = {
    "--accurate", "--tolerance", "1e-9",  "--wall-temperature", "500", "--output",
    "r.txt",      "--summary",   "r.json"};

TEST_F(CliFilesTest, ASignalEndsTheRunWithTheEarlierFilesAndNoTemporary) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        test::RunningCli running = test::StartCli(kLongRun, dir_.Path());
        // Both temporaries exist once the run has checked its paths and started the march.
        while (Temporaries() < 2 && ::waitpid(running.pid, nullptr, WNOHANG) == 0) {
            ::usleep(1000);
        }
        ASSERT_EQ(Temporaries(), 2u)
            << "the run ended before it could be stopped: " << test::ReadBytes(running.errPath);
        // Twice, as a terminal's process group and a supervisor may both send it: a second
        // signal must not end the process before the first has removed the temporaries.
        ::kill(running.pid, signal);
        ::kill(running.pid, signal);
        int endedBy = 0;
        const Outcome o = test::FinishCli(running, &endedBy);
        EXPECT_EQ(endedBy, signal) << o.err;
        if (signal == SIGKILL) {
            // Nothing can be removed on SIGKILL: at worst the temporaries stay beside the
            // untouched files.
            EXPECT_EQ(test::ReadBytes(dir_.File("r.txt")), kEarlierResult);
            EXPECT_EQ(test::ReadBytes(dir_.File("r.json")), kEarlierSummary);
        } else {
            ExpectEarlierFilesOnly();
        }
    }
}

TEST_F(CliFilesTest, PathsThatAreNoRegularFileAreRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(dir_.File("pipe").c_str(), 0600), 0);
    const std::string special =
        "is not a regular file (a pipe, a device or a socket cannot be written here)";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        // Opening a FIFO for writing waits for a reader: the run would hang.
        {{"--output", "pipe", "--summary", "r.json"},
         "File can not open!\npipe: " + special + "\n"},
        {{"--output", "r.txt", "--summary", "pipe"},
         "Cannot create summary file \"pipe\": it " + special + "\n"},
        {{"--output", "/dev/null", "--summary", "r.json"},
         "File can not open!\n/dev/null: " + special + "\n"},
        {{"--output", "r.txt", "--summary", "/dev/zero"},
         "Cannot create summary file \"/dev/zero\": it " + special + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args[3]);
        const Outcome o = RunCli(c.args, dir_.Path());
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, c.err);
        ExpectEarlierFilesOnly({"pipe"});
    }
    struct stat info {};
    ASSERT_EQ(::lstat(dir_.File("pipe").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(CliFilesTest, AnOutputIsNeverOneOfTheRunsInputsOrOutputs) {
    const std::string material =
        test::ReadBytes(std::string(VELLMAR_MATERIALS_DIR) + "/window-sutterby.toml");
    ASSERT_FALSE(material.empty());
    test::WriteBytes(dir_.File("m.toml"), material);
    std::filesystem::create_directory(dir_.File("d"));
    std::filesystem::create_symlink("r.txt", dir_.File("link.txt"));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"--material", "m.toml", "--summary", "./m.toml"},
         "Cannot write summary file \"./m.toml\": it is the material file\n"},
        {{"--material", "m.toml", "--output", "d/../m.toml"},
         "Cannot write result file \"d/../m.toml\": it is the material file\n"},
        {{"--output", "r.txt", "--summary", "link.txt"},
         "Cannot write summary file \"link.txt\": it is the result file\n"},
        {{"--output", "new.txt", "--summary", "./new.txt"},
         "Cannot write summary file \"./new.txt\": it is the result file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args[3]);
        const Outcome o = RunCli(c.args, dir_.Path());
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(test::ReadBytes(dir_.File("m.toml")), material);
        ExpectEarlierFilesOnly({"d", "link.txt", "m.toml"});
    }
}

}  // namespace
}  // namespace vellmar
