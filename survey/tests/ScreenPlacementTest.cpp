// Sondara's windows on the screens the program meets (the suite runs these on 800×600, 1366×768 and
// 1920×1080): first-start places clear of the tool bars, the chart's centre and its status box,
// places that come back unchanged at every restart, and a status line that never widens the main
// window.
#include "canvas/VarnelCanvas.h"
#include "platform/IniFile.h"
#include "positioning/NTRIPSettingsWindow.h"
#include "survey/BatteryWindow.h"
#include "survey/EchogramWindow.h"
#include "survey/FormPlacement.h"
#include "survey/MainWindow.h"
#include "survey/MapTick.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/RunlineWindow.h"
#include "survey/SvpWindow.h"
#include "survey/testing/ArrangedState.h"
#include "survey/testing/SondaraTestKit.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace varnel;

namespace {

using varnel::ScreenArea;
using varnel::TIniFile;

class ScreenPlaces : public varnel::testing::SondaraTest {
  protected:
    static QRect OnScreen(const QWidget& child) { return {child.mapToGlobal(QPoint(0, 0)), child.size()}; }
    // The windows that sit over the chart, and the main window, as they stand.
    static std::map<std::string, QRect> Frames(varnel::TSondaraWindows& w) {
        std::map<std::string, QRect> frames;
        for (const QWidget* form : std::initializer_list<const QWidget*>{w.FNav.get(), w.fRealtime.get(),
                                                                         w.Navset.get(), w.Offsets.get()})
            frames[form->objectName().toStdString()] = form->frameGeometry();
        return frames;
    }
};

// Mended: at 1366×768 the offsets and navigation windows covered the main window's second tool bar,
// and the real-time panel was 574 px wide (its text tool bar) and lay over the followed vessel.
TEST_F(ScreenPlaces, FirstStartPlacesKeepClearOfTheToolBarsAndTheChartCentre) {
    auto w = Start();
    TSondaraMainWindow& nav = *w->FNav;
    nav.mRealtimeWindow1Click();
    QApplication::processEvents();
    const QRect area = ScreenArea();
    const QRect chart = OnScreen(*nav.Panel4) & area;
    const QPoint centre = chart.center();
    EXPECT_LE(w->fRealtime->width(), 240) << "the panel keeps near its designed 192 px";
    for (const QWidget* tool :
         std::initializer_list<const QWidget*>{w->fRealtime.get(), w->Navset.get(), w->Offsets.get()}) {
        SCOPED_TRACE(tool->objectName().toStdString());
        ASSERT_TRUE(tool->isVisible());
        const QRect frame = tool->frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        for (const QWidget* bar :
             std::initializer_list<const QWidget*>{nav.menuBar(), nav.tRealtime, nav.tDraw, nav.tShape})
            EXPECT_FALSE(frame.intersects(OnScreen(*bar))) << bar->objectName().toStdString();
        EXPECT_FALSE(frame.contains(centre)) << "over the chart's centre " << centre.x() << "," << centre.y();
    }
    for (QToolButton* button : {w->fRealtime->btHide, w->fRealtime->ToolButton2, w->fRealtime->btShowOffsets})
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
    Stop(w);
}

// Mended: a first-start window in the chart's top-left corner lay over the status box (the vessel's
// fix, speed, satellites, antenna, tide and depth), in whichever corner the box stands.
TEST_F(ScreenPlaces, FirstStartPlacesKeepClearOfTheStatusBox) {
    const QString status = varnel::OverlayText(varnel::StatusText(4, "4.2", 18, 2.15, "0.35"), true, 12.48);
    for (int corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(corner);
        QFile::remove(IniFile()); // a first start, the box in its corner
        TIniFile(IniFile()).WriteInteger("CANVAS", "GGAOverlayPosition", corner);
        auto w = Start();
        TSondaraMainWindow& nav = *w->FNav;
        nav.mRealtimeWindow1Click();
        QApplication::processEvents();
        varnel::testing::ArrangedView(*w->FNav).GGAOverlayText = status;
        const QRect box = nav.fcad->GGAOverlayBox(status).translated(nav.fcad->mapToGlobal(QPoint(0, 0)));
        for (const QWidget* tool :
             std::initializer_list<const QWidget*>{w->fRealtime.get(), w->Navset.get(), w->Offsets.get()}) {
            ASSERT_TRUE(tool->isVisible());
            const QRect frame = tool->frameGeometry();
            EXPECT_FALSE(frame.intersects(box))
                << tool->objectName().toStdString() << " at " << frame.x() << "," << frame.y() << " "
                << frame.width() << "x" << frame.height() << " over the box " << box.x() << "," << box.y()
                << " " << box.width() << "x" << box.height();
        }
        Stop(w);
    }
}

// Whether a frame of `size` fits somewhere on `chart` clear of every one of `taken` (each with the
// tiles' gap of 8 px around it), tried on a 4-pixel grid.
bool RoomOnChart(const QRect& chart, const QSize& size, const std::vector<QRect>& taken) {
    for (int y = chart.top(); y + size.height() <= chart.top() + chart.height(); y += 4)
        for (int x = chart.left(); x + size.width() <= chart.left() + chart.width(); x += 4) {
            const QRect frame(QPoint(x, y), size);
            if (std::none_of(taken.begin(), taken.end(),
                             [&](const QRect& t) { return frame.intersects(t.adjusted(-8, -8, 8, 8)); }))
                return true;
        }
    return false;
}

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// Mended: the sound velocity window opened at 0,0 over the menu and both tool bars; the NTRIP window
// covered the drawing tool bar or opened at 0,0; the battery window stood under the offsets window;
// first-start windows were tiled with sizes they did not show with, and covered one another.
TEST_F(ScreenPlaces, EveryOnDemandWindowsFirstPlaceKeepsClearOfTheBarsTheBoxAndTheFirstStartWindows) {
    const std::vector<std::pair<const char*, std::function<QWidget*(varnel::TSondaraWindows&)>>> onDemand{
        {"fRealtime",
         [](varnel::TSondaraWindows& w) {
             w.FNav->mRealtimeWindow1Click();
             return w.fRealtime.get();
         }},
        {"fSVP",
         [](varnel::TSondaraWindows& w) {
             w.FNav->SoundVelocityProfile1Click();
             return w.fSVP.get();
         }},
        {"fCanvas",
         [](varnel::TSondaraWindows& w) {
             w.fCanvas->show();
             return w.fCanvas.get();
         }},
        {"frmNTRIPSettings",
         [](varnel::TSondaraWindows& w) {
             w.FNav->VarnelNTRIPClient1Click();
             return static_cast<QWidget*>(&w.NTRIPSettings());
         }},
    };
    for (const auto& [name, open] : onDemand) {
        SCOPED_TRACE(name);
        QFile::remove(IniFile()); // a first start
        auto w = Start();
        TSondaraMainWindow& nav = *w->FNav;
        QApplication::processEvents();
        const QRect area = ScreenArea();
        const QRect chart = OnScreen(*nav.Panel4) & area;
        const QRect box = nav.fcad->GGAOverlayBox(varnel::WideStatusBoxText())
                              .translated(nav.fcad->mapToGlobal(QPoint(0, 0)));
        // The first-start windows: each clear of the bars, the box and the ones placed before it, where
        // the chart has room for that.
        std::vector<QRect> firstStart;
        for (const QWidget* form :
             std::initializer_list<const QWidget*>{w->Navset.get(), w->Offsets.get(), w->fJoystick.get()}) {
            ASSERT_TRUE(form->isVisible()) << form->objectName().toStdString();
            const QRect frame = form->frameGeometry();
            std::vector<QRect> taken{box};
            if (RoomOnChart(chart, frame.size(), taken))
                EXPECT_FALSE(frame.intersects(box)) << form->objectName().toStdString() << " " << Text(frame);
            taken.insert(taken.end(), firstStart.begin(), firstStart.end());
            if (RoomOnChart(chart, frame.size(), taken))
                for (const QRect& other : firstStart)
                    EXPECT_FALSE(frame.intersects(other))
                        << form->objectName().toStdString() << " " << Text(frame) << " over " << Text(other);
            firstStart.push_back(frame);
        }
        QWidget* window = open(*w);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_TRUE(window->isVisible());
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << Text(frame);
        EXPECT_NE(frame.topLeft(), area.topLeft()) << Text(frame);
        for (const QWidget* bar :
             std::initializer_list<const QWidget*>{nav.menuBar(), nav.tRealtime, nav.tDraw, nav.tShape})
            EXPECT_FALSE(frame.intersects(OnScreen(*bar)))
                << Text(frame) << " over " << bar->objectName().toStdString() << " " << Text(OnScreen(*bar));
        EXPECT_FALSE(frame.intersects(box)) << Text(frame) << " over the box " << Text(box);
        // A free place where the chart has one clear of the box and its centre too.
        std::vector<QRect> taken = firstStart;
        taken.push_back(box);
        const int c = varnel::kChartCentreClearance;
        taken.emplace_back(chart.center() - QPoint(c, c), QSize(2 * c + 1, 2 * c + 1));
        if (RoomOnChart(chart, frame.size(), taken))
            for (const QRect& other : firstStart)
                EXPECT_FALSE(frame.intersects(other)) << Text(frame) << " over " << Text(other);
        Stop(w);
    }
}

// Mended: restarts moved windows (the title bar by its height each time), and windows never shown
// in a session were stored at 0,0 and came back at the top-left corner.
TEST_F(ScreenPlaces, RestartsBringEveryWindowBackWhereItWas) {
    {
        TIniFile ini(IniFile());
        for (const char* never : {"fSVP", "fRunline1"}) {
            ini.WriteInteger(never, "WindowState", 0);
            ini.WriteInteger(never, "Left", 140);
            ini.WriteInteger(never, "Top", 110);
        }
    }
    auto w = Start();
    w->FNav->mRealtimeWindow1Click();
    QApplication::processEvents();
    const std::map<std::string, QRect> first = Frames(*w);
    Stop(w);
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        w = Start();
        w->FNav->mRealtimeWindow1Click();
        QApplication::processEvents();
        const std::map<std::string, QRect> again = Frames(*w);
        for (const auto& [name, frame] : first) {
            EXPECT_EQ(again.at(name).topLeft(), frame.topLeft()) << name;
            EXPECT_EQ(again.at(name).size(), frame.size()) << name;
            EXPECT_TRUE(ScreenArea().contains(again.at(name).topLeft())) << name;
        }
        Stop(w);
        const TIniFile ini(IniFile());
        for (const char* never : {"fSVP", "fRunline1"}) {
            EXPECT_EQ(ini.ReadInteger(never, "Left", -1), 140) << never;
            EXPECT_EQ(ini.ReadInteger(never, "Top", -1), 110) << never;
        }
    }
}

// Mended: the battery window's place was stored at every close but never read back.
TEST_F(ScreenPlaces, TheBatteryWindowComesBackWhereItWasStored) {
    {
        TIniFile ini(IniFile());
        ini.WriteInteger("fJoystick", "WindowState", 0);
        ini.WriteInteger("fJoystick", "Left", 310);
        ini.WriteInteger("fJoystick", "Top", 250);
    }
    auto w = Start();
    QApplication::processEvents();
    EXPECT_EQ(w->fJoystick->frameGeometry().topLeft(), QPoint(310, 250));
    Stop(w);
}

// Mended: a settings file from a 1920×1080 screen left the main window mostly off a smaller one.
TEST_F(ScreenPlaces, ASettingsFileFromALargerScreenIsClamped) {
    {
        TIniFile ini(IniFile());
        ini.WriteInteger("FNav", "WindowState", 0);
        ini.WriteInteger("FNav", "Left", 1700);
        ini.WriteInteger("FNav", "Top", 300);
        ini.WriteInteger("FNav", "Width", 2400);
        ini.WriteInteger("FNav", "Height", 1300);
        ini.WriteInteger("Offsets", "Left", 2500);
        ini.WriteInteger("Offsets", "Top", -20);
    }
    auto w = Start();
    QApplication::processEvents();
    const QRect area = ScreenArea();
    // Whole on the screen, unless the screen is smaller than the window's least size (all its tool
    // bars' buttons): then its title bar at the area's corner.
    const QRect main = w->FNav->frameGeometry();
    const QSize least = w->FNav->minimumSizeHint().grownBy(varnel::Decoration(*w->FNav));
    if (least.width() <= area.width() && least.height() <= area.height())
        EXPECT_TRUE(area.contains(main))
            << main.x() << "," << main.y() << " " << main.width() << "x" << main.height();
    else
        EXPECT_EQ(main.topLeft(), area.topLeft());
    EXPECT_TRUE(area.contains(w->Offsets->frameGeometry()));
    Stop(w);
}

// Mended: the log-failure text (1,663 px) widened the main window past the screen, and the
// track-selection prompt widened it too; the width was then stored. The grid-position reason beside
// it is a status panel of the same kind.
TEST_F(ScreenPlaces, TheLongestStatusTextsLeaveTheMainWindowsWidth) {
    auto w = Start();
    TSondaraMainWindow& nav = *w->FNav;
    QApplication::processEvents();
    const int width = nav.width();
    QString failing;
    for (const char* log :
         {"Coordinates log", "Simple XYZ log", "GNSS raw log", "Echo-sounder raw log", "Event log"})
        failing +=
            QString::fromLatin1(log) +
            " not written since 09:05:30: No space left on device (/home/surveyor/VQZ/2024-05-01/LOG/); ";
    failing.chop(2);
    nav.LogStatus->setText(failing);
    nav.LogStatus->show();
    const QString unprojected = "No grid position: Lambert parameters rejected: bits 0x0040; " + failing;
    nav.GridStatus->setText(unprojected);
    nav.GridStatus->show();
    nav.bSelectTracksClick();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(nav.width(), width);
    EXPECT_LE(nav.width(), std::max(ScreenArea().width(), nav.minimumSizeHint().width()));
    EXPECT_EQ(nav.LogStatus->toolTip(), failing);
    EXPECT_EQ(nav.GridStatus->toolTip(), unprojected);
    EXPECT_EQ(nav.StatusPanels[TSondaraMainWindow::kPromptPanel]->toolTip(),
              "Draw polygon to select tracks (right-click to finish)");
    Stop(w);
    EXPECT_EQ(TIniFile(IniFile()).ReadInteger("FNav", "Width", -1), width);
}

} // namespace
