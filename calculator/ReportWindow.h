// The calculation report window "Meridane Calculation Details": the report lines in an editable
// text, saved as rich text, replaced by an opened file. Created by a fit and destroyed after it.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QAction;
class QCheckBox;
class QMenuBar;
class QStatusBar;
class QTextEdit;
class QToolButton;
class QWidget;

namespace varnel {

class TDialogSeam;

class TReportWindow : public QDialog {
  public:
    // reportBoxes: the main window's ChkBoxSml, ChkBoxAfn and ChkBoxHlm, unchecked then enabled on close.
    // The prompts and file dialogs go through `dialogs`.
    TReportWindow(QWidget* owner, QList<QCheckBox*> reportBoxes, TDialogSeam& dialogs);

    // Replaces the text by the report lines in one call.
    void SetReport(const QStringList& lines);
    QStringList Lines() const;

    QWidget* SpeedBar;
    QToolButton *OpenButton, *SaveButton, *CutButton, *CopyButton, *PasteButton;
    QTextEdit* HelmertMemo;
    QStatusBar* StatusBar;
    QMenuBar* MainMenu;
    QAction *New1, *FileOpen, *FileSaveAs, *FileExit, *EditCut, *EditCopy, *EditPaste, *EditFont;

    // The save prompt: false when the user cancelled it (or a chosen save failed), so the command
    // or close that ran it goes no further.
    bool New1Click();
    void FileOpenClick();
    void FileSaveAsClick();
    void FileExitClick();
    void FormShow();
    void FormCloseQuery(bool& canClose);
    void FormClose();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Escape closes through the close request too

  private:
    // Runs the save dialog and saves; a failure is shown.
    enum class SaveOutcome { Saved, Cancelled, Failed };
    SaveOutcome SaveThroughDialog();
    QList<QCheckBox*> reportBoxes_;
    TDialogSeam& dialogs_;
};

} // namespace varnel
