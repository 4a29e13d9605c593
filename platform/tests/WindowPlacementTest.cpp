// Window places kept on the screen through restarts, and status texts that never widen a window.
#include "platform/WindowPlacement.h"
#include "platform/IniFile.h"
#include "platform/StatusText.h"
#include "platform/WindowFit.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using varnel::ClampFrame;
using varnel::RestoreFormPlacement;
using varnel::SaveFormPlacement;
using varnel::TIniFile;

TEST(WindowPlacement, FramesAreClampedIntoTheAvailableArea) {
    const QRect screen(0, 0, 1920, 1080);
    const QRect panelled(0, 30, 1366, 738); // a top panel of 30 px
    struct Case {
        QRect area, frame;
        QPoint want;
        const char* what;
    } cases[] = {
        {screen, {100, 200, 400, 300}, {100, 200}, "inside: kept"},
        {screen, {-20, 50, 400, 300}, {0, 50}, "left of the screen"},
        {screen, {5000, 50, 400, 300}, {0, 50}, "beyond its width: to the left edge"},
        {screen, {1920, 1079, 400, 300}, {0, 780}, "at the width; the bottom moved back in"},
        {screen, {1700, -5, 400, 300}, {1520, 0}, "past the right edge: moved back in"},
        {screen, {100, 900, 400, 300}, {100, 780}, "past the bottom edge: moved back in"},
        {panelled, {893, -20, 1024, 730}, {342, 30}, "title bar above the panel"},
        {panelled, {894, 0, 2484, 900}, {0, 30}, "larger than the area: its corner (title bar) inside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect clamped = ClampFrame(c.frame, c.area);
        EXPECT_EQ(clamped.topLeft(), c.want);
        EXPECT_EQ(clamped.size(), c.frame.size());
    }
    EXPECT_EQ(varnel::LargestInside(panelled, QMargins(1, 20, 1, 1)), QSize(1364, 717));
}

class WindowPlacementIni : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString ini() const { return dir.filePath("Program.INI"); }
    void Store(const char* section, int left, int top, int width, int height) {
        TIniFile f(ini());
        f.WriteInteger(section, "WindowState", 0);
        f.WriteInteger(section, "Left", left);
        f.WriteInteger(section, "Top", top);
        f.WriteInteger(section, "Width", width);
        f.WriteInteger(section, "Height", height);
    }
    QRect Stored(const char* section) const {
        const TIniFile f(ini());
        return {f.ReadInteger(section, "Left", -1), f.ReadInteger(section, "Top", -1),
                f.ReadInteger(section, "Width", -1), f.ReadInteger(section, "Height", -1)};
    }
};

// Mended: a window never shown in a session was stored at 0,0 and came back at the top-left corner.
TEST_F(WindowPlacementIni, OnlyAShownWindowIsStored) {
    Store("Form", 120, 90, 300, 200);
    QWidget never;
    never.setObjectName("Form");
    never.resize(250, 150);
    ASSERT_TRUE(SaveFormPlacement(never, ini()));
    EXPECT_EQ(Stored("Form"), QRect(120, 90, 300, 200)) << "a window never shown keeps its stored place";

    QWidget shown;
    shown.setObjectName("Form");
    shown.resize(250, 150);
    RestoreFormPlacement(shown, 0, ini());
    shown.show();
    QApplication::processEvents();
    const QRect frame = shown.frameGeometry();
    shown.hide(); // closed before the program ends: the frame it had is stored
    ASSERT_TRUE(SaveFormPlacement(shown, ini()));
    EXPECT_EQ(Stored("Form"), QRect(frame.topLeft(), shown.size()));
    EXPECT_EQ(frame.topLeft(), QPoint(120, 90));
}

// Restarts with the settings file left behind: the frame comes back where it was, each time.
TEST_F(WindowPlacementIni, RestartsKeepTheFrameWhereItWas) {
    const QRect area = varnel::ScreenArea();
    Store("Form", area.left() + 83, area.top() + 72, 220, 140);
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        QWidget form;
        form.setObjectName("Form");
        form.show();
        RestoreFormPlacement(form, 1, ini());
        QApplication::processEvents();
        EXPECT_EQ(form.frameGeometry().topLeft(), area.topLeft() + QPoint(83, 72));
        EXPECT_EQ(form.size(), QSize(220, 140));
        ASSERT_TRUE(SaveFormPlacement(form, ini()));
        EXPECT_EQ(Stored("Form"), QRect(area.left() + 83, area.top() + 72, 220, 140));
    }
}

// Mended: a settings file from a 1920×1080 screen left the main window three-quarters off a 1366×768
// one, and a title bar above the screen stayed there.
TEST_F(WindowPlacementIni, APlaceFromALargerScreenIsClampedWithItsTitleBarOnTheScreen) {
    const QRect small(0, 0, 1366, 768);
    Store("Main", 894, 0, 1600, 1000);
    QWidget main;
    main.setObjectName("Main");
    RestoreFormPlacement(main, 1, ini(), std::nullopt, small);
    EXPECT_LE(main.width(), small.width());
    EXPECT_LE(main.height(), small.height());
    EXPECT_TRUE(small.contains(QRect(main.pos(), main.size()))) << main.x() << "," << main.y();

    Store("Tool", 1300, -20, 300, 200);
    QWidget tool;
    tool.setObjectName("Tool");
    tool.resize(300, 200);
    RestoreFormPlacement(tool, 0, ini(), std::nullopt, small);
    EXPECT_EQ(tool.pos(), QPoint(1066, 0));

    // The rule for a left edge beyond the screen is kept: to the left edge.
    Store("Far", 5000, 100, 300, 200);
    QWidget far;
    far.setObjectName("Far");
    far.resize(300, 200);
    RestoreFormPlacement(far, 0, ini(), std::nullopt, QRect(0, 0, 1920, 1080));
    EXPECT_EQ(far.pos(), QPoint(0, 100));
}

// Runs Qt's events until the window system's reports, and the moves they cause, are handled (the
// offscreen platform reports a move at once).
void HandleReports() {
    for (int round = 0; round < 8; ++round)
        QApplication::processEvents();
}

// Mended: a window manager that answered late, or a program ended soon after a start, stored the
// window manager's place instead of the one the window was sent to (the watch decided by time).
TEST_F(WindowPlacementIni, AWindowKeepsThePlaceItWasSentToUntilTheUserMovesIt) {
    const QRect area = varnel::ScreenArea();
    const QPoint sent = area.topLeft() + QPoint(83, 72);
    Store("Form", sent.x(), sent.y(), 240, 160);
    QWidget form;
    form.setObjectName("Form");
    RestoreFormPlacement(form, 1, ini());
    form.show();
    // The window manager puts the window at a place of its own; the program ends before it has
    // handled that report.
    form.windowHandle()->setFramePosition(sent + QPoint(280, 40));
    ASSERT_TRUE(SaveFormPlacement(form, ini()));
    EXPECT_EQ(Stored("Form"), QRect(sent, QSize(240, 160)));
    // Once handled, the window goes back to its place.
    HandleReports();
    EXPECT_EQ(form.frameGeometry().topLeft(), sent);
    ASSERT_TRUE(SaveFormPlacement(form, ini()));
    EXPECT_EQ(Stored("Form").topLeft(), sent);
    // The user's move is stored where the user put it, also once the window is hidden.
    form.windowHandle()->setFramePosition(sent + QPoint(40, 30));
    HandleReports();
    form.hide();
    ASSERT_TRUE(SaveFormPlacement(form, ini()));
    EXPECT_EQ(Stored("Form").topLeft(), sent + QPoint(40, 30));
}

// Mended: a window dragged by the user within a second of its placing went back to where it was
// sent. A window manager's own place before it maps the window, and its framing offsets after
// that, are still undone. Nothing here depends on how soon the reports come.
TEST(WindowPlacement, AUsersMoveStaysAndAWindowManagersOffsetIsUndone) {
    const QRect area = varnel::ScreenArea();
    const QPoint sent = area.topLeft() + QPoint(60, 50);
    struct Case {
        const char* what;
        bool beforeMapping; // reported before the window manager has mapped the window
        std::function<QPoint(const QMargins&)> movedTo;
        bool kept; // the window stays where it was moved
    } cases[] = {
        {"the user's move as soon as the window shows", false,
         [&](const QMargins&) { return sent + QPoint(170, 90); }, true},
        {"the user's move by a few pixels", false, [&](const QMargins&) { return sent + QPoint(7, 3); },
         true},
        {"the user's move up and left", false, [&](const QMargins&) { return sent + QPoint(-40, -30); },
         true},
        {"framed late: off by the margin and the title bar", false,
         [&](const QMargins& d) { return sent - QPoint(d.left(), d.top()); }, false},
        {"framed again: off by the title bar", false,
         [&](const QMargins& d) { return sent + QPoint(0, d.top()); }, false},
        {"placed by the window manager before it maps the window", true,
         [&](const QMargins&) { return sent + QPoint(280, 0); }, false},
        {"framed by the window manager before it maps the window", true,
         [&](const QMargins& d) { return sent + QPoint(d.left(), d.top()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget form;
        form.resize(240, 160);
        varnel::PlaceFrame(form, sent);
        form.show();
        if (!c.beforeMapping) {
            HandleReports();
            ASSERT_EQ(form.frameGeometry().topLeft(), sent);
        }
        const QMargins decoration = form.windowHandle()->frameMargins();
        ASSERT_FALSE(decoration.isNull()) << "the offscreen windows are framed";
        const QPoint moved = c.movedTo(decoration);
        form.windowHandle()->setFramePosition(moved); // from outside the program
        HandleReports();
        EXPECT_EQ(form.frameGeometry().topLeft(), c.kept ? moved : sent);
        EXPECT_EQ(varnel::ShownFrame(form)->topLeft(), c.kept ? moved : sent);
    }
}

// Mended: a long status text raised the status bar's minimum width, and fitting grew the window to
// it, past the screen (a log-failure text of 1,663 px made a main window 2,484 px wide).
TEST(StatusText, ALongTextIsShortenedAndWholeInItsTooltip) {
    QMainWindow window;
    window.setObjectName("Main");
    window.setCentralWidget(new QWidget);
    auto* panel = new varnel::TStatusText;
    auto* permanent = new varnel::TStatusText;
    window.statusBar()->addWidget(panel, 1);
    window.statusBar()->addPermanentWidget(permanent);
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();
    const int minimum = window.minimumSizeHint().width();

    QString text = QStringLiteral("Coordinates log not written since 09:05:30: No space left on device");
    while (window.fontMetrics().horizontalAdvance(text) < 1700)
        text += QStringLiteral("; Simple XYZ log not written since 09:05:30: No space left on device");
    permanent->setText(text);
    panel->setText(QStringLiteral("Draw polygon to select tracks (right-click to finish)"));
    varnel::FitToContent(&window);
    QApplication::processEvents();
    EXPECT_EQ(window.width(), 400);
    EXPECT_EQ(window.minimumSizeHint().width(), minimum);
    EXPECT_LE(window.width(), varnel::ScreenArea().width());
    EXPECT_EQ(permanent->toolTip(), text);
    EXPECT_EQ(permanent->text(), text);
    EXPECT_TRUE(permanent->ShownText().endsWith(QChar(0x2026))) << permanent->ShownText().toStdString();
    EXPECT_LE(permanent->width(), window.width());
    permanent->clear();
    EXPECT_EQ(permanent->toolTip(), QString());
}

// Panels of a status line: what each gets of the line's width.
TEST(StatusPanels, ThePanelsShareTheLineNarrowTextsFirst) {
    const struct {
        const char* what;
        std::vector<int> needs;
        int width;
        std::vector<int> shares;
    } cases[] = {
        {"all fit: each its need", {100, 200, 300}, 700, {100, 200, 300}},
        {"an empty panel gets nothing", {0, 200, 0}, 700, {0, 200, 0}},
        {"the narrow keeps its need, the others share the rest", {100, 900, 800}, 700, {100, 300, 300}},
        {"none fits an equal share: equal, odd pixels first", {500, 600, 700}, 301, {101, 100, 100}},
        {"a need just below the share stays", {233, 900, 900}, 700, {233, 234, 233}},
        {"no room at all", {100, 100}, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(varnel::ShareStatusWidth(c.needs, c.width), c.shares);
    }
}

// A status line that may take only so many lines: a longer text ends its last line with "…", whole
// in its tooltip, and the line asks for no more height than those lines take.
TEST(StatusPanels, ATextTakesNoMoreLinesThanTheLineAllows) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new varnel::TStatusPanels;
    layout->addWidget(line);
    varnel::TStatusText* panel = line->AddPanel();
    window.resize(240, 200);
    window.show();
    QString longText = QStringLiteral("Port /dev/ttyUSB10 could not be opened:");
    panel->setText(longText);
    while (panel->WrappedLines(200).size() < 6) {
        longText += QStringLiteral(" no such file or directory");
        panel->setText(longText);
    }
    const QString shortText = QStringLiteral("Connected");
    const struct {
        const char* what;
        QString text;
        int most, lines;
        bool shortened;
    } cases[] = {
        {"all the lines it needs", longText, 0, -1, false},
        {"two lines, the second shortened", longText, 2, 2, true},
        {"one line, shortened", longText, 1, 1, true},
        {"a text within the limit stays whole", shortText, 2, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        line->SetMostLines(c.most);
        panel->setText(c.text);
        QApplication::processEvents();
        const QStringList all = panel->WrappedLines(panel->contentsRect().width() - 2 * panel->margin());
        const QStringList shown = panel->ShownLines();
        const int lines = c.lines < 0 ? static_cast<int>(all.size()) : c.lines;
        ASSERT_EQ(shown.size(), lines) << panel->ShownText().toStdString();
        if (lines > 1) EXPECT_EQ(shown.first(), all.first());
        EXPECT_EQ(shown.last().endsWith(QChar(0x2026)), c.shortened) << shown.last().toStdString();
        if (!c.shortened) EXPECT_EQ(shown.join(QString()), c.text);
        EXPECT_EQ(panel->toolTip(), c.text);
        EXPECT_EQ(line->minimumSizeHint().height(), panel->LinesHeight(lines));
    }
}

// A part of a status text (a device path) shortened in its middle, by as few characters as the room
// needs, so the text after it (the reason) stays whole. The room here is counted in characters.
TEST(StatusText, APartIsShortenedInItsMiddleByAsFewCharactersAsNeeded) {
    const QString path = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    const QString failure =
        QStringLiteral("Port ") + path + QStringLiteral(" could not be opened: No such file or directory");
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    const QString odd = QStringLiteral("Port /dev/") + smile + smile + smile + QStringLiteral(" closed");
    const struct {
        const char* what;
        QString text;
        qsizetype from, length;
        qsizetype room;
        QString shown;
    } cases[] = {
        {"fits: as it is", failure, 5, path.size(), failure.size(), failure},
        {"ten too long: eleven out of the middle, one \"…\" in", failure, 5, path.size(), failure.size() - 10,
         QString::fromUtf8(
             "Port /dev/serial/by-id/usb-FTDI…_UART_A50285BI-if00-port0 could not be opened: No "
             "such file or directory")},
        {"no room even so: the first and last character stay", failure, 5, path.size(), 20,
         QString::fromUtf8("Port /…0 could not be opened: No such file or directory")},
        {"the part at the end", QStringLiteral("Connected to /dev/ttyUSB10"), 13, 13, 20,
         QString::fromUtf8("Connected to /de…B10")},
        {"a part of two characters stays", QStringLiteral("Port ab failed"), 5, 2, 5,
         QStringLiteral("Port ab failed")},
        {"no part", failure, 0, 0, 20, failure},
        {"a surrogate pair is never split", odd, 5, 11, odd.size() - 3,
         QStringLiteral("Port /dev") + QChar(0x2026) + smile + QStringLiteral(" closed")},
        {"a surrogate pair at the part's end stays", odd, 10, 6, 12,
         QStringLiteral("Port /dev/") + smile + QChar(0x2026) + smile + QStringLiteral(" closed")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString shown = varnel::ShortenInMiddle(c.text, c.from, c.length,
                                                      [&](const QString& t) { return t.size() <= c.room; });
        EXPECT_EQ(shown.toStdString(), c.shown.toStdString());
    }
}

// Mended: where the status line kept one line, a port failure lost its reason ("Port
// /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 co…"). The path is shortened in its
// middle first; the reason reads whole, and the whole text stays in the tooltip.
TEST(StatusPanels, APortFailureKeepsItsReasonWhereTheLineHasNoRoom) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new varnel::TStatusPanels;
    layout->addWidget(line);
    varnel::TStatusText* panel = line->AddPanel();
    window.show();
    const QString path = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    const QString reason = QStringLiteral(" could not be opened: No such file or directory");
    const QString text = QStringLiteral("Port ") + path + reason;
    const QFontMetrics metrics = panel->fontMetrics();
    for (const int most : {1, 2}) {
        SCOPED_TRACE(most);
        line->SetMostLines(most);
        // Room on `most` lines for the text with half its path.
        const int room = (metrics.horizontalAdvance(text) - metrics.horizontalAdvance(path) / 2) / most;
        window.resize(room + 40, 100);
        panel->setText(text, 5, path.size());
        QApplication::processEvents();
        const QStringList shown = panel->ShownLines();
        EXPECT_EQ(shown.size(), most);
        const QString joined = shown.join(QString());
        EXPECT_TRUE(joined.startsWith(QStringLiteral("Port /dev/"))) << joined.toStdString();
        EXPECT_TRUE(joined.endsWith(reason)) << joined.toStdString();
        EXPECT_TRUE(joined.contains(QChar(0x2026))) << joined.toStdString();
        EXPECT_EQ(panel->toolTip(), text);
        // Without a part to shorten, the reason is cut.
        panel->setText(text);
        EXPECT_FALSE(panel->ShownText().endsWith(reason));
    }
}

// Fitting grows a window to its content's minimum, but never past the screen's available area.
TEST(WindowPlacement, FittingNeverWidensAWindowPastTheScreen) {
    const QRect area = varnel::ScreenArea();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setSizeConstraint(QLayout::SetNoConstraint); // the window sizes itself
    auto* wide = new QLabel;
    wide->setMinimumSize(area.width() + 500, 20);
    layout->addWidget(wide);
    window.resize(300, 200);
    window.show();
    varnel::FitToContent(&window);
    QApplication::processEvents();
    EXPECT_LE(window.frameGeometry().width(), area.width());
}

} // namespace
