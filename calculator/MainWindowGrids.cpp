// TMeridaneMainWindow: the conversion grids (creation, purge, headers after a column drag, numbering, angle
// cycling, column fitting), the grid saves with the thinned list, the control-point files and the
// KMZ export. The handlers read their controls and call the calculator library.
#include "calculator/BatchConversion.h"
#include "calculator/ConversionGrids.h"
#include "calculator/CoordinateFiles.h"
#include "calculator/KmzExport.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/PointThinning.h"
#include "calculator/StringGrid.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace varnel {

namespace {

// How the twelve conversion grids are made, in the order of ConversionGrids.
struct TGridSpec {
    // Object name given to each grid that RegenerateCells1Click builds for this slot.
    const char* name;
    TColor color;
    void (TMeridaneMainWindow::*dblClick)(); // null: no angle cycling
    // Handler for the grid's ColumnMoved signal; every entry has one, so it is bound without a
    // null check.
    void (TMeridaneMainWindow::*moved)();
};

// Background colours by kind of coordinates, one value per kind: the four geographic grids get
// kGeographic, the three X Y Z grids kEcef and the five easting/northing grids kPlanar.
constexpr TColor kGeographic = 0xC0FFFF, kEcef = 0xFFDDC8, kPlanar = 0xC0FFC0;

// Indexed in step with ConversionGrids(): RegenerateCells1Click takes entry i for slot i.
// Reordering one table without the other would give grids the wrong name, colour and handlers.
const TGridSpec kGrids[] = {
    {"ecefDMSgrd", kGeographic, &TMeridaneMainWindow::ecefDMSgrdDblClick,
     &TMeridaneMainWindow::ecefDMSgrdColumnMoved},
    {"ecefECEFgrd", kEcef, nullptr, &TMeridaneMainWindow::ecefECEFgrdColumnMoved},
    {"datumTrGrid1", kGeographic, &TMeridaneMainWindow::datumTrGrid1DblClick,
     &TMeridaneMainWindow::datumTrGrid1ColumnMoved},
    {"datumTrGrid2", kGeographic, &TMeridaneMainWindow::datumTrGrid2DblClick,
     &TMeridaneMainWindow::datumTrGrid2ColumnMoved},
    {"utmDMS", kGeographic, &TMeridaneMainWindow::utmDMSDblClick, &TMeridaneMainWindow::utmDMSColumnMoved},
    {"utmEN", kPlanar, nullptr, &TMeridaneMainWindow::utmENColumnMoved},
    {"grdEcef2", kEcef, nullptr, &TMeridaneMainWindow::grdEcef2ColumnMoved},
    {"grdEcef3", kEcef, nullptr, &TMeridaneMainWindow::grdEcef3ColumnMoved},
    {"affInput", kPlanar, nullptr, &TMeridaneMainWindow::affInputColumnMoved},
    {"affOutput", kPlanar, nullptr, &TMeridaneMainWindow::affOutputColumnMoved},
    {"SimilSourGrd", kPlanar, nullptr, &TMeridaneMainWindow::SimilSourGrdColumnMoved},
    {"SimilTargGrd", kPlanar, nullptr, &TMeridaneMainWindow::SimilTargGrdColumnMoved},
};

// Headers written at creation, in the order they are written, by the grid's place in kGrids.
const std::pair<size_t, const char*> kCreationHeaders[] = {
    {2, "No Latitude  Longitude Height"},  // datumTrGrid1
    {3, "No Latitude  Longitude Height"},  // datumTrGrid2
    {4, "No Latitude  Longitude Height"},  // utmDMS
    {0, "ID Latitude  Longitude Height"},  // ecefDMSgrd
    {5, "No Easting Northing Elevation"},  // utmEN
    {8, "No Eeasting Northing Elevation"}, // affInput
    {9, "No Easting Northing Elevation"},  // affOutput
    {10, "No Easting Northing Elevation"}, // SimilSourGrd
    {11, "No Easting Northing Elevation"}, // SimilTargGrd
    {6, "No X Y Z"},                       // grdEcef2
    {7, "No X Y Z"},                       // grdEcef3
    {1, "No X Y Z"},                       // ecefECEFgrd
};

// The projected grid of the TM page, whose save may also write the thinned list.
constexpr size_t kProjectedGrid = 5;

const QString kRenumberQuestion = QStringLiteral("Do you really want to renumarate the point numbers?");
const QString kPurgeQuestion = QStringLiteral("Are you sure to delete all data in the conversion cells?");

// A grid that has not been created yet is skipped rather than dereferenced.
void Header(TStringGrid* grid, const char* caption) {
    if (grid) SetGridHeader(grid->Model(), QString::fromLatin1(caption));
}

// Skips a missing grid like Header. The window's current output precisions are passed on, so the
// cycled angles are written with them.
void Cycle(TStringGrid* grid, const OutputPrecisions& precisions) {
    if (grid) CycleAngleFormatOfGrid(grid->Model(), precisions);
}

} // namespace

// Builds the purge menu, wires the save, renumber, control-point and KMZ buttons, and installs
// this window as event filter. The page widgets and PurgeTransformationCells1 must already exist,
// since each of them is dereferenced here.
void TMeridaneMainWindow::BuildGridCommands() {
    MenuAllCellTransform = new QMenu(this);
    MenuAllCellTransform->setObjectName(QStringLiteral("MenuAllCellTransform"));
    PurgeAllConversionTables1 =
        MenuAllCellTransform->addAction(QStringLiteral("Purge All Conversion Tables"));
    PurgeAllConversionTables1->setObjectName(QStringLiteral("PurgeAllConversionTables1"));
    RegenerateCells1 = MenuAllCellTransform->addAction(QStringLiteral("Regenerate Cells"));
    RegenerateCells1->setObjectName(QStringLiteral("RegenerateCells1"));
    // The entry that rebuilds without a prompt is hidden. The visible purge entries reach the same
    // rebuild only through the confirmation in PurgeAllConversionTables1Click.
    RegenerateCells1->setVisible(false);
    // Each member handler is run through GuardedSlot with the window's dialogs rather than being
    // connected directly; the lambda calls it through the member pointer.
    const auto bind = [this](auto* sender, auto signal, void (TMeridaneMainWindow::*handler)()) {
        connect(sender, signal, this,
                GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
    };
    bind(PurgeAllConversionTables1, &QAction::triggered,
         &TMeridaneMainWindow::PurgeAllConversionTables1Click);
    // A second action triggers the same confirmed purge, so both entry points behave alike.
    bind(PurgeTransformationCells1, &QAction::triggered,
         &TMeridaneMainWindow::PurgeAllConversionTables1Click);
    bind(RegenerateCells1, &QAction::triggered, &TMeridaneMainWindow::RegenerateCells1Click);
    // A right click on a grid or its group box shows the group box's menu.
    for (const TConversionGrid& slot : ConversionGrids()) {
        QGroupBox* box = slot.box;
        // Without CustomContextMenu the box would not emit customContextMenuRequested.
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        // The requested position is relative to the group box, so it is mapped to screen
        // coordinates before the menu pops up there.
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box](const QPoint& at) { MenuAllCellTransform->popup(box->mapToGlobal(at)); });
    }

    SDtxt.Title = QStringLiteral("SAVE AS ASCII FILE");
    SDtxt.Filter = kTextSaveFilter;
    OpenDialog1.Title = QStringLiteral("OPEN ASCII FILE");
    OpenDialog1.Filter = QStringLiteral("Text files [*.txt]|*.txt|All files [*.*]|*.*");
    SaveKMZFile.Title = QStringLiteral("Save KMZ File");
    SaveKMZFile.Filter = QStringLiteral("Google KMZ File [*.kmz]|*.kmz|Google KMZ File [*.kml]|*.kml");

    datumPage.kmzTarget = new QPushButton(QStringLiteral("KMZ"));
    datumPage.kmzTarget->setObjectName(QStringLiteral("KmzGrid2Button"));
    // The box's layout must hold a box layout as its first item; the KMZ button for the target
    // grid goes in at index 4 of that inner row.
    static_cast<QBoxLayout*>(datumPage.Grdatum02->layout()->itemAt(0)->layout())
        ->insertWidget(4, datumPage.kmzTarget);

    // Each conversion grid's save and renumber buttons act on whichever grid the slot holds.
    const auto onClick = [this](QPushButton* button, auto run) {
        connect(button, &QPushButton::clicked, this, GuardedSlot(windows_.Dialogs(), run));
    };
    const auto grids = ConversionGrids();
    for (size_t i = 0; i < grids.size(); ++i) {
        // The lambdas keep the address of the page's grid pointer, not the pointer itself.
        // RegenerateCells1Click deletes and replaces the grid, and a copied pointer would then
        // name a deleted widget.
        TStringGrid** grid = grids[i].grid;
        // Only utmEN's save goes to SaveProjectedClick, which may also write the thinned list; the
        // other eleven call SaveGrid directly.
        if (i == kProjectedGrid)
            ConnectClick(grids[i].save, &TMeridaneMainWindow::SaveProjectedClick);
        else
            onClick(grids[i].save, [this, grid] { SaveGrid(*grid); });
        onClick(grids[i].renumber, [this, grid] { Renumber(*grid); });
    }
    const std::pair<QPushButton*, void (TMeridaneMainWindow::*)()> buttons[] = {
        {estimationPage.openControlPoints, &TMeridaneMainWindow::OpenHelmertPointsClick},
        {similarityPage.openControlPoints, &TMeridaneMainWindow::OpenSimilarityPointsClick},
        {affinePage.openControlPoints, &TMeridaneMainWindow::OpenAffinePointsClick},
        {datumPage.kmzSource, &TMeridaneMainWindow::DatumSourceKmzClick},
        {tmPage.kmzGeographic, &TMeridaneMainWindow::TmGeographicKmzClick},
        {datumPage.kmzTarget, &TMeridaneMainWindow::DatumTargetKmzClick},
    };
    for (const auto& [button, handler] : buttons)
        ConnectClick(button, handler);

    // The control-point grids keep their design form; their headers stay put after a drag too.
    bind(affinePage.AffineGr, &TStringGrid::ColumnMoved, &TMeridaneMainWindow::AffineGrColumnMoved);
    bind(similarityPage.SimilarityGrd, &TStringGrid::ColumnMoved,
         &TMeridaneMainWindow::SimilarityGrdColumnMoved);
    bind(estimationPage.helmStrGrd, &TStringGrid::ColumnMoved, &TMeridaneMainWindow::helmStrGrdColumnMoved);
    // These control-point grids are not rebuilt by RegenerateCells1Click, so their filter is
    // installed once here. Rebuilt grids get theirs inside the rebuild loop.
    for (TStringGrid* grid : {affinePage.AffineGr, similarityPage.SimilarityGrd, estimationPage.helmStrGrd})
        grid->installEventFilter(this);
    // FitColumnsOnShow recognises exactly these seven pages; any other object passed to it is
    // ignored.
    for (QWidget* page : {ecefPage.page, datumPage.page, tmPage.page, xyzPage.page, affinePage.page,
                          similarityPage.page, estimationPage.page})
        page->installEventFilter(this);
}

// ---- the conversion grids ----

std::array<TMeridaneMainWindow::TConversionGrid, 12> TMeridaneMainWindow::ConversionGrids() {
    // Each slot holds the address of a page's grid pointer, the group box that lays the grid out,
    // and its save and renumber buttons. kGrids, kCreationHeaders and kProjectedGrid all index
    // into this order.
    return {{
        {&ecefPage.ecefDMSgrd, ecefPage.Grecef01, ecefPage.saveGeographic, ecefPage.renumberGeographic},
        {&ecefPage.ecefECEFgrd, ecefPage.Grecef02, ecefPage.saveEcef, ecefPage.renumberEcef},
        {&datumPage.datumTrGrid1, datumPage.Grdatum01, datumPage.saveSource, datumPage.renumberSource},
        {&datumPage.datumTrGrid2, datumPage.Grdatum02, datumPage.saveTarget, datumPage.renumberTarget},
        {&tmPage.utmDMS, tmPage.Grutm01, tmPage.saveGeographic, tmPage.renumberGeographic},
        {&tmPage.utmEN, tmPage.Grutm02, tmPage.saveProjected, tmPage.renumberProjected},
        {&xyzPage.grdEcef2, xyzPage.Grxyz01, xyzPage.saveSource, xyzPage.renumberSource},
        {&xyzPage.grdEcef3, xyzPage.Grxyz02, xyzPage.saveTarget, xyzPage.renumberTarget},
        {&affinePage.affInput, affinePage.Graffine01, affinePage.saveSource, affinePage.renumberSource},
        {&affinePage.affOutput, affinePage.Graffine02, affinePage.saveTarget, affinePage.renumberTarget},
        {&similarityPage.SimilSourGrd, similarityPage.Grsimilarity01, similarityPage.saveSource,
         similarityPage.renumberSource},
        {&similarityPage.SimilTargGrd, similarityPage.Grsimilarity02, similarityPage.saveTarget,
         similarityPage.renumberTarget},
    }};
}

TStringGrid* TMeridaneMainWindow::CreateDefaultGrid() {
    // Four columns and ten rows, of which row 0 is the fixed header row. Column moving is on,
    // which is why every conversion grid has a ColumnMoved handler, and editing is off.
    auto* grid = new TStringGrid(this, 4, 10);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(17);
    grid->SetColMoving(true);
    grid->SetEditing(false);
    // Fitted with the grid's width at creation; FitColumnsOnShow refits it later.
    FitGridColumns(grid);
    return grid;
}

void TMeridaneMainWindow::FitGridColumns(TStringGrid* grid) {
    // The width less 10 pixels is split evenly: a grid 410 wide with 4 columns gets (410 - 10) / 4
    // = 100 per column. Integer division drops the remainder, and a grid with no columns is left
    // alone, so there is no division by zero.
    if (grid && grid->ColCount() > 0) grid->SetDefaultColWidth((grid->width() - 10) / grid->ColCount());
}

void TMeridaneMainWindow::FitColumnsOnShow(QObject* page) {
    const auto fit = [](std::initializer_list<TStringGrid*> grids) {
        for (TStringGrid* g : grids)
            FitGridColumns(g);
    };
    // The affine, similarity and estimation pages also fit their control-point grids, which are
    // not conversion grids.
    if (page == ecefPage.page)
        fit({ecefPage.ecefDMSgrd, ecefPage.ecefECEFgrd});
    else if (page == datumPage.page)
        fit({datumPage.datumTrGrid1, datumPage.datumTrGrid2});
    else if (page == tmPage.page)
        fit({tmPage.utmDMS, tmPage.utmEN});
    else if (page == xyzPage.page)
        fit({xyzPage.grdEcef2, xyzPage.grdEcef3});
    else if (page == affinePage.page)
        fit({affinePage.AffineGr, affinePage.affInput, affinePage.affOutput});
    else if (page == similarityPage.page)
        fit({similarityPage.SimilarityGrd, similarityPage.SimilSourGrd, similarityPage.SimilTargGrd});
    else if (page == estimationPage.page)
        fit({estimationPage.helmStrGrd});
}

// Rebuilds all twelve conversion grids from scratch, which drops their data. It then writes the
// creation headers and empties the two log memos.
void TMeridaneMainWindow::RegenerateCells1Click() {
    const auto grids = ConversionGrids();
    for (size_t i = 0; i < grids.size(); ++i) {
        const TGridSpec& spec = kGrids[i];
        // A reference to the page's member, so assigning the new grid updates the page and every
        // save or renumber lambda that reads through it.
        TStringGrid*& field = *grids[i].grid;
        // Deleting a null pointer does nothing, so the first build goes through the same path.
        delete field;
        field = CreateDefaultGrid();
        field->setObjectName(QString::fromLatin1(spec.name));
        // Stretch factor 1 lets the grid take the group box's spare space.
        static_cast<QBoxLayout*>(grids[i].box->layout())->addWidget(field, 1);
        field->SetColor(spec.color);
        const auto bind = [this, field](auto signal, void (TMeridaneMainWindow::*handler)()) {
            connect(field, signal, this,
                    GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
        };
        // Only the four geographic grids have a double-click handler.
        if (spec.dblClick) bind(&TStringGrid::DblClick, spec.dblClick);
        bind(&TStringGrid::ColumnMoved, spec.moved);
        field->installEventFilter(this);
    }
    // Headers are written only after all twelve grids exist, in the table's order rather than
    // kGrids order.
    for (const auto& [index, caption] : kCreationHeaders)
        Header(*grids[index].grid, caption);
    // A purge also discards loaded GGA and sensor lines.
    echolantPage.GPSMemo->clear();
    echolantPage.SonarMemo->clear();
}

void TMeridaneMainWindow::PurgeAllConversionTables1Click() {
    // Only an explicit Yes purges; any other answer leaves the grids as they are.
    if (windows_.Dialogs().MessageDlg(this, kPurgeQuestion, TMsgDlgType::mtWarning, mbYesNo) == mrYes)
        RegenerateCells1Click();
}

void TMeridaneMainWindow::WriteEstimationHeader() {
    SetGridHeader(estimationPage.helmStrGrd->Model(), kHelmertPointHeader);
}

// After a column drag the captions have moved with their columns; rewriting row 0 restores them in
// positional order. These captions differ from the creation ones, for example the signed N/S and
// E/W labels here.
void TMeridaneMainWindow::ecefDMSgrdColumnMoved() {
    Header(ecefPage.ecefDMSgrd, "No N/S(+/-) E/W(+/-) H");
}
void TMeridaneMainWindow::ecefECEFgrdColumnMoved() {
    Header(ecefPage.ecefECEFgrd, "No X Y Z");
}
void TMeridaneMainWindow::datumTrGrid1ColumnMoved() {
    Header(datumPage.datumTrGrid1, "No N/S(+/-)  E/W(+/-) H");
}
void TMeridaneMainWindow::datumTrGrid2ColumnMoved() {
    Header(datumPage.datumTrGrid2, "NO N/S(+/-) E/W(+/-) H");
}
void TMeridaneMainWindow::utmDMSColumnMoved() {
    Header(tmPage.utmDMS, "No N/S(+/-) E/W(+/-) H");
}
void TMeridaneMainWindow::utmENColumnMoved() {
    // After a drag utmEN shows three captions, without the Elevation caption it had at creation.
    Header(tmPage.utmEN, "No Easting Northing");
}
void TMeridaneMainWindow::grdEcef2ColumnMoved() {
    Header(xyzPage.grdEcef2, "No X Y Z");
}
void TMeridaneMainWindow::grdEcef3ColumnMoved() {
    Header(xyzPage.grdEcef3, "No X Y Z");
}
void TMeridaneMainWindow::affInputColumnMoved() {
    Header(affinePage.affInput, "No X(E) Y(N)");
}
void TMeridaneMainWindow::affOutputColumnMoved() {
    Header(affinePage.affOutput, "No X(E) Y(N)");
}
void TMeridaneMainWindow::SimilSourGrdColumnMoved() {
    Header(similarityPage.SimilSourGrd, "No X(E) Y(N)");
}
void TMeridaneMainWindow::SimilTargGrdColumnMoved() {
    Header(similarityPage.SimilTargGrd, "No X(E) Y(N)");
}
// The control-point grids take the same constant header their file loaders write.
void TMeridaneMainWindow::AffineGrColumnMoved() {
    SetGridHeader(affinePage.AffineGr->Model(), kControlPointHeader);
}
void TMeridaneMainWindow::SimilarityGrdColumnMoved() {
    SetGridHeader(similarityPage.SimilarityGrd->Model(), kControlPointHeader);
}
void TMeridaneMainWindow::helmStrGrdColumnMoved() {
    SetGridHeader(estimationPage.helmStrGrd->Model(), kHelmertPointHeader);
}

// A double click cycles the angle notation of the whole grid.
void TMeridaneMainWindow::datumTrGrid1DblClick() {
    Cycle(datumPage.datumTrGrid1, windows_.Precisions());
}
void TMeridaneMainWindow::datumTrGrid2DblClick() {
    Cycle(datumPage.datumTrGrid2, windows_.Precisions());
}
void TMeridaneMainWindow::ecefDMSgrdDblClick() {
    Cycle(ecefPage.ecefDMSgrd, windows_.Precisions());
}
void TMeridaneMainWindow::utmDMSDblClick() {
    Cycle(tmPage.utmDMS, windows_.Precisions());
}

// The confirmation comes before the null check, so a missing grid still asks the question and then
// does nothing.
void TMeridaneMainWindow::Renumber(TStringGrid* grid) {
    if (windows_.Dialogs().MessageDlg(this, kRenumberQuestion, TMsgDlgType::mtWarning, mbYesNo) != mrYes)
        return;
    if (grid) RenumberPointIds(grid->Model());
}

// ---- saves ----

bool TMeridaneMainWindow::SaveGrid(TStringGrid* grid) {
    // Returns false for a null grid, a cancelled dialog or a failed write; SaveProjectedClick
    // relies on this to skip the thinned list.
    if (!grid || !SDtxt.Execute(this, true, windows_.Dialogs())) return false;
    QString why;
    // The column separator follows the filter chosen in the save dialog. On failure, `why` carries
    // the reason shown after the file name.
    if (SaveGridToTextFile(grid->Model(), SDtxt.FileName, SeparatorFromFilterIndex(SDtxt.FilterIndex), &why))
        return true;
    windows_.Dialogs().MessageDlg(this,
                                  QStringLiteral("Cannot create file \"%1\". %2").arg(SDtxt.FileName, why),
                                  TMsgDlgType::mtError, mbOK);
    return false;
}

void TMeridaneMainWindow::SaveProjectedClick() {
    // The thinned list is written only after the full grid was saved, and only when the spacing
    // check box is ticked.
    if (!SaveGrid(tmPage.utmEN) || !tmPage.cSpacing->isChecked()) return;
    const double spacing = static_cast<double>(StrToFloat(tmPage.eSpacing->text()));
    // SDtxt.FileName still holds the path that was just saved.
    const TThinning thinned = SaveThinnedBySpacing(spacing, tmPage.utmEN->Model(), TempMemo, SDtxt.FileName);
    // A write failure gets an error dialog; any other status with a message is shown as
    // information, and an empty message shows nothing.
    if (thinned.status == TThinning::WriteFailed)
        windows_.Dialogs().MessageDlg(this, thinned.message, TMsgDlgType::mtError, mbOK);
    else if (!thinned.message.isEmpty())
        windows_.Dialogs().ShowMessage(this, thinned.message);
}

// ---- control-point files ----

void TMeridaneMainWindow::ShowSkippedLines(const TCoordinateLoad& load) {
    const QString text = SkippedLinesMessage(load);
    // Nothing is shown when no line was skipped.
    if (!text.isEmpty()) windows_.Dialogs().ShowMessage(this, text);
}

void TMeridaneMainWindow::OpenHelmertPointsClick() {
    if (!OpenDialog1.Execute(this, false, windows_.Dialogs())) return;
    const QString path = OpenDialog1.FileName;
    // Qualified to reach the namespace function that clears a model. Inside the class, an
    // unqualified ClearGrid finds the member taking a TStringGrid*, which hides it.
    varnel::ClearGrid(estimationPage.helmStrGrd->Model());
    SetGridHeader(estimationPage.helmStrGrd->Model(), kHelmertPointHeader);
    TCoordinateLoad load;
    LoadHelmertPointFile(path, estimationPage.helmStrGrd->Model(), windows_.Precisions(), &load);
    ShowSkippedLines(load);
    // RowCount includes the header row, so 4 rows mean 3 points. Fewer than 3 stops with a
    // message, and the status bar keeps its old text.
    if (estimationPage.helmStrGrd->RowCount() - 1 < 3) {
        windows_.Dialogs().ShowMessage(this, kTooFewPointsMessage);
        return;
    }
    SetStatusText(2, QStringLiteral("File: ") + path);
}

void TMeridaneMainWindow::OpenAffinePointsClick() {
    if (!OpenDialog1.Execute(this, false, windows_.Dialogs())) return;
    const QString path = OpenDialog1.FileName;
    // Unlike the Helmert loader, this one shows the path before loading, whatever the file turns
    // out to hold.
    SetStatusText(2, path);
    varnel::ClearGrid(affinePage.AffineGr->Model());
    SetGridHeader(affinePage.AffineGr->Model(), kControlPointHeader);
    // Old coefficients and converted points are cleared, so nothing from the previous file stays
    // beside the new points.
    for (QLabel* label :
         {affinePage.A0, affinePage.A1, affinePage.A2, affinePage.B0, affinePage.B1, affinePage.B2})
        label->clear();
    affinePage.AffFileName->setText(path);
    ClearGrid(affinePage.affOutput);
    ClearGrid(affinePage.affInput);
    TCoordinateLoad load;
    LoadControlPointFile(path, affinePage.AffineGr->Model(), windows_.Precisions(), &load);
    ShowSkippedLines(load);
    const int points = affinePage.AffineGr->RowCount() - 1;
    // Exactly three affine points give the single-solution message and fewer give the too-few one;
    // more than three pass silently. For example, a grid of 4 rows holds 3 points.
    if (points == 3)
        windows_.Dialogs().ShowMessage(this, kSingleSolutionMessage);
    else if (points < 3)
        windows_.Dialogs().ShowMessage(this, kTooFewPointsMessage);
}

void TMeridaneMainWindow::OpenSimilarityPointsClick() {
    if (!OpenDialog1.Execute(this, false, windows_.Dialogs())) return;
    const QString path = OpenDialog1.FileName;
    SetStatusText(2, path);
    varnel::ClearGrid(similarityPage.SimilarityGrd->Model());
    SetGridHeader(similarityPage.SimilarityGrd->Model(), kControlPointHeader);
    for (QLabel* label : {similarityPage.aa0, similarityPage.aa1, similarityPage.bb0, similarityPage.bb1})
        label->clear();
    similarityPage.SimilFileName->setText(path);
    TCoordinateLoad load;
    LoadControlPointFile(path, similarityPage.SimilarityGrd->Model(), windows_.Precisions(), &load);
    ShowSkippedLines(load);
    // Here the conversion grids are cleared after loading, whereas the affine page clears them
    // before.
    ClearGrid(similarityPage.SimilSourGrd);
    ClearGrid(similarityPage.SimilTargGrd);
    const int points = similarityPage.SimilarityGrd->RowCount() - 1;
    // The similarity thresholds are one lower: 3 rows hold 2 points, which gives the
    // single-solution message.
    if (points == 2)
        windows_.Dialogs().ShowMessage(this, kSingleSolutionMessage);
    else if (points < 2)
        windows_.Dialogs().ShowMessage(this, kTooFewPointsMessage);
}

// ---- KMZ export ----

void TMeridaneMainWindow::ExportKmz(TStringGrid* grid) {
    if (!grid) return;
    // The last ASCII file opened supplies the base name. Only when no file was opened does the KMZ
    // save dialog ask for one, and a cancel there ends the export.
    QString base = OpenDialog1.FileName;
    if (base.isEmpty()) {
        if (!SaveKMZFile.Execute(this, true, windows_.Dialogs())) return;
        base = SaveKMZFile.FileName;
    }
    const TKmzExport result = ExportGridToKmz(grid->Model(), base);
    // A grid with nothing to export gives no file and no message.
    if (result.status == TKmzExport::NothingToExport) return;
    if (result.status == TKmzExport::Failed) {
        windows_.Dialogs().MessageDlg(this, result.error, TMsgDlgType::mtError, mbOK);
        return;
    }
    // On success the path is shown and then handed to OpenDocument.
    windows_.Dialogs().ShowMessage(this, QStringLiteral("KMZ file created: ") + result.kmzPath);
    windows_.Dialogs().OpenDocument(result.kmzPath);
}

void TMeridaneMainWindow::DatumSourceKmzClick() {
    ExportKmz(datumPage.datumTrGrid1);
}
void TMeridaneMainWindow::TmGeographicKmzClick() {
    ExportKmz(tmPage.utmDMS);
}
void TMeridaneMainWindow::DatumTargetKmzClick() {
    ExportKmz(datumPage.datumTrGrid2);
}

} // namespace varnel
