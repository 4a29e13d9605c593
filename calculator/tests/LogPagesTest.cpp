// The main window's log pages and the sound velocity window, driven through their buttons with the
// scripted dialogs: loaders, filters, the merge run and its endings, "Use SVP", the profile window's
// load and check, and the Depth page.
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/ProgressWindow.h"
#include "calculator/SoundVelocityWindow.h"
#include "calculator/StringGrid.h"
#include "calculator/UnitsWindow.h"
#include "calculator/testing/MeridaneTestEnvironment.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using varnel::TMeridaneWindows;

namespace {

using varnel::TDepthPage;
using varnel::TEcholantPage;
using varnel::TMeridaneMainWindow;
using varnel::TScriptedDialogs;
using varnel::TSoundVelocityWindow;

// Two fixes a second apart and a DPT sounding half-way: 40°59.05' N 29°0.1' E, depth 12.5 m.
const QString kFixA = QStringLiteral(
    "2024-03-07 094512000 $GPGGA,094512.00,4059.00000,N,02900.00000,E,4,14,0.7,41.250,M,36.9,M,1.0,0001*5C");
const QString kFixB = QStringLiteral(
    "2024-03-07 094513000 $GPGGA,094513.00,4059.10000,N,02900.20000,E,4,14,0.7,41.250,M,36.9,M,1.0,0001*5F");
const QString kSounding = QStringLiteral("2024-03-07 094512500 $SDDPT,12.50,0.5*6A");
const QString kRecordTail = QStringLiteral(" Fix 4,Raw_SBES_Begin->,") + kSounding +
                            QStringLiteral(",<-Raw_SBES_End,Raw_GPS_Begin->,") + kFixA +
                            QStringLiteral(",<-Raw_GPS_End");

// A valid ODC record: 40°59.1234' N 29°1.5678' E, depth 12.5 m.
QString OdcRecord(int minutesHundredths) {
    return QStringLiteral("M,A,070324,09451240.%1.1234N,029.01.5678,E,12.5,0.0")
        .arg(minutesHundredths, 2, 10, QChar('0'));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Lines(const QByteArray& bytes) {
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// A log loader of the log pages: its button, its search text (null: the sensor list), memo and count.
struct TLoader {
    QPushButton* button;
    QLineEdit* searchEdit;
    QPlainTextEdit* memo;
    QLabel* count;
};

TLoader FixLoader(TMeridaneMainWindow& f) {
    const TEcholantPage& p = f.echolantPage;
    return {p.loadFixes, p.GGAFormat, p.GPSMemo, p.GPSCount};
}

TLoader SoundingLoader(TMeridaneMainWindow& f) {
    const TEcholantPage& p = f.echolantPage;
    return {p.loadSoundings, nullptr, p.SonarMemo, p.SonarCount};
}

TLoader OdcLoader(TMeridaneMainWindow& f) {
    const TDepthPage& p = f.depthPage;
    return {p.loadOdc, p.ODCFormat, p.ODCMemo, p.ODCCount};
}

class LogPages : public ::testing::Test {
  protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(dir_.isValid());
    }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // The merge's input on the page: the two fixes, the sounding, telegram type DPT.
    void FillMergePage(TMeridaneMainWindow& f) {
        f.echolantPage.GPSMemo->setPlainText(kFixA + '\n' + kFixB);
        f.echolantPage.SonarMemo->setPlainText(kSounding);
        f.echolantPage.SensorFormatString->setEditText(QStringLiteral("DPT"));
    }

    varnel::TMeridaneEnvironment Env() { return kit_.Environment(); }
    varnel::testing::TMeridaneTestEnvironment kit_;
    TScriptedDialogs& dialogs_ = kit_.dialogs;
    const QTemporaryDir& dir_ = kit_.folder;
};

// The three loaders: dialog, search text, memo, count label and status panel, as a table. A log
// with every kind of line end, a line of other sentences, a Windows-1254 letter and blank lines.
TEST_F(LogPages, LoadersKeepMatchingLinesOfTheChosenFile) {
    const QString log = Path("mixed.log");
    WriteFile(log, "2024-03-07 094512000 $GPGGA,1,N,E,4,\r\n"
                   "2024-03-07 094512100 $SDDPT,12.50,0.5 \r\r\n\n"
                   "2024-03-07 094512200 $GPGGA,2,N,E,4,\n"
                   "M,A,070324,09451240.59 Kad\xFDk\xF6y\r"
                   "2024-03-07 094512300 $GPRMC 3 \n");
    struct Case {
        const char* name;
        TLoader (*loader)(TMeridaneMainWindow&);
        QString search;
        QString title;
        QString memoText;
        QString countText;
    } cases[] = {
        {"GGA lines", &FixLoader, "$GPGGA", "GPS LOG FILE",
         "2024-03-07 094512000 $GPGGA,1,N,E,4,\n2024-03-07 094512200 $GPGGA,2,N,E,4,\n", "GPS Data Count: 2"},
        {"sensor lines by the list's text, blanks included", &SoundingLoader, " 3 ",
         "SONAR / SENSOR LOG FILE", "2024-03-07 094512300 $GPRMC 3 \n", "Sensor Data Count: 1"},
        {"a Turkish letter matched as its code-page byte", &OdcLoader, QStringLiteral("Kad\u0131"),
         "GPS LOG FILE", QStringLiteral("M,A,070324,09451240.59 Kad\u0131k\u00f6y\n"), "Valid Data Count: 1"},
        {"an empty search text loads every non-empty line", &FixLoader, "", "GPS LOG FILE", "",
         "GPS Data Count: 5"},
        {"no matching line empties the memo", &SoundingLoader, "HXV", "SONAR / SENSOR LOG FILE", "",
         "Sensor Data Count: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMeridaneWindows w(Env());
        const TLoader l = c.loader(*w.GeoForm);
        l.memo->setPlainText(QStringLiteral("old line"));
        if (l.searchEdit)
            l.searchEdit->setText(c.search);
        else
            w.GeoForm->echolantPage.SensorFormatString->setEditText(c.search);
        dialogs_.shown.clear();
        dialogs_.paths = {log};
        l.button->click();
        ASSERT_EQ(dialogs_.shown.size(), 1);
        EXPECT_EQ(dialogs_.shown[0].kind, "Open");
        EXPECT_EQ(dialogs_.shown[0].caption, c.title);
        if (c.search.isEmpty())
            EXPECT_EQ(l.memo->toPlainText().count('\n'), 5);
        else
            EXPECT_EQ(l.memo->toPlainText(), c.memoText);
        EXPECT_EQ(l.count->text(), c.countText);
        EXPECT_EQ(w.GeoForm->StatusText(2), log);
    }
}

// A cancelled dialog changes nothing; a file that cannot be read keeps the memo, names the file in
// the status panel and refreshes the count, without a message.
TEST_F(LogPages, CancelledOrUnreadableLogLeavesTheMemo) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    f.echolantPage.GPSMemo->setPlainText(QStringLiteral("a\nb\nc"));
    f.echolantPage.loadFixes->click(); // no path queued: cancelled
    EXPECT_EQ(f.echolantPage.GPSMemo->toPlainText(), "a\nb\nc");
    EXPECT_EQ(f.echolantPage.GPSCount->text(), "GPS Data Count: ");
    EXPECT_EQ(f.StatusText(2), "");
    EXPECT_EQ(f.dlg1.FileName, "");

    dialogs_.paths = {Path("missing.log")};
    f.echolantPage.loadFixes->click();
    EXPECT_EQ(f.echolantPage.GPSMemo->toPlainText(), "a\nb\nc");
    EXPECT_EQ(f.echolantPage.GPSCount->text(), "GPS Data Count: 3");
    EXPECT_EQ(f.StatusText(2), Path("missing.log"));
    EXPECT_TRUE(dialogs_.Texts().isEmpty());
}

// The three filters on the memos' text as typed (CR, LF and blank lines mixed in).
TEST_F(LogPages, FiltersSelectMemoLinesAndRecount) {
    const QString w4 = QStringLiteral("$GPGGA,1,4059.0,N,02900.0,W,4,14");
    const QString e4 = QStringLiteral("$GPGGA,2,4059.0,N,02900.0,E,4,14");
    const QString e1 = QStringLiteral("$GPGGA,3,4059.0,N,02900.0,E,1,14");
    const QString noFix = QStringLiteral("$GPGGA,4,,,,,0,00");
    const QString gps = w4 + "\r\n" + e4 + "\r\r" + e1 + "\n\n" + noFix;
    struct Case {
        const char* name;
        QPushButton* TEcholantPage::*button;
        QComboBox* TEcholantPage::*list;
        QString search;
        QString input;
        QPlainTextEdit* TEcholantPage::*memo;
        QString result;
        QLabel* TEcholantPage::*count;
        QString countText;
    } cases[] = {
        {"Keep Fix ,E,4, passes over the W fix", &TEcholantPage::keepFixKind, &TEcholantPage::GoodFixKind,
         ",E,4,", gps, &TEcholantPage::GPSMemo, e4 + "\n", &TEcholantPage::GPSCount, "GPS Data Count: 1"},
        {"Clean Fix drops the empty fix", &TEcholantPage::dropFixKind, &TEcholantPage::FixKind, ",,,,,", gps,
         &TEcholantPage::GPSMemo, w4 + "\n" + e4 + "\n" + e1 + "\n", &TEcholantPage::GPSCount,
         "GPS Data Count: 3"},
        {"Keep Fix with an empty text keeps every line", &TEcholantPage::keepFixKind,
         &TEcholantPage::GoodFixKind, "", gps, &TEcholantPage::GPSMemo,
         w4 + "\n" + e4 + "\n" + e1 + "\n" + noFix + "\n", &TEcholantPage::GPSCount, "GPS Data Count: 4"},
        {"Clean Fix with an empty text empties the memo", &TEcholantPage::dropFixKind,
         &TEcholantPage::FixKind, "", gps, &TEcholantPage::GPSMemo, "", &TEcholantPage::GPSCount,
         "GPS Data Count: 0"},
        {"Clean '0' depth", &TEcholantPage::dropZeroDepth, &TEcholantPage::ZeroDepth, "T,0,",
         "$SDDPT,0.0,0.5\n$HXV,T,0,\n$HXV,T,1,0,\n$HXV,T,12.5,", &TEcholantPage::SonarMemo,
         "$SDDPT,0.0,0.5\n$HXV,T,1,0,\n$HXV,T,12.5,\n", &TEcholantPage::SonarCount, "Sensor Data Count: 3"},
        {"a filter on an empty memo", &TEcholantPage::dropZeroDepth, &TEcholantPage::ZeroDepth, "T,0,", "",
         &TEcholantPage::SonarMemo, "", &TEcholantPage::SonarCount, "Sensor Data Count: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMeridaneWindows w(Env());
        TMeridaneMainWindow& f = *w.GeoForm;
        (f.echolantPage.*c.memo)->setPlainText(c.input);
        (f.echolantPage.*c.list)->setEditText(c.search);
        (f.echolantPage.*c.button)->click();
        EXPECT_EQ((f.echolantPage.*c.memo)->toPlainText(), c.result);
        EXPECT_EQ((f.echolantPage.*c.count)->text(), c.countText);
    }
}

// "Process": the merged file beside the GNSS log, in the file manager, TempMemo holding the text;
// "Process" is disabled while the progress window shows and enabled afterwards.
TEST_F(LogPages, MergeWritesTheFileAndShowsItInTheFileManager) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    const QString gnss = Path("gnss.log");
    WriteFile(gnss, (kFixA + "\r\n" + kFixB + "\r\n").toLatin1());
    dialogs_.paths = {gnss};
    f.echolantPage.loadFixes->click();
    FillMergePage(f);
    f.echolantPage.Tide->setText(QStringLiteral("0.00"));

    struct TRunWatch : QObject {
        QPushButton* process;
        QList<bool> enabledAtShow;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show) enabledAtShow << process->isEnabled();
            return false;
        }
    } watch;
    watch.process = f.echolantPage.bConvertUTM;
    w.fProgressBar->installEventFilter(&watch);
    f.echolantPage.bConvertUTM->click();

    const QString merged = gnss + "+SENSOR.log.csv";
    const QStringList lines = Lines(ReadFile(merged));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "Varnel Echolant Automated Processing");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Processed on: \\d{4}-\\d\\d-\\d\\d \\d{9}$"))
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();
    EXPECT_EQ(lines.mid(2, 4), (QStringList{"Tide Height: 0.00", "Transducer Draft: 0.00",
                                            "Sound Velocity: 1500.00", "Time: UTC"}));
    EXPECT_EQ(lines[6], "40 59.05000000 29 0.10000000 -12.500 12.500 1500.000" + kRecordTail);
    ASSERT_EQ(dialogs_.shown.back().kind, "ShowInFileManager");
    EXPECT_EQ(dialogs_.shown.back().text, merged);
    EXPECT_EQ(QString::fromLatin1(f.TempMemo.Text()), QString::fromLatin1(ReadFile(merged)));
    EXPECT_EQ(watch.enabledAtShow, QList<bool>{false});
    EXPECT_TRUE(f.echolantPage.bConvertUTM->isEnabled());
    EXPECT_TRUE(w.fProgressBar->isHidden());
    EXPECT_TRUE(dialogs_.Texts().isEmpty());
}

// "Use SVP": checking disables SV and shows the profile window, unchecking re-enables SV and leaves
// the window; the merge takes the velocity of line 12 for the depth 12.5 (halves to even).
TEST_F(LogPages, ProfileVelocityFromTheSoundVelocityWindow) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    f.echolantPage.cSVP->setChecked(true);
    EXPECT_FALSE(f.echolantPage.SV->isEnabled());
    EXPECT_FALSE(w.fSV->isHidden());
    f.echolantPage.cSVP->setChecked(false);
    EXPECT_TRUE(f.echolantPage.SV->isEnabled());
    EXPECT_FALSE(w.fSV->isHidden());
    w.fSV->Close->click();
    EXPECT_TRUE(w.fSV->isHidden());

    QString profile;
    for (int k = 0; k <= 13; ++k)
        profile += QStringLiteral("%1\t%2\n").arg(k).arg(k == 12 ? 1450 : 1490);
    w.fSV->mSVP->setPlainText(profile);
    f.echolantPage.cSVP->setChecked(true);
    FillMergePage(f);
    f.dlg1.FileName = Path("svp.log");
    f.echolantPage.bConvertUTM->click();
    const QStringList lines = Lines(ReadFile(Path("svp.log+SENSOR.log.csv")));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[4], "Sound Velocity: SV Profile Used");
    EXPECT_EQ(lines[6], "40 59.05000000 29 0.10000000 -12.083 12.500 1450.000" + kRecordTail);
}

// Every way a run ends leaves "Process" enabled and the progress window hidden; what is written,
// shown and reported differs.
TEST_F(LogPages, MergeRunEndings) {
    struct Case {
        const char* name;
        bool emptyGps;
        QString tide;
        const char* gnss; // dlg1's file, under the test folder
        bool written;
        QString message; // part of the one box shown, or "" for none
    } cases[] = {
        {"an empty memo ends silently", true, "0.00", "a.log", false, ""},
        {"a tide that is not a number", false, "abc", "b.log", false,
         "'abc' is not a valid floating point value"},
        {"a merged file into a missing folder", false, "0.00", "missing/c.log", false,
         "missing/c.log+SENSOR.log.csv"},
        {"a run that writes", false, "0.5", "d.log", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMeridaneWindows w(Env());
        TMeridaneMainWindow& f = *w.GeoForm;
        FillMergePage(f);
        if (c.emptyGps) f.echolantPage.GPSMemo->clear();
        f.echolantPage.Tide->setText(c.tide);
        f.dlg1.FileName = Path(c.gnss);
        dialogs_.shown.clear();
        f.echolantPage.bConvertUTM->click();
        const QString merged = Path(c.gnss) + "+SENSOR.log.csv";
        EXPECT_EQ(QFile::exists(merged), c.written);
        bool shownInFileManager = false;
        for (const auto& s : dialogs_.shown)
            shownInFileManager |= s.kind == "ShowInFileManager";
        EXPECT_EQ(shownInFileManager, c.written);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs_.Texts().isEmpty()) << dialogs_.Texts().join('|').toStdString();
        } else {
            ASSERT_EQ(dialogs_.Texts().size(), 1);
            EXPECT_TRUE(dialogs_.Texts()[0].contains(c.message)) << dialogs_.Texts()[0].toStdString();
        }
        EXPECT_TRUE(f.echolantPage.bConvertUTM->isEnabled());
        EXPECT_TRUE(w.fProgressBar->isHidden());
    }
}

// A file chosen with "Message" on the Depth page names the next merge: both pages share dlg1.
TEST_F(LogPages, DepthPageChoiceNamesTheNextMerge) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    f.dlg1.FileName = Path("gnss.log");
    const QString odc = Path("hydrobox.csv");
    WriteFile(odc, (OdcRecord(59) + "\r\n").toLatin1());
    dialogs_.paths = {odc};
    f.depthPage.loadOdc->click();
    EXPECT_EQ(f.depthPage.ODCCount->text(), "Valid Data Count: 1");
    FillMergePage(f);
    f.echolantPage.bConvertUTM->click();
    EXPECT_TRUE(QFile::exists(odc + "+SENSOR.log.csv"));
    EXPECT_FALSE(QFile::exists(Path("gnss.log+SENSOR.log.csv")));
}

// "Load D,SV" replaces the profile by the file's lines; a cancelled dialog keeps it; a missing file
// gives a message.
TEST_F(LogPages, ProfileWindowLoadsAFile) {
    TMeridaneWindows w(Env());
    TSoundVelocityWindow& sv = *w.fSV;
    sv.mSVP->setPlainText(QStringLiteral("0 1500"));
    sv.SpeedButton55->click();
    EXPECT_EQ(sv.mSVP->toPlainText(), "0 1500");
    const QString file = Path("profile.txt");
    WriteFile(file, "0\t1485.84\r\n1\t1485.68\r\n2\t1485.53\r\n");
    dialogs_.paths = {file};
    sv.SpeedButton55->click();
    EXPECT_EQ(dialogs_.shown.back().caption, "GPS LOG FILE");
    EXPECT_EQ(sv.mSVP->toPlainText(), "0\t1485.84\n1\t1485.68\n2\t1485.53\n");
    dialogs_.paths = {Path("none.txt")};
    sv.SpeedButton55->click();
    EXPECT_EQ(sv.mSVP->toPlainText(), "0\t1485.84\n1\t1485.68\n2\t1485.53\n");
    ASSERT_EQ(dialogs_.Texts().size(), 1);
    EXPECT_TRUE(dialogs_.Texts()[0].contains(Path("none.txt")));
}

// "Check Data": its three messages; lines that do not scan are deleted, also when the check stops.
TEST_F(LogPages, ProfileWindowCheck) {
    struct Case {
        const char* name;
        QString profile;
        QString message;
        QString after;
    } cases[] = {
        {"a good profile with a title and a blank line",
         "Depth SV\n0\t1485.84\n\n1 1485.68\n2\t1300\n3\t1600", "All looking good.",
         "0\t1485.84\n1 1485.68\n2\t1300\n3\t1600\n"},
        {"depth 1 missing", "0 1485\nx\n2 1485\n3 1485", "Depth 1m missing", "0 1485\n2 1485\n3 1485\n"},
        {"velocity below 1300 at depth 3", "0 1485\n1 1485\n2 1485\n3 1299.9",
         "Check sound velocity at depth 3m.", "0 1485\n1 1485\n2 1485\n3 1299.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMeridaneWindows w(Env());
        w.fSV->mSVP->setPlainText(c.profile);
        dialogs_.shown.clear();
        w.fSV->Button1->click();
        EXPECT_EQ(dialogs_.Texts(), QStringList{c.message});
        EXPECT_EQ(w.fSV->mSVP->toPlainText(), c.after);
    }
}

// "Convert To (U)TM": the valid ODC records become point lines in TempMemo, in order, and the TM
// page comes up; a tide that is not a number shows the error with TempMemo emptied and the page kept.
TEST_F(LogPages, DepthPageTurnsOdcRecordsIntoPoints) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    f.depthPage.ODCMemo->setPlainText(OdcRecord(59) + "\nnot a record\n\n" + OdcRecord(58));
    f.depthPage.ODCTide->setText(QStringLiteral("0.5"));
    f.TabDatum->setCurrentIndex(8);
    f.depthPage.convertToTm->click();
    EXPECT_EQ(f.TempMemo.Text(), "40 59.1234 29 1.5678 -12\r\n40 58.1234 29 1.5678 -12\r\n");
    EXPECT_EQ(f.TabDatum->currentIndex(), 2);
    EXPECT_TRUE(dialogs_.Texts().isEmpty());

    f.TabDatum->setCurrentIndex(8);
    f.depthPage.ODCTide->setText(QStringLiteral("x"));
    f.depthPage.convertToTm->click();
    EXPECT_EQ(f.TempMemo.Count(), 0);
    EXPECT_EQ(f.TabDatum->currentIndex(), 8);
    ASSERT_EQ(dialogs_.Texts().size(), 1);
    EXPECT_TRUE(dialogs_.Texts()[0].contains("'x' is not a valid floating point value"));
}

// The Depth page hands every valid record to the TM page's grid, from the first one on.
TEST_F(LogPages, DepthPageRecordsReachTheGridFromTheFirst) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    f.RegenerateCells1Click();
    ASSERT_NE(f.tmPage.utmDMS, nullptr);
    QString records;
    for (int m = 50; m < 57; ++m)
        records += OdcRecord(m) + "\n";
    f.depthPage.ODCMemo->setPlainText(records);
    f.depthPage.ODCTide->setText(QStringLiteral("0.5"));
    f.depthPage.convertToTm->click();
    ASSERT_GE(f.tmPage.utmDMS->RowCount(), 8);
    for (int row = 1; row <= 7; ++row)
        EXPECT_TRUE(f.tmPage.utmDMS->Cells(1, row).startsWith(QStringLiteral("40 %1.1234").arg(49 + row)))
            << row;
}

// Points of the Depth page carry no identifier: those of a file loaded before into the TM page's
// grid do not stay beside them, nor do its heights or its rows beyond theirs.
TEST_F(LogPages, DepthPageLeavesNoIdentifierOfAnEarlierFile) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    f.RegenerateCells1Click();
    ASSERT_NE(f.tmPage.utmDMS, nullptr);
    f.tmPage.utmDMS->SetRowCount(12);
    for (int row = 1; row < 12; ++row)
        for (int col = 0; col < 4; ++col)
            f.tmPage.utmDMS->SetCells(col, row, QStringLiteral("OLD%1").arg(row));
    f.depthPage.ODCMemo->setPlainText(OdcRecord(50) + "\n" + OdcRecord(51) + "\n");
    f.depthPage.ODCTide->setText(QStringLiteral("0.5"));
    f.depthPage.convertToTm->click();
    ASSERT_EQ(f.tmPage.utmDMS->RowCount(), 3);
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(f.tmPage.utmDMS->Cells(0, row), "") << row;
        EXPECT_TRUE(f.tmPage.utmDMS->Cells(1, row).startsWith(QStringLiteral("40 %1.1234").arg(49 + row)))
            << row;
    }
    // Rows beyond the points, shown again when the grid grows, are empty too.
    f.tmPage.utmDMS->SetRowCount(12);
    for (int row = 3; row < 12; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(f.tmPage.utmDMS->Cells(col, row), "") << row << " " << col;
}

} // namespace
