#include "calculator/AboutWindow.h"
#include "calculator/ClipboardWindow.h"
#include "calculator/DatumWindow.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/NewDatumWindow.h"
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

namespace varnel::testing {

namespace {

class TMeridaneSet : public TProgramSet {
  public:
    explicit TMeridaneSet(const QString& folder)
        : windows_(std::make_unique<TMeridaneWindows>(Environment(folder))) {
        TMeridaneMainWindow* main = windows_->GeoForm;
        const TDatumWindow& fd = *windows_->fd;
        // The windows the fitting pages create on first use.
        transient_ << new TReportWindow(main, {main->ChkBoxSml, main->ChkBoxAfn, main->ChkBoxHlm},
                                        windows_->Dialogs())
                   << new TNewDatumWindow(
                          main, fd.DatumA(), fd.DatumB(),
                          {main->scale, main->rx, main->ry, main->rz, main->dx, main->dy, main->dz},
                          windows_->Dialogs());
        main->show();
        QCoreApplication::processEvents();
    }

    ~TMeridaneSet() override {
        qDeleteAll(transient_);
        windows_.reset();
    }

    QStringList Styles() const override { return {varnel::DefaultStyleName()}; }
    QString Name() const override { return QStringLiteral("meridane"); }

    QList<QWidget*> TopLevels() const override {
        const TMeridaneWindows& w = *windows_;
        return QList<QWidget*>{w.GeoForm,   w.fd,  w.FormUnits,     w.fc,
                               w.formAbout, w.fSV, w.fTMParameters, w.fProgressBar} +
               transient_;
    }

    // The fitting pages with their parameters filled in as a fit writes them (15 significant digits).
    QStringList StateFaults() override {
        TMeridaneMainWindow& main = *windows_->GeoForm;
        const QList<QLabel*> values = {main.A0, main.A1,  main.A2,  main.B0,  main.B1,
                                       main.B2, main.aa0, main.aa1, main.bb0, main.bb1};
        for (QLabel* value : values)
            value->setText(QStringLiteral("-4429145.25012345"));
        QCoreApplication::processEvents();
        const QStringList faults = LegibilityFaults(&main);
        for (QLabel* value : values)
            value->clear();
        return faults;
    }

  private:
    static TMeridaneEnvironment Environment(const QString& folder) {
        TMeridaneEnvironment e;
        e.iniFile = QDir(folder).filePath(QStringLiteral("Meridane.INI"));
        e.workFolder = folder;
        return e;
    }

    std::unique_ptr<TMeridaneWindows> windows_;
    QList<QWidget*> transient_;
};

} // namespace

std::unique_ptr<TProgramSet> MakeProgramSet(const QString& folder, TDialogSeam&) {
    return std::make_unique<TMeridaneSet>(folder);
}

} // namespace varnel::testing
