// The dialog "Set As New Datum": copies the estimated seven parameters, a datum name and an
// ellipsoid into Datum A or Datum B of the datum window.
#pragma once

#include "calculator/DatumWindow.h"

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace varnel {

class TDialogSeam;

class TNewDatumWindow : public QDialog {
  public:
    // datumA: TargetDatumName, WGSa, WGSf_1, WGSm … WGSdz; datumB: SourceDatumName, LOCa … LOCdz;
    // estimate: the main window's labels scale, rx, ry, rz, dx, dy, dz. The checks' boxes go through
    // `dialogs`.
    TNewDatumWindow(QWidget* owner, const TDatumEdits& datumA, const TDatumEdits& datumB,
                    const QList<QLabel*>& estimate, TDialogSeam& dialogs);

    QGroupBox* RadioGroup1;
    QRadioButton *RBA, *RBB;
    QLineEdit *NOD, *SMA, *IFL;
    QPushButton *BitBtn1, *BitBtn2;

    void FormShow();
    void RBAEnter();
    void RBBEnter();
    void BitBtn1Click();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The checks and the copy into one datum; false when a check stopped it.
    bool Overwrite(const TDatumEdits& datum, bool datumB);
    TDatumEdits a_, b_;
    QList<QLabel*> estimate_;
    TDialogSeam& dialogs_;
};

} // namespace varnel
