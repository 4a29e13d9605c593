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

TEST(FormPlacement, TilesOverTheChartInColumnsFromTheRight) {
    const QRect chart(40, 90, 1000, 600); // right edge 1040, bottom 690
    struct Case {
        std::vector<QSize> frames;
        std::vector<QPoint> want;
        const char* what;
    } cases[] = {
        {{{200, 300}, {250, 250}}, {{832, 98}, {782, 406}}, "one column, each right-aligned"},
        {{{200, 300}, {250, 250}, {150, 200}},
         {{832, 98}, {782, 406}, {624, 98}},
         "a frame past the bottom starts the next column left of the widest"},
        {{{200, 300}, {250, 250}, {300, 400}, {200, 150}},
         {{832, 98}, {782, 406}, {48, 98}, {574, 98}},
         "a frame that would cover the chart's centre (539,389) goes to the left edge; the next fits right"},
        {{{1200, 700}}, {{40, 98}}, "larger than the chart: never left of or above it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<QPoint> places = TileOnChart(chart, c.frames, 8);
        EXPECT_EQ(places, c.want);
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_GE(places[i].x(), chart.left());
            EXPECT_GE(places[i].y(), chart.top());
            for (size_t j = 0; j < i && c.frames.size() > 1; ++j)
                EXPECT_FALSE(QRect(places[i], c.frames[i]).intersects(QRect(places[j], c.frames[j])))
                    << i << " over " << j;
        }
    }
}

// Mended: first-start places lay over the chart's status box.
TEST(FormPlacement, TilesClearOfTheStatusBox) {
    const QRect chart(40, 90, 1000, 600); // centre (539,389), bottom 690
    struct Case {
        QRect box;
        std::vector<QSize> frames;
        std::vector<QPoint> want;
        const char* what;
    } cases[] = {
        {{42, 92, 700, 30},
         {{200, 300}, {250, 250}, {300, 400}, {200, 150}},
         {{832, 98}, {782, 406}, {48, 130}, {574, 130}},
         "box top-left: frames under it start below it"},
        {{290, 652, 742, 30},
         {{200, 300}, {250, 250}},
         {{832, 98}, {48, 98}},
         "box bottom-right: no room below it; the next column covers the centre, so the left side"},
        {{40, 300, 1000, 30}, {{200, 500}}, {{832, 98}}, "no column keeps clear of the box: as without it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TileOnChart(chart, c.frames, 8, c.box), c.want);
    }
}

// Mended: a window shown later took the tile computed for it at start, over windows that stood
// elsewhere by then (their sizes had changed when they were shown).
TEST(FormPlacement, TilesClearOfTheWindowsStandingOnTheScreen) {
    const QRect chart(40, 90, 1000, 600); // centre (539,389), bottom 690
    struct Case {
        std::vector<QRect> standing;
        QSize frame;
        QPoint want;
        const char* what;
    } cases[] = {
        {{{800, 98, 232, 200}}, {200, 150}, {832, 306}, "below the standing window in the right column"},
        {{{800, 98, 232, 580}}, {200, 150}, {592, 98}, "a full right column: the next one, beside it"},
        {{{820, 98, 212, 580}, {48, 98, 760, 300}},
         {200, 150},
         {612, 406},
         "below the standing ones, beside the full column"},
        {{{40, 90, 1000, 600}}, {200, 150}, {832, 98}, "no room anywhere: as if nothing stood"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TileOnChart(chart, {c.frame}, 8, QRect(), c.standing).front(), c.want);
    }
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

TEST_F(WindowPlaces, CentredWindowsAndFirstStartPlacesClearOfTheToolBars) {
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

    const auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };
    w->FGPS->move(0, 0); // left in the corner at its last show: centred again at the next
    w->FGPS->show();
    EXPECT_TRUE(near(w->FGPS->frameGeometry().center(), ScreenArea().center()));
    w->formAbout->move(0, 0);
    w->formAbout->show();
    EXPECT_TRUE(near(w->formAbout->frameGeometry().center(), nav.frameGeometry().center()));
    w->formAbout->close();
    w->fRunline1->show();
    EXPECT_TRUE(near(w->fRunline1->frameGeometry().center(), ScreenArea().center()));
    w->fRunline1->hide();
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
