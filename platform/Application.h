// How every program starts and where its unexpected errors end:
//
//   int main(int argc, char** argv) {
//       varnel::TApplication app(argc, argv, "Varnel Tervalis");   // numbers reset to C here
//       varnel::ApplyStyle(TIniFile(varnel::ApplicationIniPath()).ReadString(...));
//       ... create the windows ...
//       return app.exec();
//   }
//
// An exception that escapes a handler (the conversion error EConvertError or any other) is shown in
// the application's error box through the dialog seam by ShowException, the one catch point of the
// program. Handlers connected to signals go through Guarded, because an exception must not unwind
// through Qt's signal code; TApplication::notify catches what escapes an event handler.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <exception>
#include <utility>

namespace varnel {

class TDialogSeam;

// The visual styles a program can apply, by name: the default look (named by the program,
// "Windows" unless it set another), "Light" and "Dark", each Qt's Fusion style with its own palette.
QStringList StyleNames();
// The name of the default style ("Windows" unless SetDefaultStyleName gave another).
QString DefaultStyleName();
// Names the program's default look ("Varnel Sondara - Default" in Sondara); an empty name restores
// "Windows".
void SetDefaultStyleName(const QString& name);
// Applies the named style (case-insensitive) to the running application; an unknown name applies
// the default style and returns false. Shows no box: the caller reports a false result.
bool ApplyStyle(const QString& name);
// The name of the style in use, as StyleNames spells it: the one ApplyStyle last applied (the
// default after an unknown name), the default before any.
QString ActiveStyleName();

// The text the error box shows for an error: its message, ending with a full stop as the class
// library's exception box writes it; a fixed text for an exception that is not a std::exception.
QString ExceptionText(std::exception_ptr error);
// Shows an error in the application's error box (caption: the application's display name). Not
// re-entrant: an error raised while the box is open (its event loop runs timers and port polls) ends
// its handler without a second box.
void ShowException(std::exception_ptr error);
// The same in the error box of the seam given (a windows object's own dialogs).
void ShowException(std::exception_ptr error, TDialogSeam& dialogs);

// Runs a handler; an exception it raises is shown by ShowException and goes no further.
template <typename F> void Guarded(F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        ShowException(std::current_exception());
    }
}

// The same with the error shown through `dialogs`.
template <typename F> void Guarded(TDialogSeam& dialogs, F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        ShowException(std::current_exception(), dialogs);
    }
}

// A slot for connect() that runs `handler` through Guarded; the signal's arguments are dropped.
template <typename F> auto GuardedSlot(F handler) {
    return [handler = std::move(handler)]() mutable { Guarded(handler); };
}
// The same with the error shown through `dialogs`, which must outlive the connection.
template <typename F> auto GuardedSlot(TDialogSeam& dialogs, F handler) {
    return [&dialogs, handler = std::move(handler)]() mutable { Guarded(dialogs, handler); };
}

class TApplication : public QApplication {
  public:
    // Creates the application object, names it `title` (the error box's caption; window captions do
    // not carry it) and sets the C numeric conventions the number texts rely on.
    TApplication(int& argc, char** argv, const QString& title);

    // Delivers an event; an exception that escapes the receiver is shown by ShowException and the
    // event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;
};

// The program's settings file: the executable's path + ".INI".
QString ApplicationIniPath();

} // namespace varnel
