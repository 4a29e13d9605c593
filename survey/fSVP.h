// TfSVP: the sound velocity profile window. The automatic drawing save writes its four memos while
// cUseSVP is checked.
#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class TSondaraWindows;

class TfSVP : public QDialog {
  public:
    explicit TfSVP(TSondaraWindows& windows);

    QPlainTextEdit* mRawSVData;        // stage 1: source data
    QPlainTextEdit* mRawSVExtracted;   // stage 2: raw SV values
    QPlainTextEdit* mSortedAveragedSV; // stage 3: averaged values
    QPlainTextEdit* mSVPColumn;        // stage 4: the column in use
    QCheckBox* cUseSVP;                // "Use Sound Velocity Profile"

  private:
    [[maybe_unused]] TSondaraWindows& windows_;
};
