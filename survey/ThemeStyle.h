// Sondara's visual style at start-up.
#pragma once

#include <QString>

namespace varnel {

class TDialogSeam;

// The name of Sondara's native look, in which no style is applied.
inline QString SondaraDefaultStyleName() {
    return QStringLiteral("Varnel Sondara - Default");
}

// Reads [APPLICATION] ThemeStyle (default "Light") from the settings file and applies it: the native
// look's name applies nothing; an unknown name gives an error box naming the style and leaves the
// native look. Makes the native look the program's default style name first. Returns the name read.
QString ApplyThemeStyle(const QString& iniFile, TDialogSeam& dialogs);
// Applies a style by name; an unknown name gives the error box naming the style ("Style '<name>' not
// found.") and leaves the default look. Returns whether the style was applied.
bool ApplyStyleOrReport(const QString& name, TDialogSeam& dialogs);

} // namespace varnel
