// The sound velocity window: a cast through the four stages by its buttons, auto-detection, the
// switch and the offsets window, the graph hand-off, Save && Close and the memo files at creation.
#include "survey/testing/SondaraTestKit.h"

#include "platform/IniFile.h"
#include "platform/SurveyFolders.h"
#include "survey/MainWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/SoundVelocityStages.h"
#include "survey/SurveyFiles.h"
#include "survey/SvpGraphWindow.h"
#include "survey/SvpWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace varnel::testing {
namespace {

// Returns true only when the file opened and every byte was written; a failed open skips the
// write, and the callers' ASSERT_TRUE stops a test whose input file could not be made.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Fixture for the sound velocity window; it keeps plain pointers to the SVP and offsets windows,
// which w owns, so they are valid only while w lives.
class SVPWindowTest : public SondaraWindowTest {
  protected:
    // The base SetUp runs first so that w exists before the two window pointers are read from it.
    void SetUp() override {
        SondaraWindowTest::SetUp();
        svp = w->fSVP.get();
        offsets = w->Offsets.get();
    }
    QString Memo(QPlainTextEdit* memo) const { return memo->toPlainText(); }

    // Not owning: set in SetUp from w's members and never deleted here.
    TSvpWindow* svp = nullptr;
    TOffsetsWindow* offsets = nullptr;
};

// Six parts after splitting on newlines (header word line, column line, four rows) show that the
// memo keeps no empty line for the file's last CRLF.
TEST_F(SVPWindowTest, ACastThroughTheStagesWithAutoDetection) {
    // A probe's file in UTF-8 with a Turkish header word; the header names both columns.
    const QString cast = dir.filePath("cast.csv");
    ASSERT_TRUE(WriteBytes(cast, "Sonda \xC4\xB1s\xC4\xB1 profili\r\n"
                                 "Time;Pressure;Temp;Sound velocity\r\n"
                                 "10:00;0.2;15.1;1500.00\r\n"
                                 "10:01;0.6;15.0;1502.00\r\n"
                                 "10:02;1.4;14.9;1340.00\r\n"
                                 "10:03;2.2;14.8;1498.00\r\n"));
    dialogs.paths << cast;
    svp->BitBtn1->click();
    EXPECT_EQ(Memo(svp->mRawSVData).split('\n').first(), QStringLiteral("Sonda ısı profili"));
    EXPECT_EQ(Memo(svp->mRawSVData).split('\n').size(), 6);

    // Detection takes row 2 as the header, ';' as separator, column 4 as velocity and column 2 as
    // pressure; the search string skips columns 1 and 3, so depth is read before velocity and
    // rDFirst is set.
    svp->AutoDedetct1->trigger();
    EXPECT_EQ(svp->eSearchString->text(), "%*[^;];%lf;%*[^;];%lf");
    EXPECT_TRUE(svp->rDFirst->isChecked());
    EXPECT_EQ(dialogs.Texts().last(),
              "Otomatik algilanan format:\n- Baslik satiri: 2\n- Ayirici: ;\n- SV sutunu: 4\n"
              "- Basinc sutunu: 2\n- Arama dizesi: %*[^;];%lf;%*[^;];%lf");

    dialogs.shown.clear();
    // The answer to the range warning for 1340: mrOk skips that row and goes on with the rest.
    dialogs.answers << mrOk; // 1340 at line 5: pass over it
    svp->bRawToSVV->click();
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Bu değer belkenen ses hızı aralığında değl! Ses hızı 1340'nin "
                                         "bulunduğu satır 5 kullanılmayacaktır.")});
    // Pressures are rounded to whole metres: 0.2 gives 0, 0.6 gives 1, 2.2 gives 2, each velocity
    // printed with three decimals.
    EXPECT_EQ(Memo(svp->mRawSVExtracted), "0,1500.000\n1,1502.000\n2,1498.000");

    svp->eMaxDepth->setText("3");
    svp->bSVVtoAveragedSV->click();
    // One row per metre up to Max Depth 3, with a count as the third field; metre 3 has no sample,
    // so it repeats the last velocity, 1498.00, with count 0.
    EXPECT_EQ(Memo(svp->mSortedAveragedSV), "0,1500.000,1\n1,1502.000,1\n2,1498.000,1\n3,1498.00,0");
    EXPECT_FALSE(svp->bSaveClose->isEnabled());
    svp->bAveragedSVtoSVP->click();
    // Each value is the mean of all velocities from the surface down to that metre: (1500+1502)/2
    // = 1501, (1500+1502+1498)/3 = 1500, and with metre 3's 1498 added, 5998/4 = 1499.5.
    EXPECT_EQ(Memo(svp->mSVPColumn), "1500.00\n1501.00\n1500.00\n1499.50");
    EXPECT_TRUE(svp->bSaveClose->isEnabled());

    // Stage 2 again: Cancel keeps what was extracted, and the later memos are empty.
    dialogs.answers << mrCancel;
    // mrCancel at the range warning stops at row 5, so only the two rows before it remain, and
    // both later stages are cleared.
    svp->bRawToSVV->click();
    EXPECT_EQ(Memo(svp->mRawSVExtracted), "0,1500.000\n1,1502.000");
    EXPECT_EQ(Memo(svp->mSortedAveragedSV), "");
    EXPECT_EQ(Memo(svp->mSVPColumn), "");
}

TEST_F(SVPWindowTest, StageErrorsAndTheFormatChecker) {
    // "%d" is not an identifier the extraction accepts, so the stage stops before writing any
    // extracted row.
    svp->mRawSVData->setPlainText("1500,3");
    svp->eSearchString->setText("%d,%lf");
    svp->bRawToSVV->click();
    ASSERT_EQ(dialogs.Texts().size(), 1);
    EXPECT_TRUE(dialogs.Texts()[0].startsWith("The format identifier cannot be used: "));
    EXPECT_TRUE(dialogs.Texts()[0].contains("\"%d\""));
    EXPECT_EQ(Memo(svp->mRawSVExtracted), "");

    // Max Depth that is no integer or out of range: the error box, after the later memos emptied.
    svp->mSortedAveragedSV->setPlainText("0,1500.00,1");
    svp->mSVPColumn->setPlainText("1500.00");
    // Not a number, too large, and negative: each must give exactly one box that quotes the
    // entered text.
    for (const char* depth : {"abc", "20000", "-5"}) {
        dialogs.shown.clear();
        svp->eMaxDepth->setText(depth);
        svp->bSVVtoAveragedSV->click();
        ASSERT_EQ(dialogs.Texts().size(), 1) << depth;
        EXPECT_TRUE(dialogs.Texts()[0].startsWith(QStringLiteral("'") + depth + "' is not a valid")) << depth;
        EXPECT_EQ(Memo(svp->mSortedAveragedSV), "");
    }

    // No row at 0 m: the message in the flag's language, Save && Close disabled.
    svp->eMaxDepth->setText("2");
    // The leading empty line means the first row is not metre 0; the message is in Turkish while
    // nav->lLanguage is enabled.
    svp->mSortedAveragedSV->setPlainText("\n1,1500.00,1\n2,1500.00,0");
    dialogs.shown.clear();
    svp->bAveragedSVtoSVP->click();
    EXPECT_TRUE(dialogs.Texts().value(0).startsWith(QStringLiteral("Ses hızı profilinin başlangıcı")));
    EXPECT_FALSE(svp->bSaveClose->isEnabled());
    // Disabling the language flag switches the following messages to English.
    nav->lLanguage->setEnabled(false);
    // 1750 at metre 1 is outside the accepted velocity range, so no column is built.
    svp->mSortedAveragedSV->setPlainText("0,1500.00,1\n1,1750.00,1");
    dialogs.shown.clear();
    svp->bAveragedSVtoSVP->click();
    EXPECT_EQ(dialogs.Texts(), QStringList{"SV value at 1 is out of range. Please check, correct retry."});
    EXPECT_EQ(Memo(svp->mSVPColumn), "");
}

TEST_F(SVPWindowTest, TheSwitchDrivesTheOffsetsWindow) {
    // With an empty column the click is undone and the offsets window keeps its single velocity
    // edit.
    svp->cUseSVP->click(); // on with an empty column
    EXPECT_FALSE(svp->cUseSVP->isChecked());
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("SVP Sütunu boş. Lütfen önce bir SVP profili yükleyin "
                                         "veya oluşturun.")});
    EXPECT_TRUE(offsets->SV->isEnabled());
    EXPECT_EQ(offsets->bSVP->text(), QStringLiteral("Tek Ses Hızı Değeri"));

    // A column of only blanks and control characters counts as empty.
    svp->mSVPColumn->setPlainText(" \t\n"); // blanks and control characters only
    svp->cUseSVP->click();
    EXPECT_FALSE(svp->cUseSVP->isChecked());

    svp->mSVPColumn->setPlainText("1500.00");
    svp->cUseSVP->click();
    EXPECT_TRUE(svp->cUseSVP->isChecked());
    EXPECT_FALSE(offsets->SV->isEnabled());
    EXPECT_EQ(offsets->bSVP->text(), QStringLiteral("Ses Hızı Profili Devrede"));
    nav->lLanguage->setEnabled(false);
    // A setChecked call runs the same handler as a click, so the offsets window follows it, here
    // with English labels.
    svp->cUseSVP->setChecked(false); // code runs the handler too
    EXPECT_TRUE(offsets->SV->isEnabled());
    EXPECT_EQ(offsets->bSVP->text(), "Single SV Used");
    svp->cUseSVP->setChecked(true);
    EXPECT_EQ(offsets->bSVP->text(), "SVP Profile Used");
}

TEST_F(SVPWindowTest, TheGraphTakesTheBinnedProfileAndGivesItBack) {
    // With no binned profile the graph window is not opened.
    svp->bGraph->click();
    EXPECT_EQ(dialogs.Texts(), QStringList{"No data to graph. Please process SVP data first."});

    svp->mSortedAveragedSV->setPlainText("0,1500.000,1\n1,1502.000,1\n2,1498.000,1");
    svp->mSVPColumn->setPlainText("x");
    // Cancel changes nothing.
    QTimer::singleShot(0, svp, [this] { w->fSVPGraph->bCancel->click(); });
    svp->bGraph->click();
    EXPECT_EQ(Memo(svp->mSVPColumn), "x");
    // Deleting metre 1 and saving: its points come back, the column is emptied.
    QTimer::singleShot(0, svp, [this] {
        TSvpGraphWindow& graph = *w->fSVPGraph;
        // Selects only metre 1, deletes it and saves, which sends the remaining rows back to the
        // SVP window.
        graph.Profile.SelectOnly(1);
        graph.bDeleteSelectedClick();
        graph.bSaveAndClose->click();
    });
    dialogs.shown.clear();
    svp->bGraph->click();
    // Returned rows come back with two decimals, and the column must be rebuilt, so Save && Close
    // is disabled.
    EXPECT_EQ(Memo(svp->mSortedAveragedSV), "0,1500.00,1\n2,1498.00,1");
    EXPECT_EQ(Memo(svp->mSVPColumn), "");
    EXPECT_FALSE(svp->bSaveClose->isEnabled());
    EXPECT_EQ(dialogs.Texts(), QStringList{"Data updated. Please regenerate SVP Column."});
    // The deleted metre takes the last row's velocity by its own depth.
    svp->eMaxDepth->setText("2");
    svp->bAveragedSVtoSVP->click();
    // With metre 1 filled as 1500: 1500, (1500+1500)/2 = 1500, and (1500+1500+1498)/3 = 1499.33.
    EXPECT_EQ(Memo(svp->mSVPColumn), "1500.00\n1500.00\n1499.33");
}

TEST_F(SVPWindowTest, SaveAndCloseWritesBothCopiesAndTheSettings) {
    // Shown first so that isHidden afterwards proves that Save && Close closed the window.
    svp->show();
    svp->mRawSVData->setPlainText(QStringLiteral("başlık\n1500,0"));
    svp->mRawSVExtracted->setPlainText("0,1500.000");
    svp->mSortedAveragedSV->setPlainText("0,1500.000,1");
    svp->mSVPColumn->setPlainText("1500.00");
    svp->eSearchString->setText("%lf,%lf");
    svp->rDFirst->setChecked(true);
    // Enabled by hand because the stages were not run here.
    svp->bSaveClose->setEnabled(true);
    svp->bSaveClose->click();
    EXPECT_TRUE(svp->isHidden());
    const SessionPaths& paths = Paths();
    // The raw data and the column go to the SVP folder under the session's day name, each line
    // ending in CRLF, the last one too.
    EXPECT_EQ(FileBytes(paths.SvpFolder + "2024-05-01 mRawSVData.ini"), "ba\xFEl\xFDk\r\n1500,0\r\n");
    EXPECT_EQ(FileBytes(paths.SvpFolder + "2024-05-01 mSVPColumn.ini"), "1500.00\r\n");
    // The other two memos are written beside the executable, in dir.
    EXPECT_EQ(FileBytes(dir.filePath("mSortedAveragedSV.ini")), "0,1500.000,1\r\n");
    EXPECT_EQ(FileBytes(dir.filePath("mRawSVExtracted.ini")), "0,1500.000\r\n");
    const TIniFile ini(IniFile());
    EXPECT_EQ(ini.ReadString("SVP", "eSearchString", "?"), "%lf,%lf");
    // The two radio buttons are stored separately; rDFirst was checked, so rSVFirst is false.
    EXPECT_FALSE(ini.ReadBool("SVP", "rSVFirst", true));
    EXPECT_TRUE(ini.ReadBool("SVP", "rDFirst", false));
    // The switch was never turned on, so it is stored off.
    EXPECT_FALSE(ini.ReadBool("SVP", "cUseSVP", true));

    // A copy that cannot be written: the error box, the window stays, nothing more is done.
    ASSERT_TRUE(QFile::remove(dir.filePath("mSVPColumn.ini")));
    // A folder with the copy's name makes its file creation fail.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("mSVPColumn.ini")));
    svp->show();
    svp->eMaxDepth->setText("150");
    dialogs.shown.clear();
    svp->bSaveClose->click();
    ASSERT_EQ(dialogs.Texts().size(), 1);
    EXPECT_TRUE(dialogs.Texts()[0].startsWith("Cannot create file \"" + dir.filePath("mSVPColumn.ini")));
    EXPECT_TRUE(svp->isVisible());
    // The edit says 150, but the stored value is still 200, so no settings were written after the
    // failed copy.
    EXPECT_EQ(TIniFile(IniFile()).ReadString("SVP", "eMaxDepth", "?"), "200");
}

TEST_F(SVPWindowTest, DefaultsAndTheFormatEditsDoubleClick) {
    // The TAB from detection is kept as it stands in the edit.
    svp->eSearchString->setText("%*[^\t]\t%lf\t%lf"); // a detected TAB stays in the edit
    EXPECT_EQ(svp->eSearchString->text(), "%*[^\t]\t%lf\t%lf");
    // A double-click puts the default search string back.
    QTest::mouseDClick(svp->eSearchString, Qt::LeftButton);
    EXPECT_EQ(svp->eSearchString->text(), "%*23s %lf,%lf");
    svp->eSearchString->setText("x");
    svp->eMaxDepth->setText("17");
    svp->rDFirst->setChecked(true);
    // Defaults resets the search string, Max Depth 200 and velocity-first order.
    svp->Defaults1->trigger();
    EXPECT_EQ(svp->eSearchString->text(), "%*23s %lf,%lf");
    EXPECT_EQ(svp->eMaxDepth->text(), "200");
    EXPECT_TRUE(svp->rSVFirst->isChecked());
    svp->AutoDedetct1->trigger();
    EXPECT_EQ(dialogs.Texts(), QStringList{"No data loaded. Please load a file first."});
    // Two plain rows have no header naming velocity and pressure columns, so detection gives up.
    svp->mRawSVData->setPlainText("1,2\n3,4");
    svp->AutoDedetct1->trigger();
    EXPECT_EQ(
        dialogs.Texts().last(),
        "Could not find header line with SV and Pressure/Depth columns.\nPlease set search string manually.");
}

// Memo files and settings present before the program starts.
class SVPCreationTest : public SondaraTest {};

// Memo files beside the executable load first, and a file in the SVP folder under the day name
// replaces them: 1490.00 is overridden by the two-row column.
TEST_F(SVPCreationTest, MemosLoadTheExecutableFolderThenTheDayFilesAndTheSwitchFollowsTheColumn) {
    const SessionPaths& paths = Paths();
    ASSERT_TRUE(QDir().mkpath(paths.SvpFolder));
    ASSERT_TRUE(WriteBytes(dir.filePath("mRawSVData.ini"), "beside\r\n"));
    // The upper-case extension is still found.
    ASSERT_TRUE(WriteBytes(dir.filePath("mRawSVExtracted.INI"), "0,1500.000\r\n")); // copied from elsewhere
    ASSERT_TRUE(WriteBytes(dir.filePath("mSVPColumn.ini"), "1490.00\r\n"));
    ASSERT_TRUE(WriteBytes(paths.SvpFolder + "2024-05-01 mSVPColumn.ini", "1500.00\r\n1500.50\r\n"));
    // Written before Start so that the window reads them at creation.
    TIniFile ini(IniFile());
    ini.WriteBool("SVP", "cUseSVP", true);
    ini.WriteString("SVP", "eMaxDepth", "1");
    ini.WriteBool("SVP", "rDFirst", true);
    auto windows = Start();
    TSvpWindow& svp = *windows->fSVP;
    EXPECT_EQ(svp.mRawSVData->toPlainText(), "beside");
    EXPECT_EQ(svp.mRawSVExtracted->toPlainText(), "0,1500.000");
    EXPECT_EQ(svp.mSortedAveragedSV->toPlainText(), "");
    EXPECT_EQ(svp.mSVPColumn->toPlainText(), "1500.00\n1500.50");
    EXPECT_EQ(svp.eMaxDepth->text(), "1");
    EXPECT_TRUE(svp.rDFirst->isChecked());
    EXPECT_TRUE(svp.cUseSVP->isChecked());
    // Save && Close is disabled at start even with a loaded column.
    EXPECT_FALSE(svp.bSaveClose->isEnabled()) << "disabled at every start";
    EXPECT_EQ(windows->Offsets->bSVP->text(), QStringLiteral("Ses Hızı Profili Devrede"));
    EXPECT_FALSE(windows->Offsets->SV->isEnabled());
    Stop(windows);

    // Without a column the switch stays off.
    QFile::remove(paths.SvpFolder + "2024-05-01 mSVPColumn.ini");
    QFile::remove(dir.filePath("mSVPColumn.ini"));
    windows = Start();
    EXPECT_FALSE(windows->fSVP->cUseSVP->isChecked());
    // Turning the switch off at start shows no message box.
    EXPECT_TRUE(dialogs.Texts().isEmpty());
    Stop(windows);
}

} // namespace
} // namespace varnel::testing
