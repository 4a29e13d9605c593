#include "calculator/GridCells.h"
#include "calculator/NewDatumWindow.h"
#include "calculator/PlaneFitting.h"
#include "calculator/ReportWindow.h"
#include "calculator/RtfText.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace varnel {
namespace {

const QString kPrompt = QStringLiteral("The data will be lost. Save it now?");

// The report window's close as a table: the prompt's answer, the save dialog's path, and what
// follows for the window, its text, the file and the main window's report boxes.
TEST(FitWindows, ReportWindowSavePromptOnClose) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        QList<int> answers;
        QString path; // "" cancels the save dialog
        bool closes;
        bool textKept;
        QString saved; // the file that must exist afterwards
        int boxes;     // message boxes: the prompt, plus one for a failed save
    } cases[] = {
        {"Yes, saved under a name without extension",
         {mrYes},
         dir.filePath("r1"),
         true,
         true,
         dir.filePath("r1.rtf"),
         1},
        {"Yes, save dialog cancelled", {mrYes}, "", true, true, "", 1},
        {"Yes, the save fails", {mrYes}, dir.filePath("missing/r.rtf"), false, true, "", 2},
        {"No empties the text", {mrNo}, "", true, false, "", 1},
        {"Cancel keeps the window", {mrCancel}, "", false, true, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedDialogs dialogs(TScriptedDialogs::TNotInstalled{});
        dialogs.answers = c.answers;
        if (!c.path.isEmpty()) dialogs.paths = {c.path};
        QWidget main;
        QList<QCheckBox*> boxes;
        for (int i = 0; i < 3; ++i) {
            boxes.append(new QCheckBox(&main));
            boxes.back()->setChecked(true);
            boxes.back()->setEnabled(false);
        }
        TReportWindow form(&main, boxes, dialogs);
        form.SetReport({"REPORT", "", "Çığ\t1.000"});
        form.show(); // the show handler marks the text modified, unedited as it is
        form.close();
        EXPECT_EQ(dialogs.Texts().value(0), kPrompt);
        int messages = 0;
        for (const auto& s : dialogs.shown)
            messages += s.kind != "Save";
        EXPECT_EQ(messages, c.boxes);
        EXPECT_EQ(form.isHidden(), c.closes);
        EXPECT_EQ(form.Lines(), c.textKept ? QStringList({"REPORT", "", "Çığ\t1.000"}) : QStringList());
        if (!c.saved.isEmpty()) {
            QStringList lines;
            QString error;
            ASSERT_TRUE(LoadReport(c.saved, lines, error));
            EXPECT_EQ(lines, QStringList({"REPORT", "", "Çığ\t1.000"}));
        }
        for (QCheckBox* b : boxes) {
            EXPECT_EQ(b->isChecked(), !c.closes);
            EXPECT_EQ(b->isEnabled(), c.closes);
        }
    }
}

TEST(FitWindows, ReportWindowNewAndOpen) {
    QTemporaryDir dir;
    TScriptedDialogs dialogs(TScriptedDialogs::TNotInstalled{});
    TReportWindow form(nullptr, {}, dialogs);
    form.SetReport({"kept"});
    EXPECT_TRUE(form.New1Click()); // unmodified: no question
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(form.Lines(), QStringList({"kept"}));

    // Open replaces the text by a saved report and clears the modified flag.
    const QString path = dir.filePath("old.rtf");
    QString error;
    ASSERT_TRUE(SaveReport(path, {"old report", "ş\t2"}, error));
    form.HelmertMemo->document()->setModified(true);
    dialogs.answers = {mrNo};
    dialogs.paths = {path};
    form.FileOpenClick();
    EXPECT_EQ(form.Lines(), QStringList({"old report", "ş\t2"}));
    EXPECT_FALSE(form.HelmertMemo->document()->isModified());
    // A file that cannot be read: a message, the text stays.
    dialogs.paths = {dir.filePath("missing.rtf")};
    form.FileOpenClick();
    EXPECT_TRUE(dialogs.Texts().back().contains("missing.rtf"));
    EXPECT_EQ(form.Lines(), QStringList({"old report", "ş\t2"}));

    // The opened text is read-only exactly when the dialog's read-only option was ticked.
    for (const bool ticked : {false, true, false}) {
        SCOPED_TRACE(ticked ? "read-only ticked" : "read-only not ticked");
        dialogs.paths = {path};
        dialogs.readOnly = {ticked};
        form.FileOpenClick();
        EXPECT_EQ(form.Lines(), QStringList({"old report", "ş\t2"}));
        EXPECT_EQ(form.HelmertMemo->isReadOnly(), ticked);
    }
}

// The five speed buttons were flat buttons with neither picture nor text: each shows one now.
TEST(FitWindows, ReportWindowSpeedButtonsHaveAFace) {
    TScriptedDialogs dialogs(TScriptedDialogs::TNotInstalled{});
    TReportWindow form(nullptr, {}, dialogs);
    form.show();
    const struct {
        QToolButton* button;
        const char* name;
    } buttons[] = {{form.OpenButton, "Open"},
                   {form.SaveButton, "Save"},
                   {form.CutButton, "Cut"},
                   {form.CopyButton, "Copy"},
                   {form.PasteButton, "Paste"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_TRUE(b.button->isVisible());
        EXPECT_EQ(b.button->toolTip(), b.name);
        const bool picture = b.button->toolButtonStyle() != Qt::ToolButtonTextOnly;
        if (picture) {
            EXPECT_FALSE(b.button->icon().isNull());
        } else {
            EXPECT_EQ(b.button->text(), b.name);
        }
        EXPECT_GT(b.button->sizeHint().width(), 8);
    }
}

// Fault guarded: the report's TAB-separated headings did not stand above their values (fixed tab
// stops narrower than a coordinate or a long point name). An affine fit's report as the fit writes
// it: each field starts where the other fields of its column start, in every section.
TEST(FitWindows, ReportColumnsLineUpWithTheirHeadings) {
    TCellTable points(5, {{"No", "x", "y", "X", "Y"}});
    const double local[][2] = {{-4210.1234, 1532.5678},
                               {3875.9012, -2964.3456},
                               {1290.7788, 4410.1122},
                               {-2555.3344, -3820.9911},
                               {4875.1357, 2230.2468}};
    int n = 1;
    for (const auto& p : local) {
        const double X = 452310.5 + 1.0002 * p[0] + 0.0311 * p[1],
                     Y = 4512000.25 - 0.0297 * p[0] + 0.9994 * p[1];
        points.AddRow({QStringLiteral("TUSAGA-%1").arg(1020 + n++), QString::number(p[0], 'f', 4),
                       QString::number(p[1], 'f', 4), QString::number(X + 0.0123 * n, 'f', 4),
                       QString::number(Y - 0.0087 * n, 'f', 4)});
    }
    const PlaneFit fit = FitAffine(points, varnel::DefaultOutputPrecisions());
    ASSERT_EQ(fit.status, FitStatus::Done) << fit.message.toStdString();
    TScriptedDialogs dialogs(TScriptedDialogs::TNotInstalled{});
    TReportWindow form(nullptr, {}, dialogs);
    form.SetReport(fit.report);
    form.show();
    QApplication::processEvents();
    QTextEdit* memo = form.HelmertMemo;
    QList<int> columnX; // where each column after the first starts, from the first line that has it
    QStringList faults;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (int i = 0, column = 0; i < text.size(); ++i) {
            if (text[i] != u'\t') continue;
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + i + 1);
            const int x = memo->cursorRect(cursor).x();
            if (columnX.size() <= column) columnX.append(x);
            if (x != columnX[column])
                faults << QStringLiteral("\"%1\": column %2 at %3 px, others at %4")
                              .arg(text)
                              .arg(column + 1)
                              .arg(x)
                              .arg(columnX[column]);
            ++column;
        }
    }
    EXPECT_GE(columnX.size(), 4);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Datum window edits and the estimate labels, as the main window and the datum window hold them.
struct DatumFixture {
    TScriptedDialogs dialogs{TScriptedDialogs::TNotInstalled{}};
    QWidget owner;
    QList<QLineEdit*> a, b;
    QList<QLabel*> labels;
    TDatumEdits Edits(QList<QLineEdit*>& e, const char* name, const char* axis, const char* flattening) {
        for (int i = 0; i < 10; ++i)
            e.append(new QLineEdit(&owner));
        e[0]->setText(name), e[1]->setText(axis), e[2]->setText(flattening);
        for (int i = 3; i < 10; ++i)
            e[i]->setText("0");
        return {e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9]};
    }
    std::unique_ptr<TNewDatumWindow> Dialog() {
        const TDatumEdits da = Edits(a, "WGS-84", "6378137", "298.257223563");
        const TDatumEdits db = Edits(b, "ED50", "6378388", "297");
        for (const char* t :
             {"-14.250000", "-1.350000", "1.800000", "-1.150000", "-2480.125000", "2215.500000", "0.000000"})
            labels.append(new QLabel(t, &owner));
        return std::make_unique<TNewDatumWindow>(&owner, da, db, labels, dialogs);
    }
    QStringList Texts(const QList<QLineEdit*>& e) const {
        QStringList t;
        for (QLineEdit* l : e)
            t << l->text();
        return t;
    }
};

void Enter(QWidget* w) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &in);
}

TEST(FitWindows, SetAsNewDatumChecksInOrder) {
    DatumFixture f;
    auto dialog = f.Dialog();
    TScriptedDialogs& dialogs = f.dialogs;
    dialog->show();
    EXPECT_EQ(dialog->RBA->text(), "Overwrite A: WGS-84");
    EXPECT_EQ(dialog->RBB->text(), "Overwrite B: ED50");
    const QStringList untouchedB = f.Texts(f.b);

    dialog->BitBtn1Click(); // no radio button chosen
    EXPECT_EQ(dialogs.Texts().back(), "Error: No address was identified to overwrite.");

    // Entering A then B (Tab or click) loads B's ellipsoid, with the modified flags clear.
    Enter(dialog->RBA);
    EXPECT_EQ(dialog->SMA->text(), "6378137");
    Enter(dialog->RBB);
    dialog->RBB->setChecked(true);
    EXPECT_EQ(dialog->SMA->text(), "6378388");
    EXPECT_EQ(dialog->IFL->text(), "297");
    EXPECT_FALSE(dialog->SMA->isModified());

    dialog->BitBtn1Click(); // the name was not typed
    EXPECT_EQ(dialogs.Texts().back(), "Error: Invalid datum name.");

    dialog->NOD->setText("LOCAL 2026");
    dialog->NOD->setModified(true); // typed
    for (int answer : {mrNo, mrCancel}) {
        dialogs.answers = {answer};
        dialog->BitBtn1Click();
        EXPECT_EQ(dialogs.Texts().back(),
                  "Confirmation needed for the values in 'Ellipsoid Definition'. \nAre they also correct?");
        EXPECT_EQ(f.Texts(f.b), untouchedB);
        EXPECT_FALSE(dialog->isHidden());
    }
    dialogs.answers = {mrYes};
    dialog->BitBtn1Click();
    // The labels' negated estimate goes into the datum with its sign restored.
    EXPECT_EQ(f.Texts(f.b), QStringList({"LOCAL 2026", "6378388", "297", "14.250000", "1.350000", "-1.800000",
                                         "1.150000", "2480.125000", "-2215.500000", "0.000000"}));
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST(FitWindows, SetAsNewDatumAWithTypedEllipsoidAsksNothing) {
    DatumFixture f;
    auto dialog = f.Dialog();
    TScriptedDialogs& dialogs = f.dialogs;
    dialog->show();
    Enter(dialog->RBA);
    dialog->RBA->setChecked(true);
    for (QLineEdit* e : {dialog->NOD, dialog->SMA, dialog->IFL})
        e->setModified(true);
    dialog->NOD->setText("NEW");
    dialog->NOD->setModified(true);
    dialog->BitBtn1Click();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(f.Texts(f.a).mid(0, 4), QStringList({"NEW", "6378137", "298.257223563", "14.250000"}));
    // A's ellipsoid untyped: the yes/no question; No leaves A as it is.
    DatumFixture g;
    auto second = g.Dialog();
    second->show();
    Enter(second->RBA);
    second->RBA->setChecked(true);
    second->NOD->setModified(true);
    g.dialogs.answers = {mrNo};
    second->BitBtn1Click();
    EXPECT_EQ(g.dialogs.shown.back().text,
              "The values in the 'Ellipsoid Definition' are also correct. Are you sure?");
    EXPECT_EQ(g.dialogs.shown.back().flags, unsigned(mbYes | mbNo));
    EXPECT_EQ(g.Texts(g.a)[0], "WGS-84");
}

} // namespace
} // namespace varnel
