/*
 * Tests how CreateDayFolders reports a folder it cannot make: one error message box, captioned
 * with the application's display name, and the call returns false. When the folders can be made it
 * returns true and shows nothing. The scripted dialogs record each box instead of showing it, so
 * the test reads back its text, kind, caption and flags.
 */
#include "survey/DayFolderBox.h"
#include "platform/Dialogs.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

TEST(DayFolderBox, AFolderThatCannotBeMadeIsReportedOnceInAnErrorBox) {
    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    QFile blocker(dir.filePath("VQZ")); // a file where the root folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(CreateDayFolders(QDate(2024, 1, 5), dir.filePath("VQZ/"), dialogs));
    // The message quotes the root path exactly as passed, trailing slash included.
    EXPECT_EQ(dialogs.Texts(), QStringList{"Cannot create log folder " + dir.filePath("VQZ/") +
                                           ". Check if you are authorized create folder at this address."});
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, "MessageBox");
    EXPECT_EQ(dialogs.shown[0].caption, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(dialogs.shown[0].flags, unsigned(MB_OK | MB_ICONERROR));
}

TEST(DayFolderBox, FoldersThatCanBeMadeShowNothing) {
    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    EXPECT_TRUE(CreateDayFolders(QDate(2024, 1, 5), dir.filePath("VQZ/"), dialogs));
    // For QDate(2024, 1, 5) the day folder is named 2024-01-05, with LOG inside it under the root.
    EXPECT_TRUE(QDir(dir.filePath("VQZ/2024-01-05/LOG")).exists());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

} // namespace
