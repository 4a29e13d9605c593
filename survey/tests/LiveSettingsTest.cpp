// The live survey's settings: what the settings windows' controls hold reaches the session's settings
// at every change, whether the window is shown or not, and the live handlers read it from there.
#include "hydro/NmeaDecoding.h"
#include "hydro/SoundVelocity.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/ColorBox.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/MainWindow.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/SurveySession.h"
#include "survey/UpDownEdit.h"
#include "survey/VesselShapeWindow.h"
#include "survey/testing/SondaraTestKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace varnel;
using varnel::testing::GgaSentence;

namespace {

class LiveSettingsTest : public varnel::testing::SondaraWindowTest {
  protected:
    void SetUp() override {
        SondaraWindowTest::SetUp();
        for (QWidget* window : std::initializer_list<QWidget*>{w->Offsets.get(), w->FGPS.get(),
                                                               w->FShape.get(), w->Navset.get()})
            window->hide();
    }
    void Gga() {
        const std::string line = GgaSentence(41.0, 29.0, 4);
        session->GnssLine(line, DecodeNmeaSentence(line));
    }
    // The corrected depth of a 10 m "NMEA DPT" sounding: the sound velocity and the draft in use.
    double CorrectedTenMetres() {
        w->FGPS->cSBESMessage->setCurrentText("NMEA DPT");
        w->FGPS->cSBESMessageChange();
        session->SensorLine("$SDDPT,10.0");
        return session->Live().TrueDepthHi;
    }
};

TEST_F(LiveSettingsTest, EditsChangedInHiddenWindowsReachTheLivePath) {
    const TSurveySettings& settings = session->Settings;
    TOffsetsWindow& offsets = *w->Offsets;
    offsets.OffsetA->setText("0.80");
    offsets.OffsetC->setText("1.5");
    offsets.SV->setText("1490");
    offsets.TideHt->setText("0.25");
    ASSERT_TRUE(settings.Offsets);
    EXPECT_EQ(settings.Offsets->SV.Text, "1490");
    EXPECT_EQ(settings.Offsets->SV.Value, 1490.0);
    Gga();
    const TLiveState& live = session->Live();
    EXPECT_DOUBLE_EQ(CorrectedTenMetres(), SoundVelocityCorrected(10.0, 1490.0) + 0.8);
    EXPECT_EQ(live.AntennaHeight, 1.5);
    EXPECT_EQ(live.SoundVelocity, 1490.0);
    EXPECT_EQ(live.ManualTide, 0.25);
    // While the window is shown its values are being edited: the live copies wait until it is hidden.
    offsets.show();
    EXPECT_TRUE(settings.Offsets->Shown);
    offsets.TideHt->setText("0.40");
    Gga();
    EXPECT_EQ(live.ManualTide, 0.25);
    offsets.hide();
    EXPECT_FALSE(settings.Offsets->Shown);
    Gga();
    EXPECT_EQ(live.ManualTide, 0.40);

    // A bad text is reported when the live path reads it, not when it is typed; the last valid draft
    // stays in use.
    offsets.OffsetA->setText("0,9");
    EXPECT_EQ(settings.Offsets->OffsetA.Error, "'0,9' is not a valid floating point value");
    EXPECT_TRUE(w->Numbers.Reported("A").isEmpty());
    Gga();
    EXPECT_EQ(w->Numbers.Reported("A"), "A: '0,9' is not a valid floating point value");
    EXPECT_DOUBLE_EQ(CorrectedTenMetres(), SoundVelocityCorrected(10.0, 1490.0) + 0.8);

    // The live path reads the session's settings, not the edits.
    session->Settings.Offsets->OffsetA = FloatSetting("0.95");
    Gga();
    EXPECT_DOUBLE_EQ(CorrectedTenMetres(), SoundVelocityCorrected(10.0, 1490.0) + 0.95);
    EXPECT_EQ(offsets.OffsetA->text(), "0,9");

    // The other windows' parts, changed by code as by the user.
    w->FGPS->eSBESFormat->setText("%*6s,%lf");
    w->FGPS->cSBESMessage->setEditText("NMEA DPT");
    w->FGPS->cbUseLCCProjection->setChecked(true);
    w->FGPS->edCM->setText("33");
    ASSERT_TRUE(settings.Device);
    EXPECT_EQ(settings.Device->TelegramFormat, "%*6s,%lf");
    EXPECT_EQ(settings.Device->TelegramType, "NMEA DPT");
    EXPECT_NE(settings.Device->Projection, TProjectionKind::TransverseMercator);
    EXPECT_EQ(settings.Device->Grid.CentralMeridian.Value, 33.0);
    w->FShape->edRadious->setText("25");
    ASSERT_TRUE(settings.Shape);
    EXPECT_EQ(settings.Shape->Radius.Value, 25.0);
    w->Navset->TrackInterval->setText("3");
    w->Navset->edDepthAlert1->setText("1.75");
    w->Navset->ColorTracklines1->SetSelected(clRed); // by code: no change handler runs, the copy follows
    ASSERT_TRUE(settings.Navigation);
    EXPECT_EQ(settings.Navigation->TrackTickInterval.Value, 3.0);
    EXPECT_EQ(settings.Navigation->ShallowAlarmDepth.Value, 1.75);
    EXPECT_EQ(settings.Navigation->TrackFixedColor, clRed);
}

// The status text took the speed back from the real-time panel's label, so whatever the label held
// went into the overlay; it takes the receiver's speed event instead.
TEST_F(LiveSettingsTest, TheStatusTextTakesTheSpeedFromTheSpeedEventNotFromTheLabel) {
    session->ZGPS1->OnSpeedChange(session->ZGPS1, 18.52L); // km/h
    ASSERT_EQ(w->fRealtime->Speed->text(), "10.0");
    w->fRealtime->Speed->setText("99.9");
    session->MapTick();
    EXPECT_TRUE(w->FNav->View().GGAOverlayText.contains(" | Spd: 10.0 kn | "))
        << w->FNav->View().GGAOverlayText.toStdString();
    EXPECT_TRUE(w->FNav->View().GGAOverlayText.endsWith(" | Tide: " + w->fRealtime->TideText() + " m"))
        << w->FNav->View().GGAOverlayText.toStdString();
}

} // namespace
