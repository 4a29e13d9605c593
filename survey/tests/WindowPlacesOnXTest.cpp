// Sondara's windows under a real X server with a window manager (Xvfb and openbox) at the screen size
// given by VARNEL_X_SCREEN ("1366x768"): where every window without a stored place opens, read from
// the window manager's frames, and the colours the style paints, grabbed from the screen. The window
// set runs in this process on that server. Skipped where Xvfb, openbox or the X connection's library
// is missing; a window manager that frames late is waited for.
#include "canvas/VarnelCanvas.h"
#include "platform/Application.h"
#include "platform/WindowFit.h"
#include "platform/WindowPlacement.h"
#include "platform/testing/EventWait.h"
#include "platform/testing/Legibility.h"
#include "platform/testing/XClient.h"
#include "platform/testing/XServer.h"
#include "positioning/NTRIPSettingsWindow.h"
#include "survey/AboutWindow.h"
#include "survey/BatteryWindow.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/EchogramWindow.h"
#include "survey/FormPlacement.h"
#include "survey/LatencyWindow.h"
#include "survey/MainWindow.h"
#include "survey/MapTick.h"
#include "survey/MessageWindow.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/RunlineWindow.h"
#include "survey/SurveySession.h"
#include "survey/SvpGraphWindow.h"
#include "survey/SvpWindow.h"
#include "survey/ThemeWindow.h"
#include "survey/VesselShapeWindow.h"
#include "survey/testing/ArrangedState.h"
#include "survey/testing/SondaraTestKit.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using varnel::testing::WaitFor;

// Why the tests skip; empty when the X server runs.
QString& SkipReason() {
    static QString why;
    return why;
}
QString& XDisplay() {
    static QString display;
    return display;
}

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

using varnel::testing::TXClient;

// Calls `shown` at each show the program makes of `form` while it lives, before the window's own
// handlers and the filters installed before it (where its place is chosen) see the show.
class TShowWatch : public QObject {
  public:
    TShowWatch(QWidget& form, std::function<void()> shown) : form_(form), shown_(std::move(shown)) {
        form.installEventFilter(this);
    }
    ~TShowWatch() override { form_.removeEventFilter(this); }
    TShowWatch(const TShowWatch&) = delete;
    TShowWatch& operator=(const TShowWatch&) = delete;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous()) shown_();
        return false;
    }

  private:
    QWidget& form_;
    std::function<void()> shown_;
};

class WindowPlacesOnX : public varnel::testing::SondaraTest {
  protected:
    void SetUp() override {
        if (!SkipReason().isEmpty()) GTEST_SKIP() << SkipReason().toStdString();
        SondaraTest::SetUp();
        client = std::make_unique<TXClient>(XDisplay());
        ASSERT_TRUE(client->Ok());
    }

    // The window's frame as the window manager draws it, once it stands where the program sent it
    // and has kept that place over a few of the program's event rounds.
    std::optional<QRect> SettledFrame(const QWidget& form) {
        std::optional<QRect> last;
        int same = 0;
        WaitFor([&] {
            const std::optional<QRect> sent = varnel::ShownFrame(form);
            const std::optional<QRect> frame = client->Frame(static_cast<TXClient::TWindow>(form.winId()));
            same = frame && frame == last && sent && sent->topLeft() == frame->topLeft() ? same + 1 : 0;
            last = frame;
            return same >= 5;
        });
        return same >= 5 ? last : std::nullopt;
    }

    static QRect OnScreen(const QWidget* child) {
        return child && child->isVisible() ? QRect(child->mapToGlobal(QPoint(0, 0)), child->size()) : QRect();
    }

    struct TWatchedOnScreen {
        std::string what;
        QRect rect;
        varnel::TWatched kind;
    };

    // What no first place of `form` may cover: the menu, the tool bars, the status bar and the
    // warnings standing on it, the status box at its widest, the chart's centre and the depths the
    // other windows show.
    std::vector<TWatchedOnScreen> Watched(varnel::TSondaraWindows& w, const QWidget& form) {
        using varnel::TWatched;
        varnel::TSondaraMainWindow& nav = *w.FNav;
        std::vector<TWatchedOnScreen> watched{
            {"the menu", OnScreen(nav.menuBar()), TWatched::ToolBar},
            {"the real-time bar", OnScreen(nav.tRealtime), TWatched::ToolBar},
            {"the drawing bar", OnScreen(nav.tDraw), TWatched::ToolBar},
            {"the shape bar", OnScreen(nav.tShape), TWatched::ToolBar},
            {"the status bar", OnScreen(nav.sStatusBar), TWatched::StatusBar}};
        for (const varnel::TStatusText* warning : nav.Warnings())
            if (warning->isVisible())
                watched.push_back({"the warning \"" + warning->text().toStdString() + "\"", OnScreen(warning),
                                   TWatched::Warning});
        watched.push_back({"the status box",
                           nav.fcad->GGAOverlayBox(varnel::WideStatusBoxText())
                               .translated(nav.fcad->mapToGlobal(QPoint(0, 0))),
                           TWatched::StatusBox});
        const QPoint centre = OnScreen(nav.Panel4).center();
        const int c = varnel::kChartCentreClearance;
        watched.push_back({"the chart's centre", QRect(centre - QPoint(c, c), QSize(2 * c + 1, 2 * c + 1)),
                           TWatched::ChartCentre});
        if (w.fRealtime->isVisible() && &form != w.fRealtime.get()) {
            watched.push_back(
                {"the high-frequency depth", OnScreen(w.fRealtime->DepthFrameHi), TWatched::Depth});
            watched.push_back(
                {"the low-frequency depth", OnScreen(w.fRealtime->DepthFrameLo), TWatched::Depth});
        }
        if (w.fCanvas->isVisible() && &form != w.fCanvas.get())
            watched.push_back({"the echogram's depth",
                               w.fCanvas->DepthBox().translated(w.fCanvas->mapToGlobal(QPoint(0, 0))),
                               TWatched::Depth});
        return watched;
    }

    // Whether a frame of `size` fits somewhere on the screen clear of every one of `taken` by the
    // placement gap, tried on a 4-pixel grid.
    static bool Room(const QSize& size, const std::vector<QRect>& taken) {
        const QRect area = varnel::ScreenArea();
        const int gap = varnel::kPlacementGap;
        for (int y = area.top(); y + size.height() <= area.top() + area.height(); y += 4)
            for (int x = area.left(); x + size.width() <= area.left() + area.width(); x += 4) {
                const QRect frame(QPoint(x, y), size);
                bool clear = true;
                for (const QRect& t : taken)
                    if (!t.isEmpty() && frame.intersects(t.adjusted(-gap, -gap, gap, gap))) {
                        clear = false;
                        break;
                    }
                if (clear) return true;
            }
        return false;
    }

    // The frame size the finder allows for a window at its first show, before the window manager
    // has framed it: the decoration it gets, with room for a title bar and a resize handle at least.
    static QSize AllowedSize(const QWidget& form, const QRect& frame) {
        const QRect inside = form.geometry();
        const QMargins decoration(inside.left() - frame.left(), inside.top() - frame.top(),
                                  frame.right() - inside.right(), frame.bottom() - inside.bottom());
        return inside.size().grownBy(
            QMargins(std::max(decoration.left(), 4), std::max(decoration.top(), varnel::kTitleBarAllowance),
                     std::max(decoration.right(), 4), std::max(decoration.bottom(), 8)));
    }

    // Checks the place `form` was shown at against what the surveyor watched when it was placed
    // (`watched`; else what is watched now) and the windows standing (the main window aside)
    // wherever the screen has room for that: clear of the warnings where there is room for that,
    // then of the warnings and the depths, and so on down to the chart's centre, which a window
    // covers first. The room is sought for the frame the finder allows for.
    void CheckPlace(varnel::TSondaraWindows& w, QWidget& form,
                    std::optional<std::vector<TWatchedOnScreen>> watchedAtShow = std::nullopt) {
        SCOPED_TRACE(form.objectName().toStdString());
        ASSERT_TRUE(form.isVisible());
        const std::optional<QRect> frame = SettledFrame(form);
        ASSERT_TRUE(frame) << "the window manager never framed it where it was sent";
        const QRect area = varnel::ScreenArea();
        EXPECT_TRUE(area.contains(*frame)) << Text(*frame);
        const QSize allowed = AllowedSize(form, *frame);
        const auto watched = watchedAtShow ? *watchedAtShow : Watched(w, form);
        std::vector<QRect> taken;
        for (int kind = varnel::kWatchedKinds - 1; kind >= 0; --kind) {
            for (const auto& area : watched)
                if (static_cast<int>(area.kind) == kind) taken.push_back(area.rect);
            if (!Room(allowed, taken)) break;
            for (const auto& area : watched)
                if (static_cast<int>(area.kind) == kind)
                    EXPECT_FALSE(frame->intersects(area.rect))
                        << Text(*frame) << " over " << area.what << " " << Text(area.rect);
        }
        taken.clear();
        for (const auto& area : watched)
            taken.push_back(area.rect);
        std::vector<std::pair<std::string, QRect>> standing;
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other != &form && other != w.FNav.get() && other->isVisible() &&
                other->windowType() != Qt::Popup && other->windowType() != Qt::ToolTip)
                if (const std::optional<QRect> at =
                        client->Frame(static_cast<TXClient::TWindow>(other->winId())))
                    standing.emplace_back(other->objectName().toStdString(), *at);
        for (const auto& [name, rect] : standing)
            taken.push_back(rect);
        if (Room(allowed, taken))
            for (const auto& [name, rect] : standing)
                EXPECT_FALSE(frame->intersects(rect))
                    << Text(*frame) << " over " << name << " " << Text(rect);
    }

    // Opens `form` by `open` and checks its place against what was watched as it showed (opening a
    // window may change another: the device settings hide the real-time panel's second depth).
    void OpenAndCheckPlace(varnel::TSondaraWindows& w, QWidget& form, const std::function<void()>& open) {
        std::optional<std::vector<TWatchedOnScreen>> watched;
        {
            const TShowWatch watch(form, [&] {
                if (!watched) watched = Watched(w, form);
            });
            open();
        }
        CheckPlace(w, form, watched);
    }

    // The warnings the status bar shows while the ports and the position are lost and the depths
    // go uncorrected, as the live survey tells them.
    static void ShowWarnings(varnel::TSondaraWindows& w) {
        varnel::TSurveySession& session = w.Session();
        emit session.PortStatusChanged(
            QStringLiteral("GNSS port lost since 03:52:20: No such file or directory"));
        emit session.PositionStatusChanged(QStringLiteral("No position since 03:52:20"));
        emit session.CorrectionStatusChanged(
            QStringLiteral("Depths logged without correction: no valid sound velocity"));
        QApplication::processEvents();
    }

    std::unique_ptr<TXClient> client;
};

// Mended: every window without a stored place opened over another or over what the surveyor watches:
// places were sought on the chart only, the device settings and the run-line window were centred on
// the screen, the message window opened at 0,0 and the echogram took its place before the real-time
// panel showed its depth frames. Mended since: the status bar was not kept clear (the offsets window
// opened over its warnings at 1366×768), and where no place was clear the largest windows covered
// the least area of all that is watched alike, warnings and depths too.
TEST_F(WindowPlacesOnX, EveryFirstPlaceAndReShowKeepsClearOfWhatIsWatchedAndOfTheStandingWindows) {
    auto w = Start();
    varnel::TSondaraMainWindow& nav = *w->FNav;
    ASSERT_TRUE(SettledFrame(nav));
    // The first start's windows.
    for (QWidget* form :
         std::initializer_list<QWidget*>{w->Navset.get(), w->Offsets.get(), w->fJoystick.get()})
        CheckPlace(*w, *form);
    // The warnings stand on the status bar from here on.
    ShowWarnings(*w);
    // The windows real time opens, then the others one by one, each left standing.
    const std::vector<std::pair<QWidget*, std::function<void()>>> opened{
        {w->fRealtime.get(), [&] { nav.mRealtimeWindow1Click(); }},
        {w->fCanvas.get(), [&] { nav.ShowDepthHeard(true); }},
        {w->fSVP.get(), [&] { nav.SoundVelocityProfile1Click(); }},
        {w->FMsg.get(),
         [&] {
             w->FMsg->ShowLine(QStringLiteral("Event 1"));
             w->FMsg->Timer1->stop(); // stays while it is checked
         }},
        {w->FGPS.get(), [&] { nav.ConnectIconClick(); }},
        {w->fRunline1.get(), [&] { nav.tbRunlineClick(); }},
        {w->FShape.get(), [&] { nav.VesselShape1Click(); }},
        {w->fLatency.get(), [&] { nav.LatencyWatchSet1Click(); }},
        {w->formAbout.get(), [&] { w->formAbout->show(); }},
        {&w->NTRIPSettings(), [&] { nav.VarnelNTRIPClient1Click(); }},
        {w->fSVPGraph.get(), [&] { w->fSVPGraph->show(); }},
    };
    for (const auto& [form, open] : opened)
        OpenAndCheckPlace(*w, *form, open);
    // Shown again after others took the screen: clear of them where there is room.
    for (QWidget* form : std::initializer_list<QWidget*>{w->FMsg.get(), w->FGPS.get()})
        form->hide();
    QApplication::processEvents();
    OpenAndCheckPlace(*w, *w->fTheme, [&] { w->fTheme->show(); });
    OpenAndCheckPlace(*w, *w->FGPS, [&] { nav.ConnectIconClick(); });
    OpenAndCheckPlace(*w, *w->FMsg, [&] {
        w->FMsg->ShowLine(QStringLiteral("Event 2"));
        w->FMsg->Timer1->stop();
    });
    Stop(w);
}

// Mended: the "Stop" button read #1A1A1A on #238A23 (3.92:1) and the status box at fix 1 white on
// #FF0000 (4.00:1) as painted: the text colour was chosen on a face the style does not paint.
TEST_F(WindowPlacesOnX, TheStopButtonAndTheStatusBoxAtEveryFixReadAsPainted) {
    auto w = Start();
    varnel::TSondaraMainWindow& nav = *w->FNav;
    ASSERT_TRUE(SettledFrame(nav));
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    // The pixels the X server holds for `rect` (screen coordinates) once `widget` has painted.
    const auto grab = [&](QWidget* widget, const QRect& rect) {
        widget->repaint();
        return screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
    };
    // Recording: the button held down, the bar green.
    nav.Realtime->setChecked(true);
    nav.ShowRealtimeState(true);
    QApplication::processEvents();
    const QRect button = OnScreen(nav.Realtime);
    const QImage with = grab(nav.Realtime, button);
    nav.Realtime->setText(QString());
    const QImage without = grab(nav.Realtime, button);
    nav.Realtime->setText(QStringLiteral("Stop"));
    QString colours;
    const double ratio = varnel::testing::PaintedTextContrast(with, without, &colours);
    EXPECT_GE(ratio, varnel::kReadableContrast) << "Stop: " << colours.toStdString();

    // The status box in each fix quality's colours, as the chart paints it: its text against the
    // box's fill (the colour most of the box inside its rounded corners shows).
    varnel::TVarnelCanvas& chart = *nav.fcad;
    const QString text = varnel::WideStatusBoxText();
    varnel::testing::ArrangedView(*w->FNav).GGAOverlayText = text;
    for (const int quality : {0, 1, 2, 4, 5, 7}) {
        SCOPED_TRACE(quality);
        varnel::testing::ArrangedView(*w->FNav).GGAFixQuality = quality;
        const QRect box =
            chart.GGAOverlayBox(text).translated(chart.mapToGlobal(QPoint(0, 0))).adjusted(4, 4, -4, -4);
        const QImage painted = grab(&chart, box).convertToFormat(QImage::Format_RGB32);
        std::map<QRgb, int> counts;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                ++counts[painted.pixel(x, y)];
        ASSERT_FALSE(counts.empty());
        const auto fill = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        QImage bare(painted.size(), QImage::Format_RGB32);
        bare.fill(fill->first);
        const double boxRatio = varnel::testing::PaintedTextContrast(painted, bare, &colours);
        EXPECT_GE(boxRatio, varnel::kReadableContrast) << colours.toStdString();
    }
    varnel::testing::ArrangedView(*w->FNav).GGAOverlayText = QString();
    nav.Realtime->setChecked(false);
    nav.ShowRealtimeState(false);
    Stop(w);
}
// Mended: "No position since hh:mm:ss" was painted plain red, #FF0000 on #F3F3F3 (3.60:1; 3.43:1 in
// Dark), the one status text that did not take the readable-text colour.
TEST_F(WindowPlacesOnX, EveryWarningOnTheStatusBarReadsAsPaintedInEveryStyle) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    for (const QString& style : varnel::StyleNames()) {
        SCOPED_TRACE(style.toStdString());
        varnel::ApplyStyle(style);
        auto w = Start();
        varnel::TSondaraMainWindow& nav = *w->FNav;
        ASSERT_TRUE(SettledFrame(nav));
        ShowWarnings(*w);
        emit w->Session().GridStatusChanged(QStringLiteral("No grid position: no projection"));
        nav.LogStatus->setText(QStringLiteral("Coordinates log not written since 03:52:20: No space left"));
        // Any other warning with a text of its own name.
        for (varnel::TStatusText* warning : nav.Warnings())
            if (warning->text().isEmpty())
                warning->setText(warning->objectName() + QStringLiteral(" since 03:52:20"));
        for (varnel::TStatusText* warning : nav.Warnings())
            warning->show();
        QApplication::processEvents();
        ASSERT_FALSE(nav.Warnings().empty());
        for (varnel::TStatusText* warning : nav.Warnings()) {
            SCOPED_TRACE(warning->objectName().toStdString());
            // The pixels the X server holds for the text's place, with the text and without.
            const QRect at = OnScreen(warning);
            const auto grab = [&] {
                warning->repaint();
                return screen->grabWindow(0, at.x(), at.y(), at.width(), at.height()).toImage();
            };
            const QString text = warning->text();
            const QImage with = grab();
            warning->QLabel::setText(QString());
            const QImage without = grab();
            warning->QLabel::setText(text);
            QString colours;
            const double ratio = varnel::testing::PaintedTextContrast(with, without, &colours);
            EXPECT_GE(ratio, varnel::kReadableContrast) << colours.toStdString();
        }
        Stop(w);
    }
    varnel::ApplyStyle(QStringLiteral("Light"));
}

} // namespace

// Starts the X server and the window manager before the application, which then shows its windows
// there; without them the tests skip.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int width = 1366, height = 768;
    if (const char* screen = std::getenv("VARNEL_X_SCREEN")) std::sscanf(screen, "%dx%d", &width, &height);
    std::unique_ptr<varnel::testing::TXServer> x;
    QString why;
    if (varnel::testing::TXServer::Installed(why)) {
        x = std::make_unique<varnel::testing::TXServer>();
        if (!x->Start(width, height, why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 1;
        }
        XDisplay() = x->Display();
        setenv("DISPLAY", qPrintable(x->Display()), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        SkipReason() = why;
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int result = 1;
    {
        varnel::TApplication app(argc, argv, QStringLiteral("Varnel Sondara"));
        varnel::ApplyStyle(QStringLiteral("Light")); // the program's style at a first start
        result = RUN_ALL_TESTS();
    }
    return result;
}
