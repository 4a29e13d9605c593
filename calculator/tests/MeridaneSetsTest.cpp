// Two Meridane sets side by side, each over an environment of its own: what one set shows, dates
// and saves reaches only its own dialog seam, clock and folder.
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/testing/MeridaneTestEnvironment.h"
#include "platform/IniFile.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using varnel::TMeridaneMainWindow;
using varnel::TMeridaneWindows;
using varnel::testing::TMeridaneTestEnvironment;

// Two fixes a second apart and a DPT sounding between them, on the Echolant page; no GNSS log
// chosen, so the merged file goes into the work folder.
void FillMergePage(TMeridaneMainWindow& f, const QString& tide) {
    f.echolantPage.GPSMemo->setPlainText(
        QStringLiteral("2024-03-07 094512000 $GPGGA,094512.00,4059.00000,N,02900.00000,E,"
                       "4,14,0.7,41.250,M,36.9,M,1.0,0001*5C\n"
                       "2024-03-07 094513000 $GPGGA,094513.00,4059.10000,N,02900.20000,E,"
                       "4,14,0.7,41.250,M,36.9,M,1.0,0001*5F"));
    f.echolantPage.SonarMemo->setPlainText(QStringLiteral("2024-03-07 094512500 $SDDPT,12.50,0.5*6A"));
    f.echolantPage.SensorFormatString->setEditText(QStringLiteral("DPT"));
    f.echolantPage.Tide->setText(tide);
    f.dlg1.FileName.clear();
}

QStringList FileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<missing>")};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
}

TEST(MeridaneSets, TwoSetsKeepTheirMessagesClocksAndSettingsApart) {
    QApplication::setQuitOnLastWindowClosed(false);
    // Installed process-wide: nothing of either set may reach it.
    varnel::TScriptedDialogs processWide;
    TMeridaneTestEnvironment kitA, kitB;
    kitA.now = QDateTime(QDate(2024, 3, 7), QTime(9, 45, 12, 34));
    kitB.now = QDateTime(QDate(2025, 11, 30), QTime(23, 59, 58));
    const QString mergedA = kitA.folder.filePath(QStringLiteral("+SENSOR.log.csv"));
    const QString mergedB = kitB.folder.filePath(QStringLiteral("+SENSOR.log.csv"));
    {
        TMeridaneWindows a(kitA.Environment());
        TMeridaneWindows b(kitB.Environment());
        TMeridaneMainWindow& fa = *a.GeoForm;
        TMeridaneMainWindow& fb = *b.GeoForm;
        fa.show();
        fb.show();

        // An error raised by a page's button is shown by its own set only.
        FillMergePage(fa, QStringLiteral("abc"));
        fa.echolantPage.bConvertUTM->click();
        ASSERT_EQ(kitA.dialogs.Texts().size(), 1);
        EXPECT_TRUE(kitA.dialogs.Texts()[0].contains("'abc' is not a valid floating point value"))
            << kitA.dialogs.Texts()[0].toStdString();
        EXPECT_TRUE(kitB.dialogs.shown.isEmpty());
        EXPECT_FALSE(QFile::exists(mergedA));

        // A merge in each set: the file in the set's own work folder, dated by its own clock, shown
        // in the file manager through its own seam.
        FillMergePage(fb, QStringLiteral("0.00"));
        fb.echolantPage.bConvertUTM->click();
        FillMergePage(fa, QStringLiteral("0.00"));
        fa.echolantPage.bConvertUTM->click();
        EXPECT_EQ(FileLines(mergedA).value(1), "Processed on: 2024-03-07 094512034");
        EXPECT_EQ(FileLines(mergedB).value(1), "Processed on: 2025-11-30 235958000");
        ASSERT_EQ(kitA.dialogs.shown.size(), 2);
        EXPECT_EQ(kitA.dialogs.shown[1].kind, "ShowInFileManager");
        EXPECT_EQ(kitA.dialogs.shown[1].text, mergedA);
        ASSERT_EQ(kitB.dialogs.shown.size(), 1);
        EXPECT_EQ(kitB.dialogs.shown[0].kind, "ShowInFileManager");
        EXPECT_EQ(kitB.dialogs.shown[0].text, mergedB);

        // Each set saves its settings into its own file.
        fa.ecefPage.North->setText(QStringLiteral("41 30"));
        fb.ecefPage.North->setText(QStringLiteral("39 10"));
        fa.close();
        fb.close();
    }
    EXPECT_EQ(varnel::TIniFile(kitA.IniFile()).ReadString("TransformedValues", "ECEFLat0", ""), "41 30");
    EXPECT_EQ(varnel::TIniFile(kitB.IniFile()).ReadString("TransformedValues", "ECEFLat0", ""), "39 10");
    EXPECT_TRUE(processWide.shown.isEmpty()) << processWide.Texts().join('|').toStdString();
}

} // namespace
