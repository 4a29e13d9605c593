// A set of Sondara's windows for a benchmark: its own home folder (the survey root) and settings
// file, no keyring, offscreen, C numbers, the session paths of today.
#pragma once

#include "platform/Locale.h"
#include "platform/SurveyFolders.h"
#include "positioning/NTRIPPasswordStore.h"
#include "survey/SondaraWindows.h"

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

namespace varnel::bench {

class TSondaraBench {
  public:
    TSondaraBench(int& argc, char** argv) : setup_(home_), app_(argc, argv) {
        ResetNumericLocale();
        SetSessionPaths(SessionPaths::Build(ClockNow().date()));
    }

    // The windows, created on the first call.
    TSondaraWindows& Windows() {
        if (!windows_) {
            TSondaraEnvironment environment;
            environment.iniFileName = home_.filePath("Sondara.INI");
            environment.ntrip.profilesFileName = home_.filePath("profiles.txt");
            environment.ntrip.passwordStore = &keyring_;
            environment.ntrip.surveyRoot = home_.filePath("VQZ/");
            windows_ = std::make_unique<TSondaraWindows>(environment);
        }
        return *windows_;
    }

  private:
    class TNoKeyring : public TPasswordStore {
      public:
        bool Available() override { return false; }
        std::optional<QString> Read(const QString&) override { return std::nullopt; }
        bool Write(const QString&, const QString&) override { return false; }
        bool Remove(const QString&) override { return false; }
    };
    // Set before the application object exists.
    struct TProcessSetup {
        explicit TProcessSetup(const QTemporaryDir& home) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qputenv("HOME", home.path().toUtf8());
        }
    };

    QTemporaryDir home_;
    TProcessSetup setup_;
    QApplication app_;
    TNoKeyring keyring_;
    std::unique_ptr<TSondaraWindows> windows_;
};

} // namespace varnel::bench
