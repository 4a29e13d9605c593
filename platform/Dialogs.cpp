/*
 * Implements the standard dialog seam over Qt widgets. Each box method first checks
 * TerminateRequested: once it is set, the box only writes its caption and text to standard error
 * and returns a neutral answer. Otherwise it builds a QMessageBox parented through BoxParent and
 * shows it through RunBox, which keeps it above windows that stay on top. File dialogs answer with
 * empty text once terminating. Dialogs() hands out the seam stored by SetDialogs in g_installed,
 * or else a function-local default.
 */
#include "platform/Dialogs.h"

#include "platform/TerminateSignal.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>
#include <cstdio>

namespace varnel {
namespace {

// Set by SetDialogs and not owned, so the caller keeps it alive until it is replaced or reset.
// Null means Dialogs() returns the default seam.
TDialogSeam* g_installed = nullptr;

// mtCustom has no fixed caption and falls back to the application's name.
QString DlgCaption(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QStringLiteral("Warning");
    case TMsgDlgType::mtError:
        return QStringLiteral("Error");
    case TMsgDlgType::mtInformation:
        return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation:
        return QStringLiteral("Confirm");
    case TMsgDlgType::mtCustom:
        break;
    }
    return QCoreApplication::applicationName();
}

// mtCustom shows no icon.
QMessageBox::Icon DlgIcon(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    case TMsgDlgType::mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

// The window a box belongs to: the one given, else the active window, else a shown main window.
QWidget* BoxParent(QWidget* parent) {
    if (parent) return parent;
    if (QWidget* active = QApplication::activeWindow()) return active;
    // Takes the first visible, parentless plain window. When none exists the result is nullptr and
    // the box becomes its own top-level window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->parentWidget() && w->windowType() == Qt::Window) return w;
    return nullptr;
}

// Runs a box modally above every window of the program: a window that stays on top (the units
// window, the clipboard) would otherwise hide it.
int RunBox(QMessageBox& box) {
    // The box is flagged to stay on top only when some other visible top-level window has that
    // flag; otherwise it keeps normal flags.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != &box && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) {
            box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            break;
        }
    // A zero-time timer fires once exec has started its event loop and shown the box, so raise and
    // activate act on a visible window. The box is the timer's context object, so the call is
    // dropped if the box is gone first.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    return box.exec();
}

// While the program ends on a terminate signal no box waits for an answer: its text goes to
// standard error.
void WriteUnattended(const QString& caption, const QString& text) {
    // The text is flushed at once so it is not lost if the process ends right after.
    std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

int TDialogSeam::MessageDlg(QWidget* parent, const QString& text, TMsgDlgType type, unsigned buttons) {
    if (TerminateRequested()) { // the answer that changes nothing
        WriteUnattended(DlgCaption(type), text);
        // Cancel is preferred over No, and No over OK. For example, mbYesNo gives mrNo and mbOK |
        // mbRetry gives mrOk.
        return (buttons & mbCancel) ? mrCancel : (buttons & mbNo) ? mrNo : mrOk;
    }
    QMessageBox box(DlgIcon(type), DlgCaption(type), text, QMessageBox::NoButton, BoxParent(parent));
    struct Choice {
        unsigned flag;
        const char* caption;
        QMessageBox::ButtonRole role;
        int result;
    };
    // The table's order fixes the order in which buttons are added. Each button's role tells
    // QMessageBox where to place it, and its result is what MessageDlg returns when that button is
    // clicked.
    const Choice choices[] = {
        {mbYes, "&Yes", QMessageBox::YesRole, mrYes},
        {mbNo, "&No", QMessageBox::NoRole, mrNo},
        {mbOK, "OK", QMessageBox::AcceptRole, mrOk},
        {mbCancel, "Cancel", QMessageBox::RejectRole, mrCancel},
        {mbAbort, "&Abort", QMessageBox::RejectRole, mrAbort},
        {mbRetry, "&Retry", QMessageBox::AcceptRole, mrRetry},
        {mbIgnore, "&Ignore", QMessageBox::AcceptRole, mrIgnore},
    };
    QList<QPair<QAbstractButton*, int>> made;
    for (const Choice& c : choices)
        if (buttons & c.flag) made.append({box.addButton(QString::fromLatin1(c.caption), c.role), c.result});
    // When no known flag is set (buttons == 0), a lone OK is added so the box can still be closed;
    // clicking it gives mrOk.
    if (made.isEmpty()) made.append({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk});
    RunBox(box);
    // exec returns no usable value for buttons added by text, so the clicked button is matched
    // against the ones made here. If none matches, the result is mrCancel when Cancel was offered,
    // else mrNone.
    for (const auto& m : made)
        if (box.clickedButton() == m.first) return m.second;
    return (buttons & mbCancel) ? mrCancel : mrNone;
}

int TDialogSeam::MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags) {
    if (TerminateRequested()) {
        WriteUnattended(caption, text);
        // The low four bits pick the button set. For example, MB_YESNO | MB_ICONQUESTION (0x24)
        // gives 0x4 and so IDNO; MB_OK and any unknown value give IDOK.
        switch (flags & 0x0F) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
            return IDCANCEL;
        case MB_YESNO:
            return IDNO;
        default:
            return IDOK;
        }
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The high four bits pick the icon: 0x24 & 0xF0 is 0x20, which gives Question.
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        icon = QMessageBox::Critical;
        break;
    case MB_ICONQUESTION:
        icon = QMessageBox::Question;
        break;
    case MB_ICONWARNING:
        icon = QMessageBox::Warning;
        break;
    case MB_ICONINFORMATION:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case MB_YESNOCANCEL:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case MB_YESNO:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    default:
        break;
    }
    QMessageBox box(icon, caption, text, buttons, BoxParent(parent));
    // With standard buttons, exec returns the StandardButton pressed. Ok, and anything not listed,
    // maps to IDOK.
    switch (RunBox(box)) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

void TDialogSeam::ShowMessage(QWidget* parent, const QString& text) {
    if (TerminateRequested()) {
        WriteUnattended(QCoreApplication::applicationName(), text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                    BoxParent(parent));
    RunBox(box);
}

QString TDialogSeam::OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                  const QString& filter, QString* selectedFilter) {
    // No dialog is shown; the empty text reads to callers as cancelled.
    if (TerminateRequested()) return QString();
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter);
}

QString TDialogSeam::OpenFileNameReadOnly(QWidget* parent, const QString& caption, const QString& dir,
                                          const QString& filter, bool& readOnly) {
    // readOnly is reset first so that it is false on every early return.
    readOnly = false;
    if (TerminateRequested()) return QString();
    // Qt's own dialog, which takes one more control below its own.
    QFileDialog dialog(parent, caption, dir, filter);
    // Only Qt's own dialog has a layout reachable through layout() that can take the extra check
    // box.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The check box is a child of the dialog and is destroyed with it.
    auto* option = new QCheckBox(QStringLiteral("Open as &read-only"), &dialog);
    option->setObjectName(QStringLiteral("readOnly"));
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(option, grid->rowCount(), 0, 1, grid->columnCount());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    // The check box is read only after the dialog was accepted with a file.
    readOnly = option->isChecked();
    return dialog.selectedFiles().first();
}

QString TDialogSeam::SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                  const QString& filter, QString* selectedFilter) {
    if (TerminateRequested()) return QString();
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
}

QString TDialogSeam::ExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) {
    if (TerminateRequested()) return QString();
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

bool TDialogSeam::OpenDocument(const QString& pathOrUrl) {
    // A name without a scheme, such as "notes.txt", resolves against the working directory as a
    // local file; a text with a scheme stays an address.
    const QUrl url = QUrl::fromUserInput(pathOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile);
    return QDesktopServices::openUrl(url);
}

bool TDialogSeam::ShowInFileManager(const QString& path) {
    // Calls the desktop file manager's ShowItems over the session bus with a list of file URLs and
    // an empty startup id, so the item is shown selected.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()} << QString();
    // Blocks for at most 3000 ms. An error reply or a timeout falls back to opening the containing
    // folder, where the item is not selected.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage) return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

bool TDialogSeam::StartProgram(const QString& program, const QStringList& arguments) {
    const QString exe = QDir(QCoreApplication::applicationDirPath()).filePath(program);
    // startDetached takes the arguments as a list, so they pass to the program without a shell.
    return QProcess::startDetached(exe, arguments);
}

bool TDialogSeam::SystemTrayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QString QtFileFilter(const QString& filter) {
    // The parts are taken in pairs of name and pattern, and the loop condition drops a trailing
    // unpaired name. For example, "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log);;All
    // (*.*)". An empty filter gives one empty part, so the result is empty text.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns =
            parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

TDialogSeam& Dialogs() {
    // The default seam is constructed on the first call.
    static TDialogSeam standard;
    return g_installed ? *g_installed : standard;
}

void SetDialogs(TDialogSeam* seam) {
    g_installed = seam;
}

} // namespace varnel
