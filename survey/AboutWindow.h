// TSondaraAboutWindow: the about window: the program's name and version, the maker's name and web address,
// OK.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace varnel {

class TSondaraWindows;

class TSondaraAboutWindow : public QDialog {
  public:
    explicit TSondaraAboutWindow(TSondaraWindows& windows);

    QLabel* lProduct;
    QLabel* lVersion;
    QLabel* lMaker;
    QLabel* lAddress;
    QPushButton* OKButton;

  private:
    [[maybe_unused]] TSondaraWindows& windows_;
};

} // namespace varnel
