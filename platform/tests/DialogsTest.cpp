// Class-library filters as Qt filters; the file dialogs' selected filter: the standard seam hands the
// user's choice back from the real dialog, the scripted seam from its queue of filter answers.
#include "platform/Dialogs.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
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

} // namespace
