#pragma once
// A window program asked to end from its terminal (Ctrl-C, a kill, the terminal hanging
// up) closes its window the way File ▸ Close does, through the event loop, instead of
// dying in the middle of it.

class QWidget;

namespace vellmar {

//! From now on the first SIGINT, SIGTERM or SIGHUP closes `window`; a second one ends the
//! process at once, as the signal does by default. The three signals are unblocked here,
//! so one that arrived while a parent process had them blocked is acted on as soon as the
//! event loop runs. Call it once, with the program's main window.
void CloseOnTerminationSignals(QWidget* window);

}  // namespace vellmar
