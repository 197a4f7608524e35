#pragma once
// Running the built vellmar-run as a user does: a process with arguments, a current
// directory, a locale, an exit status and the texts on its two output streams.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"

extern char** environ;

namespace vellmar::test {

struct Outcome {
    int status = -1;  //!< exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

//! A vellmar-run process started by StartCli, until Finish has waited for it.
struct RunningCli {
    pid_t pid = -1;
    std::string outPath;
    std::string errPath;
    std::unique_ptr<test::ScratchDir> streams;
};

//! Starts vellmar-run with `args` in `dir`, in the "C" locale unless `env` says otherwise;
//! `env` entries replace or add environment variables. The progress of a slow accurate run
//! stays off standard error unless `env` sets VELLMAR_PROGRESS_DELAY, so that what a test
//! reads there is the messages alone however slowly the machine runs.
inline RunningCli StartCli(const std::vector<std::string>& args, const std::filesystem::path& dir,
                           std::map<std::string, std::string> env = {}) {
    env.try_emplace("LC_ALL", "C");
    env.try_emplace("VELLMAR_PROGRESS_DELAY", "1e9");
    RunningCli running;
    running.streams = std::make_unique<test::ScratchDir>();
    running.outPath = running.streams->File("out");
    running.errPath = running.streams->File("err");

    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (env.count(entry.substr(0, entry.find('='))) == 0) {
            envStrings.push_back(entry);
        }
    }
    for (const auto& [name, value] : env) {
        envStrings.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& s : envStrings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);

    std::vector<std::string> argStrings = {VELLMAR_RUN_PATH};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);

    running.pid = fork();
    if (running.pid == 0) {
        const int out = open(running.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(running.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || chdir(dir.c_str()) != 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
            _exit(127);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return running;
}

//! Waits for the process and collects its outcome; `signal` receives the signal that ended
//! it, 0 when it exited.
inline Outcome FinishCli(RunningCli& running, int* signal = nullptr) {
    Outcome outcome;
    int wstatus = 0;
    if (running.pid > 0 && waitpid(running.pid, &wstatus, 0) == running.pid) {
        if (WIFEXITED(wstatus)) {
            outcome.status = WEXITSTATUS(wstatus);
        }
        if (signal != nullptr) {
            *signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
        }
    }
    running.pid = -1;
    outcome.out = test::ReadBytes(running.outPath);
    outcome.err = test::ReadBytes(running.errPath);
    return outcome;
}

//! Runs vellmar-run with `args` in `dir` to its end (see StartCli).
inline Outcome RunCli(const std::vector<std::string>& args, const std::filesystem::path& dir,
                      std::map<std::string, std::string> env = {}) {
    RunningCli running = StartCli(args, dir, std::move(env));
    return FinishCli(running);
}

inline constexpr const char* Finished = "Calculation is successfully finished !\n";

//! The start of the warning that the standard solution's energy balance closes worse than
//! 5 %, which the default grid of 20 layers and 50 steps earns on most inputs.
inline constexpr std::string_view ClosureWarning =
    "vellmar-run: warning: the standard solution's energy balance closes only to ";

//! The lines of standard error that are warnings, "vellmar-run: warning: ...".
inline std::vector<std::string> WarningLines(const std::string& err) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < err.size()) {
        const std::size_t end = std::min(err.find('\n', start), err.size());
        const std::string line = err.substr(start, end - start);
        if (line.rfind("vellmar-run: warning: ", 0) == 0) {
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

//! Standard error that holds the closure warning and nothing else.
inline bool OnlyClosureWarning(const std::string& err) {
    const std::vector<std::string> warnings = WarningLines(err);
    return warnings.size() == 1 && warnings[0].rfind(ClosureWarning, 0) == 0 &&
           err == warnings[0] + "\n";
}

}  // namespace vellmar::test
