// The "TM Parameters" window: the five Transverse Mercator parameters as edit texts.
#pragma once

#include "calculator/ParameterTexts.h"

#include <QDialog>

class QLineEdit;
namespace varnel {
class TMeridaneWindows;

class TTmParametersWindow : public QDialog {
    Q_OBJECT
  public:
    TTmParametersWindow(TMeridaneWindows& windows, QWidget* parent = nullptr);

    QLineEdit* CM; // central meridian, degrees
    QLineEdit* RL; // reference latitude, degrees
    QLineEdit* SF; // scale factor
    QLineEdit* FE; // false easting, metres
    QLineEdit* FN; // false northing, metres

    // The five texts, and setting them.
    TTmParameters Parameters() const;
    void SetParameters(const TTmParameters& tm);
};

} // namespace varnel
