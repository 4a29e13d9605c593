/*
 * Builds the Tervalis terminal's windows in a given folder, with a fixed start date and clock, and
 * hands them to the legibility checks through the TProgramSet interface. The constructor creates
 * the windows and shows the main window. TopLevels, Styles and StateFaults then work on those same
 * windows. StateFaults fills the status line with long texts, collects layout faults for each log
 * text, and clears the texts again before returning. MakeProgramSet is the factory that returns
 * this set.
 */
#include "legibility/ProgramSet.h"
#include "platform/Application.h"
#include "platform/StatusText.h"
#include "platform/testing/Legibility.h"
#include "terminal/AboutWindow.h"
#include "terminal/AverageWindow.h"
#include "terminal/MainWindow.h"
#include "terminal/TervalisWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

namespace varnel::testing {

namespace {

class TTervalisSet : public TProgramSet {
  public:
    TTervalisSet(const QString& folder, TDialogSeam& dialogs) {
        TTervalisEnvironment environment;
        environment.iniFile = QDir(folder).filePath(QStringLiteral("Tervalis.INI"));
        environment.surveyRoot = QDir(folder).filePath(QStringLiteral("VQZ"));
        environment.startDate = QDate(2024, 5, 1);
        // The clock is pinned to 09:05:30 on the start date, so any time the windows take from it
        // is the same on every run.
        environment.now = [] { return QDateTime(QDate(2024, 5, 1), QTime(9, 5, 30)); };
        environment.dialogs = &dialogs;
        windows_ = std::make_unique<TTervalisWindows>(environment);
        windows_->fIOMonitor->show();
        // Lets the queued show and layout events run before any check reads widget sizes.
        QCoreApplication::processEvents();
    }

    QStringList Styles() const override { return varnel::StyleNames(); }
    QString Name() const override { return QStringLiteral("tervalis"); }

    QList<QWidget*> TopLevels() const override {
        return {windows_->fIOMonitor.get(), windows_->fAbout, windows_->fAverage};
    }

    // The status line's texts at their longest in the first-start window: each reads whole, its
    // reason, time and count too.
    QStringList StateFaults() override {
        TTervalisMainWindow& w = *windows_->fIOMonitor;
        w.eFormatIdentifier->setText(QStringLiteral("$GPGGA,%s"));
        w.PortStatus->setText(
            QStringLiteral("Port /dev/ttyUSB10 could not be opened: Resource temporarily unavailable"));
        QStringList faults;
        for (const QString& log :
             {QStringLiteral("Terminal log not written since 12:32:13: No space left on device"),
              QStringLiteral("Terminal log written again: 673 lines lost since 12:32:13")}) {
            w.LogStatus->setText(log);
            // Runs the event queue three times so that relayouts posted by the new text are
            // handled before the panels are measured.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            faults += LegibilityFaults(&w);
            // A panel whose shown lines, joined, differ from its full text has cut or elided it;
            // the fault names the full text, what shows instead, and the panel's width.
            for (const TStatusText* panel : {w.SearchStatus, w.PortStatus, w.LogStatus})
                if (panel->ShownLines().join(QString()) != panel->text())
                    faults << QStringLiteral("fIOMonitor: the status text \"%1\" shows as \"%2\" in %3 px")
                                  .arg(panel->text(), panel->ShownText())
                                  .arg(panel->width());
        }
        // Empties the texts again so that later checks start from a bare status line.
        w.eFormatIdentifier->clear();
        w.PortStatus->clear();
        w.LogStatus->clear();
        return faults;
    }

  private:
    std::unique_ptr<TTervalisWindows> windows_;
};

} // namespace

std::unique_ptr<TProgramSet> MakeProgramSet(const QString& folder, TDialogSeam& dialogs) {
    return std::make_unique<TTervalisSet>(folder, dialogs);
}

} // namespace varnel::testing
