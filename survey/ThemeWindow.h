// TThemeWindow: the theme selection window. A click on a style name applies it at once as a preview with a
// matching canvas background; "Save && Exit" stores the name as the style start-up applies; "Cancel"
// returns to the style that was active when the window was shown; the close box keeps the preview
// for this run without storing it.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace varnel {

class TSondaraWindows;

class TThemeWindow : public QDialog {
  public:
    explicit TThemeWindow(TSondaraWindows& windows);

    QLabel* lInfo; // "Available themes: N. Select to preview."
    QListWidget* lbThemeList;
    QPushButton* bSaveExit;  // "Save && Exit"
    QPushButton* bCancel;    // "Cancel"
    QString OpenedStyleName; // the style active when the window was last shown

    // Handlers.
    void FormShow();
    void lbThemeListClick();
    void bSaveExitClick();
    void bCancelClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Applies a style (an unknown name gives the error box) and gives the canvas the active
    // palette's window colour.
    void ApplyWithBackground(const QString& name);

    TSondaraWindows& windows_;
};

} // namespace varnel
