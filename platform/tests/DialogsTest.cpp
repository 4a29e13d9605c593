// Class-library filters as Qt filters; the file dialogs' selected filter: the standard seam hands the
// user's choice back from the real dialog, the scripted seam from its queue of filter answers.
#include "platform/Dialogs.h"
#include "platform/FileDialog.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(QtFileFilter, ClassLibraryFiltersBecomeQtFilters) {
    struct Case {
        const char* filter;
        const char* qt;
    } cases[] = {
        {"Varnel Helmara [*.vqz]|*.vqz|All Files [*.*]|*.*",
         "Varnel Helmara [*.vqz] (*.vqz);;All Files [*.*] (*.*)"},
        {"Drawings|*.dwg;*.dxf", "Drawings (*.dwg *.dxf)"}, // several patterns in one entry
        {"Text|*.txt|Dangling", "Text (*.txt)"},            // a name without pattern is dropped
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(varnel::QtFileFilter(c.filter), c.qt) << c.filter;
}

const QString kFilter = QStringLiteral("Tab (*.txt);;Comma (*.csv);;Space (*.txt)");

TEST(Dialogs, TheStandardSaveDialogReturnsTheFilterTheUserChose) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString chosen = dir.filePath(QStringLiteral("points"));
    bool answered = false;
    // The dialog is modal: answer it from the event loop it runs.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectNameFilter(QStringLiteral("Comma (*.csv)"));
        dialog->selectFile(chosen);
        answered = true;
        static_cast<QDialog*>(dialog)->accept();
    });
    varnel::TDialogSeam standard;
    QString selected;
    const QString path =
        standard.SaveFileName(nullptr, QStringLiteral("Save"), dir.path(), kFilter, &selected);
    ASSERT_TRUE(answered);
    EXPECT_EQ(selected, QStringLiteral("Comma (*.csv)"));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("points")); // the name as typed
}

// The open dialog with the read-only option hands back the file and the option as the user left it.
TEST(Dialogs, TheStandardOpenDialogReturnsTheReadOnlyOption) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("report.rtf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    for (const bool ticked : {true, false}) {
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* option = dialog->findChild<QCheckBox*>(QStringLiteral("readOnly"));
            ASSERT_NE(option, nullptr);
            EXPECT_TRUE(option->isVisible());
            option->setChecked(ticked);
            dialog->selectFile(file);
            answered = true;
            static_cast<QDialog*>(dialog)->accept();
        });
        varnel::TDialogSeam standard;
        bool readOnly = !ticked;
        const QString path = standard.OpenFileNameReadOnly(nullptr, QStringLiteral("Open"), dir.path(),
                                                           QStringLiteral("Rich text (*.rtf)"), readOnly);
        ASSERT_TRUE(answered);
        EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("report.rtf"));
        EXPECT_EQ(readOnly, ticked);
    }
}

TEST(Dialogs, ScriptedFilterAnswersAreTakenInOrderByDialogsThatAskForThem) {
    varnel::TScriptedDialogs dialogs;
    dialogs.paths = {"/a.csv", "/b.txt", "/c.txt", "/d.txt"};
    dialogs.filters = {"Comma (*.csv)", "Space (*.txt)"};
    QString first, second, third;
    EXPECT_EQ(varnel::Dialogs().SaveFileName(nullptr, "Save", "", kFilter, &first), "/a.csv");
    EXPECT_EQ(first, "Comma (*.csv)");
    // A dialog that does not ask for the filter leaves the queue alone.
    EXPECT_EQ(varnel::Dialogs().OpenFileName(nullptr, "Open", "", kFilter), "/b.txt");
    EXPECT_EQ(varnel::Dialogs().OpenFileName(nullptr, "Open", "", kFilter, &second), "/c.txt");
    EXPECT_EQ(second, "Space (*.txt)");
    // Queue empty: the first filter, or the one preselected.
    EXPECT_EQ(varnel::Dialogs().SaveFileName(nullptr, "Save", "", kFilter, &third), "/d.txt");
    EXPECT_EQ(third, "Tab (*.txt)");
    QString preselected = "Comma (*.csv)";
    varnel::Dialogs().SaveFileName(nullptr, "Save", "", kFilter, &preselected);
    EXPECT_EQ(preselected, "Comma (*.csv)");
    ASSERT_EQ(dialogs.shown.size(), 5);
    EXPECT_EQ(dialogs.shown[0].filter, kFilter);
}

// An error box raised with no window given (the program's catch point) while an always-on-top
// window is shown: it belongs to the active window and opens above the always-on-top one.
TEST(Dialogs, AnErrorBoxOpensParentedAndAboveTheWindowsThatStayOnTop) {
    QWidget main;
    main.show();
    main.activateWindow();
    QWidget units(&main, Qt::Dialog | Qt::WindowStaysOnTopHint);
    units.show();
    QApplication::setActiveWindow(&main);

    QWidget* parent = nullptr;
    bool onTop = false, active = false;
    int polls = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        ++polls;
        if (QApplication::activeWindow() != box && polls < 100) return; // activation is queued
        parent = box->parentWidget();
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        active = QApplication::activeWindow() == box;
        box->accept();
    });
    poll.start(10);
    varnel::TDialogSeam standard;
    standard.MessageBox(nullptr, QStringLiteral("'' is not a valid integer value."),
                        QStringLiteral("Meridane"), varnel::MB_OK | varnel::MB_ICONERROR);
    EXPECT_EQ(parent, &main);
    EXPECT_TRUE(onTop);
    EXPECT_TRUE(active);
}

// The dialog object both programs use: it starts in its file name, gives a name typed without
// extension the default one, keeps a name that has one, and a cancel changes nothing.
TEST(FileDialog, ChosenNamesGetTheDefaultExtensionAndTheFilterIndex) {
    varnel::TScriptedDialogs dialogs;
    varnel::TFileDialog dialog{"Dialog Save", "Varnel Helmara [*.vqz]|*.vqz|All Files [*.*]|*.*", "vqz",
                               "/d/VQZ/"};
    const struct {
        const char* typed;
        const char* filter; // the filter the user picks
        const char* saved;
        int index;
    } cases[] = {{"/d/VQZ/survey", "Varnel Helmara [*.vqz] (*.vqz)", "/d/VQZ/survey.vqz", 1},
                 {"/d/VQZ/survey.old", "All Files [*.*] (*.*)", "/d/VQZ/survey.old", 2},
                 {"/d.x/survey", "Varnel Helmara [*.vqz] (*.vqz)", "/d.x/survey.vqz", 1}};
    for (const auto& c : cases) {
        const QString startedIn = dialog.FileName;
        dialogs.paths = {c.typed};
        dialogs.filters = {c.filter};
        ASSERT_TRUE(dialog.Execute(nullptr, true, dialogs)) << c.typed;
        EXPECT_EQ(dialogs.shown.last().text, startedIn);
        EXPECT_EQ(dialog.FileName, c.saved);
        EXPECT_EQ(dialog.FilterIndex, c.index);
    }
    dialogs.paths = {QString()};
    EXPECT_FALSE(dialog.Execute(nullptr, false, dialogs));
    EXPECT_EQ(dialogs.shown.last().kind, "Open");
    EXPECT_EQ(dialog.FileName, "/d.x/survey.vqz");
    EXPECT_EQ(varnel::WithDefaultExtension("/d/report", ""), "/d/report");
    EXPECT_EQ(varnel::WithDefaultExtension("/d/", "rtf"), "/d/");
}

// A dialog object run through a seam given (a windows object's own) asks that seam only.
TEST(FileDialog, ASeamGivenIsAskedInPlaceOfTheProgramsSeam) {
    varnel::TScriptedDialogs program;
    varnel::TScriptedDialogs own(varnel::TScriptedDialogs::TNotInstalled{});
    varnel::TFileDialog dialog{"Open Log", "Log files [*.log]|*.log", "log", "/d/"};
    own.paths = {"/d/day"};
    ASSERT_TRUE(dialog.Execute(nullptr, false, own));
    EXPECT_EQ(dialog.FileName, "/d/day.log");
    ASSERT_EQ(own.shown.size(), 1);
    EXPECT_EQ(own.shown[0].kind, "Open");
    EXPECT_TRUE(program.shown.isEmpty());
}

} // namespace
