// Meridane's main window: the windows in start-up order, pages and menus, the show steps, the tray
// rules of the close request, help and the page layout.
#include "calculator/MainWindow.h"
#include "calculator/AboutWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/StringGrid.h"
#include "calculator/testing/MeridaneTestEnvironment.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using varnel::TMeridaneMainWindow;
using varnel::TMeridaneWindows;

namespace {

class MeridaneMainWindow : public varnel::testing::TMeridaneWindowTest {};

const std::vector<int> kShowSteps = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

TEST_F(MeridaneMainWindow, WindowsInStartUpOrderAndTheAboutWindowCaptionsTheMain) {
    TMeridaneWindows w(Env());
    EXPECT_EQ(w.CreationOrder(), (QStringList{"GeoForm", "fd", "FormUnits", "fc", "formAbout", "fSV",
                                              "fTMParameters", "fProgressBar"}));
    EXPECT_EQ(w.GeoForm->windowTitle(), "Varnel Varnel Meridane Version 2.10");
    EXPECT_EQ(w.FormEnterData, nullptr);
    EXPECT_EQ(w.FormOutput, nullptr);
    // Two sets live side by side.
    TMeridaneWindows other(Env());
    EXPECT_NE(other.GeoForm, w.GeoForm);
}

TEST_F(MeridaneMainWindow, PagesMenusStatusAndTray) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    QStringList tabs;
    for (int i = 0; i < f.TabDatum->count(); ++i)
        tabs << f.TabDatum->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"ECEF Trans", "Datum Trans", "TM/UTM/GK Trans", "3-D Coordinates Trans",
                                 "2-D Affine Trans", "2-D Similarity Trans", "Datum Param Estimation",
                                 "Echolant", "Depth"}));
    EXPECT_EQ(f.TabDatum->widget(8), f.depthPage.page);
    const auto captions = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    EXPECT_EQ(captions(f.File1), (QStringList{"Purge Transformation Cells", "-", "Exit"}));
    EXPECT_EQ(captions(f.ToolsMenu),
              (QStringList{"Earth Centered Earth Fixed", "Ellipsoidal Datum", "Transverse Mercator",
                           "3-D Coordinates Frame ", "-", "2-D Affine", "2-D Similarity ",
                           "3-D Transformation Parameters Estimation", "-", "Image Map Referencing ", "-",
                           "Clipboard...", "-"}));
    EXPECT_EQ(captions(f.SettingsMenu),
              (QStringList{"Datum...", "-", "Open Source Datum...", "Open Target Datum...", "-",
                           "Output Presicion...", "-", "Close To Tray"}));
    EXPECT_EQ(captions(f.Help2), (QStringList{"Varnel Meridane Help", "-", "About Varnel Meridane..."}));
    EXPECT_EQ(captions(f.menuTray), (QStringList{"Show Varnel Meridane", "-", "Show Help", "-", "Exit"}));
    EXPECT_EQ(f.TrayIcon1->toolTip(), "Varnel Meridane");
    EXPECT_TRUE(f.TrayIcon1->isVisible());
    EXPECT_TRUE(f.CloseToTray1->isChecked()); // design state; the settings file decides at the show
    // Controls that start disabled.
    EXPECT_FALSE(f.affinePage.ChkBoxAfn->isEnabled());
    EXPECT_FALSE(f.similarityPage.ChkBoxSml->isEnabled());
    EXPECT_FALSE(f.estimationPage.ChkBoxHlm->isEnabled());
    EXPECT_FALSE(f.estimationPage.BitBtnHelmert->isEnabled());
    EXPECT_TRUE(f.ecefPage.pointToEcef->isEnabled());
    // The control-point grids and their help contexts.
    EXPECT_EQ(f.affinePage.AffineGr->ColCount(), 5);
    EXPECT_EQ(f.similarityPage.SimilarityGrd->ColCount(), 5);
    EXPECT_EQ(f.estimationPage.helmStrGrd->ColCount(), 7);
    EXPECT_EQ(f.affinePage.AffineGr->HelpContext(), 210);
    EXPECT_EQ(f.similarityPage.SimilarityGrd->HelpContext(), 200);
    EXPECT_EQ(f.estimationPage.helmStrGrd->HelpContext(), 190);
    // The datum window's creation toggled each chooser to Datum A's name, empty until the show.
    EXPECT_EQ(f.tmPage.leftDatum->text(), "");
    EXPECT_EQ(f.tmPage.GrPar->text(), "CM:51 RL:0 SF:1 FE:9500000 FN:0 (Click to Edit)");
    EXPECT_EQ(f.echolantPage.SensorFormatString->currentText(), " 3 ");
}

TEST_F(MeridaneMainWindow, ShowStepsRunInOrderOnAProgramShowOnly) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    std::vector<int> steps;
    f.OnShowStep = [&](int n) { steps.push_back(n); };
    EXPECT_EQ(f.affinePage.La0->text(), "");
    f.show();
    EXPECT_EQ(steps, kShowSteps);
    EXPECT_EQ(f.affinePage.La0->text(), "A0:");
    EXPECT_EQ(f.affinePage.Lb2->text(), "B2:");
    EXPECT_EQ(f.similarityPage.Laa0->text(), "Xsour. orj.:");
    EXPECT_EQ(f.similarityPage.Lbb1->text(), "Scale:");
    // Minimising and restoring the window is the window system's business: no steps.
    steps.clear();
    f.showMinimized();
    QApplication::processEvents();
    f.showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(f.isMinimized());
    EXPECT_TRUE(steps.empty());
}

// Tray present or not × "Close To Tray" checked or not × close, "Exit", and "Show" afterwards.
TEST_F(MeridaneMainWindow, TrayRules) {
    struct Case {
        bool tray;
        bool closeToTray;
        bool viaExit;
        bool closes;    // the window closes (the program ends)
        bool hidden;    // hidden to the tray
        bool minimised; // minimised in place of hiding
    };
    const Case cases[] = {
        {true, true, false, false, true, false}, {false, true, false, false, false, true},
        {true, false, false, true, true, false}, {false, false, false, true, true, false},
        {true, true, true, true, true, false},   {false, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "tray " << c.tray << " closeToTray " << c.closeToTray << " exit " << c.viaExit);
        dialogs_.trayAvailable = c.tray;
        TMeridaneWindows w(Env());
        TMeridaneMainWindow& f = *w.GeoForm;
        f.show();
        f.CloseToTray1->setChecked(c.closeToTray);
        std::vector<int> steps;
        f.OnShowStep = [&](int n) { steps.push_back(n); };
        QSignalSpy balloons(&f, &TMeridaneMainWindow::BalloonShown);
        if (c.viaExit) {
            f.Exit1Click();
        } else {
            EXPECT_EQ(f.close(), c.closes);
        }
        EXPECT_EQ(f.isHidden(), c.hidden);
        EXPECT_EQ(f.isMinimized(), c.minimised);
        EXPECT_EQ(balloons.count(), c.closes ? 0 : 1);
        if (c.viaExit) {
            EXPECT_FALSE(f.CloseToTray1->isChecked());
        }
        if (c.closes) continue;

        // Each further close request shows the balloon again.
        f.close();
        EXPECT_EQ(balloons.count(), 2);
        // "Show Varnel Meridane": a hidden window runs the show steps again, a minimised one is
        // restored without them; the tray icon goes.
        f.Show1Click();
        EXPECT_FALSE(f.isHidden());
        EXPECT_FALSE(f.isMinimized());
        EXPECT_EQ(steps, c.hidden ? kShowSteps : std::vector<int>{});
        EXPECT_FALSE(f.TrayIcon1->isVisible());
    }
}

// What a caption shows: "&&" is one "&", a single "&" marks the next character as the mnemonic and
// is not shown.
QString VisibleText(const QString& caption) {
    QString shown;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

// An ampersand that the caption means as text showed as a mnemonic ("Name _Description"). Every
// group and button caption of the windows shows it as written, and none puts a mnemonic on a blank.
TEST_F(MeridaneMainWindow, CaptionsShowTheirAmpersands) {
    TMeridaneWindows w(Env());
    QStringList groups, all;
    for (const QGroupBox* g : w.GeoForm->findChildren<QGroupBox*>()) {
        groups << VisibleText(g->title());
        all << g->title();
    }
    for (const QAbstractButton* b : w.GeoForm->findChildren<QAbstractButton*>())
        all << b->text();
    for (const char* shown : {"Datum A [Blue]; Name & Description", "Datum B [Green]; Name & Description",
                              "WGS-84 & LOCAL Earth Centered Eearth Fixed (ECEF) coordinates"})
        EXPECT_TRUE(groups.contains(shown)) << shown;
    for (const QString& caption : all) {
        const QString withoutLiteral = QString(caption).replace("&&", "");
        EXPECT_FALSE(withoutLiteral.contains("& ") || withoutLiteral.endsWith('&')) << caption.toStdString();
    }
}

TEST_F(MeridaneMainWindow, HelpContextFollowsTheUsersTabChangeOnly) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    f.resize(900, 500);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTabBar* bar = f.TabDatum->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    EXPECT_EQ(f.TabDatum->currentIndex(), 3);
    EXPECT_EQ(f.HelpContext(), 60);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(5).center());
    EXPECT_EQ(f.HelpContext(), 80);
    // A Tools item selects its page and leaves the context.
    f.GeoreferencigImage1->trigger();
    EXPECT_EQ(f.TabDatum->currentIndex(), 7);
    EXPECT_EQ(f.HelpContext(), 80);
    f.EarthCenteredEarthFixedCoordinateTransformation1->trigger();
    EXPECT_EQ(f.TabDatum->currentIndex(), 0);
}

TEST_F(MeridaneMainWindow, HelpDocumentsOpenByNameOrSayTheyAreMissing) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    const QDir exeDir(dir_.path()); // the program folder of the test's environment
    const QString manual = exeDir.filePath("help/ZDR_EN.pdf");
    ASSERT_FALSE(QFile::exists(manual));
    f.Contents1->trigger();
    ASSERT_EQ(dialogs_.Texts().size(), 1);
    EXPECT_TRUE(dialogs_.Texts().first().contains(manual)) << dialogs_.Texts().first().toStdString();
    EXPECT_TRUE(dialogs_.Texts().first().contains("not found"));

    // "Show Help" toggles its check each time and opens the help file beside the executable.
    const QString chm = exeDir.filePath("Varnel Meridane.chm");
    QFile file(chm);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    f.Help1->trigger();
    EXPECT_TRUE(f.Help1->isChecked());
    f.Help1->trigger();
    EXPECT_FALSE(f.Help1->isChecked());
    QFile::remove(chm);
    ASSERT_GE(dialogs_.shown.size(), 2);
    EXPECT_EQ(dialogs_.shown.last().kind, "Document");
    EXPECT_EQ(dialogs_.shown.last().text, chm);
    EXPECT_EQ(dialogs_.Texts().size(), 1);
}

TEST_F(MeridaneMainWindow, PanelsHalveTheirPageAndFileNamesSelectThemselves) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    f.resize(902, 531);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    for (int page : {0, 4}) {
        f.TabDatum->setCurrentIndex(page);
        QApplication::processEvents();
        QWidget* left = page == 0 ? f.ecefPage.leftPanel : f.affinePage.leftPanel;
        EXPECT_EQ(left->width(), left->parentWidget()->width() / 2) << page;
    }
    f.affinePage.AffFileName->setText("/data/points.txt");
    EXPECT_EQ(f.affinePage.AffFileName->selectedText(), "/data/points.txt");
    f.similarityPage.SimilFileName->setText("/data/sim.txt");
    EXPECT_EQ(f.similarityPage.SimilFileName->selectedText(), "/data/sim.txt");
}

TEST_F(MeridaneMainWindow, TheStatusPanelShowsTheHintUnderTheMouse) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    QStatusTipEvent tip(QStringLiteral("Toggle datum name"));
    QApplication::sendEvent(&f, &tip);
    EXPECT_EQ(f.StatusText(0), "Toggle datum name");
    f.SetStatusText(2, "File: a.txt");
    EXPECT_EQ(f.StatusText(2), "File: a.txt");
    EXPECT_EQ(f.StatusText(1), "");
}

// Mended: a long file name in a status panel raised the main window's minimum width past the screen.
TEST_F(MeridaneMainWindow, ALongFileNameInTheStatusBarLeavesTheWindowsWidth) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    f.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::processEvents();
    const int least = f.minimumSizeHint().width();
    const int width = f.width();
    const QString file = "File: /home/surveyor/VQZ/2024-05-01/LOG/" + QString(40, 'x') + "/" +
                         QString(120, 'y') + " Coordinates.csv";
    f.SetStatusText(2, file);
    f.hide();
    f.showNormal(); // fitted again as it shows
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(f.minimumSizeHint().width(), least);
    EXPECT_EQ(f.width(), width);
    EXPECT_EQ(f.StatusText(2), file);
    EXPECT_EQ(f.Status->findChildren<QLabel*>().at(2)->toolTip(), file);
}

} // namespace
