#pragma once
// The two message boxes of the application: the plain message box of the run command and
// the default report of an error that nothing else handled. Every box goes through here,
// so that a test can answer it without a modal loop.

#include <QString>
#include <functional>

class QWidget;

namespace vellmar {

class MessageBox {
  public:
    enum class Kind {
        Message,   //!< the plain box: the text and an OK button
        Error,     //!< the error report: the error's text, the error icon and an OK button
        Question,  //!< a question with Yes and No buttons
    };

    //! Shows the plain modal message box and returns when the user has closed it.
    static void ShowMessage(QWidget* parent, const QString& text);
    //! Reports an error nothing else handled, modally.
    static void ShowError(QWidget* parent, const QString& text);
    //! Asks `text` with Yes and No buttons; true for Yes. No is the default, so that Enter
    //! or Escape changes nothing.
    static bool Ask(QWidget* parent, const QString& text);

    //! Test seam: while set, each box is handed to `answer` and not shown; for a question,
    //! its result is the reply (true for Yes). An empty function shows the boxes again.
    using Answer = std::function<bool(Kind kind, const QString& text)>;
    static void SetTestAnswer(Answer answer);

    //! The width a box needs for the window manager's title bar to show `caption` whole,
    //! with the title bar's icon and buttons [px].
    static int TitleRoom(const QString& caption);

  private:
    static bool Show(Kind kind, QWidget* parent, const QString& text);
};

}  // namespace vellmar
