#pragma once
// Running the built vellmar-run as a user does: a process with arguments, a current
// directory, a locale, an exit status and the texts on its two output streams.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"

extern char** environ;

namespace vellmar::test {

struct Outcome {
    int status = -1;  //!< exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

//! Runs vellmar-run with `args` in `dir`, in the "C" locale unless `env` says otherwise;
//! `env` entries replace or add environment variables. The progress of a slow accurate run
//! stays off standard error unless `env` sets VELLMAR_PROGRESS_DELAY, so that what a test
//! reads there is the messages alone however slowly the machine runs.
inline Outcome RunCli(const std::vector<std::string>& args, const std::filesystem::path& dir,
                      std::map<std::string, std::string> env = {}) {
    env.try_emplace("LC_ALL", "C");
    env.try_emplace("VELLMAR_PROGRESS_DELAY", "1e9");
    test::ScratchDir streams;
    const std::string outPath = streams.File("out");
    const std::string errPath = streams.File("err");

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

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || chdir(dir.c_str()) != 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
            _exit(127);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    Outcome outcome;
    int wstatus = 0;
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) {
        outcome.status = WEXITSTATUS(wstatus);
    }
    outcome.out = test::ReadBytes(outPath);
    outcome.err = test::ReadBytes(errPath);
    return outcome;
}

inline std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

inline constexpr const char* Finished = "Calculation is successfully finished !\n";

}  // namespace vellmar::test
