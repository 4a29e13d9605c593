// The "About" window: product name, version and maker.
#pragma once

#include <QDialog>

class QPushButton;

class TfAbout : public QDialog {
  public:
    explicit TfAbout(QWidget* parent = nullptr);

    QPushButton* OKButton;
};
