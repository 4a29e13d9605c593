#include "survey/FormPlacement.h"
#include "platform/IniFile.h"
#include "survey/AboutWindow.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/MainWindow.h"
#include "survey/MessageWindow.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/RunlineWindow.h"
#include "survey/testing/SondaraTestKit.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>

using namespace varnel;

class FormPlacementIni : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString ini() const { return dir.filePath("Sondara.INI"); }
    void Store(const char* state, const char* left, const char* top, const char* width, const char* height) {
        TIniFile f(ini());
        f.WriteString("Form", "WindowState", state);
        f.WriteString("Form", "Left", left);
        f.WriteString("Form", "Top", top);
        f.WriteString("Form", "Width", width);
        f.WriteString("Form", "Height", height);
    }
};

TEST_F(FormPlacementIni, SaveWritesTheSectionOfTheObjectName) {
    QWidget form;
    form.setObjectName("Form");
    form.move(30, 40);
    form.resize(320, 200);
    form.show();
    ASSERT_TRUE(SaveFormPlacement(form, ini()));
    const TIniFile f(ini());
    EXPECT_EQ(f.ReadSectionValues("Form"),
              (QStringList{"WindowState=0", "Left=30", "Top=40", "Width=320", "Height=200"}));
}

TEST_F(FormPlacementIni, RestoreWithAndWithoutSizeAndMaximised) {
    Store("0", "-20", "60", "500", "400");
    QWidget form;
    form.setObjectName("Form");
    form.resize(300, 200);
    RestoreFormPlacement(form, 0, ini());
    EXPECT_EQ(form.pos(), QPoint(0, 60));
    EXPECT_EQ(form.size(), QSize(300, 200)); // designed size kept
    RestoreFormPlacement(form, 1, ini());
    EXPECT_EQ(form.size(), QSize(500, 400));

    const int width = QGuiApplication::primaryScreen()->size().width();
    Store("2", QByteArray::number(width + 100).constData(), "-5", "10", "10");
    QWidget maximised;
    maximised.setObjectName("Form");
    maximised.move(7, 8);
    RestoreFormPlacement(maximised, 1, ini());
    EXPECT_TRUE(maximised.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(maximised.pos(), QPoint(7, 8)); // position not read
}

TEST(FormPlacement, CentringOnAnArea) {
    struct Case {
        QRect area;
        QSize size;
        QPoint want;
        const char* what;
    } cases[] = {
        {{0, 0, 1920, 1080}, {400, 200}, {760, 440}, "on the screen"},
        {{100, 50, 1024, 700}, {300, 100}, {462, 350}, "on a window away from the origin"},
        {{100, 50, 200, 100}, {400, 300}, {100, 50}, "larger than the area: its corner stays inside"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredIn(c.area, c.size), c.want) << c.what;
}

// The places the finder gives on a 1366×768 and a 1920×1080 screen with the main window at 0,0.
TEST(FormPlacement, FindsAFreePlaceOffTheMainWindowFirstThenOnIt) {
    const QRect main(0, 0, 1026, 725);
    const TWatchedArea bars{{0, 0, 1026, 60}, TWatched::ToolBar};
    const TWatchedArea centre{{470, 340, 97, 97}, TWatched::ChartCentre};
    struct Case {
        QRect area;
        std::vector<TWatchedArea> keepClear;
        std::vector<QRect> standing;
        QSize frame;
        std::optional<QPoint> preferred;
        QPoint want;
        const char* what;
    } cases[] = {
        {{0, 0, 1920, 1080},
         {bars, centre},
         {},
         {300, 200},
         {},
         {1620, 0},
         "beside the main window, top right"},
        {{0, 0, 1920, 1080},
         {bars, centre},
         {{1620, 0, 300, 200}},
         {300, 200},
         {},
         {1620, 208},
         "below the window standing there"},
        {{0, 0, 1920, 1080},
         {bars, centre},
         {{1620, 0, 300, 1080}},
         {300, 200},
         {},
         {1312, 0},
         "a full column: the next one beside it"},
        {{0, 0, 1366, 768},
         {bars, centre},
         {},
         {400, 200},
         {},
         {966, 68},
         "too wide for the room beside: on the chart, clear of the bars"},
        {{0, 0, 1366, 768},
         {bars, centre},
         {{1026, 0, 340, 768}},
         {400, 200},
         {},
         {618, 68},
         "on the chart beside the window standing at the side"},
        {{0, 0, 1366, 768},
         {bars, centre},
         {},
         {300, 200},
         QPoint(40, 400),
         {40, 400},
         "a free preferred place"},
        {{0, 0, 1366, 768},
         {bars, centre},
         {{30, 390, 50, 50}},
         {300, 200},
         QPoint(40, 400),
         {1066, 0},
         "a preferred place taken since: sought again"},
        {{0, 0, 600, 400},
         {{{0, 0, 600, 60}, TWatched::ToolBar}},
         {{0, 60, 600, 340}},
         {200, 100},
         {},
         {400, 60},
         "nowhere free: over the standing window, never over the bar"},
        {{0, 0, 600, 400},
         {{{0, 0, 600, 60}, TWatched::ToolBar}, {{0, 340, 600, 60}, TWatched::ToolBar}},
         {},
         {200, 300},
         {},
         {400, 40},
         "nowhere clear of what is watched: the least of it covered"},
        {{0, 0, 600, 400}, {}, {}, {800, 500}, {}, {0, 0}, "larger than the screen: its corner in it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TPlacementScene scene{c.area, c.keepClear, c.standing, main};
        EXPECT_EQ(FindFreePlace(scene, c.frame, 8, c.preferred), c.want);
    }
}

// Mended: where no place was clear, a window covered the least area of all that is watched, alike:
// the status bar's warnings or a depth before a larger piece of the chart. Each kind is covered
// before the next in the order (the chart's centre first, the warnings standing last), though more
// of it: on a 600×400 screen, a 350×350 frame covers either the left half (the lesser kind), 250 px
// wide or more, or the corner at the right (the greater kind).
TEST(FormPlacement, WhereNothingIsClearCoversTheChartBeforeBarsDepthsAndWarnings) {
    const struct {
        TWatched lesser, greater;
        const char* what;
    } pairs[] = {
        {TWatched::ChartCentre, TWatched::ToolBar, "the chart's centre before a tool bar"},
        {TWatched::ToolBar, TWatched::StatusBox, "a tool bar before the status box"},
        {TWatched::StatusBox, TWatched::StatusBar, "the status box before the status bar"},
        {TWatched::StatusBar, TWatched::Depth, "the status bar before a depth"},
        {TWatched::Depth, TWatched::Warning, "a depth before a warning"},
        {TWatched::ChartCentre, TWatched::Warning, "the chart's centre before a warning"},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.what);
        const TPlacementScene scene{
            {0, 0, 600, 400}, {{{0, 0, 300, 400}, p.lesser}, {{400, 300, 200, 100}, p.greater}}, {}, {}};
        EXPECT_EQ(FindFreePlace(scene, {350, 350}, 8), QPoint(50, 0));
    }

    // Sondara's main window at 0,0 on a 1366×768 screen at the first start, the tool bars above the
    // chart and the status bar below it, 555 px apart with the gaps: a window 590 px high covers the
    // tool bars' lower rows rather than the status bar, where the warnings show (whose 19 rows would
    // be less area).
    const TPlacementScene main{
        {0, 0, 1366, 768},
        {{{0, 0, 1026, 130}, TWatched::ToolBar}, {{85, 701, 940, 19}, TWatched::StatusBar}},
        {},
        {0, 0, 1026, 725}};
    EXPECT_EQ(FindFreePlace(main, {1366, 590}, 8), QPoint(0, 111));
    // Narrower: beside the bars' right end, over nothing watched.
    EXPECT_EQ(FindFreePlace(main, {330, 590}, 8), QPoint(1036, 0));
}

// Whenever some place on the screen is clear of everything by the gap (searched pixel by pixel), the
// finder's place is one, on random scenes.
TEST(FormPlacement, FindsAFreePlaceWheneverThereIsOne) {
    std::mt19937 random(60);
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const QRect area(10, 20, 200, 150);
    int free = 0;
    for (int round = 0; round < 150; ++round) {
        TPlacementScene scene{area, {}, {}, QRect(10, 20, between(0, 150), between(0, 120))};
        for (int i = between(0, 4); i > 0; --i)
            scene.keepClear.push_back(
                {QRect(between(0, 220), between(10, 180), between(5, 80), between(5, 60)),
                 static_cast<TWatched>(between(0, kWatchedKinds - 1))});
        for (int i = between(0, 4); i > 0; --i)
            scene.standing.emplace_back(between(0, 220), between(10, 180), between(5, 90), between(5, 70));
        const QSize frame(between(10, 120), between(10, 100));
        std::vector<QRect> all = scene.standing;
        for (const TWatchedArea& w : scene.keepClear)
            all.push_back(w.rect);
        const auto clear = [&](const QRect& at) {
            return std::none_of(all.begin(), all.end(),
                                [&](const QRect& r) { return at.intersects(r.adjusted(-3, -3, 3, 3)); });
        };
        bool exists = false;
        for (int y = area.top(); !exists && y + frame.height() <= area.top() + area.height(); ++y)
            for (int x = area.left(); !exists && x + frame.width() <= area.left() + area.width(); ++x)
                exists = clear(QRect(QPoint(x, y), frame));
        const QRect found(FindFreePlace(scene, frame, 3), frame);
        EXPECT_TRUE(area.contains(found)) << round;
        if (exists) {
            ++free;
            EXPECT_TRUE(clear(found)) << round << ": " << found.x() << "," << found.y();
        }
    }
    EXPECT_GT(free, 30) << "the scenes hold free places often enough to tell";
}

TEST_F(FormPlacementIni, AFirstStartTakesItsOwnPlaceAStoredOneWins) {
    QWidget form;
    form.setObjectName("Form");
    RestoreFormPlacement(form, 0, ini(), QPoint(120, 90));
    EXPECT_EQ(form.pos(), QPoint(120, 90));
    RestoreFormPlacement(form, 0, ini());
    EXPECT_EQ(form.pos(), QPoint(0, 0)) << "no first-start place: the defaults";

    Store("0", "30", "40", "300", "200");
    RestoreFormPlacement(form, 0, ini(), QPoint(120, 90));
    EXPECT_EQ(form.pos(), QPoint(30, 40));
    TIniFile(ini()).WriteString("Other", "Top", "0"); // one of the two keys is a stored place
    QWidget other;
    other.setObjectName("Other");
    RestoreFormPlacement(other, 0, ini(), QPoint(120, 90));
    EXPECT_EQ(other.pos(), QPoint(0, 0));
}

class WindowPlaces : public varnel::testing::SondaraTest {};

TEST_F(WindowPlaces, FirstPlacesClearOfTheToolBars) {
    // Mended: these windows opened at the screen's top-left corner, over the tool bars and one another.
    auto w = Start();
    TSondaraMainWindow& nav = *w->FNav;
    nav.mRealtimeWindow1Click();
    const auto onScreen = [&](const QWidget* child) {
        return QRect(nav.geometry().topLeft() + child->mapTo(&nav, QPoint(0, 0)), child->size());
    };
    const QWidget* bars[] = {nav.menuBar(), nav.tRealtime, nav.tDraw, nav.tShape};
    const QWidget* tools[] = {w->fRealtime.get(), w->Navset.get(), w->Offsets.get()};
    for (const QWidget* tool : tools) {
        SCOPED_TRACE(tool->objectName().toStdString());
        ASSERT_TRUE(tool->isVisible());
        for (const QWidget* bar : bars)
            EXPECT_FALSE(tool->frameGeometry().intersects(onScreen(bar))) << bar->objectName().toStdString();
    }
    // Side by side where the chart is wide enough for both (the test screen is small).
    const int room = std::min(nav.Panel4->width(), ScreenArea().width());
    if (w->fRealtime->frameGeometry().width() + w->Navset->frameGeometry().width() + 24 <= room)
        EXPECT_FALSE(w->fRealtime->frameGeometry().intersects(w->Navset->frameGeometry()));

    // The windows that were centred take a free place clear of the bars.
    for (QWidget* form :
         std::initializer_list<QWidget*>{w->FGPS.get(), w->formAbout.get(), w->fRunline1.get()}) {
        SCOPED_TRACE(form->objectName().toStdString());
        form->show();
        for (const QWidget* bar : bars)
            EXPECT_FALSE(form->frameGeometry().intersects(onScreen(bar))) << bar->objectName().toStdString();
        form->hide();
    }
    TIniFile(IniFile()).WriteString("fRunline1", "Left", "33");
    TIniFile(IniFile()).WriteString("fRunline1", "Top", "44");
    w->fRunline1->show();
    EXPECT_EQ(w->fRunline1->pos(), QPoint(33, 44)) << "a stored place wins";
    w->fRunline1->hide();

    EXPECT_FALSE(w->FMsg->windowIcon().isNull());
    EXPECT_NE(w->FMsg->windowIcon().cacheKey(), nav.windowIcon().cacheKey());
    Stop(w);

    // The places written at the close come back at the next start.
    w = Start();
    w->FNav->mRealtimeWindow1Click();
    const QPoint stored(TIniFile(IniFile()).ReadInteger("fRealtime", "Left", -1),
                        TIniFile(IniFile()).ReadInteger("fRealtime", "Top", -1));
    EXPECT_EQ(w->fRealtime->pos(), stored);
    Stop(w);
}
