// Meridane's settings file as the windows read and write it, the datum window and its files, the
// datum choosers, the angle-form buttons, the TM parameter label and the coordinate clipboard.
#include "calculator/ClipboardWindow.h"
#include "calculator/DatumChooser.h"
#include "calculator/DatumWindow.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/ParameterTexts.h"
#include "calculator/TmParametersWindow.h"
#include "calculator/UnitsWindow.h"
#include "calculator/testing/MeridaneTestEnvironment.h"
#include "platform/IniFile.h"
#include "platform/WindowFit.h"
#include "platform/testing/FifoReader.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using varnel::TMeridaneWindows;

namespace {

using varnel::TClipboardWindow;

// Counts the events of one type a widget gets while it lives.
class TEventCounter : public QObject {
  public:
    // The counter installs itself as an event filter when it is built. The count lives in the
    // caller's int, so the caller can read it after the counter is gone.
    TEventCounter(QWidget& widget, QEvent::Type type, int& count)
        : widget_(widget), type_(type), count_(count) {
        widget_.installEventFilter(this);
    }
    // Removing the filter on destruction limits counting to the counter's scope. Events from
    // before it was built, or after it ends, are not counted.
    ~TEventCounter() override { widget_.removeEventFilter(this); }
    // The filter only observes: returning false passes every event on to the widget unchanged.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) ++count_;
        return false;
    }

  private:
    // The widget and the count are held by reference, so both must outlive the counter.
    QWidget& widget_;
    QEvent::Type type_;
    int& count_;
};
using varnel::TDatumWindow;
using varnel::TIniFile;
using varnel::TMeridaneMainWindow;

// The settings file as Python's configparser reads it (keys as written, no interpolation, code
// page 1254): "section|key|value" lines in file order.
QStringList ConfigParserLines(const QString& path) {
    // Python's configparser reads the file as a separate check of its format. optionxform = str
    // keeps the keys' case as written, and interpolation=None leaves '%' in values alone. Opening
    // with cp1254 checks that non-ASCII text was written in that code page.
    const char* script = "import configparser, sys\n"
                         "c = configparser.ConfigParser(interpolation=None)\n"
                         "c.optionxform = str\n"
                         "with open(sys.argv[1], encoding='cp1254', newline='') as f: c.read_file(f)\n"
                         "for s in c.sections():\n"
                         "    for k, v in c.items(s): print(s + '|' + k + '|' + v)\n";
    QProcess python;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child must print UTF-8 so that fromUtf8 below decodes non-ASCII values correctly,
    // whatever the system's locale.
    env.insert("PYTHONIOENCODING", "utf-8");
    python.setProcessEnvironment(env);
    // -c runs the script text, and path becomes sys.argv[1] inside it.
    python.start("/usr/bin/python3", {"-c", script, path});
    // A timeout of 30 seconds or a non-zero exit gives one line carrying stderr. Any comparison
    // with expected lines then fails and shows the Python error.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {"python failed: " + QString::fromUtf8(python.readAllStandardError())};
    // SkipEmptyParts drops the empty piece after the final newline. A line with an empty value,
    // like "Affine|FileName|", is not empty and stays.
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// One control that the settings file mirrors, under its section and key.
struct TMirror {
    // set and get wrap the control's text, so the tests treat line edits, labels and combo boxes
    // alike.
    std::function<void(const QString&)> set;
    std::function<QString()> get;
    QString section, key;
};

// The lambdas capture the control pointer, so a mirror is only usable while the windows that own
// the control still live.
TMirror Mirror(QLineEdit* e, const char* section, const char* key) {
    return {[e](const QString& t) { e->setText(t); }, [e] { return e->text(); }, section, key};
}
TMirror Mirror(QLabel* l, const char* section, const char* key) {
    return {[l](const QString& t) { l->setText(t); }, [l] { return l->text(); }, section, key};
}
// For a combo box the text goes through currentText, so a round trip compares what the box shows.
TMirror Mirror(QComboBox* c, const char* section, const char* key) {
    return {[c](const QString& t) { c->setCurrentText(t); }, [c] { return c->currentText(); }, section, key};
}

// Every mirrored control in the order a close writes them (PageControl, last, is not a text).
std::vector<TMirror> Mirrors(const TMeridaneWindows& w) {
    // Order matters here. The tests compare ConfigParserLines with this list element by element,
    // so the list must follow the file's order of sections and keys.
    const TMeridaneMainWindow& f = *w.GeoForm;
    const TDatumWindow& d = *w.fd;
    return {
        Mirror(f.affinePage.AffFileName, "Affine", "FileName"),
        Mirror(f.affinePage.A0, "Affine", "A0"),
        Mirror(f.affinePage.A1, "Affine", "A1"),
        Mirror(f.affinePage.A2, "Affine", "A2"),
        Mirror(f.affinePage.B0, "Affine", "B0"),
        Mirror(f.affinePage.B1, "Affine", "B1"),
        Mirror(f.affinePage.B2, "Affine", "B2"),
        Mirror(f.similarityPage.SimilFileName, "Similarity", "FileName"),
        Mirror(f.similarityPage.aa0, "Similarity", "Xso"),
        Mirror(f.similarityPage.aa1, "Similarity", "Yso"),
        Mirror(f.similarityPage.bb0, "Similarity", "Scale"),    // the rotation, beside "Rotation:"
        Mirror(f.similarityPage.bb1, "Similarity", "Rotation"), // the scale, beside "Scale:"
        Mirror(d.TargetDatumName, "BlueDatum", "DatumName"),
        Mirror(d.WGSa, "BlueDatum", "SemiMajorAxis"),
        Mirror(d.WGSf_1, "BlueDatum", "InverseFlatening"),
        Mirror(d.WGSm, "BlueDatum", "ScaleDifference"),
        Mirror(d.WGSrx, "BlueDatum", "XRotation"),
        Mirror(d.WGSry, "BlueDatum", "YRotation"),
        Mirror(d.WGSrz, "BlueDatum", "ZRotation"),
        Mirror(d.WGSdx, "BlueDatum", "XShift"),
        Mirror(d.WGSdy, "BlueDatum", "YShift"),
        Mirror(d.WGSdz, "BlueDatum", "ZShift"),
        Mirror(d.SourceDatumName, "GreenDatum", "DatumName"),
        Mirror(d.LOCa, "GreenDatum", "SemiMajorAxis"),
        Mirror(d.LOCf_1, "GreenDatum", "InverseFlatening"),
        Mirror(d.LOCm, "GreenDatum", "ScaleDifference"),
        Mirror(d.LOCrx, "GreenDatum", "XRotation"),
        Mirror(d.LOCry, "GreenDatum", "YRotation"),
        Mirror(d.LOCrz, "GreenDatum", "ZRotation"),
        Mirror(d.LOCdx, "GreenDatum", "XShift"),
        Mirror(d.LOCdy, "GreenDatum", "YShift"),
        Mirror(d.LOCdz, "GreenDatum", "ZShift"),
        Mirror(f.ecefPage.leftDatum, "DatumNames", "ECEF_Left"),
        Mirror(f.ecefPage.rightDatum, "DatumNames", "ECEF_Right"),
        Mirror(f.datumPage.leftDatum, "DatumNames", "DatumTr_Left"),
        Mirror(f.datumPage.rightDatum, "DatumNames", "DatumTr_Right"),
        Mirror(f.tmPage.leftDatum, "DatumNames", "UTMPr_Left"),
        Mirror(f.tmPage.rightDatum, "DatumNames", "UTMPr_Right"),
        Mirror(f.xyzPage.leftDatum, "DatumNames", "XYZTr_Left"),
        Mirror(f.xyzPage.rightDatum, "DatumNames", "XYZTr_Right"),
        Mirror(f.ecefPage.North, "TransformedValues", "ECEFLat0"),
        Mirror(f.ecefPage.East, "TransformedValues", "ECEFLon0"),
        Mirror(f.ecefPage.Height, "TransformedValues", "ECEFHei0"),
        Mirror(f.ecefPage.ECEFX, "TransformedValues", "ECEFX0"),
        Mirror(f.ecefPage.ECEFY, "TransformedValues", "ECEFY0"),
        Mirror(f.ecefPage.ECEFZ, "TransformedValues", "ECEFZ0"),
        Mirror(f.datumPage.North1, "TransformedValues", "DatumTLat1"),
        Mirror(f.datumPage.East1, "TransformedValues", "DatumTLon1"),
        Mirror(f.datumPage.Height1, "TransformedValues", "DatumTHei1"),
        Mirror(f.datumPage.North2, "TransformedValues", "DatumTLat2"),
        Mirror(f.datumPage.East2, "TransformedValues", "DatumTLon2"),
        Mirror(f.datumPage.Height2, "TransformedValues", "DatumTHei2"),
        Mirror(f.tmPage.North3, "TransformedValues", "UTMTLat0"),
        Mirror(f.tmPage.East3, "TransformedValues", "UTMTLon0"),
        Mirror(f.tmPage.Height3, "TransformedValues", "UTMTHei0"),
        Mirror(f.tmPage.Easting, "TransformedValues", "UTMTEasting"),
        Mirror(f.tmPage.Northing, "TransformedValues", "UTMTNorthing"),
        Mirror(f.xyzPage.ecefx2, "TransformedValues", "XYZTX1"),
        Mirror(f.xyzPage.ecefy2, "TransformedValues", "XYZTY1"),
        Mirror(f.xyzPage.ecefz2, "TransformedValues", "XYZTZ1"),
        Mirror(f.xyzPage.ecefx3, "TransformedValues", "XYZTX2"),
        Mirror(f.xyzPage.ecefy3, "TransformedValues", "XYZTY2"),
        Mirror(f.xyzPage.ecefz3, "TransformedValues", "XYZTZ2"),
        Mirror(f.echolantPage.SensorFormatString, "Echolant", "SensorStringFormat"),
        Mirror(f.echolantPage.ZeroDepth, "Echolant", "ZeroDepthClean"),
    };
}

// The shared fixture supplies Env() for building the windows, Ini() for the settings path, dir_
// for the test folder and dialogs_, which records shown dialogs and hands out queued paths.
class MeridaneSettingsWindows : public varnel::testing::TMeridaneWindowTest {};

TEST_F(MeridaneSettingsWindows, AFirstStartShowsEmptyTextsAndItsCloseWritesEverySection) {
    // No settings file exists yet, so this is a first start.
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    f.show();
    EXPECT_FALSE(QFile::exists(Ini())); // showing reads only
    for (const TMirror& m : Mirrors(w))
        EXPECT_EQ(m.get(), "") << m.key.toStdString(); // design texts gone too
    EXPECT_EQ(f.TabDatum->currentIndex(), 0);
    EXPECT_FALSE(f.CloseToTray1->isChecked());
    // The choosers hold Datum A's empty name, in its colour.
    for (QLineEdit* chooser : f.DatumChoosers())
        EXPECT_EQ(varnel::EditColor(chooser), varnel::clAqua);
    EXPECT_EQ(w.fTMParameters->Parameters(), varnel::TTmParameters{});
    EXPECT_EQ(f.tmPage.GrPar->text(), "CM: RL: SF: FE: FN: (Click to Edit)");

    // close() returns true because Close To Tray is off, so the window really closes, and that
    // close writes the file.
    EXPECT_TRUE(f.close());
    QStringList expected;
    for (const TMirror& m : Mirrors(w))
        expected << m.section + "|" + m.key + "|";
    // The page index comes last, after every mirrored text. It is 0 because the tabs start on the
    // first page.
    expected << "PageControl|ActivePageIndex|0";
    EXPECT_EQ(ConfigParserLines(Ini()), expected);
    // A clean first run and close show no message dialogs.
    EXPECT_TRUE(dialogs_.Texts().isEmpty());
}

TEST_F(MeridaneSettingsWindows, ACloseWritesEveryControlAndTheNextStartReadsItBack) {
    std::vector<QString> values;
    {
        TMeridaneWindows w(Env());
        TMeridaneMainWindow& f = *w.GeoForm;
        f.show();
        const std::vector<TMirror> mirrors = Mirrors(w);
        for (size_t i = 0; i < mirrors.size(); ++i) {
            // Each value carries its index, so a control read back from another key's value fails.
            // The 'ğ' checks the code-page round trip through the file.
            values.push_back(QString::fromUtf8("%1 değer").arg(i)); // 'ğ' is in code page 1254
            mirrors[i].set(values.back());
        }
        // Page 4 is not the default, so the read-back of the index is real.
        f.TabDatum->setCurrentIndex(4);
        EXPECT_TRUE(f.close());
        QStringList expected;
        for (size_t i = 0; i < mirrors.size(); ++i)
            expected << mirrors[i].section + "|" + mirrors[i].key + "|" + values[i];
        expected << "PageControl|ActivePageIndex|4";
        EXPECT_EQ(ConfigParserLines(Ini()), expected);
    }
    // This is a second start, built from the file the close above wrote.
    TMeridaneWindows w(Env());
    w.GeoForm->show();
    const std::vector<TMirror> mirrors = Mirrors(w);
    for (size_t i = 0; i < mirrors.size(); ++i)
        EXPECT_EQ(mirrors[i].get(), values[i]) << mirrors[i].key.toStdString();
    EXPECT_EQ(w.GeoForm->TabDatum->currentIndex(), 4);
    // The choosers were restored after the datums, then coloured: these names match neither.
    EXPECT_EQ(varnel::EditColor(w.GeoForm->ecefPage.leftDatum), varnel::clRed);
}

TEST_F(MeridaneSettingsWindows, CloseToTrayHideShowAndExit) {
    {
        TMeridaneWindows w(Env());
        TMeridaneMainWindow& f = *w.GeoForm;
        f.show();
        // Triggering the checkable action toggles it and writes the key at once, before any close.
        f.CloseToTray1->trigger(); // stored at once
        EXPECT_TRUE(f.CloseToTray1->isChecked());
        EXPECT_EQ(TIniFile(Ini()).ReadString("CloseToTray", "CloseToTray", ""), "1");
        f.ecefPage.North->setText("41 30");
        f.echolantPage.SensorFormatString->setCurrentText(" 3 ");
        // With Close To Tray checked, close() returns false because the window hides instead of
        // closing. The controls are still written, as the check below shows.
        EXPECT_FALSE(f.close()); // written, then hidden
        EXPECT_TRUE(f.isHidden());
        EXPECT_EQ(TIniFile(Ini()).ReadString("TransformedValues", "ECEFLat0", ""), "41 30");
        // Text set while the window is hidden proves that Show1Click reloads from the file rather
        // than keeping the edit's content.
        f.ecefPage.North->setText("typed while hidden");
        f.Show1Click(); // the show steps read back what the hide wrote
        EXPECT_EQ(f.ecefPage.North->text(), "41 30");
        EXPECT_EQ(f.echolantPage.SensorFormatString->currentText(), "3"); // the INI class trims values
        // Exit hides the window and unchecks the action, but the stored "1" survives, as the check
        // after the scope shows.
        f.Exit1Click();
        EXPECT_TRUE(f.isHidden());
        EXPECT_FALSE(f.CloseToTray1->isChecked());
    }
    EXPECT_EQ(TIniFile(Ini()).ReadString("CloseToTray", "CloseToTray", ""), "1");
    TMeridaneWindows w(Env());
    w.GeoForm->show();
    EXPECT_TRUE(w.GeoForm->CloseToTray1->isChecked());
    w.GeoForm->CloseToTray1->trigger();
    EXPECT_EQ(TIniFile(Ini()).ReadString("CloseToTray", "CloseToTray", ""), "0");
}

TEST_F(MeridaneSettingsWindows, AStoredPageOutsideThePagesSelectsTheFirst) {
    // Each pair holds a stored text and the page expected. "3" and "8" are taken as they are,
    // while "abc", "12" and "-1" fall back to page 0.
    const std::pair<const char*, int> cases[] = {{"3", 3}, {"8", 8}, {"abc", 0}, {"12", 0}, {"-1", 0}};
    for (const auto& [stored, page] : cases) {
        ASSERT_TRUE(TIniFile(Ini()).WriteString("PageControl", "ActivePageIndex", stored));
        TMeridaneWindows w(Env());
        // Page 5 is set before the show, so a fallback to 0 must come from reading the file and is
        // not left over.
        w.GeoForm->TabDatum->setCurrentIndex(5);
        w.GeoForm->show();
        EXPECT_EQ(w.GeoForm->TabDatum->currentIndex(), page) << stored;
    }
}

TEST_F(MeridaneSettingsWindows, ASettingsFileThatCannotBeWrittenIsReportedAndTheProgramStillCloses) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Meridane.INI")); // root ignores permissions; a folder stops it
    // Both ways of closing must report the failed save, and both must still hide the window.
    for (bool toTray : {false, true}) {
        SCOPED_TRACE(toTray ? "close to tray" : "close");
        TMeridaneWindows w(Env());
        TMeridaneMainWindow& f = *w.GeoForm;
        f.show();
        f.CloseToTray1->setChecked(toTray);
        // The recorded dialogs are cleared so the count below covers only this close.
        dialogs_.shown.clear();
        // close() is true only without the tray, but in both modes the window ends hidden.
        EXPECT_EQ(f.close(), !toTray);
        EXPECT_TRUE(f.isHidden());
        ASSERT_EQ(dialogs_.Texts().size(), 1);
        EXPECT_EQ(dialogs_.Texts().first(), "The settings could not be saved to \"" + Ini() + "\".");
        if (!toTray) continue;
        // "Close To Tray" keeps the user's choice and says it was not stored.
        f.CloseToTray1->trigger();
        // Triggering the action tries to store the new choice. The save fails and adds a second
        // message, and the action is unchecked.
        EXPECT_FALSE(f.CloseToTray1->isChecked());
        EXPECT_EQ(dialogs_.Texts().size(), 2);
    }
}

// ---- datum window ----

const varnel::DatumDefinition kEd50{
    QString::fromUtf8("ED50 TÜRKİYE"), "0.0", "", "-1.2", "", "-87", "-98", "-121", "6378388", "297"};

// The fixture builds and shows the windows in SetUp and creates a "Datum" folder in the test
// directory for the datum files.
class DatumWindow : public MeridaneSettingsWindows {
  protected:
    void SetUp() override {
        MeridaneSettingsWindows::SetUp();
        w_ = std::make_unique<TMeridaneWindows>(Env());
        w_->GeoForm->show();
        // The save dialog proposes paths inside this folder, as the test on saving checks.
        ASSERT_TRUE(QDir(dir_.path()).mkdir("Datum"));
    }
    // Every chooser on a datum name, so a reset shows.
    void ChooseAll() {
        for (QLineEdit* chooser : w_->GeoForm->DatumChoosers())
            varnel::ToggleDatumName(chooser, w_->fd->TargetDatumName, w_->fd->SourceDatumName);
    }
    // The count is of choosers showing the reset text in red. It is 0 after ChooseAll and equals
    // the number of choosers after a full reset.
    int ResetChoosers() const {
        int n = 0;
        for (QLineEdit* c : w_->GeoForm->DatumChoosers())
            n += c->text() == varnel::kChooserResetText && varnel::EditColor(c) == varnel::clRed;
        return n;
    }
    QString DatumPath(const char* name) const { return QDir(dir_.filePath("Datum")).filePath(name); }
    std::unique_ptr<TMeridaneWindows> w_;
};

TEST_F(DatumWindow, SavedFilesOpenIntoEitherDatumByteForByte) {
    TDatumWindow& d = *w_->fd;
    varnel::SetDatum(d.DatumA(), kEd50);
    // The path is queued for the scripted save dialog. It has no extension, yet the file appears
    // as ed50.datum below.
    dialogs_.paths << DatumPath("ed50"); // typed without the extension
    d.Datum1Save->click();
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_EQ(dialogs_.shown[0].caption, "Save Datum As");
    // The proposed path is the datum's name inside the Datum folder.
    EXPECT_EQ(dialogs_.shown[0].text, QDir(dir_.path()).filePath("Datum/" + kEd50.name)); // the name proposed
    QFile file(DatumPath("ed50.datum"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), varnel::DatumFileBytes(kEd50));

    // "Open Target Datum..." fills Datum B, with the datum window hidden.
    ASSERT_TRUE(d.isHidden());
    dialogs_.paths << DatumPath("ed50.datum");
    w_->GeoForm->OpenTargetDatum1->trigger();
    EXPECT_EQ(dialogs_.shown.last().caption, "Open Datum");
    EXPECT_EQ(dialogs_.shown.last().text, QDir(dir_.path()).filePath("Datum"));
    // The opened file fills Datum B with exactly the fields that were saved.
    EXPECT_EQ(varnel::DatumOf(d.DatumB()), kEd50);
    // "Open Source Datum..." fills Datum A.
    const varnel::DatumDefinition other{"OTHER", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    QString error;
    ASSERT_TRUE(varnel::WriteDatumFile(DatumPath("other.datum"), other, error));
    dialogs_.paths << DatumPath("other.datum");
    w_->GeoForm->OpenSourceDatum1->trigger();
    EXPECT_EQ(varnel::DatumOf(d.DatumA()), other);
    // Opening into Datum A leaves Datum B as it was.
    EXPECT_EQ(varnel::DatumOf(d.DatumB()), kEd50);
    EXPECT_TRUE(dialogs_.Texts().isEmpty());
}

TEST_F(DatumWindow, OnlyARealChangeOfAFieldResetsTheChoosers) {
    TDatumWindow& d = *w_->fd;
    varnel::SetDatum(d.DatumA(), kEd50);
    QString error;
    ASSERT_TRUE(varnel::WriteDatumFile(DatumPath("same.datum"), kEd50, error));
    varnel::DatumDefinition changed = kEd50;
    changed.dz = "-121.0";
    ASSERT_TRUE(varnel::WriteDatumFile(DatumPath("changed.datum"), changed, error));
    struct Case {
        const char* what;
        std::function<void()> act;
        int reset;
    };
    // A reset of 8 means every chooser: four pages with a left and a right chooser each. A value
    // set to what it already holds, or an open that reads the same values, resets none.
    const Case cases[] = {
        {"an identical file",
         [&] {
             dialogs_.paths << DatumPath("same.datum");
             d.Datum1Open->click();
         },
         0},
        {"the same text set again", [&] { d.WGSdx->setText("-87"); }, 0},
        {"a cancelled open", [&] { d.Datum1Open->click(); }, 0},
        {"a file with one value changed",
         [&] {
             dialogs_.paths << DatumPath("changed.datum");
             d.Datum1Open->click();
         },
         8},
        {"a program's change of Datum B", [&] { d.LOCa->setText("6378137"); }, 8},
        {"typing in a name", [&] { QTest::keyClick(d.SourceDatumName, Qt::Key_W); }, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with every chooser on a name, so any reset shows up in the count.
        ChooseAll();
        ASSERT_EQ(ResetChoosers(), 0);
        c.act();
        EXPECT_EQ(ResetChoosers(), c.reset);
    }
    EXPECT_EQ(d.SourceDatumName->text(), "W"); // typed letters in upper case
}

TEST_F(DatumWindow, FilesThatCannotBeReadOrWrittenAreReported) {
    TDatumWindow& d = *w_->fd;
    varnel::SetDatum(d.DatumA(), kEd50);
    // The folder does not exist, so the save reports that the file cannot be created.
    dialogs_.paths << dir_.filePath("no/such/folder/x.datum");
    d.Datum1Save->click();
    ASSERT_EQ(dialogs_.Texts().size(), 1);
    EXPECT_TRUE(dialogs_.Texts()[0].startsWith("Cannot create file")) << dialogs_.Texts()[0].toStdString();
    dialogs_.paths << dir_.filePath("missing.datum");
    d.Datum1Open->click();
    ASSERT_EQ(dialogs_.Texts().size(), 2);
    EXPECT_TRUE(dialogs_.Texts()[1].startsWith("Cannot open file")) << dialogs_.Texts()[1].toStdString();
    // A failed open leaves Datum A as it was.
    EXPECT_EQ(varnel::DatumOf(d.DatumA()), kEd50);
    // A pipe whose reader left was reported as "Cannot create file": it was opened, the write failed.
    const QString pipe = dir_.filePath("pipe.datum");
    varnel::testing::TFifoLeavingReader reader(pipe);
    ASSERT_TRUE(reader.Ok());
    dialogs_.paths << pipe;
    d.Datum1Save->click();
    EXPECT_TRUE(reader.Left());
    ASSERT_EQ(dialogs_.Texts().size(), 3);
    // The message puts the system's error text after the quoted path.
    EXPECT_EQ(dialogs_.Texts()[2], "Cannot write file \"" + pipe + "\". Broken pipe");
}

TEST_F(DatumWindow, EqualNamesAreReportedOnCloseAndTheWindowClosesAnyway) {
    TDatumWindow& d = *w_->fd;
    // The first pass uses different names and the second uses equal ones. Only one message is
    // expected in all, and the window hides both times.
    for (const char* nameB : {"ED50", "WGS84"}) {
        d.TargetDatumName->setText("WGS84");
        d.SourceDatumName->setText(nameB);
        d.show();
        d.BitBtn1->click();
        EXPECT_TRUE(d.isHidden());
    }
    EXPECT_EQ(dialogs_.Texts(), QStringList{"Boom! Names are the same. Too difficult to work with."});
}

TEST_F(DatumWindow, ChooserClicksCycleTheNamesInTheirColours) {
    TDatumWindow& d = *w_->fd;
    struct Case {
        const char* nameA;
        const char* nameB;
        std::vector<std::pair<QString, varnel::TColor>> clicks;
    };
    // Each list is the text and colour after successive clicks. The clicks go from Datum A in aqua
    // to Datum B in lime and back. An empty name in A still counts as a step. When the names are
    // equal, every click stays on A.
    const Case cases[] = {
        {"WGS84", "ED50", {{"WGS84", varnel::clAqua}, {"ED50", varnel::clLime}, {"WGS84", varnel::clAqua}}},
        {"", "ED50", {{"", varnel::clAqua}, {"ED50", varnel::clLime}}},
        {"SAME", "SAME", {{"SAME", varnel::clAqua}, {"SAME", varnel::clAqua}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameA);
        d.TargetDatumName->setText(c.nameA);
        d.SourceDatumName->setText(c.nameB);
        // The existing comment covers this: any change to a datum field resets every chooser, so
        // each case starts from the reset text.
        d.WGSa->setText(QString("%1").arg(d.WGSa->text().size())); // a change resets every chooser
        for (QLineEdit* chooser : w_->GeoForm->DatumChoosers()) {
            ASSERT_EQ(chooser->text(), varnel::kChooserResetText);
            for (const auto& [text, color] : c.clicks) {
                // Each click moves the chooser one step through the expected cycle.
                QTest::mouseClick(chooser, Qt::LeftButton);
                EXPECT_EQ(chooser->text(), text);
                EXPECT_EQ(varnel::EditColor(chooser), color);
            }
        }
    }
}

TEST_F(DatumWindow, TheFourAngleButtonsCycleTheirOwnPair) {
    TMeridaneMainWindow& f = *w_->GeoForm;
    const std::tuple<QPushButton*, QLineEdit*, QLineEdit*> pairs[] = {
        {f.ecefPage.angleFormat, f.ecefPage.North, f.ecefPage.East},
        {f.datumPage.sourceAngleFormat, f.datumPage.North1, f.datumPage.East1},
        {f.datumPage.targetAngleFormat, f.datumPage.North2, f.datumPage.East2},
        {f.tmPage.angleFormat, f.tmPage.North3, f.tmPage.East3}};
    // All eight fields are cleared first, so the count afterwards shows that only the button's own
    // pair was filled.
    for (const auto& [button, lat, lon] : pairs) {
        for (QLineEdit* e : {f.ecefPage.North, f.ecefPage.East, f.datumPage.North1, f.datumPage.East1,
                             f.datumPage.North2, f.datumPage.East2, f.tmPage.North3, f.tmPage.East3})
            e->clear();
        lat->setText("46 25 30.255");
        lon->setText("-30 44 55.876");
        // The first click converts degrees, minutes and seconds to decimal degrees. For example,
        // 46 + 25/60 + 30.255/3600 = 46.42507083, and 30 + 44/60 + 55.876/3600 = 30.74885444,
        // keeping the sign.
        button->click();
        EXPECT_EQ(lat->text(), "46.42507083");
        EXPECT_EQ(lon->text(), "-30.74885444");
        // The second click gives whole degrees and decimal minutes. For example, 0.42507083 × 60 =
        // 25.504250, and 0.74885444 × 60 = 44.931266.
        button->click();
        EXPECT_EQ(lat->text(), "46  25.504250");
        EXPECT_EQ(lon->text(), "-30  44.931266");
        int filled = 0;
        for (QLineEdit* e : {f.ecefPage.North, f.ecefPage.East, f.datumPage.North1, f.datumPage.East1,
                             f.datumPage.North2, f.datumPage.East2, f.tmPage.North3, f.tmPage.East3})
            filled += !e->text().isEmpty();
        EXPECT_EQ(filled, 2) << button->objectName().toStdString();
    }
}

// ---- TM parameters ----

TEST_F(MeridaneSettingsWindows, TheTmLabelClickStoresAllFiveKeysAndRelabels) {
    // Only ScaleFactor is stored beforehand, so the label shows that one value and the other keys
    // blank.
    ASSERT_TRUE(TIniFile(Ini()).WriteString("UTM", "ScaleFactor", "0.9996"));
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    f.show();
    EXPECT_EQ(f.tmPage.GrPar->text(), "CM: RL: SF:0.9996 FE: FN: (Click to Edit)");
    // The edit is queued on a zero-delay timer with the TM window as its context. It runs on the
    // next pass of the event loop once the click has opened the window, and it then closes the
    // window.
    const auto clickAndEdit = [&](std::function<void()> edit) {
        QTimer::singleShot(0, w.fTMParameters, [&, edit] {
            edit();
            w.fTMParameters->close();
        });
        QTest::mouseClick(f.tmPage.GrPar, Qt::LeftButton);
    };
    clickAndEdit([&] { w.fTMParameters->CM->setText("-3 30 0"); });
    EXPECT_FALSE(w.fTMParameters->isVisible());
    const TIniFile ini(Ini());
    // ScaleFactor comes first because it was already in the section, and the other four keys are
    // written after it.
    EXPECT_EQ(ini.ReadSectionValues("UTM"),
              (QStringList{"ScaleFactor=0.9996", "CentralMeridian=-3 30 0",
                           "ReferenceLatidute=", "FalseEasting=", "FalseNorthing="}));
    EXPECT_EQ(f.tmPage.GrPar->text(), "CM:-3 30 0 RL: SF:0.9996 FE: FN: (Click to Edit)");
    // A CM of "-3 30 0" becomes -3 - 30/60 = -3.5 degrees, and the empty RL gives 0. FE and FN are
    // empty and leave only their separating spaces.
    EXPECT_EQ(varnel::BuildTmParamString(w.fTMParameters->Parameters()), "-3.5 0 0.9996  ");
    // Without a change the click still writes every key.
    ASSERT_TRUE(TIniFile(Ini()).EraseSection("UTM"));
    clickAndEdit([] {});
    // The section was erased, yet all five keys come back even though nothing was edited.
    EXPECT_EQ(ini.ReadSection("UTM").size(), 5);
    EXPECT_TRUE(dialogs_.Texts().isEmpty());

    // A file that cannot be written: the message, the label and the fields keep what was typed.
    ASSERT_TRUE(QFile::remove(Ini()));
    // A folder named like the settings file makes the save fail.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Meridane.INI"));
    clickAndEdit([&] { w.fTMParameters->CM->setText("33"); });
    EXPECT_EQ(dialogs_.Texts(), QStringList{"The settings could not be saved to \"" + Ini() + "\"."});
    EXPECT_TRUE(f.tmPage.GrPar->text().startsWith("CM:33 RL:"));
    EXPECT_EQ(w.fTMParameters->CM->text(), "33");
}

// ---- clipboard ----

TEST_F(MeridaneSettingsWindows, ClipboardCopiesAndPastesBetweenEveryPairOfPanels) {
    TMeridaneWindows w(Env());
    TMeridaneMainWindow& f = *w.GeoForm;
    TClipboardWindow& fc = *w.fc;
    struct Panel {
        const char* name;
        QPushButton* copy;
        QPushButton* paste;
        // The TM projected panel's third entry is nullptr, and every loop below skips it.
        std::array<QLineEdit*, 3> edits; // the TM panel has no third
    };
    const Panel panels[] = {
        {"ECEF left",
         f.ecefPage.copyGeographic,
         f.ecefPage.pasteGeographic,
         {f.ecefPage.North, f.ecefPage.East, f.ecefPage.Height}},
        {"ECEF right",
         f.ecefPage.copyEcef,
         f.ecefPage.pasteEcef,
         {f.ecefPage.ECEFX, f.ecefPage.ECEFY, f.ecefPage.ECEFZ}},
        {"datum left",
         f.datumPage.copySource,
         f.datumPage.pasteSource,
         {f.datumPage.North1, f.datumPage.East1, f.datumPage.Height1}},
        {"datum right",
         f.datumPage.copyTarget,
         f.datumPage.pasteTarget,
         {f.datumPage.North2, f.datumPage.East2, f.datumPage.Height2}},
        {"TM left",
         f.tmPage.copyGeographic,
         f.tmPage.pasteGeographic,
         {f.tmPage.North3, f.tmPage.East3, f.tmPage.Height3}},
        {"TM right",
         f.tmPage.copyProjected,
         f.tmPage.pasteProjected,
         {f.tmPage.Easting, f.tmPage.Northing, nullptr}},
        {"3-D left",
         f.xyzPage.copySource,
         f.xyzPage.pasteSource,
         {f.xyzPage.ecefx2, f.xyzPage.ecefy2, f.xyzPage.ecefz2}},
        {"3-D right",
         f.xyzPage.copyTarget,
         f.xyzPage.pasteTarget,
         {f.xyzPage.ecefx3, f.xyzPage.ecefy3, f.xyzPage.ecefz3}},
    };
    // Paste before any copy does nothing.
    f.ecefPage.North->setText("kept");
    // Nothing was copied yet, so the paste leaves the field as it was.
    f.ecefPage.pasteGeographic->click();
    EXPECT_EQ(f.ecefPage.North->text(), "kept");

    for (const Panel& from : panels) {
        for (size_t i = 0; i < 3; ++i)
            if (from.edits[i]) from.edits[i]->setText(QString("%1 %2").arg(from.name).arg(i));
        from.copy->click();
        const QStringList held{fc.Edit1->text(), fc.Edit2->text(), fc.Edit3->text()};
        // When the source panel has no third field, the clipboard's third edit holds a single
        // space.
        EXPECT_EQ(held, (QStringList{QString("%1 0").arg(from.name), QString("%1 1").arg(from.name),
                                     from.edits[2] ? QString("%1 2").arg(from.name) : " "}))
            << from.name;
        for (const Panel& to : panels) {
            // A panel is not pasted into itself.
            if (&to == &from) continue;
            for (QLineEdit* e : to.edits)
                if (e) e->setText("old");
            to.paste->click();
            for (size_t i = 0; i < 3; ++i) {
                if (to.edits[i]) {
                    // Each target field must hold the copied value at its own index. The TM
                    // projected panel takes only the first two.
                    EXPECT_EQ(to.edits[i]->text(), held[static_cast<int>(i)])
                        << from.name << " -> " << to.name;
                }
            }
        }
    }
    EXPECT_TRUE(fc.isHidden()); // copies neither show nor hide the window

    // An empty third value stops every paste, the TM panel's too.
    f.ecefPage.Height->clear();
    f.ecefPage.copyGeographic->click();
    f.tmPage.Easting->setText("E");
    f.tmPage.pasteProjected->click();
    EXPECT_EQ(f.tmPage.Easting->text(), "E");
    // The menu action shows the clipboard window, and its button hides it again.
    f.Clipboard1->trigger();
    EXPECT_FALSE(fc.isHidden());
    fc.BitBtn1->click();
    EXPECT_TRUE(fc.isHidden());
}

// The clipboard window snaps to the screen's edges: a side that comes within ten pixels of an edge,
// from inside or outside, moves onto it.
TEST_F(MeridaneSettingsWindows, ClipboardSnapsToTheScreenEdges) {
    // The screen is 1920 by 1040 and the window 300 by 150, with a snap distance of 10. For
    // example, the right case starts at x 1614, so its right side is 6 short of 1920 and x snaps
    // to 1620.
    const QRect screen(0, 0, 1920, 1040);
    const struct {
        QPoint at;
        QPoint snapped;
        const char* why;
    } cases[] = {
        {{500, 400}, {500, 400}, "far from every edge"},
        {{10, 400}, {0, 400}, "left, inside"},
        {{-10, 400}, {0, 400}, "left, outside"},
        {{11, 400}, {11, 400}, "left, one pixel too far"},
        {{1920 - 300 - 6, 400}, {1620, 400}, "right"},
        {{500, 7}, {500, 0}, "top"},
        {{500, 1040 - 150 + 4}, {500, 890}, "bottom, outside"},
        {{3, 1040 - 150 - 9}, {0, 890}, "bottom left corner"},
    };
    // Bottom, outside: a y of 894 puts the bottom side at 1044, 4 past the edge, so y becomes 890.
    // In the corner case x 3 snaps to 0, and y 881 puts the bottom 9 short of the edge, so y also
    // becomes 890.
    for (const auto& c : cases)
        EXPECT_EQ(varnel::SnappedToEdges(QRect(c.at, QSize(300, 150)), screen, 10), c.snapped) << c.why;

    // The window itself, where the window system lets a program place it.
    TMeridaneWindows w(Env());
    TClipboardWindow& fc = *w.fc;
    fc.show();
    // The window must be exposed so that frameGeometry includes the window system's frame.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fc)); // mapped in its frame
    const QRect area = fc.screen()->availableGeometry();
    // The window is placed 6 pixels from the left edge. The window system applies moves without
    // waiting, hence the long wait below.
    fc.move(area.left() + 6, area.top() + 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fc.frameGeometry().left() == area.left(); }, 120000))
        << fc.frameGeometry().left();
    // Only the side near an edge moves, so the top stays where it was put.
    EXPECT_EQ(fc.frameGeometry().top(), area.top() + 100);
    fc.move(area.left() + 60, area.top() + 100); // away from the edge it stays where it is put
    ASSERT_TRUE(QTest::qWaitFor([&] { return fc.frameGeometry().left() == area.left() + 60; }, 120000));
    fc.BitBtn1->click();
}

// Mended: the units and clipboard windows went back to the main window's centre at every show; a
// window shown again in the same run stands where the user left it.
TEST_F(MeridaneSettingsWindows, TheUnitsAndClipboardWindowsStayWhereTheUserLeftThem) {
    TMeridaneWindows w(Env());
    w.GeoForm->show();
    QApplication::processEvents();
    const struct {
        QWidget* window;
        QAction* open;
    } windows[] = {{w.FormUnits, w.GeoForm->Presicion1}, {w.fc, w.GeoForm->Clipboard1}};
    for (const auto& entry : windows) {
        QWidget* const window = entry.window;
        QAction* const open = entry.open;
        SCOPED_TRACE(window->objectName().toStdString());
        open->trigger();
        ASSERT_TRUE(window->isVisible());
        const QPoint centre = w.GeoForm->frameGeometry().center();
        // A tolerance of 2 pixels allows for rounding when the window is centred.
        EXPECT_LE((window->frameGeometry().center() - centre).manhattanLength(), 2)
            << "first shown: centred on the main window";
        // The user's move, through the window system as a drag arrives.
        const QRect area = window->screen()->availableGeometry();
        const QPoint left = area.topLeft() + QPoint(40, 60);
        // Moving the frame through the window handle reaches the window as a move from the window
        // system, not as the program's own placement.
        window->windowHandle()->setFramePosition(left);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry().topLeft() == left; }, 120000))
            << window->frameGeometry().x() << "," << window->frameGeometry().y();
        window->hide();
        open->trigger();
        QApplication::processEvents();
        // The second show keeps the place the user chose and does not recentre.
        EXPECT_EQ(window->frameGeometry().topLeft(), left);
        window->hide();
    }
}

// Mended: at every show the clipboard window took its layout's size, then the width its caption
// needs, two resizes that each sent the window system the place it had before (after a drop past the
// screen's edge it came back there, past the edge). Shown again, a small window keeps its size.
TEST_F(MeridaneSettingsWindows, ASmallWindowShownAgainKeepsItsSize) {
    TMeridaneWindows w(Env());
    w.GeoForm->show();
    QApplication::processEvents();
    const struct {
        QWidget* window;
        std::function<void()> open;
    } windows[] = {
        {w.fc, [&] { w.GeoForm->Clipboard1->trigger(); }},
        {w.FormUnits, [&] { w.GeoForm->Presicion1->trigger(); }},
        {w.fTMParameters, [&] { w.fTMParameters->open(); }},
    };
    for (const auto& entry : windows) {
        QWidget& window = *entry.window;
        SCOPED_TRACE(window.objectName().toStdString());
        entry.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents(); // the fit queued at the show
        const QSize size = window.size();
        // The first show fits the width, so the whole caption can be read.
        EXPECT_GE(window.width(), varnel::CaptionWidth(&window)) << "the whole caption shows";
        for (int show = 2; show <= 3; ++show) {
            window.hide();
            int resizes = 0;
            // Resizes are counted only on the later shows. Zero means a repeated show neither
            // relays nor refits the window.
            TEventCounter counter(window, QEvent::Resize, resizes);
            entry.open();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QApplication::processEvents();
            EXPECT_EQ(resizes, 0) << "show " << show;
            // The size measured after the first show must hold on the second and third shows.
            EXPECT_EQ(window.size(), size) << "show " << show;
        }
        window.hide();
    }
}

} // namespace
