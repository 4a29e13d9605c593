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
};
