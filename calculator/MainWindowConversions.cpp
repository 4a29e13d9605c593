// The sixteen arrow buttons of the conversion pages: they collect the texts and call the page
// conversions (PageConversions.h).
#include "calculator/CoordinateFiles.h"
#include "calculator/DatumChooser.h"
#include "calculator/DatumWindow.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/PageControls.h"
#include "calculator/PageConversions.h"
#include "calculator/ParameterTexts.h"
#include "calculator/ProgressWindow.h"
#include "calculator/StringGrid.h"
#include "calculator/TmParametersWindow.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <climits>

namespace varnel {

using namespace pages;

namespace {

using Fields = std::array<QLineEdit*, 3>;

} // namespace

// "ECEF Trans": geographic on the left, ECEF on the right.
void TMeridaneMainWindow::BuildEcefPage() {
    // Builds the "ECEF" tab. AddPage adds p.page to TabDatum, and TwoPanels splits it into a left
    // panel (geographic) and a right panel (ECEF). The button object names matter:
    // ConnectBatchButtons finds each batch open button by its name and skips any member whose
    // button it cannot find. Renaming a button can therefore leave it with no connection.
    TEcefPage& p = ecefPage;
    TwoPanels(AddPage(TabDatum, p.page, "ECEF", QStringLiteral("ECEF Trans")), p.leftPanel, "EcefPanel1",
              p.rightPanel, "EcefPanel2");
    p.angleFormat = Button("BitBtn1", QStringLiteral("D/DM/DMS"), kToggleHint);
    p.copyGeographic = Button("SpeedButton38", QStringLiteral("Copy"), QStringLiteral("Copy"));
    p.pasteGeographic = Button("SpeedButton37", QStringLiteral("Paste"), QStringLiteral("Paste"));
    p.copyEcef = Button("SpeedButton40", QStringLiteral("Copy"));
    p.pasteEcef = Button("SpeedButton39", QStringLiteral("Paste"));
    // The four arrows are wired by ConnectConversions through these member pointers, not by name.
    // SpeedButton1 and SpeedButton2 convert the point fields, and SpeedButton3 and SpeedButton4
    // convert the grids.
    p.pointToEcef = Button("SpeedButton1", QStringLiteral(">>"));
    p.pointToGeographic = Button("SpeedButton2", QStringLiteral("<<"));
    p.gridToEcef = Button("SpeedButton3", QStringLiteral(">>"));
    p.gridToGeographic = Button("SpeedButton4", QStringLiteral("<<"));
    p.sGeoFileOpen3 = Button("sGeoFileOpen3", QStringLiteral("Open"), kFileHint);
    p.bECEFFileOpen = Button("bECEFFileOpen", QStringLiteral("Open"), kFileHint);
    p.saveGeographic = Button("Save1", QStringLiteral("Save"), kSaveHint);
    p.saveEcef = Button("Save2", QStringLiteral("Save"), kSaveHint);
    p.renumberGeographic = Button("SpeedButton67", QStringLiteral("1..n"), kRenumberHint);
    p.renumberEcef = Button("SpeedButton68", QStringLiteral("1..n"), kRenumberHint);
    // Datum1 here and Datum2 on the right are choosers 1 and 2 of DatumChoosers, which lists the
    // choosers left then right in page order. Each field row gives the edit member, its object
    // name, its label and its unit.
    StackPanel(p.leftPanel,
               {ChooserGroup(p.leftDatum, "Datum1"),
                CoordinateGroup(kEllipsoidal,
                                {{p.North, "North", "Latitude:", "d/dm/dms"},
                                 {p.East, "East", "Longitude:", "d/dm/dms"},
                                 {p.Height, "Height", "Height:", "m"}},
                                {p.angleFormat, p.copyGeographic, p.pasteGeographic, p.pointToEcef}),
                GridGroup(p.Grecef01, "Grecef01", kGeographic,
                          {p.sGeoFileOpen3, p.saveGeographic, p.renumberGeographic, p.gridToEcef})});
    // The right panel mirrors the left with ECEF X, Y and Z in metres. Its grid group holds the
    // reverse grid arrow and the ECEF batch open button.
    StackPanel(p.rightPanel, {ChooserGroup(p.rightDatum, "Datum2"),
                              CoordinateGroup(kEcefCaption,
                                              {{p.ECEFX, "ECEFX", "X:", "m"},
                                               {p.ECEFY, "ECEFY", "Y:", "m"},
                                               {p.ECEFZ, "ECEFZ", "Z:", "m"}},
                                              {p.pointToGeographic, p.copyEcef, p.pasteEcef}),
                              GridGroup(p.Grecef02, "Grecef02", kEcefCaption,
                                        {p.gridToGeographic, p.bECEFFileOpen, p.saveEcef, p.renumberEcef})});
}

// "Datum Trans": geographic on both sides.
void TMeridaneMainWindow::BuildDatumPage() {
    // The "Datum Trans" tab has geographic fields on both sides, with choosers Datum3 and Datum4.
    // Only the source grid group gets a KMZ button here.
    TDatumPage& p = datumPage;
    TwoPanels(AddPage(TabDatum, p.page, "TabDatumTr", QStringLiteral("Datum Trans")), p.leftPanel,
              "DatumPanel1", p.rightPanel, "DatumPanel2");
    p.sourceAngleFormat = Button("BitBtn5", QStringLiteral("D/DM/DMS"), kToggleHint);
    p.targetAngleFormat = Button("BitBtn8", QStringLiteral("D/DM/DMS"), kToggleHint);
    p.copySource = Button("SpeedButton42", QStringLiteral("Copy"), QStringLiteral("Copy"));
    p.pasteSource = Button("SpeedButton41", QStringLiteral("Paste"), QStringLiteral("Paste"));
    p.copyTarget = Button("SpeedButton44", QStringLiteral("Copy"), QStringLiteral("Copy"));
    p.pasteTarget = Button("SpeedButton43", QStringLiteral("Paste"), QStringLiteral("Paste"));
    p.pointForward = Button("SpeedButton5", QStringLiteral(">>"));
    p.pointReverse = Button("SpeedButton6", QStringLiteral("<<"));
    p.gridForward = Button("SpeedButton7", QStringLiteral(">>"));
    p.gridReverse = Button("SpeedButton8", QStringLiteral("<<"));
    p.sGeoFileOpen1 = Button("sGeoFileOpen1", QStringLiteral("Open"), kFileHint);
    p.sGeoFileOpen2 = Button("sGeoFileOpen2", QStringLiteral("Open"), kFileHint);
    p.saveSource = Button("Save3", QStringLiteral("Save"), kSaveHint);
    p.saveTarget = Button("Save4", QStringLiteral("Save"), kSaveHint);
    p.renumberSource = Button("SpeedButton69", QStringLiteral("1..n"), kRenumberHint);
    p.renumberTarget = Button("SpeedButton70", QStringLiteral("1..n"), kRenumberHint);
    p.kmzSource = Button("SpeedButton64", QStringLiteral("KMZ"));
    // North1, East1 and Height1 are the source that DatumPointForwardClick reads and the target
    // that DatumPointReverseClick writes.
    StackPanel(p.leftPanel,
               {ChooserGroup(p.leftDatum, "Datum3"),
                CoordinateGroup(kEllipsoidal,
                                {{p.North1, "North1", "Latitude:", "d/dm/dms"},
                                 {p.East1, "East1", "Longitude:", "d/dm/dms"},
                                 {p.Height1, "Height1", "Height:", "m"}},
                                {p.sourceAngleFormat, p.copySource, p.pasteSource, p.pointForward}),
                GridGroup(p.Grdatum01, "Grdatum01", kGeographic,
                          {p.sGeoFileOpen1, p.saveSource, p.renumberSource, p.kmzSource, p.gridForward})});
    StackPanel(p.rightPanel,
               {ChooserGroup(p.rightDatum, "Datum4"),
                CoordinateGroup(kEllipsoidal,
                                {{p.North2, "North2", "Latitude:", "d/dm/dms"},
                                 {p.East2, "East2", "Longitude:", "d/dm/dms"},
                                 {p.Height2, "Height2", "Height:", "m"}},
                                {p.pointReverse, p.targetAngleFormat, p.copyTarget, p.pasteTarget}),
                GridGroup(p.Grdatum02, "Grdatum02", kGeographic,
                          {p.gridReverse, p.sGeoFileOpen2, p.saveTarget, p.renumberTarget})});
}

// "TM/UTM/GK Trans": geographic on the left, the Transverse Mercator grid on the right.
void TMeridaneMainWindow::BuildTransverseMercatorPage() {
    // The TM tab uses choosers Datum5 and Datum6. Its projected side has only an easting and a
    // northing, with no height.
    TTmPage& p = tmPage;
    TwoPanels(AddPage(TabDatum, p.page, "TabUTM", QStringLiteral("TM/UTM/GK Trans")), p.leftPanel, "TMPanel1",
              p.rightPanel, "TMPanel2");
    p.angleFormat = Button("BitBtn9", QStringLiteral("D/DM/DMS"), kToggleHint);
    p.copyGeographic = Button("SpeedButton24", QStringLiteral("Copy"), QStringLiteral("Copy"));
    p.pasteGeographic = Button("SpeedButton25", QStringLiteral("Paste"), QStringLiteral("Paste"));
    p.copyProjected = Button("SpeedButton36", QStringLiteral("Copy"), QStringLiteral("Copy"));
    p.pasteProjected = Button("SpeedButton35", QStringLiteral("Paste"), QStringLiteral("Paste"));
    p.pointToProjected = Button("SpeedButton9", QStringLiteral(">>"));
    p.pointToGeographic = Button("SpeedButton10", QStringLiteral("<<"));
    p.gridToProjected = Button("SpeedButton11", QStringLiteral(">>"));
    p.gridToGeographic = Button("SpeedButton12", QStringLiteral("<<"));
    p.sGeoFileOpen = Button("sGeoFileOpen", QStringLiteral("Open"), kFileHint);
    p.sUTMFileOpen = Button("sUTMFileOpen", QStringLiteral("Open"), kFileHint);
    p.saveGeographic = Button("Save5", QStringLiteral("Save"), kSaveHint);
    p.saveProjected = Button("Save6", QStringLiteral("Save"), kSaveHint);
    p.renumberGeographic = Button("SpeedButton71", QStringLiteral("1..n"), kRenumberHint);
    p.renumberProjected = Button("SpeedButton80", QStringLiteral("1..n"), kRenumberHint);
    p.kmzGeographic = Button("SpeedButton79", QStringLiteral("KMZ"));
    // This starting caption is replaced when the TM parameters are restored at show. The
    // pointing-hand cursor marks the label as clickable, and its single click runs GrParDblClick.
    p.GrPar = Label("GrPar", QStringLiteral("CM:51 RL:0 SF:1 FE:9500000 FN:0 (Click to Edit)"));
    p.GrPar->setCursor(Qt::PointingHandCursor);
    // "Save with spacing" starts unchecked with a spacing of 0. SaveProjectedClick reads both to
    // decide whether to also write the thinned list.
    p.cSpacing = Check("cSpacing", QStringLiteral("Save with spacing"), false);
    p.eSpacing = Edit("eSpacing", QStringLiteral("0"));
    StackPanel(p.leftPanel,
               {ChooserGroup(p.leftDatum, "Datum5"),
                CoordinateGroup(kEllipsoidal,
                                {{p.North3, "North3", "Latitude:", "d/dm/dms"},
                                 {p.East3, "East3", "Longitude:", "d/dm/dms"},
                                 {p.Height3, "Height3", "Height:", "m"}},
                                {p.angleFormat, p.copyGeographic, p.pasteGeographic, p.pointToProjected}),
                GridGroup(p.Grutm01, "Grutm01", kGeographic,
                          {p.sGeoFileOpen, p.saveGeographic, p.renumberGeographic, p.kmzGeographic,
                           p.gridToProjected})});
    // The projected point group is built apart from the StackPanel call so that GrPar can be
    // appended to it first.
    QGroupBox* tmPoint =
        CoordinateGroup(QStringLiteral("Transverse Mercator Coordinates"),
                        {{p.Easting, "Easting", "Easting:", "m"}, {p.Northing, "Northing", "Northing:", "m"}},
                        {p.pointToGeographic, p.copyProjected, p.pasteProjected});
    // The cast requires CoordinateGroup to give its box a QVBoxLayout. addWidget appends GrPar
    // after the rows and buttons already placed there.
    static_cast<QVBoxLayout*>(tmPoint->layout())->addWidget(p.GrPar);
    // The projected grid group also carries the spacing check box and its edit among its buttons.
    StackPanel(p.rightPanel, {ChooserGroup(p.rightDatum, "Datum6"), tmPoint,
                              GridGroup(p.Grutm02, "Grutm02", QStringLiteral("Projected Coordinates"),
                                        {p.gridToGeographic, p.sUTMFileOpen, p.saveProjected, p.cSpacing,
                                         p.eSpacing, p.renumberProjected})});
}

// "3-D Coordinates Trans": ECEF on both sides.
void TMeridaneMainWindow::BuildCoordinateFramePage() {
    // The 3-D tab has ECEF on both sides, with choosers Datum7 and Datum8, the last two of the
    // eight. It has no angle-format button because it has no geographic fields.
    TXyzPage& p = xyzPage;
    TwoPanels(AddPage(TabDatum, p.page, "TabXYZ", QStringLiteral("3-D Coordinates Trans")), p.leftPanel,
              "XYZPanel1", p.rightPanel, "XYZPanel2");
    p.copySource = Button("SpeedButton46", QStringLiteral("Copy"), QStringLiteral("Copy"));
    p.pasteSource = Button("SpeedButton45", QStringLiteral("Paste"), QStringLiteral("Paste"));
    p.copyTarget = Button("SpeedButton48", QStringLiteral("Copy"), QStringLiteral("Copy"));
    p.pasteTarget = Button("SpeedButton47", QStringLiteral("Paste"), QStringLiteral("Paste"));
    p.pointForward = Button("SpeedButton13", QStringLiteral(">>"));
    p.pointReverse = Button("SpeedButton14", QStringLiteral("<<"));
    p.gridForward = Button("SpeedButton15", QStringLiteral(">>"));
    p.gridReverse = Button("SpeedButton16", QStringLiteral("<<"));
    p.bECEFFileOpen1 = Button("bECEFFileOpen1", QStringLiteral("Open"), kFileHint);
    p.bECEFFileOpen2 = Button("bECEFFileOpen2", QStringLiteral("Open"), kFileHint);
    p.saveSource = Button("Save7", QStringLiteral("Save"), kSaveHint);
    p.saveTarget = Button("Save8", QStringLiteral("Save"), kSaveHint);
    p.renumberSource = Button("SpeedButton74", QStringLiteral("1..n"), kRenumberHint);
    p.renumberTarget = Button("SpeedButton73", QStringLiteral("1..n"), kRenumberHint);
    StackPanel(p.leftPanel, {ChooserGroup(p.leftDatum, "Datum7"),
                             CoordinateGroup(kEcefCaption,
                                             {{p.ecefx2, "ecefx2", "X:", "m"},
                                              {p.ecefy2, "ecefy2", "Y:", "m"},
                                              {p.ecefz2, "ecefz2", "Z:", "m"}},
                                             {p.copySource, p.pasteSource, p.pointForward}),
                             GridGroup(p.Grxyz01, "Grxyz01", kEcefCaption,
                                       {p.bECEFFileOpen1, p.saveSource, p.renumberSource, p.gridForward})});
    StackPanel(p.rightPanel, {ChooserGroup(p.rightDatum, "Datum8"),
                              CoordinateGroup(kEcefCaption,
                                              {{p.ecefx3, "ecefx3", "X:", "m"},
                                               {p.ecefy3, "ecefy3", "Y:", "m"},
                                               {p.ecefz3, "ecefz3", "Z:", "m"}},
                                              {p.pointReverse, p.copyTarget, p.pasteTarget}),
                              GridGroup(p.Grxyz02, "Grxyz02", kEcefCaption,
                                        {p.gridReverse, p.bECEFFileOpen2, p.saveTarget, p.renumberTarget})});
}

// n counts from 1, as the chooser pairs of DatumChooser.h do. Chooser(1) is the ECEF page's left
// chooser and Chooser(8) the 3-D page's right one. n must stay within 1 to 8, since std::array's
// operator[] does no bounds check.
QLineEdit* TMeridaneMainWindow::Chooser(int n) const {
    return DatumChoosers()[static_cast<size_t>(n - 1)];
}

// Gathers the parameter strings for one conversion from datum A and datum B of the datum window
// and from the page's chosen datum names. The datum string always uses the conversion's chooser
// pair. TM conversions also get the ellipsoid string, built from the EllipsoidChoosers pair, and
// the TM parameter string from the TM parameters window; other conversions leave those two
// default-constructed. Nothing is checked here; ParametersUsable judges the result.
TConversionTexts TMeridaneMainWindow::ConversionTexts(TPageConversion conversion) const {
    const TDatumEdits a = windows_.fd->DatumA();
    const TDatumEdits b = windows_.fd->DatumB();
    const TChooserPair pair = varnel::DatumChoosers(conversion);
    TConversionTexts texts;
    if (IsTmConversion(conversion)) {
        const TChooserPair e = EllipsoidChoosers();
        texts.ellipsoid = BuildEllipsoidParamString(a, b, Chooser(e.first), Chooser(e.second));
    }
    texts.datum = BuildDatumParamString(a, b, Chooser(pair.first), Chooser(pair.second));
    if (IsTmConversion(conversion)) texts.tm = BuildTmParamString(windows_.fTMParameters->Parameters());
    return texts;
}

// Returns true only when CheckConversionTexts finds no problem. Otherwise it shows the
// conversion-specific message and returns false, so callers stop before touching any output.
bool TMeridaneMainWindow::ParametersUsable(TPageConversion conversion, const TConversionTexts& texts) {
    const TParameterProblem problem = CheckConversionTexts(conversion, texts);
    if (problem == TParameterProblem::None) return true;
    windows_.Dialogs().ShowMessage(this, ParameterProblemText(conversion, problem));
    return false;
}

void TMeridaneMainWindow::ConvertPointFields(TPageConversion conversion, const Fields& source,
                                             const Fields& target) {
    // A null source slot, such as the TM page's missing height, leaves its input as an empty
    // string.
    std::array<QString, 3> in;
    for (int i = 0; i < 3; ++i)
        if (source[static_cast<size_t>(i)])
            in[static_cast<size_t>(i)] = source[static_cast<size_t>(i)]->text();
    const TConversionTexts texts = ConversionTexts(conversion);
    // Parameters that cannot convert a point leave every target field untouched.
    if (!ParametersUsable(conversion, texts)) return;
    std::array<QString, 3> out;
    // On a failed conversion the targets keep their old values, unless FailureEmptiesTarget says
    // this input should clear them. In that case out is written as ConvertFields left it.
    if (!ConvertFields(conversion, in, texts, windows_.Precisions(), out) &&
        !FailureEmptiesTarget(conversion, in))
        return;
    // Only ResultCount(conversion) fields are written. The TM calls pass nullptr as their third
    // target, so ResultCount must be at most 2 for them.
    for (int i = 0; i < ResultCount(conversion); ++i)
        target[static_cast<size_t>(i)]->setText(out[static_cast<size_t>(i)]);
}

// Converts a whole grid. Row 0 is the fixed header, and rows 1 to RowCount − 1 hold data of four
// columns each. For a source of 11 rows, rows holds 10 entries, with source row r in rows[r − 1];
// on success the target gets 11 rows, with out[r − 1] in row r.
void TMeridaneMainWindow::ConvertGridRows(TPageConversion conversion, TStringGrid* source,
                                          TStringGrid* target) {
    if (!source || !target) return; // the grids exist once they are generated
    // Parameters that convert no point: said before the target grid is cleared.
    const TConversionTexts texts = ConversionTexts(conversion);
    if (!ParametersUsable(conversion, texts)) return;
    TProgressWindow& progress = *windows_.fProgressBar;
    const int n = source->RowCount();
    // The progress window is started with the row count including the header row.
    progress.Start(n);
    // The target is cleared before anything converts. A header-only source or a failed ConvertGrid
    // therefore leaves it empty rather than showing stale results.
    ClearGrid(target);
    // The guard calls Finish(0) on every return from here on, including the early returns below
    // and an exception leaving ConvertGrid.
    struct Hide {
        TProgressWindow& p;
        ~Hide() { p.Finish(0); }
    } hide{progress};
    // A grid holding only its header row has nothing to convert.
    if (n <= 1) return;
    std::vector<TGridRow> rows(static_cast<size_t>(n - 1));
    // Exactly four columns are copied; any further source columns are ignored.
    for (int r = 1; r < n; ++r)
        for (int c = 0; c < 4; ++c)
            rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c)] = source->Cells(c, r);
    std::vector<TGridRow> out;
    // The callback's long long index is narrowed to int for the progress window.
    if (!ConvertGrid(conversion, rows, texts, windows_.Precisions(), out,
                     [&](long long i) { progress.Step(static_cast<int>(i)); }))
        return;
    target->BeginUpdate();
    // The target row count is set to the source's, header included, so out must hold at least n −
    // 1 rows.
    target->SetRowCount(n);
    for (int r = 1; r < n; ++r)
        for (int c = 0; c < 4; ++c)
            target->SetCells(c, r, out[static_cast<size_t>(r - 1)][static_cast<size_t>(c)]);
    target->EndUpdate();
}

void TMeridaneMainWindow::ConnectConversions() {
    // Wraps each handler in GuardedSlot with the window set's dialogs. The lambda copies the
    // member-function pointer, so one helper serves all sixteen arrows. The page buttons must
    // already be built, because their pointers are read at connect time.
    const auto on = [this](QPushButton* button, void (TMeridaneMainWindow::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
    };
    on(ecefPage.pointToEcef, &TMeridaneMainWindow::GeographicPointToEcefClick);
    on(ecefPage.pointToGeographic, &TMeridaneMainWindow::EcefPointToGeographicClick);
    on(ecefPage.gridToEcef, &TMeridaneMainWindow::GeographicGridToEcefClick);
    on(ecefPage.gridToGeographic, &TMeridaneMainWindow::EcefGridToGeographicClick);
    on(datumPage.pointForward, &TMeridaneMainWindow::DatumPointForwardClick);
    on(datumPage.pointReverse, &TMeridaneMainWindow::DatumPointReverseClick);
    on(datumPage.gridForward, &TMeridaneMainWindow::DatumGridForwardClick);
    on(datumPage.gridReverse, &TMeridaneMainWindow::DatumGridReverseClick);
    on(tmPage.pointToProjected, &TMeridaneMainWindow::GeographicPointToTmClick);
    on(tmPage.pointToGeographic, &TMeridaneMainWindow::TmPointToGeographicClick);
    on(tmPage.gridToProjected, &TMeridaneMainWindow::GeographicGridToTmClick);
    on(tmPage.gridToGeographic, &TMeridaneMainWindow::TmGridToGeographicClick);
    on(xyzPage.pointForward, &TMeridaneMainWindow::EcefPointForwardClick);
    on(xyzPage.pointReverse, &TMeridaneMainWindow::EcefPointReverseClick);
    on(xyzPage.gridForward, &TMeridaneMainWindow::EcefGridForwardClick);
    on(xyzPage.gridReverse, &TMeridaneMainWindow::EcefGridReverseClick);
}

// Each point handler names its conversion together with its source and target edits. The matching
// reverse handler swaps the two triples.
void TMeridaneMainWindow::GeographicPointToEcefClick() {
    ConvertPointFields(TPageConversion::GeographicToEcef, {ecefPage.North, ecefPage.East, ecefPage.Height},
                       {ecefPage.ECEFX, ecefPage.ECEFY, ecefPage.ECEFZ});
}
void TMeridaneMainWindow::EcefPointToGeographicClick() {
    ConvertPointFields(TPageConversion::EcefToGeographic, {ecefPage.ECEFX, ecefPage.ECEFY, ecefPage.ECEFZ},
                       {ecefPage.North, ecefPage.East, ecefPage.Height});
}
// Grid handlers pass the page's grid pointers, which stay null until RegenerateCells1Click creates
// the grids. In that case ConvertGridRows returns without doing anything.
void TMeridaneMainWindow::GeographicGridToEcefClick() {
    ConvertGridRows(TPageConversion::GeographicToEcef, ecefPage.ecefDMSgrd, ecefPage.ecefECEFgrd);
}
// The reverse direction clears the geographic grid ecefDMSgrd and refills it from the ECEF grid.
void TMeridaneMainWindow::EcefGridToGeographicClick() {
    ConvertGridRows(TPageConversion::EcefToGeographic, ecefPage.ecefECEFgrd, ecefPage.ecefDMSgrd);
}
void TMeridaneMainWindow::DatumPointForwardClick() {
    ConvertPointFields(TPageConversion::DatumForward, {datumPage.North1, datumPage.East1, datumPage.Height1},
                       {datumPage.North2, datumPage.East2, datumPage.Height2});
}
void TMeridaneMainWindow::DatumPointReverseClick() {
    ConvertPointFields(TPageConversion::DatumReverse, {datumPage.North2, datumPage.East2, datumPage.Height2},
                       {datumPage.North1, datumPage.East1, datumPage.Height1});
}
void TMeridaneMainWindow::DatumGridForwardClick() {
    ConvertGridRows(TPageConversion::DatumForward, datumPage.datumTrGrid1, datumPage.datumTrGrid2);
}
void TMeridaneMainWindow::DatumGridReverseClick() {
    ConvertGridRows(TPageConversion::DatumReverse, datumPage.datumTrGrid2, datumPage.datumTrGrid1);
}
// A TM point has no height. The nullptr third slots are never read on the source side and never
// written on the target side.
void TMeridaneMainWindow::GeographicPointToTmClick() {
    ConvertPointFields(TPageConversion::GeographicToTm, {tmPage.North3, tmPage.East3, nullptr},
                       {tmPage.Easting, tmPage.Northing, nullptr});
}
void TMeridaneMainWindow::TmPointToGeographicClick() {
    ConvertPointFields(TPageConversion::TmToGeographic, {tmPage.Easting, tmPage.Northing, nullptr},
                       {tmPage.North3, tmPage.East3, nullptr});
}
void TMeridaneMainWindow::GeographicGridToTmClick() {
    ConvertGridRows(TPageConversion::GeographicToTm, tmPage.utmDMS, tmPage.utmEN);
}
void TMeridaneMainWindow::TmGridToGeographicClick() {
    ConvertGridRows(TPageConversion::TmToGeographic, tmPage.utmEN, tmPage.utmDMS);
}
// The 3-D page converts ECEF coordinates to ECEF coordinates between the two chosen datums, in
// either direction.
void TMeridaneMainWindow::EcefPointForwardClick() {
    ConvertPointFields(TPageConversion::EcefDatumForward, {xyzPage.ecefx2, xyzPage.ecefy2, xyzPage.ecefz2},
                       {xyzPage.ecefx3, xyzPage.ecefy3, xyzPage.ecefz3});
}
void TMeridaneMainWindow::EcefPointReverseClick() {
    ConvertPointFields(TPageConversion::EcefDatumReverse, {xyzPage.ecefx3, xyzPage.ecefy3, xyzPage.ecefz3},
                       {xyzPage.ecefx2, xyzPage.ecefy2, xyzPage.ecefz2});
}
void TMeridaneMainWindow::EcefGridForwardClick() {
    ConvertGridRows(TPageConversion::EcefDatumForward, xyzPage.grdEcef2, xyzPage.grdEcef3);
}
void TMeridaneMainWindow::EcefGridReverseClick() {
    ConvertGridRows(TPageConversion::EcefDatumReverse, xyzPage.grdEcef3, xyzPage.grdEcef2);
}

// The batch open buttons beside the conversion and fitting grids (BatchConversion.h).
TStringGrid* TMeridaneMainWindow::BatchGrid(const TBatchMember& member) const {
    // Looks up the member's grid by object name among this window's descendants. The result is
    // null when no grid has that name, and callers must allow for that.
    return findChild<TStringGrid*>(QString::fromLatin1(member.grid));
}

// Fills the grid's model with the reader that matches member.input: three-coordinate ECEF points,
// two-coordinate planar points or geographic points. ShowSkippedLines runs for every kind, after
// any not-geographic message.
void TMeridaneMainWindow::LoadBatchGrid(const TBatchMember& member, const QString& path, TStringGrid* grid) {
    TCoordinateLoad load;
    switch (member.input) {
    case TBatchInput::Ecef:
        LoadPoint3File(path, grid->Model(), windows_.Precisions(), &load);
        break;
    case TBatchInput::Planar:
        LoadPoint2File(path, grid->Model(), windows_.Precisions(), &load);
        break;
    case TBatchInput::Geographic:
        LoadGeographicFile(path, grid->Model(), windows_.Precisions(), nullptr, &load);
        // The not-geographic message follows the load; nothing here undoes what the reader put
        // into the grid.
        if (load.notGeographic) windows_.Dialogs().ShowMessage(this, kNotGeographicMessage);
        break;
    }
    ShowSkippedLines(load);
}

// Runs one batch open button. A file within kBatchGridLimit lines is only loaded into the grid. A
// larger file is previewed in the grid, and after a Yes and a save name it is converted file to
// file by ConvertBatchFile.
void TMeridaneMainWindow::RunBatchMember(const TBatchMember& member) {
    TDialogSeam& dialogs = windows_.Dialogs();
    OpenDialog1.Title = member.openTitle;
    if (!OpenDialog1.Execute(this, false, windows_.Dialogs())) return;
    const QString path = OpenDialog1.FileName;
    // A negative count means the file could not be opened and zero means it is empty. Both end the
    // run with a message, before any grid is touched.
    const long long n = CountBatchLines(path);
    if (n < 0) return dialogs.ShowMessage(this, QStringLiteral("Cannot open input file"));
    if (n == 0) return dialogs.ShowMessage(this, QStringLiteral("Input file is empty"));
    TStringGrid* grid = BatchGrid(member);
    const bool fitted = member.fitted != TFittedTransform::None;
    // Members that apply a fit keep their grid as it is. All others start from an empty grid, even
    // when the file proves too large to load.
    if (!fitted) ClearGrid(grid);
    // For example, if 200 is within kBatchGridLimit, a 200-line file loads into the grid and
    // status panel 2 reads "<path> (200 lines)". Nothing is converted on this path.
    if (n <= kBatchGridLimit) {
        if (grid) LoadBatchGrid(member, path, grid);
        SetStatusText(2, QStringLiteral("%1 (%2 lines)").arg(path).arg(n));
        return;
    }
    const std::vector<TPreviewRow> preview = PreviewBatchFile(member, path, windows_.Precisions());
    if (grid) {
        grid->BeginUpdate();
        // The grid gets one header row plus kBatchPreviewRows rows, even when the preview is
        // shorter. Cells the preview leaves as empty optionals are not written.
        grid->SetRowCount(kBatchPreviewRows + 1);
        for (size_t r = 0; r < preview.size(); ++r)
            for (int c = 0; c < 4; ++c)
                if (preview[r][static_cast<size_t>(c)])
                    grid->SetCells(c, static_cast<int>(r) + 1, *preview[r][static_cast<size_t>(c)]);
        grid->EndUpdate();
    }
    SetStatusText(2, QStringLiteral("%1 (%2 lines - PREVIEW ONLY)").arg(path).arg(n));
    // Repainting now makes the PREVIEW ONLY text visible before the modal question blocks.
    Status->repaint();
    // Any answer but Yes ends the run and leaves the preview in the grid.
    if (dialogs.MessageBox(this, LargeFileQuestion(member, n), QStringLiteral("Large File Detected"),
                           MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    SDtxt.Title = member.saveTitle;
    if (!SDtxt.Execute(this, true, windows_.Dialogs())) return;
    const QString outPath = SDtxt.FileName;
    TBatchParameters parameters;
    // Non-fitted members carry the conversion texts. Affine members carry the six captions A0 to
    // B2, and any other fitted member carries the four similarity captions, each taken as the
    // label's current text.
    switch (member.fitted) {
    case TFittedTransform::None:
        parameters.texts = ConversionTexts(member.conversion);
        break;
    case TFittedTransform::AffineForward:
    case TFittedTransform::AffineReverse:
        for (QLabel* l :
             {affinePage.A0, affinePage.A1, affinePage.A2, affinePage.B0, affinePage.B1, affinePage.B2})
            parameters.captions << l->text();
        break;
    default:
        for (QLabel* l : {similarityPage.aa0, similarityPage.aa1, similarityPage.bb0, similarityPage.bb1})
            parameters.captions << l->text();
    }
    TProgressWindow& progress = *windows_.fProgressBar;
    // Counts above INT_MAX are clamped for the progress window; 3,000,000,000 lines start it at
    // 2,147,483,647. Each step is clamped the same way.
    progress.Start(static_cast<int>(std::min<long long>(n, INT_MAX)));
    const bool tm = member.Tm();
    // The output separator is one character, chosen through the save dialog's filter index.
    const TBatchResult result = ConvertBatchFile(
        member, path, outPath, std::string(1, SeparatorOfKind(SeparatorFromFilterIndex(SDtxt.FilterIndex))),
        parameters, windows_.Precisions(), n, [&](long long k) {
            progress.Step(static_cast<int>(std::min<long long>(k, INT_MAX)));
            // The window repaints but takes no input: no second run, purge or close starts mid-run.
            if (tm) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    // The full result text is built first so that it can be compared below with the plain success
    // text.
    const QString text = BatchResultText(member, result, outPath);
    // A converted TM run fills the progress bar and puts the success text of an empty result into
    // panel 2. It then lets the window repaint before any message appears.
    if (tm && result.status == TBatchStatus::Converted) {
        progress.Finish(static_cast<int>(std::min<long long>(n, INT_MAX)));
        SetStatusText(2, BatchResultText(member, {}, outPath));
        Status->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Skipped or missing lines are told in a message, not hidden in the status bar.
        if (text != StatusText(2)) dialogs.ShowMessage(this, text);
        return;
    }
    // Every other outcome hides the progress window and reports the result text in a message.
    progress.Finish(0);
    dialogs.ShowMessage(this, text);
}

void TMeridaneMainWindow::ConnectBatchButtons() {
    // Every member in BatchMembers is tried; there is no fixed count here.
    const std::vector<TBatchMember>& members = BatchMembers();
    for (size_t i = 0; i < members.size(); ++i) {
        const TBatchMember* member = &members[i];
        // The button name is the member's handler name with its last five characters dropped, so a
        // handler "XClick" reaches the button "X". Handler names therefore need at least five
        // characters.
        auto* button = findChild<QPushButton*>(QString::fromLatin1(member->handler).chopped(5));
        // A member whose button does not exist is skipped without notice.
        if (!button) continue;
        // The lambda keeps a pointer into the vector BatchMembers returns. That vector must
        // outlive these connections and must never reallocate.
        connect(button, &QPushButton::clicked, this,
                GuardedSlot(windows_.Dialogs(), [this, member] { RunBatchMember(*member); }));
    }
}

} // namespace varnel
