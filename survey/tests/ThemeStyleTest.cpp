/*
 * Tests how ApplyThemeStyle reads ThemeStyle from the APPLICATION section of an INI file. Without
 * the key it applies Light, for the default entry it keeps the current style, and for an unknown
 * name it shows one message through the scripted dialogs. Each test builds its INI with Ini in a
 * temporary directory, and TearDown clears the default style name afterwards.
 */
#include "survey/ThemeStyle.h"
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

class ThemeStyleTest : public ::testing::Test {
  protected:
    void TearDown() override { SetDefaultStyleName(QString()); }
    QString Ini(const char* style) {
        const QString file = dir.filePath("Sondara.INI");
        // A null name leaves the file unwritten, which gives the no-settings case.
        if (style) TIniFile(file).WriteString("APPLICATION", "ThemeStyle", style);
        return file;
    }
    QTemporaryDir dir;
    TScriptedDialogs dialogs;
};

TEST_F(ThemeStyleTest, WithoutSettingsTheLightStyleIsApplied) {
    // Dark is applied first, so that the return of Light shows the style really changed.
    ASSERT_TRUE(ApplyStyle("Dark"));
    EXPECT_EQ(ApplyThemeStyle(Ini(nullptr), dialogs), "Light");
    EXPECT_EQ(ActiveStyleName(), "Light");
    EXPECT_EQ(StyleNames(), (QStringList{"Varnel Sondara - Default", "Light", "Dark"}));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ThemeStyleTest, TheNativeLookAppliesNothing) {
    ASSERT_TRUE(ApplyStyle("Dark"));
    const QColor window = QApplication::palette().color(QPalette::Window);
    ApplyThemeStyle(Ini("Varnel Sondara - Default"), dialogs);
    EXPECT_EQ(ActiveStyleName(), "Dark"); // untouched
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), window);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ThemeStyleTest, AnUnknownStyleGivesOneBoxAndTheNativeLook) {
    // After the message, the active name reads as the default entry.
    ApplyThemeStyle(Ini("Carbon Glass"), dialogs);
    EXPECT_EQ(dialogs.Texts(), QStringList{"Style 'Carbon Glass' not found."});
    EXPECT_EQ(ActiveStyleName(), "Varnel Sondara - Default");
}

} // namespace
