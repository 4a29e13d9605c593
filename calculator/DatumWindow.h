// The datum definition window "Datum Definition": Datum A (left, aqua fields) and Datum B (right,
// lime fields), each a name and nine values held as the texts of their edits. Any change of a
// field's text resets the main window's eight datum choosers; the open and save buttons read and
// write ".datum" files.
#pragma once

#include "calculator/DatumFile.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
namespace varnel {
class TMeridaneWindows;
} // namespace varnel

namespace varnel {

// The datum window's edits of one datum.
struct TDatumEdits {
    QLineEdit *name, *a, *f_1, *m, *rx, *ry, *rz, *dx, *dy, *dz;
};

// The texts of one datum's edits, and setting them (field by field in file order; each field whose
// text changes runs the window's change handler).
DatumDefinition DatumOf(const TDatumEdits& edits);
void SetDatum(const TDatumEdits& edits, const DatumDefinition& datum);

class TDatumWindow : public QDialog {
    Q_OBJECT
  public:
    // Creation runs FormCreate, which needs the main window of `windows` to exist.
    TDatumWindow(TMeridaneWindows& windows, QWidget* parent = nullptr);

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

    TDatumEdits DatumA() const;
    TDatumEdits DatumB() const;

    // Handlers.
    void FormCreate();
    void Datum1OpenClick(); // a ".datum" file into Datum A
    void Datum2OpenClick(); // into Datum B
    void Datum1SaveClick(); // Datum A as a ".datum" file
    void Datum2SaveClick();
    void BitBtn1Click(); // the equal-names message, then close
    void TargetDatumNameChange();

  private:
    void OpenInto(const TDatumEdits& edits);
    void SaveFrom(const TDatumEdits& edits);

    TMeridaneWindows& windows_;
};

} // namespace varnel
