#include "legibility/ProgramSet.h"
#include "platform/Application.h"
#include "terminal/AboutWindow.h"
#include "terminal/AverageWindow.h"
#include "terminal/MainWindow.h"
#include "terminal/TervalisWindows.h"

#include <QCoreApplication>
#include <QDir>

namespace varnel::testing {

namespace {

class TTervalisSet : public TProgramSet {
  public:
    TTervalisSet(const QString& folder, TDialogSeam& dialogs) {
        TTervalisEnvironment environment;
        environment.iniFile = QDir(folder).filePath(QStringLiteral("Tervalis.INI"));
        environment.surveyRoot = QDir(folder).filePath(QStringLiteral("VQZ"));
        environment.startDate = QDate(2024, 5, 1);
        environment.now = [] { return QDateTime(QDate(2024, 5, 1), QTime(9, 5, 30)); };
        environment.dialogs = &dialogs;
        windows_ = std::make_unique<TTervalisWindows>(environment);
        windows_->fIOMonitor->show();
        QCoreApplication::processEvents();
    }

    QStringList Styles() const override { return varnel::StyleNames(); }
    QString Name() const override { return QStringLiteral("tervalis"); }

    QList<QWidget*> TopLevels() const override {
        return {windows_->fIOMonitor.get(), windows_->fAbout, windows_->fAverage};
    }

  private:
    std::unique_ptr<TTervalisWindows> windows_;
};

} // namespace

std::unique_ptr<TProgramSet> MakeProgramSet(const QString& folder, TDialogSeam& dialogs) {
    return std::make_unique<TTervalisSet>(folder, dialogs);
}

} // namespace varnel::testing
