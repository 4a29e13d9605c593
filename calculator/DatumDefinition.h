// The datum definition window "Datum Definition": Datum A (left, aqua fields) and Datum B (right,
// lime fields), each a name and nine values held as the texts of their edits.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TMeridaneWindows;

class Tfd : public QDialog {
    Q_OBJECT
  public:
    Tfd(TMeridaneWindows& windows, QWidget* parent = nullptr);

    // Datum A.
    QLineEdit* TargetDatumName;
    QLineEdit* WGSa;
    QLineEdit* WGSf_1;
    QLineEdit* WGSm;
    QLineEdit* WGSrx;
    QLineEdit* WGSry;
    QLineEdit* WGSrz;
    QLineEdit* WGSdx;
    QLineEdit* WGSdy;
    QLineEdit* WGSdz;
    QPushButton* Datum1Open;
    QPushButton* Datum1Save;
    // Datum B.
    QLineEdit* SourceDatumName;
    QLineEdit* LOCa;
    QLineEdit* LOCf_1;
    QLineEdit* LOCm;
    QLineEdit* LOCrx;
    QLineEdit* LOCry;
    QLineEdit* LOCrz;
    QLineEdit* LOCdx;
    QLineEdit* LOCdy;
    QLineEdit* LOCdz;
    QPushButton* Datum2Open;
    QPushButton* Datum2Save;
    QPushButton* BitBtn1; // "&Close"

  private:
    TMeridaneWindows& windows_;
};
