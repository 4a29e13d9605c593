#include "platform/Application.h"
#include "platform/ConvertError.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QEvent>
#include <QStyle>
#include <QSystemTrayIcon>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// An object whose event handler fails, as a window handler with a bad number would.
class TFailingObject : public QObject {
  public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw varnel::EConvertError("'abc' is not a valid floating point value");
        return QObject::event(e);
    }
};

class Application : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "ApplicationTest";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<varnel::TApplication>(argc, argv, "Varnel Test");
    }
    static void TearDownTestSuite() { app_.reset(); }

    static std::unique_ptr<varnel::TApplication> app_;
    varnel::TScriptedDialogs dialogs_;
};

std::unique_ptr<varnel::TApplication> Application::app_;

TEST_F(Application, StartsWithCNumbers) {
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(QLocale().decimalPoint(), ".");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Varnel Test");
}

TEST_F(Application, AnErrorEscapingAnEventHandlerIsShownInTheErrorBox) {
    TFailingObject object;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&object, &event));
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_EQ(dialogs_.shown[0].kind, "MessageBox");
    EXPECT_EQ(dialogs_.shown[0].text, "'abc' is not a valid floating point value.");
    EXPECT_EQ(dialogs_.shown[0].caption, "Varnel Test");
    EXPECT_EQ(dialogs_.shown[0].flags, varnel::MB_OK | varnel::MB_ICONERROR);
}

TEST_F(Application, AGuardedSlotShowsItsErrorAndTheSignalReturns) {
    QObject sender;
    int after = 0;
    QObject::connect(&sender, &QObject::objectNameChanged,
                     varnel::GuardedSlot([] { throw std::runtime_error("Port /dev/ttyS0 is not open."); }));
    QObject::connect(&sender, &QObject::objectNameChanged, [&] { ++after; });
    sender.setObjectName("x");
    EXPECT_EQ(dialogs_.Texts(), QStringList{"Port /dev/ttyS0 is not open."});
    EXPECT_EQ(after, 1);
}

TEST_F(Application, ErrorTexts) {
    const auto text = [](auto error) { return varnel::ExceptionText(std::make_exception_ptr(error)); };
    EXPECT_EQ(text(std::runtime_error("Cannot connect to port x.")), "Cannot connect to port x.");
    EXPECT_EQ(text(std::runtime_error("Stop!")), "Stop!"); // punctuation before the stop in code order stays
    EXPECT_EQ(text(42), "An unexpected error occurred.");
}

TEST_F(Application, StylesByNameAndUnknownFallsBackToDefault) {
    ASSERT_TRUE(varnel::ApplyStyle("Windows"));
    const QPalette standard = QApplication::palette();
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");

    EXPECT_TRUE(varnel::ApplyStyle("dark"));
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100);
    EXPECT_TRUE(varnel::ApplyStyle("Light"));
    EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 200);

    EXPECT_FALSE(varnel::ApplyStyle("Carbon Glass"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), standard.color(QPalette::Window));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), standard.color(QPalette::Highlight));
    EXPECT_EQ(varnel::StyleNames().first(), varnel::DefaultStyleName());
}

// The tray question goes through the seam: the standard seam asks the desktop (none offscreen), a
// scripted one answers as the test sets it.
TEST_F(Application, TheTrayQuestionGoesThroughTheSeam) {
    varnel::TDialogSeam standard;
    EXPECT_EQ(standard.SystemTrayAvailable(), QSystemTrayIcon::isSystemTrayAvailable());
    for (const bool present : {true, false}) {
        dialogs_.trayAvailable = present;
        EXPECT_EQ(varnel::Dialogs().SystemTrayAvailable(), present);
    }
}

} // namespace
