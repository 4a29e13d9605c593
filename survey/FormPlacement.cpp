#include "survey/FormPlacement.h"

#include "platform/IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace varnel {

TFormPlacement ClampPlacement(TFormPlacement p, QSize screen) {
    if (p.Left < 0) p.Left = 0;
    if (p.Top < 0) p.Top = 0;
    if (p.Left >= screen.width()) p.Left = 0;
    if (p.Top >= screen.height()) p.Top = 0;
    return p;
}

bool SaveFormPlacement(const QWidget& form, const QString& iniFile) {
    TIniFile ini(iniFile);
    const QString section = form.objectName();
    const int state = form.isMaximized() ? 2 : form.isMinimized() ? 1 : 0;
    bool ok = ini.WriteString(section, QStringLiteral("WindowState"), QString::number(state));
    ok = ini.WriteString(section, QStringLiteral("Left"), QString::number(form.x())) && ok;
    ok = ini.WriteString(section, QStringLiteral("Top"), QString::number(form.y())) && ok;
    ok = ini.WriteString(section, QStringLiteral("Width"), QString::number(form.width())) && ok;
    ok = ini.WriteString(section, QStringLiteral("Height"), QString::number(form.height())) && ok;
    return ok;
}

void RestoreFormPlacement(QWidget& form, int withSize, const QString& iniFile) {
    const TIniFile ini(iniFile);
    const QString section = form.objectName();
    if (ini.ReadInteger(section, QStringLiteral("WindowState"), 0) == 2) {
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
        return;
    }
    TFormPlacement p;
    p.Left = ini.ReadInteger(section, QStringLiteral("Left"), 0);
    p.Top = ini.ReadInteger(section, QStringLiteral("Top"), 0);
    if (withSize == 1)
        form.resize(ini.ReadInteger(section, QStringLiteral("Width"), form.width()),
                    ini.ReadInteger(section, QStringLiteral("Height"), form.height()));
    const QScreen* screen = QGuiApplication::primaryScreen();
    p = ClampPlacement(p, screen ? screen->size() : QSize(1, 1));
    form.move(p.Left, p.Top);
}

} // namespace varnel
