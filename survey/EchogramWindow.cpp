/*
 * Holds the echogram history and paints it. DrawEchogram clamps the sample count, keeps the range
 * defaults, pushes one depth into History and asks for a repaint. paintEvent then gets every pixel
 * from EchogramLayout, which also writes each sample's screen row back into History. It draws the
 * water columns and bottom lines, the profile, the dotted scale lines with labels, and last the
 * current-depth box with its leader. DataWidth and Interval are read from the INI section ECHOGRAM
 * at each show the program makes and written back at close.
 */
#include "survey/EchogramWindow.h"

#include "platform/Application.h"
#include "platform/ColorQt.h"
#include "platform/IniFile.h"
#include "survey/FormPlacement.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/SondaraWindows.h"

#include <QCloseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>

namespace varnel {

namespace {

const QString kSection = QStringLiteral("ECHOGRAM");

} // namespace

TEchogramWindow::TEchogramWindow(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fCanvas"));
    setWindowTitle(QStringLiteral("Acoustic Waterfall"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    resize(374, 92);
}

void TEchogramWindow::DrawEchogram(double depth, double defaultTop, double defaultBottom, int count) {
    // The count is clamped before Push so the shift never runs past the 200-place array; a count
    // of 500 becomes 200 and one of 0 becomes 1.
    count_ = ClampDataWidth(count);
    defaultTop_ = defaultTop;
    defaultBottom_ = defaultBottom;
    History.Push(depth, count_);
    update();
}

// A QRect built from two points includes both corners, so the box is 76 × 24 pixels. In the
// initial 374 × 92 window it runs from 296,66 to 371,89.
QRect TEchogramWindow::DepthBox() const {
    return {QPoint(width() - 78, height() - 26), QPoint(width() - 3, height() - 3)};
}

void TEchogramWindow::paintEvent(QPaintEvent*) {
    const int W = width(), H = height();
    // History is passed by reference because the layout stores each sample's row in it, so every
    // paint refreshes History.Row.
    const TEchogramLayout l = EchogramLayout(History, count_, defaultTop_, defaultBottom_, W, H);
    QPainter p(this);
    p.fillRect(rect(), ToQColor(kEchogramBackground));
    const QColor water = ToQColor(kEchogramWater);
    const QPen bottom(ToQColor(kEchogramBottom), 3);
    // Each column is filled with water from row 0 down to its Row, then gets a 3-pixel bottom line
    // across its width at that row.
    for (const TEchogramColumn& c : l.Columns) {
        p.fillRect(QRect(c.X0, 0, c.X1 - c.X0, c.Row), water);
        p.setPen(bottom);
        p.drawLine(c.X0, c.Row, c.X1, c.Row);
    }
    p.setPen(QPen(ToQColor(kEchogramProfile), 2));
    for (const TEchogramSegment& s : l.Profile)
        p.drawLine(s.X0, s.Y0, s.X1, s.Y1);

    p.setPen(QPen(ToQColor(kEchogramScale), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    QFont font(QStringLiteral("Arial"), 9, QFont::Bold);
    p.setFont(font);
    for (const TEchogramLine& line : l.ScaleLines) {
        // The dotted pen is set again on each pass because the label before it switched the pen to
        // black.
        p.setPen(QPen(ToQColor(kEchogramScale), 1, Qt::DotLine));
        p.drawLine(0, line.Row, W, line.Row);
        p.setPen(Qt::black);
        // The label sits 3 pixels in from the left and 2 pixels below its line.
        p.drawText(QRect(3, line.Row + 2, W, H), Qt::AlignLeft | Qt::AlignTop, line.Label);
    }
    if (l.DepthBox) {
        // The leader is drawn before the box is filled, so the box covers the leader's lower end.
        if (l.Leader) {
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(l.LeaderX, l.LeaderTop, l.LeaderX, l.LeaderBottom);
        }
        p.fillRect(DepthBox(), ToQColor(kEchogramDepthBox));
        font.setPointSize(12);
        p.setFont(font);
        p.setPen(Qt::black);
        // This text rectangle starts 3 pixels inside DepthBox's left and top edges.
        p.drawText(QRect(W - 75, H - 24, 75, 24), Qt::AlignLeft | Qt::AlignTop, l.DepthText);
    }
}

void TEchogramWindow::FormShow() {
    try {
        const TIniFile ini(windows_.IniFileName());
        // Defaults are 50 samples and 100 ms. Both are clamped, and the interval is handed to the
        // main window's echogram timer.
        DataWidth = ClampDataWidth(ini.ReadInteger(kSection, QStringLiteral("DataWidth"), 50));
        Interval = ClampEchogramInterval(ini.ReadInteger(kSection, QStringLiteral("Interval"), 100));
        windows_.SetEchogramInterval(Interval);
        if (windows_.Navset) {
            QPalette palette = this->palette();
            palette.setColor(QPalette::Window, ToQColor(windows_.Navset->CanvasColor()));
            setPalette(palette);
        }
        RestoreFormPlacement(*this, 1, windows_.IniFileName(), windows_.FirstStartPlace(*this));
    } catch (...) {
        // Settings that cannot be read leave the window as it was.
    }
}

void TEchogramWindow::FormCloseQuery() {
    // The public fields are clamped again before they are written, so the INI never gets a value
    // outside 1..200 or below 20 ms.
    DataWidth = ClampDataWidth(DataWidth);
    Interval = ClampEchogramInterval(Interval);
    TIniFile ini(windows_.IniFileName());
    ini.WriteInteger(kSection, QStringLiteral("DataWidth"), DataWidth);
    ini.WriteInteger(kSection, QStringLiteral("Interval"), Interval);
    SaveFormPlacement(*this, windows_.IniFileName());
}

void TEchogramWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows the window system makes itself, such as a restore, are skipped, so settings and
    // placement are read only when the program shows the window.
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

void TEchogramWindow::closeEvent(QCloseEvent* event) {
    // Settings and placement are saved before the base class handles the close.
    Guarded([this] { FormCloseQuery(); });
    QDialog::closeEvent(event);
}

} // namespace varnel
