// The "Average" window: the running mean of the values found and how many there are.
#pragma once

#include <QDialog>

class QLineEdit;

class TfAverage : public QDialog {
  public:
    explicit TfAverage(QWidget* parent = nullptr);
    ~TfAverage() override;

    QLineEdit* eAvrage;
    QLineEdit* eSample;
};

extern TfAverage* fAverage;
