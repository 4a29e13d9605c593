/*
 * Start-up style selection. ApplyThemeStyle reads the stored style name and, unless it is the
 * native look, hands it to ApplyStyleOrReport. ApplyStyleOrReport tries ApplyStyle and shows an
 * error box through the dialog seam when that fails.
 */
#include "survey/ThemeStyle.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"

#include <QGuiApplication>

namespace varnel {

QString ApplyThemeStyle(const QString& iniFile, TDialogSeam& dialogs) {
    // Set before the early return, so the native look's name is the default style name even when
    // nothing is applied.
    SetDefaultStyleName(SondaraDefaultStyleName());
    const QString name = TIniFile(iniFile).ReadString(QStringLiteral("APPLICATION"),
                                                      QStringLiteral("ThemeStyle"), QStringLiteral("Light"));
    if (SameTextAscii(name, SondaraDefaultStyleName())) return name;
    ApplyStyleOrReport(name, dialogs);
    return name;
}

bool ApplyStyleOrReport(const QString& name, TDialogSeam& dialogs) {
    if (ApplyStyle(name)) return true;
    dialogs.MessageBox(nullptr, QStringLiteral("Style '%1' not found.").arg(name),
                       QGuiApplication::applicationDisplayName(), MB_OK | MB_ICONERROR);
    return false;
}

} // namespace varnel
