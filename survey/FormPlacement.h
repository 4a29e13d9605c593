// A window's state, position and size in the settings file, section = the window's object name:
// "WindowState" (0 normal, 1 minimised, 2 maximised), "Left", "Top", "Width", "Height".
#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace varnel {

struct TFormPlacement {
    int Left = 0;
    int Top = 0;
};

// Left and Top below 0 become 0; then at or beyond the screen's width (height) 0. Right and bottom
// edges are not checked.
TFormPlacement ClampPlacement(TFormPlacement placement, QSize screen);

// Writes the five keys ("%i"). False when the settings file cannot be written.
bool SaveFormPlacement(const QWidget& form, const QString& iniFile);
// Reads the section: "WindowState" 2 maximises and stops; otherwise Left and Top (default 0) and,
// when withSize is 1, Width and Height (default: the current size), clamped to the primary screen.
void RestoreFormPlacement(QWidget& form, int withSize, const QString& iniFile);

} // namespace varnel
