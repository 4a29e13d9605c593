// The coordinate clipboard "Varnel Meridane Clipboard": three edits holding the coordinates of
// the last copied panel, closed with "Dismiss".
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TMeridaneWindows;

class Tfc : public QDialog {
    Q_OBJECT
  public:
    Tfc(TMeridaneWindows& windows, QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPushButton* BitBtn1; // "Dismiss"

    // Copies a panel's three edits into Edit1..Edit3; a panel without a third edit (null) puts a
    // single blank into Edit3. The window is neither shown nor hidden.
    void Copy(const QLineEdit* first, const QLineEdit* second, const QLineEdit* third);
    // Pastes Edit1..Edit3 into a panel's edits (a null third is skipped); nothing while any of the
    // three holds the empty text.
    void Paste(QLineEdit* first, QLineEdit* second, QLineEdit* third) const;

    void BitBtn1Click(); // hides the window
};
