// A colour box: a drop-down list of the class library's standard colours, each shown with its swatch.
#pragma once

#include "platform/Color.h"

#include <QComboBox>
#include <functional>

namespace varnel {

class TColorBox : public QComboBox {
  public:
    explicit TColorBox(QWidget* parent = nullptr);
    // The chosen colour (black when none is chosen).
    TColor Selected() const;
    // Chooses a colour; one that is not in the list is added at the end. Runs no change handler.
    void SetSelected(TColor color);
    // Told of every change of the chosen colour, by the user or by code (copies of the colour follow
    // it; a change handler does not belong here).
    std::function<void()> OnChosen;
};

} // namespace varnel
