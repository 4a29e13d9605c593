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

TEST(Legibility, LEGIBILITY_TEST) {
    QApplication::setQuitOnLastWindowClosed(false);
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        << "the fonts-liberation2 package is missing";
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
            faults += Faults(program->TopLevels());
            faults += program->StateFaults();
        }
        faults.removeDuplicates();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
    varnel::ApplyStyle(varnel::DefaultStyleName());
}

// The same in every style after the user's actions: windows opened on demand, typed values, states.
TEST(Legibility, LEGIBILITY_ACTIONS_TEST) {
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
            faults += program->ActionFaults();
        }
        faults.removeDuplicates();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
    varnel::ApplyStyle(varnel::DefaultStyleName());
}

} // namespace
