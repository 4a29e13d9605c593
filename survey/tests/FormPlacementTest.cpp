#include "survey/FormPlacement.h"
#include "platform/IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace varnel;

TEST(FormPlacement, ClampingToThePrimaryScreen) {
    const QSize screen(1920, 1080);
    struct Case {
        int left, top, wantLeft, wantTop;
    } cases[] = {
        {100, 200, 100, 200},  {-20, 50, 0, 50},    // left of the screen
        {5000, 50, 0, 50},                          // beyond its width
        {1920, 1079, 0, 1079},                      // exactly at the width; one pixel above the height
        {10, 1080, 10, 0},     {1900, -5, 1900, 0}, // the right edge is not checked
    };
    for (const Case& c : cases) {
        const TFormPlacement p = ClampPlacement({c.left, c.top}, screen);
        EXPECT_EQ(p.Left, c.wantLeft) << c.left << "," << c.top;
        EXPECT_EQ(p.Top, c.wantTop) << c.left << "," << c.top;
    }
}

class FormPlacementIni : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString ini() const { return dir.filePath("Sondara.INI"); }
    void Store(const char* state, const char* left, const char* top, const char* width, const char* height) {
        TIniFile f(ini());
        f.WriteString("Form", "WindowState", state);
        f.WriteString("Form", "Left", left);
        f.WriteString("Form", "Top", top);
        f.WriteString("Form", "Width", width);
        f.WriteString("Form", "Height", height);
    }
};

TEST_F(FormPlacementIni, SaveWritesTheSectionOfTheObjectName) {
    QWidget form;
    form.setObjectName("Form");
    form.move(30, 40);
    form.resize(320, 200);
    ASSERT_TRUE(SaveFormPlacement(form, ini()));
    const TIniFile f(ini());
    EXPECT_EQ(f.ReadSectionValues("Form"),
              (QStringList{"WindowState=0", "Left=30", "Top=40", "Width=320", "Height=200"}));
}

TEST_F(FormPlacementIni, RestoreWithAndWithoutSizeAndMaximised) {
    Store("0", "-20", "60", "500", "400");
    QWidget form;
    form.setObjectName("Form");
    form.resize(300, 200);
    RestoreFormPlacement(form, 0, ini());
    EXPECT_EQ(form.pos(), QPoint(0, 60));
    EXPECT_EQ(form.size(), QSize(300, 200)); // designed size kept
    RestoreFormPlacement(form, 1, ini());
    EXPECT_EQ(form.size(), QSize(500, 400));

    const int width = QGuiApplication::primaryScreen()->size().width();
    Store("2", QByteArray::number(width + 100).constData(), "-5", "10", "10");
    QWidget maximised;
    maximised.setObjectName("Form");
    maximised.move(7, 8);
    RestoreFormPlacement(maximised, 1, ini());
    EXPECT_TRUE(maximised.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(maximised.pos(), QPoint(7, 8)); // position not read
}
