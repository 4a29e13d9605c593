// One program's windows built as its entry builds them, in a folder of its own, with the windows it
// creates on first use made too: the subject of the legibility test and the screenshot program. Each
// program links its own definition of MakeProgramSet (their window classes cannot share a process).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace varnel {
class TDialogSeam;
}

namespace varnel::testing {

class TProgramSet {
  public:
    virtual ~TProgramSet() = default;
    // The program's name, as its screenshot is named ("sondara").
    virtual QString Name() const = 0;
    // The styles the program can start in.
    virtual QStringList Styles() const = 0;
    // Every top-level window, the main window first.
    virtual QList<QWidget*> TopLevels() const = 0;
    // Checks of states the first start does not show (recording, texts painted on the chart); the
    // windows are back at their first-start state afterwards where it matters to the next check.
    virtual QStringList StateFaults() { return {}; }
    // Checks of what the user meets after the first show: the windows the user's actions open or
    // fill, edits holding their longest usual values as typed, and the colours states paint.
    virtual QStringList ActionFaults() { return {}; }
};

// The program's windows with fresh settings in `folder`, the main window shown; message boxes go to
// `dialogs`.
std::unique_ptr<TProgramSet> MakeProgramSet(const QString& folder, TDialogSeam& dialogs);

} // namespace varnel::testing
