/*
 * Builds the Meridane calculator's windows as a TProgramSet for the legibility test and the
 * screenshot program, with its settings file and work folder inside the given folder. The
 * constructor also makes the report and new-datum windows that the fitting pages create on first
 * use, then shows the main window. TopLevels returns the fixed windows followed by those transient
 * ones. StateFaults and ActionFaults fill labels and edits with long values or drive a real affine
 * fit, check the affected window, and clear the labels they filled. Only the default style is
 * offered, so each check runs once.
 */
#include "calculator/AboutWindow.h"
#include "calculator/ClipboardWindow.h"
#include "calculator/DatumWindow.h"
#include "calculator/GridCells.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/NewDatumWindow.h"
#include "calculator/PlaneFitting.h"
#include "calculator/ProgressWindow.h"
#include "calculator/ReportWindow.h"
#include "calculator/SoundVelocityWindow.h"
#include "calculator/TmParametersWindow.h"
#include "calculator/UnitsWindow.h"
#include "legibility/ProgramSet.h"
#include "platform/Application.h"
#include "platform/testing/Legibility.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace varnel::testing {

namespace {

class TMeridaneSet : public TProgramSet {
  public:
    // windows_ is built in the initialiser because the body reads the main and datum windows from
    // it to hand their widgets to the transient windows.
    explicit TMeridaneSet(const QString& folder)
        : windows_(std::make_unique<TMeridaneWindows>(Environment(folder))) {
        TMeridaneMainWindow* main = windows_->GeoForm;
        const TDatumWindow& fd = *windows_->fd;
        // The windows the fitting pages create on first use.
        transient_ << new TReportWindow(main,
                                        {main->similarityPage.ChkBoxSml, main->affinePage.ChkBoxAfn,
                                         main->estimationPage.ChkBoxHlm},
                                        windows_->Dialogs())
                   << new TNewDatumWindow(main, fd.DatumA(), fd.DatumB(),
                                          {main->estimationPage.scale, main->estimationPage.rx,
                                           main->estimationPage.ry, main->estimationPage.rz,
                                           main->estimationPage.dx, main->estimationPage.dy,
                                           main->estimationPage.dz},
                                          windows_->Dialogs());
        // Showing the main window and processing events lets layouts settle before any check
        // measures them.
        main->show();
        QCoreApplication::processEvents();
    }

    // The transient windows were handed widgets of the main and datum windows, so they are deleted
    // before windows_ destroys those windows.
    ~TMeridaneSet() override {
        qDeleteAll(transient_);
        windows_.reset();
    }

    QStringList Styles() const override { return {varnel::DefaultStyleName()}; }
    QString Name() const override { return QStringLiteral("meridane"); }

    // The main window comes first, as TProgramSet requires; the screenshot program takes the front
    // entry.
    QList<QWidget*> TopLevels() const override {
        const TMeridaneWindows& w = *windows_;
        return QList<QWidget*>{w.GeoForm,   w.fd,  w.FormUnits,     w.fc,
                               w.formAbout, w.fSV, w.fTMParameters, w.fProgressBar} +
               transient_;
    }

    // The fitting pages with their parameters filled in as a fit writes them (15 significant digits).
    QStringList StateFaults() override {
        // Six affine and four similarity parameter labels get the same value, chosen as a fit
        // writes one: 15 significant digits (7 before the point, 8 after) plus sign and point, 17
        // characters in all.
        TMeridaneMainWindow& main = *windows_->GeoForm;
        const QList<QLabel*> values = {
            main.affinePage.A0,      main.affinePage.A1,     main.affinePage.A2,      main.affinePage.B0,
            main.affinePage.B1,      main.affinePage.B2,     main.similarityPage.aa0, main.similarityPage.aa1,
            main.similarityPage.bb0, main.similarityPage.bb1};
        for (QLabel* value : values)
            value->setText(QStringLiteral("-4429145.25012345"));
        QCoreApplication::processEvents();
        const QStringList faults = LegibilityFaults(&main);
        // The labels are emptied again so that later checks see them as they are at first start.
        for (QLabel* value : values)
            value->clear();
        return faults;
    }

    // The TM page in the narrowest main window; after a fit, the report and "Set As New Datum" with
    // datum A's values; the progress window while a job runs.
    QStringList ActionFaults() override {
        TMeridaneMainWindow& main = *windows_->GeoForm;
        QStringList faults;
        // The TM page is made current before the resize, so the narrowest width is checked on that
        // page.
        main.TabDatum->setCurrentWidget(main.tmPage.page);
        // Asked for 800 px, the window stops at the width its tab bar needs for all nine page tabs
        // whole (about 1,050 px; the status panels' fixed widths take 876): the page is checked there.
        main.resize(800, main.height());
        QCoreApplication::processEvents();
        // A width above minimumSizeHint means the window stayed wider than both the 800 px asked
        // for and its own narrowest layout; this is reported as a separate fault.
        if (main.width() > main.minimumSizeHint().width())
            faults << QStringLiteral("GeoForm: %1 px wide when asked for 800, its narrowest is %2")
                          .arg(main.width())
                          .arg(main.minimumSizeHint().width());
        faults += LegibilityFaults(&main);

        // Five control points, given in both coordinate systems, go through the real affine fit,
        // so the report and labels hold the text and digit counts a real fit produces at the
        // program's precisions.
        const PlaneFit fit = FitAffine(
            TCellTable(5, {{"No", "x", "y", "X", "Y"},
                           {"TUSAGA-1021", "-4210.1234", "1532.5678", "448148.4217", "4513655.4023"},
                           {"TUSAGA-1022", "3875.9012", "-2964.3456", "456294.2195", "4509152.5811"},
                           {"TUSAGA-1023", "1290.7788", "4410.1122", "453739.0052", "4516369.4479"},
                           {"TUSAGA-1024", "-2555.3344", "-3820.9911", "449638.5468", "4508257.1027"}}),
            windows_->Precisions());
        const QList<QLabel*> parameters = {main.affinePage.A0, main.affinePage.A1, main.affinePage.A2,
                                           main.affinePage.B0, main.affinePage.B1, main.affinePage.B2};
        // QList::value returns an empty string for an index past the end, so if the fit gives
        // fewer than six labels, the rest are left blank.
        for (int i = 0; i < parameters.size(); ++i)
            parameters[i]->setText(fit.labels.value(i));
        // A fresh report window is built on the stack with the same arguments as the transient
        // one; it is hidden after the check and destroyed when the method returns.
        TReportWindow report(
            &main, {main.similarityPage.ChkBoxSml, main.affinePage.ChkBoxAfn, main.estimationPage.ChkBoxHlm},
            windows_->Dialogs());
        report.SetReport(fit.report);
        report.show();
        QCoreApplication::processEvents();
        faults += LegibilityFaults(&report);
        report.hide();

        const TDatumWindow& fd = *windows_->fd;
        // Datum A gets a long name and its ellipsoid values, so the new-datum window shows
        // realistic text when it copies datum A.
        fd.DatumA().name->setText(QStringLiteral("European Datum 1950 (ED50)"));
        fd.DatumA().a->setText(QStringLiteral("6378388"));
        fd.DatumA().f_1->setText(QStringLiteral("297"));
        TNewDatumWindow datum(&main, fd.DatumA(), fd.DatumB(),
                              {main.estimationPage.scale, main.estimationPage.rx, main.estimationPage.ry,
                               main.estimationPage.rz, main.estimationPage.dx, main.estimationPage.dy,
                               main.estimationPage.dz},
                              windows_->Dialogs());
        datum.show();
        QCoreApplication::processEvents();
        // RBAEnter is called directly, as if the user had entered the datum-A radio button, so the
        // window holds datum A's values before it is checked.
        datum.RBA->setFocus();
        datum.RBAEnter();
        QCoreApplication::processEvents();
        faults += LegibilityFaults(&datum);
        datum.hide();
        for (QLabel* value : parameters)
            value->clear();

        // The output precisions at their largest.
        TUnitsWindow& units = *windows_->FormUnits;
        units.show();
        QCoreApplication::processEvents();
        for (QLineEdit* e : {units.UDistEdit, units.UDegEdit, units.UMinEdit, units.USecEdit})
            e->setText(QStringLiteral("10"));
        QCoreApplication::processEvents();
        faults += LegibilityFaults(&units);
        units.hide();

        TProgressWindow& progress = *windows_->fProgressBar;
        // The check runs halfway through a job, 500 steps of 1000, while the bar and its text are
        // both shown; Finish then ends the job.
        progress.Start(1000);
        progress.Step(500);
        faults += LegibilityFaults(&progress);
        progress.Finish(1000);
        return faults;
    }

  private:
    // Both the INI file and the work folder lie in the given folder, so every run starts from
    // fresh settings.
    static TMeridaneEnvironment Environment(const QString& folder) {
        TMeridaneEnvironment e;
        e.iniFile = QDir(folder).filePath(QStringLiteral("Meridane.INI"));
        e.workFolder = folder;
        return e;
    }

    // Owns every fixed window; the transient windows are held as raw pointers in transient_ and
    // deleted in the destructor.
    std::unique_ptr<TMeridaneWindows> windows_;
    QList<QWidget*> transient_;
};

} // namespace

// Meridane's own definition of the factory, linked only into Meridane's test and screenshot
// builds.
std::unique_ptr<TProgramSet> MakeProgramSet(const QString& folder, TDialogSeam&) {
    return std::make_unique<TMeridaneSet>(folder);
}

} // namespace varnel::testing
