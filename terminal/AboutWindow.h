// The "About" window: product name, version and maker.
#pragma once

#include <QDialog>

class QPushButton;

namespace varnel {

class TTervalisAboutWindow : public QDialog {
  public:
    explicit TTervalisAboutWindow(QWidget* parent = nullptr);

    QPushButton* OKButton;
};

} // namespace varnel
