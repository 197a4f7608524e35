#pragma once
// Helpers shared by the app and command-line tests: the common file helpers, the current
// directory for a scope, and a locale whose decimal separator is a comma.

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/TestFiles.h"

namespace vellmar::test {

using testing::Lines;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

//! The names in `dir`, hidden ones too (a temporary left behind would be one).
inline std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

//! For the life of the object, the process may write no file beyond `bytes` bytes: a
//! write past them fails with EFBIG, as one on a full disk fails with ENOSPC. SIGXFSZ,
//! which would end the process, is ignored meanwhile.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    void (*signal_)(int);
    rlimit saved_{};
};

//! Makes a directory the current one for the life of the object.
class CurrentDir {
  public:
    explicit CurrentDir(const std::filesystem::path& dir)
        : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~CurrentDir() {
        std::error_code ignored;
        std::filesystem::current_path(saved_, ignored);
    }
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;

  private:
    std::filesystem::path saved_;
};

//! A locale with a comma as its decimal separator, for LC_ALL or setlocale. An installed
//! one is used when there is one; otherwise one is compiled with localedef into a private
//! directory, which LOCPATH must then name. Empty name: no such locale can be had here.
struct CommaLocale {
    std::string name;
    std::string locpath;  //!< empty when the locale is installed system-wide
};

inline CommaLocale FindCommaLocale(const std::filesystem::path& cacheDir) {
    static const char* const installed[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8",
                                            "fr_FR.utf8",  "de_DE",      "fr_FR"};
    for (const char* name : installed) {
        const char* set = std::setlocale(LC_NUMERIC, name);
        const bool comma = set != nullptr && std::localeconv()->decimal_point[0] == ',';
        std::setlocale(LC_NUMERIC, "C");
        if (comma) {
            return {name, {}};
        }
    }

    // Compile de_DE into the cache directory once; a half-built directory is never seen,
    // because the locale is built beside it and renamed into place.
    const std::string name = "de_DE.UTF-8";
    const std::filesystem::path target = cacheDir / name;
    std::error_code ec;
    if (!std::filesystem::exists(target / "LC_NUMERIC", ec)) {
        std::filesystem::create_directories(cacheDir, ec);
        const std::filesystem::path building =
            cacheDir / (name + ".building." + std::to_string(getpid()));
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + building.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            std::filesystem::remove_all(building, ec);
            return {};
        }
        std::filesystem::rename(building, target, ec);
        if (ec) {
            std::filesystem::remove_all(building, ec);  // another process was quicker
        }
    }
    if (!std::filesystem::exists(target / "LC_NUMERIC", ec)) {
        return {};
    }
    return {name, cacheDir.string()};
}

}  // namespace vellmar::test
