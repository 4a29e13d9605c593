/*
 * Builds the report dialog: a menu bar, a strip of flat tool buttons and a non-wrapping plain-text
 * editor. File commands go through the dialog seam, and Edit commands are wired straight to the
 * editor. SetReport fills the editor and sets its tab stops, saving writes rich text through
 * SaveReport, and opening replaces the text through LoadReport. New, Open and every way of closing
 * first run New1Click, which asks whether to save a modified text. A close that goes ahead
 * unchecks and re-enables the caller's check boxes.
 */
#include "calculator/ReportWindow.h"

#include "calculator/ReportText.h"
#include "calculator/RtfText.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnel {
namespace {

const QString kFilter = QStringLiteral("Rich Text Files (*.RTF);;Text Files (*.TXT)");

} // namespace

TReportWindow::TReportWindow(QWidget* owner, QList<QCheckBox*> reportBoxes, TDialogSeam& dialogs)
    : QDialog(owner), reportBoxes_(std::move(reportBoxes)), dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("Meridane Calculation Details"));
    // The menu bar is handed to the layout through setMenuBar, so it sits above the tool strip
    // instead of taking a stretch slot.
    MainMenu = new QMenuBar(this);
    QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
    New1 = file->addAction(QStringLiteral("New"));
    FileOpen = file->addAction(QStringLiteral("&Open..."));
    FileOpen->setStatusTip(QStringLiteral("Open an existing file"));
    FileSaveAs = file->addAction(QStringLiteral("Save &As..."));
    FileSaveAs->setStatusTip(QStringLiteral("Save current file under a new name"));
    file->addSeparator();
    FileExit = file->addAction(QStringLiteral("E&xit"));
    FileExit->setStatusTip(QStringLiteral("Exit this application"));
    QMenu* edit = MainMenu->addMenu(QStringLiteral("&Edit"));
    EditCut = edit->addAction(QStringLiteral("Cu&t"));
    EditCut->setStatusTip(QStringLiteral("Delete selected item"));
    EditCopy = edit->addAction(QStringLiteral("&Copy"));
    EditCopy->setStatusTip(QStringLiteral("Copy selected item to clipboard"));
    EditPaste = edit->addAction(QStringLiteral("&Paste"));
    EditPaste->setStatusTip(QStringLiteral("Paste contents of clipboard"));
    edit->addSeparator();
    EditFont = edit->addAction(QStringLiteral("&Font..."));
    EditFont->setStatusTip(QStringLiteral("Select a font for the text."));

    SpeedBar = new QWidget(this);
    SpeedBar->setFixedHeight(32);
    auto* bar = new QHBoxLayout(SpeedBar);
    bar->setContentsMargins(2, 2, 2, 2);
    // Flat buttons with the desktop theme's picture, or their name where the theme has none.
    auto button = [&](const char* hint, const char* themeIcon) {
        auto* b = new QToolButton(SpeedBar);
        b->setAutoRaise(true);
        b->setToolTip(QLatin1String(hint));
        b->setText(QLatin1String(hint));
        const QIcon icon = QIcon::fromTheme(QLatin1String(themeIcon));
        b->setIcon(icon);
        b->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        bar->addWidget(b);
        return b;
    };
    OpenButton = button("Open", "document-open"), SaveButton = button("Save", "document-save");
    CutButton = button("Cut", "edit-cut"), CopyButton = button("Copy", "edit-copy");
    PasteButton = button("Paste", "edit-paste");
    bar->addStretch();

    HelmertMemo = new QTextEdit(this);
    // Pasted content arrives as plain text, matching the plain text that Lines() reads back for
    // saving.
    HelmertMemo->setAcceptRichText(false);
    // No wrapping, so each report line stays one visual row and the tab-aligned columns line up.
    HelmertMemo->setLineWrapMode(QTextEdit::NoWrap);
    HelmertMemo->setFont(QFont(QStringLiteral("MS Sans Serif")));
    StatusBar = new QStatusBar(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(SpeedBar);
    // Stretch 1 means only the editor grows when the window is resized.
    layout->addWidget(HelmertMemo, 1);
    layout->addWidget(StatusBar);
    resize(640, 480);

    // File commands run inside GuardedSlot with the dialog seam. The Edit commands below call the
    // editor's own slots, so they act on its current selection and the clipboard.
    connect(New1, &QAction::triggered, this, GuardedSlot(dialogs_, [this] { New1Click(); }));
    connect(FileOpen, &QAction::triggered, this, GuardedSlot(dialogs_, [this] { FileOpenClick(); }));
    connect(OpenButton, &QToolButton::clicked, this, GuardedSlot(dialogs_, [this] { FileOpenClick(); }));
    connect(FileSaveAs, &QAction::triggered, this, GuardedSlot(dialogs_, [this] { FileSaveAsClick(); }));
    connect(SaveButton, &QToolButton::clicked, this, GuardedSlot(dialogs_, [this] { FileSaveAsClick(); }));
    connect(FileExit, &QAction::triggered, this, GuardedSlot(dialogs_, [this] { FileExitClick(); }));
    connect(EditCut, &QAction::triggered, HelmertMemo, &QTextEdit::cut);
    connect(CutButton, &QToolButton::clicked, HelmertMemo, &QTextEdit::cut);
    connect(EditCopy, &QAction::triggered, HelmertMemo, &QTextEdit::copy);
    connect(CopyButton, &QToolButton::clicked, HelmertMemo, &QTextEdit::copy);
    connect(EditPaste, &QAction::triggered, HelmertMemo, &QTextEdit::paste);
    connect(PasteButton, &QToolButton::clicked, HelmertMemo, &QTextEdit::paste);
}

void TReportWindow::SetReport(const QStringList& lines) {
    // Tab stops after each column's widest field, so headings stand above their values.
    const QFontMetricsF metrics(HelmertMemo->font());
    QList<QTextOption::Tab> tabs;
    for (double stop : ReportColumnStops(
             lines, [&](const QString& text) { return metrics.horizontalAdvance(text); },
             metrics.horizontalAdvance(QStringLiteral("0000"))))
        tabs.append(QTextOption::Tab(stop, QTextOption::LeftTab));
    // The tab stops are applied after the text because they are stored in the formats of the
    // blocks this call creates.
    HelmertMemo->setPlainText(lines.join(QLatin1Char('\n')));
    // On every line, as a paragraph format: neither the text's modified state nor its undo steps.
    QTextDocument* document = HelmertMemo->document();
    const bool modified = document->isModified();
    document->setUndoRedoEnabled(false);
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    QTextBlockFormat columns;
    columns.setTabPositions(tabs);
    all.mergeBlockFormat(columns);
    document->setUndoRedoEnabled(true);
    document->setModified(modified);
}

// An empty editor gives no lines rather than one empty line, since splitting an empty string would
// give a single empty entry.
QStringList TReportWindow::Lines() const {
    const QString text = HelmertMemo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// An empty chosen name means Cancelled. The name gets ReportFileName's default extension before
// writing. Only a successful write clears the modified flag, so after a failed save the next New
// or close still prompts.
TReportWindow::SaveOutcome TReportWindow::SaveThroughDialog() {
    const QString chosen = dialogs_.SaveFileName(this, QStringLiteral("Save As"), QString(), kFilter);
    if (chosen.isEmpty()) return SaveOutcome::Cancelled;
    QString error;
    if (!SaveReport(ReportFileName(chosen), Lines(), error)) {
        dialogs_.ShowMessage(this, error);
        return SaveOutcome::Failed;
    }
    HelmertMemo->document()->setModified(false);
    return SaveOutcome::Saved;
}

// Unmodified text passes straight through. Yes saves and keeps the text, No clears the editor, and
// Cancel or any other answer returns false. For example, Open after No clears the editor and then
// shows the file dialog; if that dialog is cancelled, the window is left empty.
bool TReportWindow::New1Click() {
    if (!HelmertMemo->document()->isModified()) return true;
    switch (dialogs_.MessageDlg(this, QStringLiteral("The data will be lost. Save it now?"),
                                TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel)) {
    case mrYes:
        // A cancelled save dialog lets the command go on with the text kept; a failed save does not.
        return SaveThroughDialog() != SaveOutcome::Failed;
    case mrNo:
        HelmertMemo->clear();
        return true;
    default:
        return false;
    }
}

void TReportWindow::FileOpenClick() {
    // Run first, so unsaved text is dealt with before the file dialog appears.
    if (!New1Click()) return;
    bool readOnly = false;
    const QString path =
        dialogs_.OpenFileNameReadOnly(this, QStringLiteral("Open"), QString(), kFilter, readOnly);
    if (path.isEmpty()) return;
    QStringList lines;
    QString error;
    if (!LoadReport(path, lines, error)) {
        dialogs_.ShowMessage(this, error);
        return;
    }
    // SetReport keeps the earlier modified state, so the flag is cleared explicitly here.
    // Otherwise a freshly opened file would prompt to save on close.
    SetReport(lines);
    HelmertMemo->setFocus();
    HelmertMemo->document()->setModified(false);
    // readOnly is written back by the dialog through the reference. It locks typing and pasting
    // until another file is opened with the choice off.
    HelmertMemo->setReadOnly(readOnly);
}

void TReportWindow::FileSaveAsClick() {
    SaveThroughDialog();
}

void TReportWindow::FileExitClick() {
    close();
}

// Marks a shown window as modified, so closing a report that was only displayed still asks whether
// to save it.
void TReportWindow::FormShow() {
    HelmertMemo->document()->setModified(true);
}

void TReportWindow::FormCloseQuery(bool& canClose) {
    canClose = New1Click();
}

// Every box is unchecked in a first pass and enabled in a second. Null entries are skipped.
void TReportWindow::FormClose() {
    for (QCheckBox* box : reportBoxes_)
        if (box) box->setChecked(false);
    for (QCheckBox* box : reportBoxes_)
        if (box) box->setEnabled(true);
}

void TReportWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Only the program's own show marks the text modified.
    if (!event->spontaneous()) FormShow();
}

// The close box, "E&xit" and Escape all end in reject(), which runs the close request once.
void TReportWindow::closeEvent(QCloseEvent* event) {
    // The event itself is refused. reject() hides the dialog through QDialog::reject only when the
    // prompt allows it, so a cancelled prompt leaves the window open.
    event->ignore();
    reject();
}

void TReportWindow::reject() {
    bool canClose = true;
    // canClose starts true, and only FormCloseQuery can turn it false.
    Guarded(dialogs_, [&] { FormCloseQuery(canClose); });
    if (!canClose) return;
    // Reached only when the close goes ahead, so the caller's boxes are reset once per actual
    // close.
    FormClose();
    QDialog::reject();
}

} // namespace varnel
