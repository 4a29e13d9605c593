// The about window: product name and version. Its creation captions the main window.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
namespace varnel {
class TMeridaneWindows;

class TMeridaneAboutWindow : public QDialog {
    Q_OBJECT
  public:
    // Runs FormCreate: the main window's caption becomes "Varnel " + SoftName + " " + Version.
    TMeridaneAboutWindow(TMeridaneWindows& windows, QWidget* parent = nullptr);

    // The maker's web address, opened by a click on the product name.
    static const QString WebAddress;

    QLabel* SoftName;
    QLabel* Version;
    QLabel* Notice;
    QLabel* Address;
    QPushButton* BitBtn1;

    void FormCreate();
    void urlMeridaneClick();

  private:
    TMeridaneWindows& windows_;
};

} // namespace varnel
