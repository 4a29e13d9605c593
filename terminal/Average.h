// The "Average" window: the running mean of the values found and how many there are.
#pragma once

#include <QDialog>

class QLineEdit;

class TfAverage : public QDialog {
  public:
    explicit TfAverage(QWidget* parent = nullptr);

    QLineEdit* eAvrage;
    QLineEdit* eSample;
};
