// Every top-level window of the program, shown offscreen at its first-start size in each style, reads
// whole: no clipped or squeezed text, no hidden tool-bar buttons, no page tabs that scroll, and every
// text readable on its background. A failure names the window and the control.
#include "platform/testing/Legibility.h"
#include "legibility/ProgramSet.h"
#include "platform/Application.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

using varnel::testing::LegibilityFaults;

// Shows each window as the user opens it, checks it and leaves it as it was.
QStringList Faults(const QList<QWidget*>& windows) {
    QStringList faults;
    for (QWidget* w : windows) {
        const bool shown = w->isVisible();
        w->show();
        QCoreApplication::processEvents();
        faults += LegibilityFaults(w);
        if (!shown) w->hide();
    }
    return faults;
}

// Runs `check` on a fresh set of the program's windows in each style it can start in; every fault
// it finds fails the test.
void ExpectNoFaultsInEveryStyle(const std::function<QStringList(varnel::testing::TProgramSet&)>& check) {
    QApplication::setQuitOnLastWindowClosed(false);
    QStringList styles;
    {
        QTemporaryDir dir;
        varnel::TScriptedDialogs dialogs;
        styles = varnel::testing::MakeProgramSet(dir.path(), dialogs)->Styles();
    }
    for (const QString& style : styles) {
        SCOPED_TRACE(style.toStdString());
        varnel::ApplyStyle(style);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        varnel::TScriptedDialogs dialogs;
        QStringList faults;
        {
            auto program = varnel::testing::MakeProgramSet(dir.path(), dialogs);
            faults += check(*program);
        }
        faults.removeDuplicates();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
    varnel::ApplyStyle(varnel::DefaultStyleName());
}

TEST(Legibility, LEGIBILITY_TEST) {
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        << "the fonts-liberation2 package is missing";
    ExpectNoFaultsInEveryStyle([](varnel::testing::TProgramSet& program) {
        QStringList faults = Faults(program.TopLevels()); // the first show, then the states
        faults += program.StateFaults();
        return faults;
    });
}

// The same after the user's actions: windows opened on demand, typed values, state colours.
TEST(Legibility, LEGIBILITY_ACTIONS_TEST) {
    ExpectNoFaultsInEveryStyle([](varnel::testing::TProgramSet& program) { return program.ActionFaults(); });
}

} // namespace
