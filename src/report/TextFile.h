#pragma once
// The result file as a checked, buffered text file: every operation is checked and a
// failure throws FileError; the destructor closes the file and never throws.

#include <cstdio>
#include <string>
#include <string_view>

namespace vellmar {

class TextFile {
public:
    enum class Mode { Truncate, Append };

    //! Opens `path` (relative names resolve against the current directory). Returns false,
    //! leaving the object closed, when the file cannot be opened.
    bool Open(const std::string& path, Mode mode);
    void Write(std::string_view text);   //!< buffered
    void WriteLine(std::string_view text = {});  //!< text and CR LF, buffered
    void Flush();                        //!< hands the buffer to the operating system
    void Close();                        //!< flushes and closes; no-op when closed
    bool IsOpen() const { return file_ != nullptr; }

    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

private:
    [[noreturn]] void Fail(const char* what);
    std::FILE* file_ = nullptr;
    std::string path_;
};

}  // namespace vellmar
