// The "Average" window: the running mean of the values found and how many there are.
#pragma once

#include <QDialog>

class QLineEdit;

namespace varnel {

class TAverageWindow : public QDialog {
  public:
    explicit TAverageWindow(QWidget* parent = nullptr);

    QLineEdit* eAvrage;
    QLineEdit* eSample;
};

} // namespace varnel
