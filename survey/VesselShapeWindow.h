// TVesselShapeWindow: the vessel shape window. Five numbers of the vessel symbol, loaded from [VESSEL_SHAPE]
// at creation and stored by "Save && Hide"; the live survey's settings take them at every change, and the
// map timer reads them once per program run.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace varnel {

class TSondaraWindows;

struct TVesselShapeTexts;

class TVesselShapeWindow : public QDialog {
  public:
    explicit TVesselShapeWindow(TSondaraWindows& windows);
    ~TVesselShapeWindow() override;

    QLineEdit* edRadious;  // first circle's radius
    QLineEdit* edInterval; // radius added per circle
    QLineEdit* edAmount;   // number of circles
    QLineEdit* edLArrow;   // side corners' distance
    QLineEdit* edBArrow;   // bow point's distance
    QPushButton* bDefault;
    QPushButton* BitBtn1; // "Save && Hide"

    // The five texts as typed.
    TVesselShapeTexts ShapeTexts() const;

    void bDefaultClick();
    void SaveShapeClick();

  private:
    // The live survey's vessel shape from the edits.
    void WriteSettings();

    TSondaraWindows& windows_;
};

} // namespace varnel
