#pragma once
// Starting a window program where no window can be shown. Qt gives up on a display it
// cannot reach with an abort and a core dump; these end the program with a message that
// says what is missing, and an exit status a script can test.

#include <string>
#include <string_view>

namespace vellmar {

//! The exit status of a window program started with no display to show its window on.
inline constexpr int NoDisplayStatus = 1;

//! Why the program started with `argc` and `argv` cannot show a window, or "" when it can
//! try: which Qt platform it will use (from "-platform NAME", "-platform=NAME" or
//! QT_QPA_PLATFORM, else the desktop's own) and whether that platform's display is named
//! (DISPLAY for X11, WAYLAND_DISPLAY for Wayland). Other platforms (offscreen, vnc, ...)
//! bring their own display and are not checked.
std::string MissingDisplay(int argc, char** argv);

//! Until the returned guard is dropped, a fatal error of Qt (as when the display named
//! cannot be reached, or no platform plugin loads) prints "`program`: cannot show the
//! window: " with Qt's reason and `hint`, and ends the program with NoDisplayStatus
//! instead of an abort. Construct it just before QApplication and drop it just after.
class QtStartGuard {
  public:
    QtStartGuard(std::string_view program, std::string_view hint);
    ~QtStartGuard();
    QtStartGuard(const QtStartGuard&) = delete;
    QtStartGuard& operator=(const QtStartGuard&) = delete;
};

}  // namespace vellmar
