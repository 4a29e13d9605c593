// The units window as the source of the output precisions, the progress window's protocol and the
// about window.
#include "calculator/AboutWindow.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/PrecisionText.h"
#include "calculator/ProgressWindow.h"
#include "calculator/UnitsWindow.h"
#include "calculator/testing/MeridaneTestEnvironment.h"
#include "geodesy/AngleUnits.h"
#include "geodesy/TextRoutines.h"
#include "platform/Application.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using varnel::TMeridaneAboutWindow;
using varnel::TMeridaneWindows;
using varnel::TProgressWindow;
using varnel::TUnitsWindow;

namespace {

// The fixture supplies Env() for each window set and dialogs_, which records what the windows show
// through their dialogs.
class SmallWindows : public varnel::testing::TMeridaneWindowTest {};

// Decimals after the point of the n-th tab-separated part of a text.
int Decimals(const std::string& text, int part = 0) {
    // value() yields an empty string for a missing part, which counts as 0 decimals. For "12.500"
    // the size is 6 and the dot is at 2, so 6 - 2 - 1 = 3.
    const QString p = QString::fromStdString(text).split('\t').value(part);
    const int dot = p.indexOf('.');
    return dot < 0 ? 0 : static_cast<int>(p.size()) - dot - 1;
}

TEST_F(SmallWindows, PrecisionEditsReachTheGeodeticRoutinesAndMeridanesTexts) {
    TMeridaneWindows w(Env());
    TUnitsWindow& u = *w.FormUnits;
    const varnel::OutputPrecisions& p = w.Precisions();
    // The window set's precision source is the units window object itself, so edits in it reach
    // every formatter that is given p.
    EXPECT_EQ(&p, &u);
    // WGS-84, a point near 41° N 29° E.
    const long double a = 6378137.0L, f = 1 / 298.257223563L;
    const long double X = 4208830.0L, Y = 2334850.0L, Z = 4171267.0L;
    EXPECT_EQ(u.UDistEdit->text(), "3");
    // With the starting values, the geodetic text's part 0 has the 8 degree decimals and its part
    // 2 the 3 distance decimals. The D M S form shows 4 decimals and D M shows 6.
    EXPECT_EQ(Decimals(varnel::EcefToGeodetic(X, Y, Z, a, f, p), 0), 8);
    EXPECT_EQ(Decimals(varnel::EcefToGeodetic(X, Y, Z, a, f, p), 2), 3);
    EXPECT_EQ(Decimals(varnel::FormatDms(41.5L, "DMS", p)), 4);
    EXPECT_EQ(Decimals(varnel::FormatDms(41.5L, "DM", p)), 6);

    struct Case {
        QLineEdit* edit;
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {u.UDistEdit, "0", 0},  {u.UDegEdit, "2", 2},    {u.UMinEdit, "1", 1}, {u.USecEdit, "7", 7},
        {u.UDistEdit, "-1", 0}, {u.UDegEdit, "500", 18}, // outside the up-down's range: held by the formatter
    };
    // The cases run on one window in order, so each edit stays set for the later ones. The text -1
    // comes out as 0 decimals and 500 as 18.
    for (const Case& c : cases) {
        c.edit->setText(c.text);
        const std::string geo = varnel::EcefToGeodetic(X, Y, Z, a, f, p);
        // Each edit governs its own outputs. Distance sets geodetic part 2 and DistanceText,
        // degrees set part 0 and DegreeText, minutes set the D M form, and seconds set the D M S
        // form and ArcSecondText.
        if (c.edit == u.UDistEdit) {
            EXPECT_EQ(Decimals(geo, 2), c.expected) << c.text;
            EXPECT_EQ(Decimals(varnel::DistanceText(12.5L, p)), c.expected) << c.text;
        } else if (c.edit == u.UDegEdit) {
            EXPECT_EQ(Decimals(geo, 0), c.expected) << c.text;
            EXPECT_EQ(Decimals(varnel::DegreeText(41.5L, p)), c.expected) << c.text;
        } else if (c.edit == u.UMinEdit) {
            EXPECT_EQ(Decimals(varnel::FormatDms(41.5L, "DM", p)), c.expected);
        } else {
            EXPECT_EQ(Decimals(varnel::FormatDms(41.5L, "DMS", p)), c.expected);
            EXPECT_EQ(Decimals(varnel::ArcSecondText(1.25L, p)), c.expected);
        }
    }
}

TEST_F(SmallWindows, AnEmptyPrecisionBringsTheErrorBoxAndTheProgramGoesOn) {
    TMeridaneWindows w(Env());
    w.FormUnits->UDistEdit->clear();
    // Guarded turns the conversion error from the empty edit into one error text through the
    // window set's dialogs, and the test carries on.
    varnel::Guarded(w.Dialogs(), [&w] { varnel::DistanceText(1.0L, w.Precisions()); });
    ASSERT_EQ(dialogs_.Texts().size(), 1);
    EXPECT_EQ(dialogs_.Texts().first(), "'' is not a valid integer value.");
    // The up-down kept its position of 3 while the edit was emptied. One step therefore writes 4,
    // and the distance text gets four decimals again.
    w.FormUnits->UpDown1->Step(1); // the up-down writes its position back
    EXPECT_EQ(w.FormUnits->UDistEdit->text(), "4");
    EXPECT_EQ(varnel::DistanceText(1.0L, w.Precisions()), "1.0000");
}

TEST_F(SmallWindows, UpDownsKeepTheirRangeAndTheWindowIsTheSourceWhileItLives) {
    {
        TMeridaneWindows w(Env());
        // Twelve steps up from 8 stop at 10, and twelve steps down from 4 stop at 0.
        for (int i = 0; i < 12; ++i)
            w.FormUnits->UpDown2->Step(1);
        EXPECT_EQ(w.FormUnits->UDegEdit->text(), "10");
        for (int i = 0; i < 12; ++i)
            w.FormUnits->UpDown4->Step(-1);
        EXPECT_EQ(w.FormUnits->USecEdit->text(), "0");
        // The Presicion1 action shows the units window without making it modal.
        w.GeoForm->Presicion1->trigger();
        EXPECT_TRUE(w.FormUnits->isVisible());
        EXPECT_FALSE(w.FormUnits->isModal());
    }
    // Every start begins with 3, 8, 6 and 4 again.
    TMeridaneWindows again(Env());
    EXPECT_EQ(again.FormUnits->UDegEdit->text(), "8");
    EXPECT_EQ(varnel::DistanceText(1.0L, again.Precisions()), "1.000");
}

// Two window sets in one process: each writes with its own units window, and closing one leaves the
// other's precisions as they are.
TEST_F(SmallWindows, EachWindowSetWritesWithItsOwnPrecisions) {
    const auto cycle = [](TMeridaneWindows& set) {
        set.GeoForm->ecefPage.North->setText("41 30 36");
        set.GeoForm->ecefPage.East->setText("29 0 0");
        // 41 30 36 is 41 + 30/60 + 36/3600 = 41.51 degrees, shown with 2 decimals by w and with 5
        // by other.
        set.GeoForm->ecefPage.angleFormat->click(); // D M S -> decimal degrees with the degree decimals
        return set.GeoForm->ecefPage.North->text();
    };
    TMeridaneWindows w(Env());
    w.FormUnits->UDegEdit->setText("2");
    {
        TMeridaneWindows other(Env());
        other.FormUnits->UDegEdit->setText("5");
        EXPECT_EQ(cycle(w), "41.51");
        EXPECT_EQ(cycle(other), "41.51000");
    }
    // After other is destroyed, w still formats with its own 2 decimals.
    EXPECT_EQ(cycle(w), "41.51");
}

TEST_F(SmallWindows, ProgressPositions) {
    TMeridaneWindows w(Env());
    TProgressWindow& p = *w.fProgressBar;
    for (const int n : {1, 100, 101, 250}) {
        // Start(n) shows the window and sets the maximum to n. Step(i) moves the bar only at
        // multiples of n / 100 + 1, so for 250 it stops at 0, 3, ... 249, which is 84 positions.
        // Finish(n) fills the bar and hides the window.
        p.Start(n);
        EXPECT_TRUE(p.isVisible());
        EXPECT_EQ(p.progbar->maximum(), n);
        std::vector<int> seen;
        for (int i = 0; i < n; ++i) {
            p.Step(i);
            if (seen.empty() || seen.back() != p.progbar->value()) seen.push_back(p.progbar->value());
        }
        const int interval = n / 100 + 1;
        EXPECT_EQ(static_cast<int>(seen.size()), (n - 1) / interval + 1) << n;
        EXPECT_EQ(seen.back(), (n - 1) / interval * interval) << n;
        p.Finish(n);
        EXPECT_EQ(p.progbar->value(), n);
        EXPECT_FALSE(p.isVisible());
    }
    // Closed by hand during a job, a later step does not show it again.
    p.Start(10);
    p.close();
    // With 10 items every index is a step, so the value moves to 5 even though the window stays
    // closed.
    p.Step(5);
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.progbar->value(), 5);
}

TEST_F(SmallWindows, AboutWindowOpensTheWebAddressFromTheProductName) {
    TMeridaneWindows w(Env());
    TMeridaneAboutWindow& about = *w.formAbout;
    EXPECT_EQ(about.windowTitle(), "About");
    // Clicking the product name label opens WebAddress as a document through the recorded dialogs.
    QTest::mouseClick(about.SoftName, Qt::LeftButton);
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_EQ(dialogs_.shown.first().kind, "Document");
    EXPECT_EQ(dialogs_.shown.first().text, TMeridaneAboutWindow::WebAddress);
}

} // namespace
