// The navigation settings, vessel shape and latency windows on a fresh set of windows.
#include "canvas/VarnelCanvas.h"
#include "platform/ColorQt.h"
#include "platform/IniFile.h"
#include "platform/WindowFit.h"
#include "survey/ColorBox.h"
#include "survey/LatencyWindow.h"
#include "survey/MainWindow.h"
#include "survey/MapTick.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/SurveySession.h"
#include "survey/UpDownEdit.h"
#include "survey/VesselShapeWindow.h"
#include "survey/testing/SondaraTestKit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace varnel;

using varnel::TIniFile;

using varnel::TSondaraWindows;

namespace {

class NavigationWindowsTest : public varnel::testing::SondaraTest {
  protected:
    void TearDown() override {
        if (w) Stop(w);
        SondaraTest::TearDown();
    }
    QString Stored(const char* section, const char* key) {
        return TIniFile(IniFile()).ReadString(section, key, QStringLiteral("<missing>"));
    }
    std::unique_ptr<TSondaraWindows> w;
};

TEST_F(NavigationWindowsTest, AFirstStartTakesTheMissingKeyValues) {
    w = Start();
    TNavigationSettingsWindow& n = *w->Navset;
    EXPECT_EQ(n.VesselWidth->text(), "3");
    EXPECT_EQ(n.TrackWidth->text(), "3");
    EXPECT_EQ(n.eUpdateRate->text(), "100");   // the missing-key "20" below the up-down's range
    EXPECT_EQ(n.TrackInterval->text(), "100"); // the changed rate replaced the stored "20"
    EXPECT_EQ(w->Session().tMap->interval(), 100);
    EXPECT_TRUE(n.cLineOrDot->isChecked());
    EXPECT_EQ(n.edDepthAlert1->text(), "1");
    // Mended: the colours of the design, not black on black.
    EXPECT_EQ(n.VesselColor->Selected(), varnel::clNavy);
    EXPECT_EQ(n.fcadColor->Selected(), varnel::clWhite);
    EXPECT_EQ(n.ColorTracklines1->Selected(), varnel::clGreen);
    EXPECT_EQ(n.ColorTracklines0->Selected(), varnel::clOlive);
    EXPECT_EQ(n.GridColor->Selected(), varnel::clGray);
    EXPECT_EQ(n.palette().color(QPalette::Window), QColor(Qt::white));

    TVesselShapeWindow& s = *w->FShape;
    EXPECT_EQ(s.edRadious->text(), "10");
    EXPECT_EQ(s.edInterval->text(), "10");
    EXPECT_EQ(s.edAmount->text(), "2");
    EXPECT_EQ(s.edLArrow->text(), "0");
    EXPECT_EQ(s.edBArrow->text(), "100");

    EXPECT_EQ(w->fLatency->eLatencyTol->text(), "500");
    EXPECT_EQ(Stored("LATENCY", "eLatencyTol"), "500"); // the restored value is written back at once
}

// Fault guarded: a first start drew the float track black (the chart's contrast rule swaps yellow on
// white, so it looked like a run line) and the other positions' track silver at 1.8:1. The first-start
// track colours are drawn as chosen and stand out on the background; stored colours keep their values.
TEST_F(NavigationWindowsTest, FirstStartTrackColoursAreDrawnAsChosenAndStandOut) {
    w = Start();
    const varnel::TVarnelCanvas& chart = *w->FNav->fcad;
    const QColor back = varnel::ToQColor(chart.BackColor);
    for (varnel::TTrackColor quality :
         {varnel::TTrackColor::Fixed, varnel::TTrackColor::Float, varnel::TTrackColor::Grid}) {
        const varnel::TColor chosen = w->Navset->TrackColor(quality);
        const varnel::TColor drawn = chart.GetContrastColor(chosen);
        EXPECT_EQ(drawn, chosen) << "track " << static_cast<int>(quality) << " is drawn in another colour";
        EXPECT_GE(varnel::ContrastRatio(back, varnel::ToQColor(drawn)), varnel::kLineContrast)
            << "track " << static_cast<int>(quality) << " " << varnel::ToQColor(drawn).name().toStdString()
            << " on " << back.name().toStdString();
    }
    Stop(w);

    TIniFile ini(IniFile());
    ASSERT_TRUE(ini.WriteInteger("NAVIGATION_SETTINGS", "ColorTracklines0", varnel::clYellow));
    ASSERT_TRUE(ini.WriteInteger("NAVIGATION_SETTINGS", "GridColor", varnel::clSilver));
    w = Start();
    EXPECT_EQ(w->Navset->TrackColor(varnel::TTrackColor::Float), varnel::clYellow);
    EXPECT_EQ(w->Navset->TrackColor(varnel::TTrackColor::Grid), varnel::clSilver);
}

// The map timer, the depth handler and the echogram take these from the window at each read: the
// controls as they stand, each track quality in its own colour, and a number that does not convert
// keeps the last one that did, reported once.
TEST_F(NavigationWindowsTest, LiveSettingsFollowTheControlsAtEachRead) {
    w = Start();
    TNavigationSettingsWindow& n = *w->Navset;
    n.ColorTracklines1->SetSelected(varnel::clRed);
    n.ColorTracklines0->SetSelected(varnel::clBlue);
    n.GridColor->SetSelected(varnel::clTeal);
    const struct {
        varnel::TTrackColor quality;
        varnel::TColor colour;
    } tracks[] = {
        {varnel::TTrackColor::Fixed, varnel::clRed},
        {varnel::TTrackColor::Float, varnel::clBlue},
        {varnel::TTrackColor::Grid, varnel::clTeal},
    };
    for (const auto& t : tracks)
        EXPECT_EQ(n.TrackColor(t.quality), t.colour) << static_cast<int>(t.quality);
    n.fcadColor->SetSelected(varnel::clAqua);
    n.VesselColor->SetSelected(varnel::clPurple);
    EXPECT_EQ(n.CanvasColor(), varnel::clAqua);
    EXPECT_EQ(n.VesselPenColor(), varnel::clPurple);
    n.cLineOrDot->setChecked(false);
    EXPECT_FALSE(n.TrackAsLines());
    n.cLineOrDot->setChecked(true);
    EXPECT_TRUE(n.TrackAsLines());
    n.VesselWidth->setText("7");
    n.TrackWidth->setText("5");
    n.TrackInterval->setText("30");
    EXPECT_EQ(n.VesselPenWidth(), 7);
    EXPECT_EQ(n.TrackPenWidth(), 5);
    EXPECT_EQ(n.TrackWidthText(), "5");
    EXPECT_EQ(n.TrackTickInterval(), 30);

    n.edDepthAlert1->setText("2.5");
    EXPECT_DOUBLE_EQ(n.ShallowAlarmDepth(0.5), 2.5);
    n.edDepthAlert1->setText("deep");
    EXPECT_DOUBLE_EQ(n.ShallowAlarmDepth(0.5), 2.5);
    EXPECT_DOUBLE_EQ(n.ShallowAlarmDepth(0.5), 2.5);
    EXPECT_EQ(LogTexts().filter("Shallow Water Alarm: 'deep' is not a valid floating point value").size(), 1)
        << LogTexts().join('\n').toStdString();
    n.edDepthAlert1->setText("1.25");
    EXPECT_DOUBLE_EQ(n.ShallowAlarmDepth(0.5), 1.25);
}

TEST_F(NavigationWindowsTest, TheUpdateRateActsOnlyWhenItsTextChanges) {
    TIniFile(IniFile()).WriteString("NAVIGATION_SETTINGS", "eUpdateRate", "1000");
    TIniFile(IniFile()).WriteString("NAVIGATION_SETTINGS", "TrackInterval", "7");
    w = Start();
    TNavigationSettingsWindow& n = *w->Navset;
    EXPECT_EQ(w->Session().tMap->interval(), 500); // stored "1000" equals the design text: no change handler
    EXPECT_EQ(n.TrackInterval->text(), "7");

    const std::tuple<const char*, int, const char*> typed[] = {
        {"2000", 2000, "5"}, {"", 1000, "10"}, {"5", 100, "100"}, {"9000", 5000, "2"}};
    for (auto [text, timer, track] : typed) {
        n.eUpdateRate->setText(QString::fromLatin1(text));
        EXPECT_EQ(w->Session().tMap->interval(), timer) << text;
        EXPECT_EQ(n.TrackInterval->text(), track) << text;
    }
    EXPECT_EQ(n.eUpdateRate->text(), "5000");
    EXPECT_FALSE(w->Session().tMap->isActive()); // the rate never starts the map timer

    // Emptied by the user: the fall-back once the edit is left (Return), the rate's handler with it.
    const std::pair<TUpDownEdit*, const char*> emptied[] = {
        {n.TrackInterval, "0"}, {n.TrackWidth, "2"}, {n.VesselWidth, "2"}, {n.eUpdateRate, "1000"}};
    for (auto [edit, fallback] : emptied) {
        edit->setValue(7 * edit->singleStep() + edit->minimum());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), fallback) << edit->objectName().toStdString();
    }
    EXPECT_EQ(w->Session().tMap->interval(), 1000);
    EXPECT_EQ(n.TrackInterval->text(), "10");
    n.edDepthAlert1->clear();
    EXPECT_EQ(n.edDepthAlert1->text(), "0");

    // written only at the close, read back at the next show
    n.eUpdateRate->setText("2000");
    n.VesselWidth->setText("9");
    EXPECT_EQ(Stored("NAVIGATION_SETTINGS", "VesselWidth"), "<missing>");
    n.close();
    EXPECT_EQ(Stored("NAVIGATION_SETTINGS", "VesselWidth"), "9");
    EXPECT_EQ(Stored("NAVIGATION_SETTINGS", "eUpdateRate"), "2000");
    n.VesselWidth->setText("4");
    n.show();
    EXPECT_EQ(n.VesselWidth->text(), "9");
}

TEST_F(NavigationWindowsTest, NumberEditsAreUpDownsThatClampToTheirRanges) {
    w = Start();
    TNavigationSettingsWindow& n = *w->Navset;
    struct Case {
        TUpDownEdit* edit;
        int minimum, maximum, step;
    } cases[] = {
        {n.VesselWidth, 0, 15, 1},
        {n.TrackWidth, 0, 15, 1},
        {n.TrackInterval, 0, 500, 1},
        {n.eUpdateRate, 100, 5000, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        c.edit->setText(QString::number(c.maximum + 1));
        EXPECT_EQ(c.edit->text(), QString::number(c.maximum));
        c.edit->stepUp();
        EXPECT_EQ(c.edit->text(), QString::number(c.maximum)) << "the arrows stop at the end";
        c.edit->setText(QString::number(c.minimum - 1));
        EXPECT_EQ(c.edit->text(), QString::number(c.minimum));
        c.edit->stepDown();
        EXPECT_EQ(c.edit->text(), QString::number(c.minimum));
        c.edit->stepUp();
        EXPECT_EQ(c.edit->text(), QString::number(c.minimum + c.step));
    }
    // Typing beyond the range is refused keystroke by keystroke.
    n.VesselWidth->setValue(1);
    QTest::keyClick(n.VesselWidth, Qt::Key_End);
    QTest::keyClick(n.VesselWidth, Qt::Key_9);
    EXPECT_EQ(n.VesselWidth->text(), "1");

    // The stored texts stay texts under the same keys.
    TIniFile(IniFile()).WriteString("NAVIGATION_SETTINGS", "TrackInterval", "900");
    TIniFile(IniFile()).WriteString("NAVIGATION_SETTINGS", "VesselWidth", "7");
    TIniFile(IniFile()).WriteString("NAVIGATION_SETTINGS", "eUpdateRate", "1000");
    n.eUpdateRate->setText("1000"); // the stored rate changes nothing: the interval stays as read
    n.hide();
    n.show(); // reads the keys
    EXPECT_EQ(n.TrackInterval->text(), "500");
    EXPECT_EQ(n.VesselWidth->text(), "7");
    n.close();
    EXPECT_EQ(Stored("NAVIGATION_SETTINGS", "TrackInterval"), "500");
    EXPECT_EQ(Stored("NAVIGATION_SETTINGS", "VesselWidth"), "7");
}

TEST_F(NavigationWindowsTest, VesselShapeDefaultSaveAndShortestForm) {
    w = Start();
    TVesselShapeWindow& s = *w->FShape;
    EXPECT_EQ(s.windowTitle(), "Vessel Geometry");
    s.show();
    QTest::mouseClick(s.bDefault, Qt::LeftButton);
    EXPECT_EQ(s.edLArrow->text(), "10");
    EXPECT_EQ(Stored("VESSEL_SHAPE", "Left right offset of arrow"), "<missing>"); // nothing stored yet
    s.edRadious->setText("12.50");
    QTest::mouseClick(s.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(s.isHidden());
    EXPECT_EQ(Stored("VESSEL_SHAPE", "Number of circles"), "2");
    EXPECT_EQ(Stored("VESSEL_SHAPE", "Cirecle offset interval"), "10");
    EXPECT_EQ(Stored("VESSEL_SHAPE", "Radious of first circle"), "12.50");
    EXPECT_EQ(Stored("VESSEL_SHAPE", "Arrow length to bow"), "100");
    EXPECT_EQ(Stored("VESSEL_SHAPE", "Left right offset of arrow"), "10");
    Stop(w);
    w = Start();
    EXPECT_EQ(w->FShape->edRadious->text(), "12.5");
    EXPECT_EQ(w->FShape->edLArrow->text(), "10");
}

TEST_F(NavigationWindowsTest, LatencyColourAndToleranceWrittenPerKeystroke) {
    w = Start();
    TLatencyWindow& l = *w->fLatency;
    EXPECT_FALSE(l.eCurrentLatency->isEnabled());
    EXPECT_FALSE(l.eLatencyAveraged->isEnabled());
    const auto colour = [&] { return l.gLatency->palette().color(QPalette::Window); };
    l.eCurrentLatency->setText("499");
    EXPECT_EQ(colour(), QColor(0, 255, 0));
    l.eCurrentLatency->setText("500");
    EXPECT_EQ(colour(), QColor(255, 0, 0));

    l.eLatencyTol->clear();
    EXPECT_EQ(Stored("LATENCY", "eLatencyTol"), "");
    l.eCurrentLatency->setText("10"); // tolerance not an integer: the colour stays, no box
    EXPECT_EQ(colour(), QColor(255, 0, 0));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    QStringList written;
    for (const char* key : {"7", "5", "0"}) {
        QTest::keyClicks(l.eLatencyTol, QString::fromLatin1(key));
        written << Stored("LATENCY", "eLatencyTol");
    }
    EXPECT_EQ(written, QStringList({"7", "75", "750"}));
    l.eCurrentLatency->setText("749");
    EXPECT_EQ(colour(), QColor(0, 255, 0));
}

} // namespace
