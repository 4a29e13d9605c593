// One seam per program for everything that asks the user or leaves the program: message boxes,
// confirmations, open and save dialogs, opening documents and starting other programs, and the
// question whether a tray exists. Windows call the seam of their windows object, which the program
// sets to Dialogs(); the catch point's error box calls Dialogs().
// Tests hand a scripted seam to the windows object, or install one with SetDialogs().
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace varnel {

// Message dialog types and buttons of the class library's MessageDlg.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
};
constexpr unsigned mbYesNo = mbYes | mbNo;
constexpr unsigned mbOKCancel = mbOK | mbCancel;

// Results: the class library's modal results (MessageDlg) and the message box's IDs (MessageBox).
enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

// Message box flags (a button set plus an icon), as Application->MessageBox takes them.
enum TMessageBoxFlag : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum TMessageBoxResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// The standard seam parents every box (the window given, else the active window) and keeps it above
// the program's windows that stay on top. Once a terminate signal has come (TerminateSignal.h) it
// waits for no one: a box writes its caption and text to standard error and answers what changes
// nothing (Cancel, else No, else OK), and a file dialog answers as cancelled.
class TDialogSeam {
  public:
    virtual ~TDialogSeam() = default;

    // MessageDlg: returns the TModalResult of the button pressed.
    virtual int MessageDlg(QWidget* parent, const QString& text, TMsgDlgType type, unsigned buttons);
    // Application->MessageBox: returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags);
    // ShowMessage: an information box with OK.
    virtual void ShowMessage(QWidget* parent, const QString& text);

    // File dialogs: the chosen path as typed, or the empty text when cancelled. filter is a Qt
    // filter text ("Text files (*.txt);;All files (*)"). selectedFilter, when given, comes in as the
    // filter to preselect (empty: the first) and goes out as the one the user chose.
    virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter = nullptr);
    // An open dialog that also offers "Open as read-only": readOnly comes out as the user left it
    // (false when cancelled).
    virtual QString OpenFileNameReadOnly(QWidget* parent, const QString& caption, const QString& dir,
                                         const QString& filter, bool& readOnly);
    virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter = nullptr);
    virtual QString ExistingDirectory(QWidget* parent, const QString& caption, const QString& dir);

    // Opens a document, folder or web address with the desktop's handler.
    virtual bool OpenDocument(const QString& pathOrUrl);
    // Shows a file selected in the file manager, else opens its folder.
    virtual bool ShowInFileManager(const QString& path);
    // Starts a program found in the executable's folder, never through a shell.
    virtual bool StartProgram(const QString& program, const QStringList& arguments);

    // Whether the desktop has a notification area that can hold a tray icon.
    virtual bool SystemTrayAvailable();
};

// A Qt filter text from the class library's filter: "Name|*.ext|All|*.*" gives
// "Name (*.ext);;All (*.*)"; the patterns of one entry may be separated by ';' ("*.dwg;*.dxf" becomes
// "*.dwg *.dxf"). A trailing name without a pattern is dropped.
QString QtFileFilter(const QString& filter);

// The program's seam (a default one with real dialogs unless a test installed another).
TDialogSeam& Dialogs();
// Installs a seam (not owned); nullptr restores the default.
void SetDialogs(TDialogSeam* seam);

} // namespace varnel
