#include "platform/Application.h"
#include "platform/ConvertError.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QEvent>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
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

// Fault guarded: a display name set by the application object is appended to every window caption
// ("Average — Varnel Tervalis"). The display name stays unset: it follows the application name.
TEST_F(Application, SetsNoDisplayNameForTheCaptions) {
    QCoreApplication::setApplicationName("Renamed");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Renamed");
    QCoreApplication::setApplicationName("Varnel Test");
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

// A windows object hands its own seam to the guards: the error goes there, not to the program's seam.
TEST_F(Application, GuardsGivenASeamShowTheirErrorsThroughItOnly) {
    varnel::TScriptedDialogs own(varnel::TScriptedDialogs::TNotInstalled{});
    QObject sender;
    QObject::connect(&sender, &QObject::objectNameChanged,
                     varnel::GuardedSlot(own, [] { throw std::runtime_error("Slot failed"); }));
    sender.setObjectName("x");
    varnel::Guarded(own, [] { throw varnel::EConvertError("'abc' is not a valid integer value"); });
    EXPECT_EQ(own.Texts(), (QStringList{"Slot failed.", "'abc' is not a valid integer value."}));
    EXPECT_EQ(own.shown.value(0).caption, "Varnel Test");
    EXPECT_TRUE(dialogs_.shown.isEmpty());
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

TEST_F(Application, AProgramNamesItsDefaultStyleAndTheActiveNameFollows) {
    varnel::SetDefaultStyleName("Varnel Sondara - Default");
    EXPECT_EQ(varnel::StyleNames(), (QStringList{"Varnel Sondara - Default", "Light", "Dark"}));
    EXPECT_TRUE(varnel::ApplyStyle("dark"));
    EXPECT_EQ(varnel::ActiveStyleName(), "Dark");
    EXPECT_FALSE(varnel::ApplyStyle("Windows")); // not a style of this program
    EXPECT_EQ(varnel::ActiveStyleName(), "Varnel Sondara - Default");
    EXPECT_TRUE(dialogs_.shown.isEmpty()); // the caller reports a false result
    EXPECT_TRUE(varnel::ApplyStyle("varnel sondara - default"));

    varnel::SetDefaultStyleName(QString());
    EXPECT_EQ(varnel::StyleNames(), (QStringList{"Windows", "Light", "Dark"}));
    EXPECT_EQ(varnel::ActiveStyleName(), "Windows");
}

// A seam whose box runs a nested event loop, as the real one does; the first box raises two
// more errors from inside that loop.
class TNestingDialogs : public varnel::TScriptedDialogs {
  public:
    int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags) override {
        const int answer = TScriptedDialogs::MessageBox(parent, text, caption, flags);
        if (shown.size() == 1) {
            int fired = 0;
            for (int i = 0; i < 2; ++i)
                QTimer::singleShot(0, varnel::GuardedSlot([&fired] {
                                       ++fired;
                                       throw std::runtime_error("Port closed");
                                   }));
            while (fired < 2)
                QCoreApplication::processEvents();
        }
        return answer;
    }
};

TEST_F(Application, ErrorsRaisedWhileTheErrorBoxIsOpenShowNoSecondBox) {
    TNestingDialogs nesting;
    varnel::Guarded([] { throw std::runtime_error("First"); });
    EXPECT_EQ(nesting.Texts(), QStringList{"First."});
    varnel::Guarded([] { throw std::runtime_error("Later"); }); // the box is closed again
    EXPECT_EQ(nesting.Texts(), (QStringList{"First.", "Later."}));
}

} // namespace
