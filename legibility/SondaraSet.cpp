/*
 * Builds the Sondara survey program's windows as a TProgramSet for the legibility test and the
 * screenshot program. The constructor points the settings file, survey root and NTRIP profiles
 * into the given folder, freezes the clock, routes message boxes to the given dialogs and keeps
 * NTRIP passwords in memory, then shows the main window. TopLevels creates the RTCM report window
 * the first time it is called. StateFaults puts the main window into recording and fills its
 * position, clicked point and every warning, then shows stored offsets and checks the chart's
 * label colours. ActionFaults types into the offsets window, shows each fix quality's colour and
 * recording, and checks each track colour against two chart backgrounds. Every style the program
 * can start in is offered.
 */
#include "canvas/VarnelCanvas.h"
#include "legibility/ProgramSet.h"
#include "platform/Application.h"
#include "platform/ColorQt.h"
#include "platform/IniFile.h"
#include "platform/SurveyFolders.h"
#include "platform/WindowFit.h"
#include "platform/testing/Legibility.h"
#include "positioning/RtcmReportWindow.h"
#include "survey/AboutWindow.h"
#include "survey/BatteryWindow.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/EchogramWindow.h"
#include "survey/GnssSentences.h"
#include "survey/LatencyWindow.h"
#include "survey/MainWindow.h"
#include "survey/MapTick.h"
#include "survey/MessageWindow.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/OffsetValues.h"
#include "survey/OffsetsWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/RunlineWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveySession.h"
#include "survey/SvpGraphWindow.h"
#include "survey/SvpWindow.h"
#include "survey/ThemeWindow.h"
#include "survey/VesselShapeWindow.h"
#include "survey/testing/ArrangedState.h"
#include "survey/testing/SondaraTestKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <algorithm>
#include <iterator>

namespace varnel::testing {

namespace {

class TSondaraSet : public TProgramSet {
  public:
    TSondaraSet(const QString& folder, TDialogSeam& dialogs) {
        // A frozen clock keeps every time the windows print the same on each run; environment.now
        // always returns this moment.
        const QDateTime now(QDate(2024, 5, 1), QTime(9, 5, 30));
        TSondaraEnvironment environment;
        environment.iniFileName = QDir(folder).filePath(QStringLiteral("Sondara.INI"));
        environment.surveyRoot = QDir(folder).filePath(QStringLiteral("home/VQZ/"));
        environment.startDate = now.date();
        environment.now = [now] { return now; };
        environment.dialogs = &dialogs;
        environment.ntrip.profilesFileName = QDir(folder).filePath(QStringLiteral("profiles.txt"));
        // store_ is declared before windows_, so it is built before the windows that point at it
        // and destroyed after them.
        environment.ntrip.passwordStore = &store_;
        windows_ = std::make_unique<TSondaraWindows>(environment);
        windows_->FNav->show();
        QCoreApplication::processEvents();
    }

    ~TSondaraSet() override {
        // The main window is closed, so its close handling runs while the other windows still
        // exist, before windows_ destroys them all.
        windows_->FNav->close();
        windows_.reset();
    }

    QStringList Styles() const override { return varnel::StyleNames(); }
    QString Name() const override { return QStringLiteral("sondara"); }

    QList<QWidget*> TopLevels() const override {
        TSondaraWindows& w = *windows_;
        varnel::TNTRIPSettingsWindow& ntrip = w.NTRIPSettings();
        // The report window is made only on the first call and parented to the NTRIP window. The
        // Qt::Window flag makes it a top-level window of its own despite that parent, so it is
        // shown and checked separately.
        if (!ntrip.ReportWindow) {
            ntrip.ReportWindow = new TRtcmReportWindow(&ntrip, w.Environment.surveyRoot, w.Environment.now,
                                                       w.Environment.dialogs);
            ntrip.ReportWindow->setWindowFlag(Qt::Window);
        }
        return {w.FNav.get(),
                w.Navset.get(),
                w.FShape.get(),
                w.FGPS.get(),
                w.fRealtime.get(),
                w.FMsg.get(),
                w.Offsets.get(),
                w.formAbout.get(),
                w.fSVP.get(),
                w.fRunline1.get(),
                w.fLatency.get(),
                w.fCanvas.get(),
                w.fTheme.get(),
                w.fJoystick.get(),
                w.fSVPGraph.get(),
                &ntrip,
                ntrip.ReportWindow.data()};
    }

    // The real-time tool bar while recording, the status bar with a position, a clicked point and
    // every warning, the offsets window's clock, and the labels painted on the chart.
    QStringList StateFaults() override {
        TSondaraMainWindow& nav = *windows_->FNav;
        // The recording tool bar is shown for the checks below and is turned off again before the
        // colour checks.
        nav.ShowRealtimeState(true);
        SetGridSettings(*windows_);
        // An arranged position and a fresh GGA note let MapTick put a current position into the
        // status bar. The left click at easting 670921.65, northing 4429145.25 then sets the
        // clicked point it shows.
        varnel::testing::ArrangedLive(windows_->Session()).GGALatitude = 40.00146889;
        varnel::testing::ArrangedLive(windows_->Session()).GGALongitude = 29.12345678;
        varnel::testing::ArrangedLive(windows_->Session())
            .PositionAge.NoteGga(windows_->Session().Tick(), windows_->Session().Now(), true);
        windows_->Session().MapTick();
        nav.fcadWorldMouseDown(nullptr, kButtonLeft, 0, 0, 670921.65, 4429145.25);
        // One clock tick fills the offsets window's clock, so the check measures it with text in
        // it.
        windows_->Offsets->ClockTimer();
        QCoreApplication::processEvents();
        const std::pair<TStatusText*, const char*> texts[] = {
            {nav.LogStatus, "Coordinates log not written since 09:05:30: No space left on device"},
            {nav.GridStatus, "Grid: no projection"},
            {nav.PositionStatus, "No position since 09:05:30"},
            {nav.PortStatus, "GNSS port lost since 09:05:30: No such file or directory"},
            {nav.CorrectionStatus, "Depths logged without correction: no valid sound velocity"},
            {nav.DepthStatus, "No depth since 09:05:30"},
            {nav.RecoveryStatus, "Recovery copy failed since 09:05:30: No space left on device"}};
        // Each warning the main window has is shown. One listed in texts gets its long message;
        // any other gets its object name plus the fixed clock's time, so a newly added warning is
        // still checked.
        for (TStatusText* status : nav.Warnings()) {
            const auto given = std::find_if(std::begin(texts), std::end(texts),
                                            [&](const auto& t) { return t.first == status; });
            status->setText(given != std::end(texts)
                                ? QString::fromLatin1(given->second)
                                : status->objectName() + QStringLiteral(" since 09:05:30"));
            status->show();
        }
        QCoreApplication::processEvents();
        QStringList faults = LegibilityFaults(&nav) + LegibilityFaults(windows_->Offsets.get());
        // The warnings are emptied and hidden again, as they are at first start.
        for (TStatusText* status : nav.Warnings()) {
            status->clear();
            status->hide();
        }
        // The offsets window with stored values, which its show handler fills in.
        TIniFile ini(windows_->IniFileName());
        // The settings are written to the INI file first. The window is then hidden and shown,
        // because show() on a window that is already visible sends no show event, and the show
        // handler would not read the new values.
        WriteOffsetsSettings(
            ini, {"-12.345", "10.250", "2.750", "1500.25", "-0.125", "Haydarpasa", "Varnel 1", "Surveyor"},
            QString());
        windows_->Offsets->hide();
        windows_->Offsets->show();
        QCoreApplication::processEvents();
        faults += LegibilityFaults(windows_->Offsets.get());
        windows_->Offsets->hide();
        nav.ShowRealtimeState(false);
        // Chart labels are painted on the canvas background, so their readability is a contrast
        // ratio rather than a widget check. For example, a ratio of 3.456 below kReadableContrast
        // is reported as "3.46:1".
        const QColor back = ToQColor(nav.fcad->BackColor);
        const auto check = [&](const char* what, TColor colour) {
            const double ratio = ContrastRatio(back, ToQColor(colour));
            if (ratio < kReadableContrast)
                faults << QStringLiteral("FNav: fcad's %1 %2 on %3: contrast %4:1")
                              .arg(QString::fromLatin1(what), ToQColor(colour).name(), back.name())
                              .arg(ratio, 0, 'f', 2);
        };
        // The depth label colour from the display settings goes through ChartTextColor, as the
        // chart paints it.
        check("depth labels", nav.ChartTextColor(windows_->Display.DepthLabelColor));
        check("event labels", nav.fcad->OverlaySource->EventLabelColor());
        return faults;
    }

    // The offsets window with its longest usual values typed in; the real-time panel in each fix
    // quality's colour; the tracks as the chart draws them on its background while recording.
    QStringList ActionFaults() override {
        TSondaraMainWindow& nav = *windows_->FNav;
        QStringList faults;
        TOffsetsWindow& offsets = *windows_->Offsets;
        offsets.show();
        QCoreApplication::processEvents();
        // The offset and tide edits get a negative value with three decimals, the longest usual
        // text for them.
        for (QLineEdit* e : {offsets.OffsetA, offsets.OffsetB, offsets.OffsetC, offsets.TideHt})
            e->setText(QStringLiteral("-12.345"));
        offsets.SV->setText(QStringLiteral("1500.00"));
        offsets.ClockTimer();
        QCoreApplication::processEvents();
        faults += LegibilityFaults(&offsets);
        offsets.hide();

        TRealtimeWindow& panel = *windows_->fRealtime;
        panel.show();
        panel.ShowGnssStatus(QStringLiteral("RTK Fixed"), QStringLiteral("12.345"), QStringLiteral("-1.25"),
                             QStringLiteral("12"));
        panel.ShowSpeed(QStringLiteral("12.3"));
        // Fix qualities 0 to 5 are tried in turn, so the panel is checked in each of the six
        // colours FixQualityColor gives.
        for (int quality = 0; quality <= 5; ++quality) {
            panel.ShowGnssColor(ToQColor(FixQualityColor(quality)));
            QCoreApplication::processEvents();
            faults += LegibilityFaults(&panel);
        }
        // After Start: the main window's real-time button and bar, the panel with its depth frames.
        windows_->ShowRealtimeState(true);
        QCoreApplication::processEvents();
        faults += LegibilityFaults(&panel) + LegibilityFaults(&nav);
        windows_->ShowRealtimeState(false);
        QCoreApplication::processEvents();

        // The tracks on the chart's background as the style gives it and, while recording, as each
        // depth telegram gives it: the navigation settings' colour. The canvas does not swap the
        // track's colour for black or white, so a fixed track stays green.
        const TColor shown = nav.fcad->BackColor;
        // The background the style gives and the navigation settings' canvas colour are each set
        // in turn; the original is restored after the loop.
        for (const TColor background : {shown, windows_->Navset->CanvasColor()}) {
            nav.fcad->SetBackColor(background);
            const QColor back = ToQColor(nav.fcad->BackColor);
            const struct {
                const char* name;
                TTrackColor quality;
            } tracks[] = {
                {"fixed", TTrackColor::Fixed}, {"float", TTrackColor::Float}, {"other", TTrackColor::Grid}};
            for (const auto& t : tracks) {
                // Each track colour follows the chart's path: the chosen setting, ChartLineColor,
                // then the canvas's contrast choice. A fault is reported when the canvas changes
                // the pen's colour or when the drawn colour falls below kLineContrast.
                const TColor chosen = windows_->Navset->TrackColor(t.quality);
                const TColor pen = nav.ChartLineColor(chosen);
                const TColor drawn = nav.fcad->GetContrastColor(pen);
                const double ratio = ContrastRatio(back, ToQColor(drawn));
                if (drawn != pen || ratio < kLineContrast)
                    faults << QStringLiteral(
                                  "FNav: fcad draws the %1 track %2 (chosen %3) on %4: contrast %5:1")
                                  .arg(QString::fromLatin1(t.name), ToQColor(drawn).name(),
                                       ToQColor(chosen).name(), back.name())
                                  .arg(ratio, 0, 'f', 2);
            }
        }
        nav.fcad->SetBackColor(shown);
        return faults;
    }

  private:
    // An in-memory password store, so NTRIP passwords never reach a system keyring.
    TMemoryPasswordStore store_;
    std::unique_ptr<TSondaraWindows> windows_;
};

} // namespace

// Sondara's own definition of the factory; the dialogs are passed into the environment so message
// boxes go to them.
std::unique_ptr<TProgramSet> MakeProgramSet(const QString& folder, TDialogSeam& dialogs) {
    return std::make_unique<TSondaraSet>(folder, dialogs);
}

} // namespace varnel::testing
