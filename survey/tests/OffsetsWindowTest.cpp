// The offsets window: the start button's checks in both languages, its log record and settings, the
// real-time start, the exit handlers, the clock, and the reload at every show.
#include "survey/testing/SondaraTestKit.h"

#include "hydro/NmeaDecoding.h"
#include "platform/AnsiText.h"
#include "platform/IniFile.h"
#include "platform/SurveyFolders.h"
#include "platform/testing/PtyPair.h"
#include "positioning/VarnelSerialGPS.h"
#include "positioning/testing/QtPrint.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/MainWindow.h"
#include "survey/MessageWindow.h"
#include "survey/OffsetValues.h"
#include "survey/OffsetsWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/SurveySession.h"
#include "survey/SvpWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace varnel::testing {
namespace {

class OffsetsWindowTest : public SondaraWindowTest {
  protected:
    void SetUp() override {
        SondaraWindowTest::SetUp();
        offsets = w->Offsets.get();
        // Real time starts on a pseudo-terminal's GNSS port, without the echo sounder.
        ASSERT_TRUE(gps.Ok());
        FillPortTabs(*w);
        w->FGPS->Port->setEditText(gps.Path());
        w->FGPS->SensorEnabled->setChecked(false);
    }

    void Type(const TOffsetTexts& t) {
        offsets->OffsetA->setText(t.OffsetA);
        offsets->OffsetB->setText(t.OffsetB);
        offsets->OffsetC->setText(t.OffsetC);
        offsets->SV->setText(t.SV);
        offsets->TideHt->setText(t.TideHt);
        offsets->Location->setText(t.Location);
        offsets->SurveyBoat->setText(t.SurveyBoat);
        offsets->Surveyor->setText(t.Surveyor);
    }

    // Shows the window, types the values, presses "Realtime" in the given language.
    void Start(const TOffsetTexts& t, bool turkish) {
        offsets->show();
        Type(t);
        nav->lLanguage->setEnabled(turkish);
        dialogs.shown.clear();
        offsets->BitBtn1->click();
    }

    QByteArray Log(const QDate& date) const {
        return FileBytes(Paths().LogFolder + DateString(date) + " Offsets.log");
    }

    TPtyPair gps;
    TOffsetsWindow* offsets = nullptr;
};

TOffsetTexts Good() {
    return {"1.20", "3.00", "1.78", "1500", "0.35", "Haven", "Deniz 2", "A. Surveyor"};
}

TEST_F(OffsetsWindowTest, ChecksInOrderWithTheirMessagesAndFocusInBothLanguages) {
    const auto with = [](void (*change)(TOffsetTexts&)) {
        TOffsetTexts t = Good();
        change(t);
        return t;
    };
    const struct {
        const char* name;
        TOffsetTexts texts;
        bool turkish;
        const char* message; // nullptr: the start goes through
        const char* focus;
    } cases[] = {
        {"a first run with empty edits fails on A, in Turkish", TOffsetTexts{}, true,
         "Başarısız! A değerini yeniden kontrol ediniz.", "OffsetA"},
        {"B holding a letter, English", with([](TOffsetTexts& t) { t.OffsetB = "x"; }), false,
         "Failed! Recheck offset B", "OffsetB"},
        {"C missing, English", with([](TOffsetTexts& t) { t.OffsetC.clear(); }), false,
         "Failed! Recheck offset C", "OffsetC"},
        {"tide missing, Turkish", with([](TOffsetTexts& t) { t.TideHt.clear(); }), true,
         "Başarısız! Su kotunu kontrol ediniz.", "TideHt"},
        {"A 1.20, B 3.00, C 1.78 passes", Good(), true, nullptr, ""},
        {"C 1.77 fails on A + C, focus on A, Turkish", with([](TOffsetTexts& t) { t.OffsetC = "1.77"; }),
         true, "Ölçümlerde hata var: A + C toplamı B değerine yakın olması gerekir", "OffsetA"},
        {"C 1.77, English", with([](TOffsetTexts& t) { t.OffsetC = "1.77"; }), false,
         "Measurements contains error: A + C must be close enough to B.", "OffsetA"},
        {"SV 1300 passes", with([](TOffsetTexts& t) { t.SV = "1300"; }), true, nullptr, ""},
        {"SV 1700 passes", with([](TOffsetTexts& t) { t.SV = "1700"; }), false, nullptr, ""},
        {"SV 1299.9 fails", with([](TOffsetTexts& t) { t.SV = "1299.9"; }), false,
         "Error in Sound Velocity (SV) value", "SV"},
        {"SV 1700.1 fails, Turkish", with([](TOffsetTexts& t) { t.SV = "1700.1"; }), true,
         "SV/SE değerinde hata var", "SV"},
        {"SV nan is no number (it passed both range checks before)",
         with([](TOffsetTexts& t) { t.SV = "nan"; }), true,
         "Başarısız! SV/SH değerini yeniden kontrol ediniz.", "SV"},
        {"1.5m passes the scan and fails the strict conversion",
         with([](TOffsetTexts& t) { t.OffsetA = "1.5m"; }), true,
         "'1.5m' is not a valid floating point value.", nullptr},
        {"three blanks pass the location check", with([](TOffsetTexts& t) { t.Location = "   "; }), true,
         nullptr, ""},
        {"empty boat, English", with([](TOffsetTexts& t) { t.SurveyBoat.clear(); }), false,
         "Failed! Name/type of survey boat cannot be missing", "SurveyBoat"},
        {"empty surveyor, Turkish", with([](TOffsetTexts& t) { t.Surveyor.clear(); }), true,
         "Başarısız! Öçen kişinin adı boş olamaz", "Surveyor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (session->Realtime()) session->StopRealtime();
        const QByteArray logBefore = Log(now.date());
        Start(c.texts, c.turkish);
        if (!c.message) {
            EXPECT_EQ(dialogs.Texts(), QStringList());
            EXPECT_TRUE(offsets->isHidden());
            EXPECT_TRUE(session->Realtime()) << "real-time mode started";
            EXPECT_GT(Log(now.date()).size(), logBefore.size());
            continue;
        }
        EXPECT_EQ(dialogs.Texts(), QStringList{QString::fromUtf8(c.message)}); // then a silent abort
        EXPECT_FALSE(offsets->isHidden());
        EXPECT_FALSE(session->Realtime());
        EXPECT_EQ(Log(now.date()), logBefore) << "no record";
        if (c.focus) {
            EXPECT_EQ(offsets->focusWidget(), offsets->findChild<QLineEdit*>(c.focus));
        }
    }
}

TEST_F(OffsetsWindowTest, AStartRecordsStoresAndStartsOnceWhileRealtimeRuns) {
    // Use SVP: the record names the profile, the settings keep the typed number.
    w->fSVP->mSVPColumn->setPlainText("1500.00\n1500.50");
    w->fSVP->cUseSVP->setChecked(true);
    Start(Good(), true);
    EXPECT_TRUE(Log(now.date())
                    .contains(StringToAnsi(QStringLiteral("Ses hızı....................................\t="
                                                          "Ses hızı profili kullanıldı"))));
    const TIniFile ini(IniFile());
    EXPECT_EQ(ReadOffsetsSettings(ini).SV, "1500");
    EXPECT_EQ(ini.ReadString("ECHOSOUNDER_OFFSETS", "Time", "?"), offsets->time->text());
    EXPECT_TRUE(session->Realtime());
    EXPECT_TRUE(ini.SectionExists("Offsets")) << "placement stored";

    // A start while real-time runs records and hides, and starts nothing.
    Start(Good(), false);
    EXPECT_TRUE(offsets->isHidden());
    EXPECT_TRUE(session->Realtime()) << "still running";
    EXPECT_EQ(Log(now.date()).count("\r\n\r\nVarnel Sondara - "), 2);

    // After midnight: a file of the new date in the start day's LOG folder.
    now = QDateTime(now.date().addDays(1), QTime(0, 10));
    Start(Good(), false);
    EXPECT_TRUE(Log(now.date()).startsWith("\r\n\r\nVarnel Sondara - offsets essential for post processing"));
}

// The start button asks the live survey whether real time runs and starts it there, once. It used to
// click the main window's real-time button while that showed up, which stopped a real time whose GNSS
// port's component had closed.
TEST_F(OffsetsWindowTest, TheStartButtonStartsRealtimeOnceAndNeverStopsIt) {
    int started = 0, stopped = 0;
    QObject::connect(session, &TSurveySession::RealtimeStarted, [&](bool) { ++started; });
    QObject::connect(session, &TSurveySession::RealtimeStopped, [&] { ++stopped; });
    Start(Good(), false);
    ASSERT_TRUE(session->Realtime());
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(nav->Realtime->isChecked()) << "the button shows the recording";
    Start(Good(), false);
    EXPECT_EQ(started, 1) << "running: not started again";

    // The GNSS port's component closed while real time runs: the button is up, real time runs on.
    session->ZGPS1->Close();
    ASSERT_FALSE(nav->Realtime->isChecked());
    ASSERT_TRUE(session->Realtime());
    Start(Good(), false);
    EXPECT_TRUE(offsets->isHidden());
    EXPECT_TRUE(session->Realtime());
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(LogTexts().count("Realtime STARTED"), 1);
    EXPECT_EQ(LogTexts().count("Realtime STOPPED"), 0);
}

TEST_F(OffsetsWindowTest, ALogThatCannotBeOpenedIsOneMessageLineAndTheStartGoesOn) {
    ASSERT_TRUE(QDir().mkpath(Paths().LogFolder + DateString(now.date()) + " Offsets.log"));
    Start(Good(), true);
    EXPECT_EQ(dialogs.Texts(), QStringList());
    EXPECT_TRUE(w->FMsg->Msg->toPlainText().startsWith("The offsets log could not be written: "));
    EXPECT_EQ(ReadOffsetsSettings(TIniFile(IniFile())).OffsetA, "1.20");
    EXPECT_TRUE(offsets->isHidden());
}

TEST_F(OffsetsWindowTest, TheClockTicksAndAColonWarnsWithoutStopping) {
    offsets->ClockTimer();
    EXPECT_EQ(offsets->time->text(), "2024-05-01 090530000");
    EXPECT_TRUE(offsets->Timer1->isActive());
    EXPECT_EQ(offsets->Timer1->interval(), 1000);
    offsets->time->setText("01.05.2024 09:05:30");
    Start(Good(), false);
    EXPECT_EQ(dialogs.Texts(),
              QStringList{"Time format does not fit requirements. The date and time fromat must be "
                          "YYYY-DD-MM HHmmssfff"});
    EXPECT_TRUE(offsets->isHidden());
}

TEST_F(OffsetsWindowTest, EveryShowReloadsTheStoredValues) {
    Start(Good(), true);
    offsets->show();
    offsets->OffsetA->setText("9.99"); // typed, not confirmed
    offsets->BitBtn3->click();         // Cancel: hidden, the text stays
    EXPECT_TRUE(offsets->isHidden());
    EXPECT_EQ(offsets->OffsetA->text(), "9.99");
    offsets->show();
    EXPECT_EQ(offsets->OffsetA->text(), "1.20");
    EXPECT_EQ(offsets->Location->text(), "Haven");
    offsets->OffsetA->setText("9.99");
    offsets->close(); // the close box stores nothing
    EXPECT_TRUE(offsets->isHidden());
    offsets->show();
    EXPECT_EQ(offsets->OffsetA->text(), "1.20");
    // Esc is Cancel; a double click on the window sets its height to 410.
    QTest::keyClick(offsets, Qt::Key_Escape);
    EXPECT_TRUE(offsets->isHidden());
    offsets->show();
    QTest::mouseDClick(offsets, Qt::LeftButton, {}, QPoint(480, 5));
    EXPECT_EQ(offsets->height(), 410);
}

// Offsets typed and cancelled but never accepted are the ones the survey uses; showing the window
// again once emptied them (nothing stored), and its Cancel left them empty while the logs went on
// with the typed draft and sound velocity. The values in use are stored as they take effect.
TEST_F(OffsetsWindowTest, NeverAcceptedOffsetsStayShownThroughReopeningAndCancel) {
    const auto texts = [this] {
        const TOffsetTexts t = offsets->Texts();
        return QStringList{t.OffsetA, t.OffsetB,  t.OffsetC,    t.SV,
                           t.TideHt,  t.Location, t.SurveyBoat, t.Surveyor};
    };
    // What the live survey takes from the hidden window for the logs: the corrected depth of a 10 m
    // sounding (10 m by the sound velocity, plus the draft) and the sound velocity.
    w->FGPS->cSBESMessage->setCurrentText("NMEA DPT");
    w->FGPS->cSBESMessageChange();
    const auto inUse = [this] {
        const std::string gga = GgaSentence(41.0, 29.0, 4);
        session->GnssLine(gga, varnel::DecodeNmeaSentence(gga));
        session->SensorLine("$SDDPT,10.0");
        return std::pair(session->Live().TrueDepthHi, session->Live().SoundVelocity);
    };
    ASSERT_TRUE(offsets->isVisible()) << "shown at the program start";
    TOffsetTexts typed = Good();
    typed.OffsetC.clear();
    typed.TideHt.clear();
    Type(typed);
    const QStringList expected = texts();
    offsets->BitBtn3->click();
    ASSERT_TRUE(offsets->isHidden());
    EXPECT_EQ(inUse(), std::pair(10.0 + 1.20, 1500.0));

    const std::pair<const char*, std::function<void()>> openers[] = {
        {"Show Offsets", [this] { w->fRealtime->btShowOffsets->click(); }},
        {"Offsets...", [this] { nav->OffsetsandValues1->trigger(); }},
    };
    for (const auto& [name, open] : openers) {
        open();
        ASSERT_TRUE(offsets->isVisible()) << name;
        EXPECT_EQ(texts(), expected) << name << ": shown";
        offsets->BitBtn3->click();
        EXPECT_EQ(texts(), expected) << name << ": after Cancel";
        EXPECT_EQ(inUse(), std::pair(10.0 + 1.20, 1500.0)) << name;
    }
    const TOffsetTexts stored = ReadOffsetsSettings(TIniFile(IniFile()));
    EXPECT_EQ(QStringList({stored.OffsetA, stored.SV, stored.OffsetC, stored.Location}),
              QStringList({"1.20", "1500", "", ""}))
        << "the draft and the sound velocity in use, nothing else";
}

TEST_F(OffsetsWindowTest, ExitChecksRunQueuedOnlyForAMoveInsideTheWindow) {
    offsets->show();
    Type(Good());
    offsets->OffsetB->setText("abc");
    dialogs.shown.clear();
    // Focus lost to another window: no check.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(offsets->OffsetB, &away);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Texts(), QStringList());
    // Tab to the next control: the box comes from the queued call, and the focus goes back.
    offsets->OffsetB->setFocus();
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(offsets->OffsetB, &tab);
    EXPECT_EQ(dialogs.Texts(), QStringList()) << "not inside the focus handler";
    offsets->OffsetC->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Texts(), QStringList{"'abc' is not a valid floating point value"});
    EXPECT_EQ(offsets->focusWidget(), offsets->OffsetB);
    // An empty edit fails too; a number passes.
    dialogs.shown.clear();
    offsets->SV->clear();
    offsets->SVExit();
    offsets->TideHtExit();
    EXPECT_EQ(dialogs.Texts(), QStringList{"'' is not a valid floating point value"});
}

TEST_F(OffsetsWindowTest, ButtonsShowTheSoundVelocityAndNtripWindows) {
    offsets->bSVPClick();
    EXPECT_TRUE(w->fSVP->isVisible());
    QTimer::singleShot(0, offsets, [this] { w->NTRIPSettings().reject(); });
    offsets->bNTRIPShowClick(); // modal; the timer ends it
    EXPECT_FALSE(w->NTRIPSettings().isVisible());
}

} // namespace
} // namespace varnel::testing
