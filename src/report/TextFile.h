#pragma once
// The result file as a checked, buffered text file: every operation is checked and a
// failure throws FileError; the destructor closes the file and never throws.

#include <cstdio>
#include <string>
#include <string_view>

namespace vellmar {

class TextFile {
  public:
    enum class Mode {
        Truncate,  //!< create the file or empty an existing one
        Append,    //!< continue at the end of an existing file; a missing file fails
    };

    //! Opens `path` (relative names resolve against the current directory) for writing
    //! bytes as they are, without line-end translation. A file already open is closed
    //! first. Returns false, leaving the object closed, when the file cannot be opened.
    bool Open(const std::string& path, Mode mode);
    void Write(std::string_view text);           //!< buffered
    void WriteLine(std::string_view text = {});  //!< text and CR LF, buffered
    void Flush();                                //!< hands the buffer to the operating system
    //! Flushes and closes; no-op when closed. The file is closed even when this throws.
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

  private:
    [[noreturn]] void Fail(const char* what, int error);
    std::FILE* file_ = nullptr;
    std::string path_;
};

}  // namespace vellmar
