// TGeoForm: the conversion grids (creation, purge, headers after a column drag, numbering, angle
// cycling, column fitting), the grid saves with the thinned list, the control-point files and the
// KMZ export. The handlers read their controls and call the calculator library.
#include "calculator/BatchConversion.h"
#include "calculator/ConversionGrids.h"
#include "calculator/CoordinateFiles.h"
#include "calculator/GeoForm.h"
#include "calculator/KmzExport.h"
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

namespace {

// The twelve conversion grids in their order of creation.
struct TGridSpec {
    // The TGeoForm member that holds this grid, so RegenerateCells1Click can replace the widget in
    // the member itself.
    TStringGrid* TGeoForm::*grid;
    // The group box whose layout receives the rebuilt grid and whose context menu shows the cell
    // menu.
    QGroupBox* TGeoForm::*box;
    // Object name given to each newly made grid.
    const char* name;
    varnel::TColor color;
    // RegenerateCells1Click connects this to DblClick only when it is set.
    void (TGeoForm::*dblClick)(); // null: no angle cycling
    // Connected to ColumnMoved; each of these rewrites the grid's header after a drag.
    void (TGeoForm::*moved)();
};

// Cell colours by kind of content: geographic angles, ECEF coordinates, planar coordinates; each
// grid spec below takes one.
constexpr varnel::TColor kGeographic = 0xC0FFFF, kEcef = 0xFFDDC8, kPlanar = 0xC0FFC0;

// RegenerateCells1Click walks this table in order, so its order is the order in which the grids
// are deleted and created.
const TGridSpec kGrids[] = {
    {&TGeoForm::ecefDMSgrd, &TGeoForm::Grecef01, "ecefDMSgrd", kGeographic, &TGeoForm::ecefDMSgrdDblClick,
     &TGeoForm::ecefDMSgrdColumnMoved},
    {&TGeoForm::ecefECEFgrd, &TGeoForm::Grecef02, "ecefECEFgrd", kEcef, nullptr,
     &TGeoForm::ecefECEFgrdColumnMoved},
    {&TGeoForm::datumTrGrid1, &TGeoForm::Grdatum01, "datumTrGrid1", kGeographic,
     &TGeoForm::datumTrGrid1DblClick, &TGeoForm::datumTrGrid1ColumnMoved},
    {&TGeoForm::datumTrGrid2, &TGeoForm::Grdatum02, "datumTrGrid2", kGeographic,
     &TGeoForm::datumTrGrid2DblClick, &TGeoForm::datumTrGrid2ColumnMoved},
    {&TGeoForm::utmDMS, &TGeoForm::Grutm01, "utmDMS", kGeographic, &TGeoForm::utmDMSDblClick,
     &TGeoForm::utmDMSColumnMoved},
    {&TGeoForm::utmEN, &TGeoForm::Grutm02, "utmEN", kPlanar, nullptr, &TGeoForm::utmENColumnMoved},
    {&TGeoForm::grdEcef2, &TGeoForm::Grxyz01, "grdEcef2", kEcef, nullptr, &TGeoForm::grdEcef2ColumnMoved},
    {&TGeoForm::grdEcef3, &TGeoForm::Grxyz02, "grdEcef3", kEcef, nullptr, &TGeoForm::grdEcef3ColumnMoved},
    {&TGeoForm::affInput, &TGeoForm::Graffine01, "affInput", kPlanar, nullptr,
     &TGeoForm::affInputColumnMoved},
    {&TGeoForm::affOutput, &TGeoForm::Graffine02, "affOutput", kPlanar, nullptr,
     &TGeoForm::affOutputColumnMoved},
    {&TGeoForm::SimilSourGrd, &TGeoForm::Grsimilarity01, "SimilSourGrd", kPlanar, nullptr,
     &TGeoForm::SimilSourGrdColumnMoved},
    {&TGeoForm::SimilTargGrd, &TGeoForm::Grsimilarity02, "SimilTargGrd", kPlanar, nullptr,
     &TGeoForm::SimilTargGrdColumnMoved},
};

// Headers written at creation, in the order they are written.
const std::pair<TStringGrid * TGeoForm::*, const char*> kCreationHeaders[] = {
    {&TGeoForm::datumTrGrid1, "No Latitude  Longitude Height"},
    {&TGeoForm::datumTrGrid2, "No Latitude  Longitude Height"},
    {&TGeoForm::utmDMS, "No Latitude  Longitude Height"},
    {&TGeoForm::ecefDMSgrd, "ID Latitude  Longitude Height"},
    {&TGeoForm::utmEN, "No Easting Northing Elevation"},
    {&TGeoForm::affInput, "No Eeasting Northing Elevation"},
    {&TGeoForm::affOutput, "No Easting Northing Elevation"},
    {&TGeoForm::SimilSourGrd, "No Easting Northing Elevation"},
    {&TGeoForm::SimilTargGrd, "No Easting Northing Elevation"},
    {&TGeoForm::grdEcef2, "No X Y Z"},
    {&TGeoForm::grdEcef3, "No X Y Z"},
    {&TGeoForm::ecefECEFgrd, "No X Y Z"},
};

// Yes/no questions; only a Yes answer lets the renumbering or the purge go on.
const QString kRenumberQuestion = QStringLiteral("Do you really want to renumarate the point numbers?");
const QString kPurgeQuestion = QStringLiteral("Are you sure to delete all data in the conversion cells?");

// Writes a header caption; a null grid is passed over.
void Header(TStringGrid* grid, const char* caption) {
    if (grid) varnel::SetGridHeader(grid->Model(), QString::fromLatin1(caption));
}

// Moves the grid's angle display on to its next form; a null grid is passed over.
void Cycle(TStringGrid* grid) {
    if (grid) varnel::CycleAngleFormatOfGrid(grid->Model());
}

} // namespace

// Builds the cell menu, the file dialogs' titles and filters, the extra KMZ button and the click
// and drag connections. It reads widgets made earlier (PurgeTransformationCells1, the speed and
// save buttons, Grdatum02's layout, the pages), so it must run after they exist.
void TGeoForm::BuildGridCommands() {
    MenuAllCellTransform = new QMenu(this);
    MenuAllCellTransform->setObjectName(QStringLiteral("MenuAllCellTransform"));
    PurgeAllConversionTables1 =
        MenuAllCellTransform->addAction(QStringLiteral("Purge All Conversion Tables"));
    PurgeAllConversionTables1->setObjectName(QStringLiteral("PurgeAllConversionTables1"));
    RegenerateCells1 = MenuAllCellTransform->addAction(QStringLiteral("Regenerate Cells"));
    RegenerateCells1->setObjectName(QStringLiteral("RegenerateCells1"));
    // The Regenerate item stays hidden; the purge runs the same regeneration after its question.
    RegenerateCells1->setVisible(false);
    // Connects a signal to a TGeoForm handler, the call wrapped by GuardedSlot with the window
    // set's dialogs.
    const auto bind = [this](auto* sender, auto signal, void (TGeoForm::*handler)()) {
        connect(sender, signal, this,
                varnel::GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
    };
    bind(PurgeAllConversionTables1, &QAction::triggered, &TGeoForm::PurgeAllConversionTables1Click);
    // The purge item and PurgeTransformationCells1 run the same handler, so both ask before
    // purging.
    bind(PurgeTransformationCells1, &QAction::triggered, &TGeoForm::PurgeAllConversionTables1Click);
    bind(RegenerateCells1, &QAction::triggered, &TGeoForm::RegenerateCells1Click);
    // A right click on a grid or its group box shows the group box's menu.
    for (const TGridSpec& spec : kGrids) {
        QGroupBox* box = this->*spec.box;
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu hangs on the group box, which outlives the grids that RegenerateCells1Click
        // deletes and rebuilds, so it needs no reconnection; the click position is mapped from the
        // box to the screen.
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box](const QPoint& at) { MenuAllCellTransform->popup(box->mapToGlobal(at)); });
    }

    SDtxt.Title = QStringLiteral("SAVE AS ASCII FILE");
    SDtxt.Filter = varnel::kTextSaveFilter;
    // OpenDialog1 serves all three control-point opens, and its last file name is also the base
    // name of the KMZ export.
    OpenDialog1.Title = QStringLiteral("OPEN ASCII FILE");
    OpenDialog1.Filter = QStringLiteral("Text files [*.txt]|*.txt|All files [*.*]|*.*");
    SaveKMZFile.Title = QStringLiteral("Save KMZ File");
    // Filter index 1 is the KMZ entry, 2 the KML entry.
    SaveKMZFile.Filter = QStringLiteral("Google KMZ File [*.kmz]|*.kmz|Google KMZ File [*.kml]|*.kml");

    KmzGrid2Button = new QPushButton(QStringLiteral("KMZ"));
    KmzGrid2Button->setObjectName(QStringLiteral("KmzGrid2Button"));
    // Takes the first item of Grdatum02's layout to be a box layout and puts the button at index 4
    // in it.
    static_cast<QBoxLayout*>(Grdatum02->layout()->itemAt(0)->layout())->insertWidget(4, KmzGrid2Button);

    // Click handlers for renumbering, the saves, the control-point opens and the KMZ exports; each
    // pair ties a button to the member it runs.
    const std::pair<QPushButton*, void (TGeoForm::*)()> buttons[] = {
        {SpeedButton67, &TGeoForm::SpeedButton67Click},
        {SpeedButton68, &TGeoForm::SpeedButton68Click},
        {SpeedButton69, &TGeoForm::SpeedButton69Click},
        {SpeedButton70, &TGeoForm::SpeedButton70Click},
        {SpeedButton71, &TGeoForm::SpeedButton71Click},
        {SpeedButton80, &TGeoForm::SpeedButton72Click},
        {SpeedButton74, &TGeoForm::SpeedButton74Click},
        {SpeedButton73, &TGeoForm::SpeedButton73Click},
        {SpeedButton75, &TGeoForm::SpeedButton75Click},
        {SpeedButton77, &TGeoForm::SpeedButton77Click},
        {SpeedButton76, &TGeoForm::SpeedButton76Click},
        {SpeedButton78, &TGeoForm::SpeedButton78Click},
        {Save1, &TGeoForm::Save1Click},
        {Save2, &TGeoForm::Save2Click},
        {Save3, &TGeoForm::Save3Click},
        {Save4, &TGeoForm::Save4Click},
        {Save5, &TGeoForm::Save5Click},
        {Save6, &TGeoForm::Save6Click},
        {Save7, &TGeoForm::Save7Click},
        {Save8, &TGeoForm::Save8Click},
        {Save9, &TGeoForm::Save9Click},
        {Save10, &TGeoForm::Save10Click},
        {Save11, &TGeoForm::Save11Click},
        {Save12, &TGeoForm::Save12Click},
        {SpeedButton52, &TGeoForm::SpeedButton52Click},
        {SpeedButton53, &TGeoForm::SpeedButton53Click},
        {SpeedButton54, &TGeoForm::SpeedButton54Click},
        {SpeedButton64, &TGeoForm::SpeedButton64Click},
        {SpeedButton79, &TGeoForm::SpeedButton79Click},
        {KmzGrid2Button, &TGeoForm::KmzGrid2ButtonClick},
    };
    for (const auto& [button, handler] : buttons)
        ConnectClick(button, handler);

    // The control-point grids keep their design form; their headers stay put after a drag too.
    bind(AffineGr, &TStringGrid::ColumnMoved, &TGeoForm::AffineGrColumnMoved);
    bind(SimilarityGrd, &TStringGrid::ColumnMoved, &TGeoForm::SimilarityGrdColumnMoved);
    bind(helmStrGrd, &TStringGrid::ColumnMoved, &TGeoForm::helmStrGrdColumnMoved);
    // The control-point grids are never rebuilt, so their drag handlers and event filters are set
    // once here, while the conversion grids get theirs at each rebuild.
    for (TStringGrid* grid : {AffineGr, SimilarityGrd, helmStrGrd})
        grid->installEventFilter(this);
    // The pages' events go to this form's event filter; these are the same page objects that
    // FitColumnsOnShow tells apart.
    for (QWidget* page : {ECEF, TabDatumTr, TabUTM, TabXYZ, Tab2DAffineParTr, TabSimilarity, Tab3DRevHelmTr})
        page->installEventFilter(this);
}

// ---- the conversion grids ----

TStringGrid* TGeoForm::CreateDefaultGrid() {
    // Four columns (number and three values) by ten rows, one fixed header row; columns can be
    // dragged, which is why each grid rewrites its header on ColumnMoved.
    auto* grid = new TStringGrid(this, 4, 10);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(17);
    grid->SetColMoving(true);
    grid->SetEditing(false);
    // Fitted to the width the new grid has now; FitColumnsOnShow fits it again when called for its
    // page.
    FitGridColumns(grid);
    return grid;
}

void TGeoForm::FitGridColumns(TStringGrid* grid) {
    // Shares the width less 10 pixels among the columns: a 410-pixel grid with 4 columns gets
    // 100-pixel columns. A null grid or one without columns is left alone.
    if (grid && grid->ColCount() > 0) grid->SetDefaultColWidth((grid->width() - 10) / grid->ColCount());
}

// Matches the object against each tab page and fits that page's grids, the control-point grids
// included; any other object does nothing.
void TGeoForm::FitColumnsOnShow(QObject* page) {
    const auto fit = [](std::initializer_list<TStringGrid*> grids) {
        for (TStringGrid* g : grids)
            FitGridColumns(g);
    };
    if (page == ECEF)
        fit({ecefDMSgrd, ecefECEFgrd});
    else if (page == TabDatumTr)
        fit({datumTrGrid1, datumTrGrid2});
    else if (page == TabUTM)
        fit({utmDMS, utmEN});
    else if (page == TabXYZ)
        fit({grdEcef2, grdEcef3});
    else if (page == Tab2DAffineParTr)
        fit({AffineGr, affInput, affOutput});
    else if (page == TabSimilarity)
        fit({SimilarityGrd, SimilSourGrd, SimilTargGrd});
    else if (page == Tab3DRevHelmTr)
        fit({helmStrGrd});
}

// Deletes and rebuilds all twelve conversion grids from kGrids, so all their data are gone
// afterwards. Each new grid is added to its box with stretch 1, named, coloured, connected and
// event-filtered as the old one was; then the creation headers are written and both memos cleared.
void TGeoForm::RegenerateCells1Click() {
    for (const TGridSpec& spec : kGrids) {
        // A reference into the form, so the assignment below replaces the member itself and every
        // later handler sees the new grid.
        TStringGrid*& field = this->*spec.grid;
        // Qt drops a deleted widget's connections and removes it from its layout; delete on a null
        // member does nothing.
        delete field;
        field = CreateDefaultGrid();
        field->setObjectName(QString::fromLatin1(spec.name));
        static_cast<QBoxLayout*>((this->*spec.box)->layout())->addWidget(field, 1);
        field->SetColor(spec.color);
        // The new grid needs fresh connections, since the old grid's went with it.
        const auto bind = [this, field](auto signal, void (TGeoForm::*handler)()) {
            connect(field, signal, this,
                    varnel::GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
        };
        if (spec.dblClick) bind(&TStringGrid::DblClick, spec.dblClick);
        bind(&TStringGrid::ColumnMoved, spec.moved);
        field->installEventFilter(this);
    }
    // Headers are written only after all grids exist. The creation captions differ from the drag
    // captions below, so a drag changes the wording: "No Latitude  Longitude Height" becomes "No
    // N/S(+/-)  E/W(+/-) H".
    for (const auto& [grid, caption] : kCreationHeaders)
        Header(this->*grid, caption);
    GPSMemo->clear();
    SonarMemo->clear();
}

// Any answer but Yes leaves the grids as they are.
void TGeoForm::PurgeAllConversionTables1Click() {
    if (windows_.Dialogs().MessageDlg(this, kPurgeQuestion, varnel::TMsgDlgType::mtWarning,
                                      varnel::mbYesNo) == varnel::mrYes)
        RegenerateCells1Click();
}

// Puts the Helmert point header on helmStrGrd, the same caption its drag handler and the
// point-file load write.
void TGeoForm::WriteEstimationHeader() {
    varnel::SetGridHeader(helmStrGrd->Model(), varnel::kHelmertPointHeader);
}

// After a column drag each grid gets a fixed caption written back, whatever order the columns were
// dragged into.
void TGeoForm::ecefDMSgrdColumnMoved() {
    Header(ecefDMSgrd, "No N/S(+/-) E/W(+/-) H");
}
void TGeoForm::ecefECEFgrdColumnMoved() {
    Header(ecefECEFgrd, "No X Y Z");
}
void TGeoForm::datumTrGrid1ColumnMoved() {
    Header(datumTrGrid1, "No N/S(+/-)  E/W(+/-) H");
}
void TGeoForm::datumTrGrid2ColumnMoved() {
    Header(datumTrGrid2, "NO N/S(+/-) E/W(+/-) H");
}
void TGeoForm::utmDMSColumnMoved() {
    Header(utmDMS, "No N/S(+/-) E/W(+/-) H");
}
// utmEN's drag caption has no Elevation name, unlike its creation caption.
void TGeoForm::utmENColumnMoved() {
    Header(utmEN, "No Easting Northing");
}
void TGeoForm::grdEcef2ColumnMoved() {
    Header(grdEcef2, "No X Y Z");
}
void TGeoForm::grdEcef3ColumnMoved() {
    Header(grdEcef3, "No X Y Z");
}
void TGeoForm::affInputColumnMoved() {
    Header(affInput, "No X(E) Y(N)");
}
void TGeoForm::affOutputColumnMoved() {
    Header(affOutput, "No X(E) Y(N)");
}
void TGeoForm::SimilSourGrdColumnMoved() {
    Header(SimilSourGrd, "No X(E) Y(N)");
}
void TGeoForm::SimilTargGrdColumnMoved() {
    Header(SimilTargGrd, "No X(E) Y(N)");
}
// The control-point grids take the same header constants here as when a file is loaded, so a drag
// leaves their wording unchanged.
void TGeoForm::AffineGrColumnMoved() {
    varnel::SetGridHeader(AffineGr->Model(), varnel::kControlPointHeader);
}
void TGeoForm::SimilarityGrdColumnMoved() {
    varnel::SetGridHeader(SimilarityGrd->Model(), varnel::kControlPointHeader);
}
void TGeoForm::helmStrGrdColumnMoved() {
    varnel::SetGridHeader(helmStrGrd->Model(), varnel::kHelmertPointHeader);
}

// A double click cycles the angle form of the grid's cells; only the four grids with geographic
// angles have this.
void TGeoForm::datumTrGrid1DblClick() {
    Cycle(datumTrGrid1);
}
void TGeoForm::datumTrGrid2DblClick() {
    Cycle(datumTrGrid2);
}
void TGeoForm::ecefDMSgrdDblClick() {
    Cycle(ecefDMSgrd);
}
void TGeoForm::utmDMSDblClick() {
    Cycle(utmDMS);
}

// Asks before renumbering; on Yes RenumberPointIds rewrites the point ids of the grid's rows. A
// null grid still gets the question but no change.
void TGeoForm::Renumber(TStringGrid* grid) {
    if (windows_.Dialogs().MessageDlg(this, kRenumberQuestion, varnel::TMsgDlgType::mtWarning,
                                      varnel::mbYesNo) != varnel::mrYes)
        return;
    if (grid) varnel::RenumberPointIds(grid->Model());
}

// Each renumber button names one grid; the ids are rewritten in that grid only.
void TGeoForm::SpeedButton67Click() {
    Renumber(ecefDMSgrd);
}
void TGeoForm::SpeedButton68Click() {
    Renumber(ecefECEFgrd);
}
void TGeoForm::SpeedButton69Click() {
    Renumber(datumTrGrid1);
}
void TGeoForm::SpeedButton70Click() {
    Renumber(datumTrGrid2);
}
void TGeoForm::SpeedButton71Click() {
    Renumber(utmDMS);
}
void TGeoForm::SpeedButton72Click() {
    Renumber(utmEN);
}
void TGeoForm::SpeedButton74Click() {
    Renumber(grdEcef2);
}
void TGeoForm::SpeedButton73Click() {
    Renumber(grdEcef3);
}
void TGeoForm::SpeedButton75Click() {
    Renumber(affInput);
}
void TGeoForm::SpeedButton77Click() {
    Renumber(affOutput);
}
void TGeoForm::SpeedButton76Click() {
    Renumber(SimilSourGrd);
}
void TGeoForm::SpeedButton78Click() {
    Renumber(SimilTargGrd);
}

// ---- saves ----

bool TGeoForm::SaveGrid(TStringGrid* grid) {
    // False when there is no grid or the save dialog is cancelled. The column separator follows
    // the filter chosen in the dialog, through SeparatorFromFilterIndex.
    if (!grid || !SDtxt.Execute(this, true, windows_.Dialogs())) return false;
    QString why;
    if (varnel::SaveGridToTextFile(grid->Model(), SDtxt.FileName,
                                   varnel::SeparatorFromFilterIndex(SDtxt.FilterIndex), &why))
        return true;
    // On failure the library's reason is appended to the message, and the false result keeps
    // Save6Click from thinning.
    windows_.Dialogs().MessageDlg(this,
                                  QStringLiteral("Cannot create file \"%1\". %2").arg(SDtxt.FileName, why),
                                  varnel::TMsgDlgType::mtError, varnel::mbOK);
    return false;
}

// Each save button writes one grid; Save6 (utmEN) has its own handler further down.
void TGeoForm::Save1Click() {
    SaveGrid(ecefDMSgrd);
}
void TGeoForm::Save2Click() {
    SaveGrid(ecefECEFgrd);
}
void TGeoForm::Save3Click() {
    SaveGrid(datumTrGrid1);
}
void TGeoForm::Save4Click() {
    SaveGrid(datumTrGrid2);
}
void TGeoForm::Save5Click() {
    SaveGrid(utmDMS);
}
void TGeoForm::Save7Click() {
    SaveGrid(grdEcef2);
}
void TGeoForm::Save8Click() {
    SaveGrid(grdEcef3);
}
void TGeoForm::Save9Click() {
    SaveGrid(affInput);
}
void TGeoForm::Save10Click() {
    SaveGrid(affOutput);
}
void TGeoForm::Save11Click() {
    SaveGrid(SimilSourGrd);
}
void TGeoForm::Save12Click() {
    SaveGrid(SimilTargGrd);
}

// Saves utmEN first; only when that succeeds and the spacing box is checked is a thinned list also
// made, from the spacing field, TempMemo and the file name just saved. A write failure shows as an
// error box, and any other non-empty message as a plain note.
void TGeoForm::Save6Click() {
    if (!SaveGrid(utmEN) || !cSpacing->isChecked()) return;
    const double spacing = static_cast<double>(varnel::StrToFloat(eSpacing->text()));
    const varnel::TThinning thinned =
        varnel::SaveThinnedBySpacing(spacing, utmEN->Model(), TempMemo, SDtxt.FileName);
    if (thinned.status == varnel::TThinning::WriteFailed)
        windows_.Dialogs().MessageDlg(this, thinned.message, varnel::TMsgDlgType::mtError, varnel::mbOK);
    else if (!thinned.message.isEmpty())
        windows_.Dialogs().ShowMessage(this, thinned.message);
}

// ---- control-point files ----

void TGeoForm::SpeedButton52Click() {
    // A cancelled open leaves the grid untouched; a chosen file replaces all of its rows.
    if (!OpenDialog1.Execute(this, false, windows_.Dialogs())) return;
    const QString path = OpenDialog1.FileName;
    varnel::ClearGrid(helmStrGrd->Model());
    varnel::SetGridHeader(helmStrGrd->Model(), varnel::kHelmertPointHeader);
    int longLines = 0;
    varnel::LoadHelmertPointFile(path, helmStrGrd->Model(), &longLines);
    if (longLines > 0) windows_.Dialogs().ShowMessage(this, varnel::LongLinesMessage(longLines));
    // Fewer than three points (rows less the header) gives a warning and leaves the status line as
    // it was, though the loaded points stay in the grid.
    if (helmStrGrd->RowCount() - 1 < 3) {
        windows_.Dialogs().ShowMessage(this, varnel::kTooFewPointsMessage);
        return;
    }
    SetStatusText(2, QStringLiteral("File: ") + path);
}

// Clears the old affine solution labels and both affine conversion grids before loading, so no
// result of an earlier file stays beside the new points.
void TGeoForm::SpeedButton54Click() {
    if (!OpenDialog1.Execute(this, false, windows_.Dialogs())) return;
    const QString path = OpenDialog1.FileName;
    SetStatusText(2, path);
    varnel::ClearGrid(AffineGr->Model());
    varnel::SetGridHeader(AffineGr->Model(), varnel::kControlPointHeader);
    for (QLabel* label : {A0, A1, A2, B0, B1, B2})
        label->clear();
    AffFileName->setText(path);
    ClearGrid(affOutput);
    ClearGrid(affInput);
    int longLines = 0;
    varnel::LoadControlPointFile(path, AffineGr->Model(), &longLines);
    if (longLines > 0) windows_.Dialogs().ShowMessage(this, varnel::LongLinesMessage(longLines));
    // Three points fit the six affine parameters exactly, hence the single-solution note; fewer
    // cannot be solved. A file of 5 points gives 6 rows and no message.
    const int points = AffineGr->RowCount() - 1;
    if (points == 3)
        windows_.Dialogs().ShowMessage(this, varnel::kSingleSolutionMessage);
    else if (points < 3)
        windows_.Dialogs().ShowMessage(this, varnel::kTooFewPointsMessage);
}

// Clears the old similarity labels and conversion grids, so no result of an earlier file stays
// beside the new points.
void TGeoForm::SpeedButton53Click() {
    if (!OpenDialog1.Execute(this, false, windows_.Dialogs())) return;
    const QString path = OpenDialog1.FileName;
    SetStatusText(2, path);
    varnel::ClearGrid(SimilarityGrd->Model());
    varnel::SetGridHeader(SimilarityGrd->Model(), varnel::kControlPointHeader);
    for (QLabel* label : {aa0, aa1, bb0, bb1})
        label->clear();
    SimilFileName->setText(path);
    int longLines = 0;
    varnel::LoadControlPointFile(path, SimilarityGrd->Model(), &longLines);
    if (longLines > 0) windows_.Dialogs().ShowMessage(this, varnel::LongLinesMessage(longLines));
    ClearGrid(SimilSourGrd);
    ClearGrid(SimilTargGrd);
    // Two points fix the four similarity parameters exactly; one or none cannot be solved.
    const int points = SimilarityGrd->RowCount() - 1;
    if (points == 2)
        windows_.Dialogs().ShowMessage(this, varnel::kSingleSolutionMessage);
    else if (points < 2)
        windows_.Dialogs().ShowMessage(this, varnel::kTooFewPointsMessage);
}

// ---- KMZ export ----

void TGeoForm::ExportKmz(TStringGrid* grid) {
    // Names the KMZ after OpenDialog1's last file when there is one; only when no control-point
    // file was ever opened does it ask for a name.
    if (!grid) return;
    QString base = OpenDialog1.FileName;
    if (base.isEmpty()) {
        if (!SaveKMZFile.Execute(this, true, windows_.Dialogs())) return;
        base = SaveKMZFile.FileName;
    }
    const varnel::TKmzExport result = varnel::ExportGridToKmz(grid->Model(), base);
    // Nothing to export ends without a message; a failure shows the library's error text.
    if (result.status == varnel::TKmzExport::NothingToExport) return;
    if (result.status == varnel::TKmzExport::Failed) {
        windows_.Dialogs().MessageDlg(this, result.error, varnel::TMsgDlgType::mtError, varnel::mbOK);
        return;
    }
    windows_.Dialogs().ShowMessage(this, QStringLiteral("KMZ file created: ") + result.kmzPath);
    windows_.Dialogs().OpenDocument(result.kmzPath);
}

// SpeedButton64, SpeedButton79 and the KMZ button export datumTrGrid1, utmDMS and datumTrGrid2.
void TGeoForm::SpeedButton64Click() {
    ExportKmz(datumTrGrid1);
}
void TGeoForm::SpeedButton79Click() {
    ExportKmz(utmDMS);
}
void TGeoForm::KmzGrid2ButtonClick() {
    ExportKmz(datumTrGrid2);
}
