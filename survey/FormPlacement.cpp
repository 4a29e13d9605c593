#include "survey/FormPlacement.h"

#include "platform/IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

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

void RestoreFormPlacement(QWidget& form, int withSize, const QString& iniFile,
                          std::optional<QPoint> firstStart) {
    const TIniFile ini(iniFile);
    const QString section = form.objectName();
    if (ini.ReadInteger(section, QStringLiteral("WindowState"), 0) == 2) {
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
        return;
    }
    TFormPlacement p;
    p.Left = ini.ReadInteger(section, QStringLiteral("Left"), 0);
    p.Top = ini.ReadInteger(section, QStringLiteral("Top"), 0);
    if (firstStart && !ini.ValueExists(section, QStringLiteral("Left")) &&
        !ini.ValueExists(section, QStringLiteral("Top")))
        p = {firstStart->x(), firstStart->y()};
    if (withSize == 1)
        form.resize(ini.ReadInteger(section, QStringLiteral("Width"), form.width()),
                    ini.ReadInteger(section, QStringLiteral("Height"), form.height()));
    const QScreen* screen = QGuiApplication::primaryScreen();
    p = ClampPlacement(p, screen ? screen->size() : QSize(1, 1));
    form.move(p.Left, p.Top);
}

QPoint CentredIn(const QRect& area, const QSize& size) {
    return {std::max(area.left(), area.left() + (area.width() - size.width()) / 2),
            std::max(area.top(), area.top() + (area.height() - size.height()) / 2)};
}

QSize FrameSize(const QWidget& form, const QSize& decoration) {
    if (form.isVisible()) return form.frameGeometry().size();
    const QSize size = form.testAttribute(Qt::WA_Resized) ? form.size() : form.sizeHint();
    return size.expandedTo(form.minimumSize()) + decoration;
}

void CentreOn(QWidget& form, const QRect& area) {
    const QPoint at = CentredIn(area, FrameSize(form));
    form.move(at);
}

QRect ScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1, 1);
}

std::vector<QPoint> TileOnChart(const QRect& chart, const std::vector<QSize>& frames, int gap) {
    std::vector<QPoint> places;
    int right = chart.left() + chart.width() - gap; // the current column's right edge (exclusive)
    int top = chart.top() + gap;
    int columnWidth = 0;
    for (const QSize& frame : frames) {
        if (columnWidth > 0 && top + frame.height() > chart.top() + chart.height() - gap) {
            right -= columnWidth + gap;
            top = chart.top() + gap;
            columnWidth = 0;
        }
        places.emplace_back(std::max(chart.left(), right - frame.width()), std::max(chart.top(), top));
        top += frame.height() + gap;
        columnWidth = std::max(columnWidth, frame.width());
    }
    return places;
}

} // namespace varnel
