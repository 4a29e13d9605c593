// The settings lock: one holder at a time, whichever open of the lock file asks, free again once let
// go; a lock file that cannot be made is told with the system's reason.
#include "survey/SettingsLock.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

TEST(SettingsLock, OneHolderAtATimeAndFreeOnceLetGo) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("Sondara.INI");
    TSettingsLock first(ini);
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(first.File(), ini + ".lock");
    TSettingsLock second(ini);
    EXPECT_EQ(second.State(), TSettingsLock::TState::Taken);
    EXPECT_TRUE(second.Reason().isEmpty());
    first.Release();
    EXPECT_EQ(first.State(), TSettingsLock::TState::Released);
    TSettingsLock third(ini);
    EXPECT_TRUE(third.Held());
    // The settings file is not the lock's business.
    EXPECT_FALSE(QFileInfo::exists(ini));
}

TEST(SettingsLock, ALockFileThatCannotBeMadeIsUnavailableWithTheReason) {
    QTemporaryDir dir;
    TSettingsLock lock(dir.filePath("missing/Sondara.INI"));
    EXPECT_EQ(lock.State(), TSettingsLock::TState::Unavailable);
    EXPECT_EQ(lock.Reason().toStdString(), std::strerror(ENOENT));
}

} // namespace
