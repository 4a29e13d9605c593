// The units window: the four output precisions as edit texts, each with an up-down button. Its window
// set passes it to the geodetic routines and Meridane's formatters, which read the decimals at every
// number they write, so an edit takes effect at the next conversion.
#pragma once

#include "geodesy/OutputPrecisions.h"

#include <QDialog>

class QLineEdit;
namespace varnel {
class TMeridaneWindows;
class TUpDown;

class TUnitsWindow : public QDialog, public varnel::OutputPrecisions {
    Q_OBJECT
  public:
    TUnitsWindow(varnel::TMeridaneWindows& windows, QWidget* parent = nullptr);

    // The edits' current texts.
    std::string UDist() const override;
    std::string UDeg() const override;
    std::string UMin() const override;
    std::string USec() const override;

    QLineEdit* UDistEdit;
    QLineEdit* UDegEdit;
    QLineEdit* UMinEdit;
    QLineEdit* USecEdit;
    TUpDown* UpDown1;
    TUpDown* UpDown2;
    TUpDown* UpDown3;
    TUpDown* UpDown4;

  protected:
    // Centred on the main window when first shown; shown again, where the user left it.
    void showEvent(QShowEvent* event) override;
};

// An up-down button bound to an edit: a step writes the new position into the edit as text.
class TUpDown : public QWidget {
    Q_OBJECT
  public:
    TUpDown(QLineEdit* associate, int position, int min, int max, QWidget* parent = nullptr);
    int Position() const { return position_; }
    // Moves by `delta` steps within the range and writes the position into the edit.
    void Step(int delta);

  private:
    QLineEdit* associate_;
    int position_, min_, max_;
};

} // namespace varnel
