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

namespace {

// The twelve conversion grids in their order of creation.
struct TGridSpec {
    TStringGrid* TMeridaneMainWindow::*grid;
    QGroupBox* TMeridaneMainWindow::*box;
    const char* name;
    varnel::TColor color;
    void (TMeridaneMainWindow::*dblClick)(); // null: no angle cycling
    void (TMeridaneMainWindow::*moved)();
};

constexpr varnel::TColor kGeographic = 0xC0FFFF, kEcef = 0xFFDDC8, kPlanar = 0xC0FFC0;

const TGridSpec kGrids[] = {
    {&TMeridaneMainWindow::ecefDMSgrd, &TMeridaneMainWindow::Grecef01, "ecefDMSgrd", kGeographic,
     &TMeridaneMainWindow::ecefDMSgrdDblClick, &TMeridaneMainWindow::ecefDMSgrdColumnMoved},
    {&TMeridaneMainWindow::ecefECEFgrd, &TMeridaneMainWindow::Grecef02, "ecefECEFgrd", kEcef, nullptr,
     &TMeridaneMainWindow::ecefECEFgrdColumnMoved},
    {&TMeridaneMainWindow::datumTrGrid1, &TMeridaneMainWindow::Grdatum01, "datumTrGrid1", kGeographic,
     &TMeridaneMainWindow::datumTrGrid1DblClick, &TMeridaneMainWindow::datumTrGrid1ColumnMoved},
    {&TMeridaneMainWindow::datumTrGrid2, &TMeridaneMainWindow::Grdatum02, "datumTrGrid2", kGeographic,
     &TMeridaneMainWindow::datumTrGrid2DblClick, &TMeridaneMainWindow::datumTrGrid2ColumnMoved},
    {&TMeridaneMainWindow::utmDMS, &TMeridaneMainWindow::Grutm01, "utmDMS", kGeographic,
     &TMeridaneMainWindow::utmDMSDblClick, &TMeridaneMainWindow::utmDMSColumnMoved},
    {&TMeridaneMainWindow::utmEN, &TMeridaneMainWindow::Grutm02, "utmEN", kPlanar, nullptr,
     &TMeridaneMainWindow::utmENColumnMoved},
    {&TMeridaneMainWindow::grdEcef2, &TMeridaneMainWindow::Grxyz01, "grdEcef2", kEcef, nullptr,
     &TMeridaneMainWindow::grdEcef2ColumnMoved},
    {&TMeridaneMainWindow::grdEcef3, &TMeridaneMainWindow::Grxyz02, "grdEcef3", kEcef, nullptr,
     &TMeridaneMainWindow::grdEcef3ColumnMoved},
    {&TMeridaneMainWindow::affInput, &TMeridaneMainWindow::Graffine01, "affInput", kPlanar, nullptr,
     &TMeridaneMainWindow::affInputColumnMoved},
    {&TMeridaneMainWindow::affOutput, &TMeridaneMainWindow::Graffine02, "affOutput", kPlanar, nullptr,
     &TMeridaneMainWindow::affOutputColumnMoved},
    {&TMeridaneMainWindow::SimilSourGrd, &TMeridaneMainWindow::Grsimilarity01, "SimilSourGrd", kPlanar,
     nullptr, &TMeridaneMainWindow::SimilSourGrdColumnMoved},
    {&TMeridaneMainWindow::SimilTargGrd, &TMeridaneMainWindow::Grsimilarity02, "SimilTargGrd", kPlanar,
     nullptr, &TMeridaneMainWindow::SimilTargGrdColumnMoved},
};

// Headers written at creation, in the order they are written.
const std::pair<TStringGrid * TMeridaneMainWindow::*, const char*> kCreationHeaders[] = {
    {&TMeridaneMainWindow::datumTrGrid1, "No Latitude  Longitude Height"},
    {&TMeridaneMainWindow::datumTrGrid2, "No Latitude  Longitude Height"},
    {&TMeridaneMainWindow::utmDMS, "No Latitude  Longitude Height"},
    {&TMeridaneMainWindow::ecefDMSgrd, "ID Latitude  Longitude Height"},
    {&TMeridaneMainWindow::utmEN, "No Easting Northing Elevation"},
    {&TMeridaneMainWindow::affInput, "No Eeasting Northing Elevation"},
    {&TMeridaneMainWindow::affOutput, "No Easting Northing Elevation"},
    {&TMeridaneMainWindow::SimilSourGrd, "No Easting Northing Elevation"},
    {&TMeridaneMainWindow::SimilTargGrd, "No Easting Northing Elevation"},
    {&TMeridaneMainWindow::grdEcef2, "No X Y Z"},
    {&TMeridaneMainWindow::grdEcef3, "No X Y Z"},
    {&TMeridaneMainWindow::ecefECEFgrd, "No X Y Z"},
};

const QString kRenumberQuestion = QStringLiteral("Do you really want to renumarate the point numbers?");
const QString kPurgeQuestion = QStringLiteral("Are you sure to delete all data in the conversion cells?");

void Header(TStringGrid* grid, const char* caption) {
    if (grid) varnel::SetGridHeader(grid->Model(), QString::fromLatin1(caption));
}

void Cycle(TStringGrid* grid, const varnel::OutputPrecisions& precisions) {
    if (grid) varnel::CycleAngleFormatOfGrid(grid->Model(), precisions);
}

} // namespace

void TMeridaneMainWindow::BuildGridCommands() {
    MenuAllCellTransform = new QMenu(this);
    MenuAllCellTransform->setObjectName(QStringLiteral("MenuAllCellTransform"));
    PurgeAllConversionTables1 =
        MenuAllCellTransform->addAction(QStringLiteral("Purge All Conversion Tables"));
    PurgeAllConversionTables1->setObjectName(QStringLiteral("PurgeAllConversionTables1"));
    RegenerateCells1 = MenuAllCellTransform->addAction(QStringLiteral("Regenerate Cells"));
    RegenerateCells1->setObjectName(QStringLiteral("RegenerateCells1"));
    RegenerateCells1->setVisible(false);
    const auto bind = [this](auto* sender, auto signal, void (TMeridaneMainWindow::*handler)()) {
        connect(sender, signal, this,
                varnel::GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
    };
    bind(PurgeAllConversionTables1, &QAction::triggered,
         &TMeridaneMainWindow::PurgeAllConversionTables1Click);
    bind(PurgeTransformationCells1, &QAction::triggered,
         &TMeridaneMainWindow::PurgeAllConversionTables1Click);
    bind(RegenerateCells1, &QAction::triggered, &TMeridaneMainWindow::RegenerateCells1Click);
    // A right click on a grid or its group box shows the group box's menu.
    for (const TGridSpec& spec : kGrids) {
        QGroupBox* box = this->*spec.box;
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box](const QPoint& at) { MenuAllCellTransform->popup(box->mapToGlobal(at)); });
    }

    SDtxt.Title = QStringLiteral("SAVE AS ASCII FILE");
    SDtxt.Filter = varnel::kTextSaveFilter;
    OpenDialog1.Title = QStringLiteral("OPEN ASCII FILE");
    OpenDialog1.Filter = QStringLiteral("Text files [*.txt]|*.txt|All files [*.*]|*.*");
    SaveKMZFile.Title = QStringLiteral("Save KMZ File");
    SaveKMZFile.Filter = QStringLiteral("Google KMZ File [*.kmz]|*.kmz|Google KMZ File [*.kml]|*.kml");

    KmzGrid2Button = new QPushButton(QStringLiteral("KMZ"));
    KmzGrid2Button->setObjectName(QStringLiteral("KmzGrid2Button"));
    static_cast<QBoxLayout*>(Grdatum02->layout()->itemAt(0)->layout())->insertWidget(4, KmzGrid2Button);

    const std::pair<QPushButton*, void (TMeridaneMainWindow::*)()> buttons[] = {
        {SpeedButton67, &TMeridaneMainWindow::SpeedButton67Click},
        {SpeedButton68, &TMeridaneMainWindow::SpeedButton68Click},
        {SpeedButton69, &TMeridaneMainWindow::SpeedButton69Click},
        {SpeedButton70, &TMeridaneMainWindow::SpeedButton70Click},
        {SpeedButton71, &TMeridaneMainWindow::SpeedButton71Click},
        {SpeedButton80, &TMeridaneMainWindow::SpeedButton72Click},
        {SpeedButton74, &TMeridaneMainWindow::SpeedButton74Click},
        {SpeedButton73, &TMeridaneMainWindow::SpeedButton73Click},
        {SpeedButton75, &TMeridaneMainWindow::SpeedButton75Click},
        {SpeedButton77, &TMeridaneMainWindow::SpeedButton77Click},
        {SpeedButton76, &TMeridaneMainWindow::SpeedButton76Click},
        {SpeedButton78, &TMeridaneMainWindow::SpeedButton78Click},
        {Save1, &TMeridaneMainWindow::Save1Click},
        {Save2, &TMeridaneMainWindow::Save2Click},
        {Save3, &TMeridaneMainWindow::Save3Click},
        {Save4, &TMeridaneMainWindow::Save4Click},
        {Save5, &TMeridaneMainWindow::Save5Click},
        {Save6, &TMeridaneMainWindow::Save6Click},
        {Save7, &TMeridaneMainWindow::Save7Click},
        {Save8, &TMeridaneMainWindow::Save8Click},
        {Save9, &TMeridaneMainWindow::Save9Click},
        {Save10, &TMeridaneMainWindow::Save10Click},
        {Save11, &TMeridaneMainWindow::Save11Click},
        {Save12, &TMeridaneMainWindow::Save12Click},
        {SpeedButton52, &TMeridaneMainWindow::SpeedButton52Click},
        {SpeedButton53, &TMeridaneMainWindow::SpeedButton53Click},
        {SpeedButton54, &TMeridaneMainWindow::SpeedButton54Click},
        {SpeedButton64, &TMeridaneMainWindow::SpeedButton64Click},
        {SpeedButton79, &TMeridaneMainWindow::SpeedButton79Click},
        {KmzGrid2Button, &TMeridaneMainWindow::KmzGrid2ButtonClick},
    };
    for (const auto& [button, handler] : buttons)
        ConnectClick(button, handler);

    // The control-point grids keep their design form; their headers stay put after a drag too.
    bind(AffineGr, &TStringGrid::ColumnMoved, &TMeridaneMainWindow::AffineGrColumnMoved);
    bind(SimilarityGrd, &TStringGrid::ColumnMoved, &TMeridaneMainWindow::SimilarityGrdColumnMoved);
    bind(helmStrGrd, &TStringGrid::ColumnMoved, &TMeridaneMainWindow::helmStrGrdColumnMoved);
    for (TStringGrid* grid : {AffineGr, SimilarityGrd, helmStrGrd})
        grid->installEventFilter(this);
    for (QWidget* page : {ECEF, TabDatumTr, TabUTM, TabXYZ, Tab2DAffineParTr, TabSimilarity, Tab3DRevHelmTr})
        page->installEventFilter(this);
}

// ---- the conversion grids ----

TStringGrid* TMeridaneMainWindow::CreateDefaultGrid() {
    auto* grid = new TStringGrid(this, 4, 10);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(17);
    grid->SetColMoving(true);
    grid->SetEditing(false);
    FitGridColumns(grid);
    return grid;
}

void TMeridaneMainWindow::FitGridColumns(TStringGrid* grid) {
    if (grid && grid->ColCount() > 0) grid->SetDefaultColWidth((grid->width() - 10) / grid->ColCount());
}

void TMeridaneMainWindow::FitColumnsOnShow(QObject* page) {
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

void TMeridaneMainWindow::RegenerateCells1Click() {
    for (const TGridSpec& spec : kGrids) {
        TStringGrid*& field = this->*spec.grid;
        delete field;
        field = CreateDefaultGrid();
        field->setObjectName(QString::fromLatin1(spec.name));
        static_cast<QBoxLayout*>((this->*spec.box)->layout())->addWidget(field, 1);
        field->SetColor(spec.color);
        const auto bind = [this, field](auto signal, void (TMeridaneMainWindow::*handler)()) {
            connect(field, signal, this,
                    varnel::GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
        };
        if (spec.dblClick) bind(&TStringGrid::DblClick, spec.dblClick);
        bind(&TStringGrid::ColumnMoved, spec.moved);
        field->installEventFilter(this);
    }
    for (const auto& [grid, caption] : kCreationHeaders)
        Header(this->*grid, caption);
    GPSMemo->clear();
    SonarMemo->clear();
}

void TMeridaneMainWindow::PurgeAllConversionTables1Click() {
    if (windows_.Dialogs().MessageDlg(this, kPurgeQuestion, varnel::TMsgDlgType::mtWarning,
                                      varnel::mbYesNo) == varnel::mrYes)
        RegenerateCells1Click();
}

void TMeridaneMainWindow::WriteEstimationHeader() {
    varnel::SetGridHeader(helmStrGrd->Model(), varnel::kHelmertPointHeader);
}

void TMeridaneMainWindow::ecefDMSgrdColumnMoved() {
    Header(ecefDMSgrd, "No N/S(+/-) E/W(+/-) H");
}
void TMeridaneMainWindow::ecefECEFgrdColumnMoved() {
    Header(ecefECEFgrd, "No X Y Z");
}
void TMeridaneMainWindow::datumTrGrid1ColumnMoved() {
    Header(datumTrGrid1, "No N/S(+/-)  E/W(+/-) H");
}
void TMeridaneMainWindow::datumTrGrid2ColumnMoved() {
    Header(datumTrGrid2, "NO N/S(+/-) E/W(+/-) H");
}
void TMeridaneMainWindow::utmDMSColumnMoved() {
    Header(utmDMS, "No N/S(+/-) E/W(+/-) H");
}
void TMeridaneMainWindow::utmENColumnMoved() {
    Header(utmEN, "No Easting Northing");
}
void TMeridaneMainWindow::grdEcef2ColumnMoved() {
    Header(grdEcef2, "No X Y Z");
}
void TMeridaneMainWindow::grdEcef3ColumnMoved() {
    Header(grdEcef3, "No X Y Z");
}
void TMeridaneMainWindow::affInputColumnMoved() {
    Header(affInput, "No X(E) Y(N)");
}
void TMeridaneMainWindow::affOutputColumnMoved() {
    Header(affOutput, "No X(E) Y(N)");
}
void TMeridaneMainWindow::SimilSourGrdColumnMoved() {
    Header(SimilSourGrd, "No X(E) Y(N)");
}
void TMeridaneMainWindow::SimilTargGrdColumnMoved() {
    Header(SimilTargGrd, "No X(E) Y(N)");
}
void TMeridaneMainWindow::AffineGrColumnMoved() {
    varnel::SetGridHeader(AffineGr->Model(), varnel::kControlPointHeader);
}
void TMeridaneMainWindow::SimilarityGrdColumnMoved() {
    varnel::SetGridHeader(SimilarityGrd->Model(), varnel::kControlPointHeader);
}
void TMeridaneMainWindow::helmStrGrdColumnMoved() {
    varnel::SetGridHeader(helmStrGrd->Model(), varnel::kHelmertPointHeader);
}

void TMeridaneMainWindow::datumTrGrid1DblClick() {
    Cycle(datumTrGrid1, windows_.Precisions());
}
void TMeridaneMainWindow::datumTrGrid2DblClick() {
    Cycle(datumTrGrid2, windows_.Precisions());
}
void TMeridaneMainWindow::ecefDMSgrdDblClick() {
    Cycle(ecefDMSgrd, windows_.Precisions());
}
void TMeridaneMainWindow::utmDMSDblClick() {
    Cycle(utmDMS, windows_.Precisions());
}

void TMeridaneMainWindow::Renumber(TStringGrid* grid) {
    if (windows_.Dialogs().MessageDlg(this, kRenumberQuestion, varnel::TMsgDlgType::mtWarning,
                                      varnel::mbYesNo) != varnel::mrYes)
        return;
    if (grid) varnel::RenumberPointIds(grid->Model());
}

void TMeridaneMainWindow::SpeedButton67Click() {
    Renumber(ecefDMSgrd);
}
void TMeridaneMainWindow::SpeedButton68Click() {
    Renumber(ecefECEFgrd);
}
void TMeridaneMainWindow::SpeedButton69Click() {
    Renumber(datumTrGrid1);
}
void TMeridaneMainWindow::SpeedButton70Click() {
    Renumber(datumTrGrid2);
}
void TMeridaneMainWindow::SpeedButton71Click() {
    Renumber(utmDMS);
}
void TMeridaneMainWindow::SpeedButton72Click() {
    Renumber(utmEN);
}
void TMeridaneMainWindow::SpeedButton74Click() {
    Renumber(grdEcef2);
}
void TMeridaneMainWindow::SpeedButton73Click() {
    Renumber(grdEcef3);
}
void TMeridaneMainWindow::SpeedButton75Click() {
    Renumber(affInput);
}
void TMeridaneMainWindow::SpeedButton77Click() {
    Renumber(affOutput);
}
void TMeridaneMainWindow::SpeedButton76Click() {
    Renumber(SimilSourGrd);
}
void TMeridaneMainWindow::SpeedButton78Click() {
    Renumber(SimilTargGrd);
}

// ---- saves ----

bool TMeridaneMainWindow::SaveGrid(TStringGrid* grid) {
    if (!grid || !SDtxt.Execute(this, true, windows_.Dialogs())) return false;
    QString why;
    if (varnel::SaveGridToTextFile(grid->Model(), SDtxt.FileName,
                                   varnel::SeparatorFromFilterIndex(SDtxt.FilterIndex), &why))
        return true;
    windows_.Dialogs().MessageDlg(this,
                                  QStringLiteral("Cannot create file \"%1\". %2").arg(SDtxt.FileName, why),
                                  varnel::TMsgDlgType::mtError, varnel::mbOK);
    return false;
}

void TMeridaneMainWindow::Save1Click() {
    SaveGrid(ecefDMSgrd);
}
void TMeridaneMainWindow::Save2Click() {
    SaveGrid(ecefECEFgrd);
}
void TMeridaneMainWindow::Save3Click() {
    SaveGrid(datumTrGrid1);
}
void TMeridaneMainWindow::Save4Click() {
    SaveGrid(datumTrGrid2);
}
void TMeridaneMainWindow::Save5Click() {
    SaveGrid(utmDMS);
}
void TMeridaneMainWindow::Save7Click() {
    SaveGrid(grdEcef2);
}
void TMeridaneMainWindow::Save8Click() {
    SaveGrid(grdEcef3);
}
void TMeridaneMainWindow::Save9Click() {
    SaveGrid(affInput);
}
void TMeridaneMainWindow::Save10Click() {
    SaveGrid(affOutput);
}
void TMeridaneMainWindow::Save11Click() {
    SaveGrid(SimilSourGrd);
}
void TMeridaneMainWindow::Save12Click() {
    SaveGrid(SimilTargGrd);
}

void TMeridaneMainWindow::Save6Click() {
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

void TMeridaneMainWindow::ShowSkippedLines(const varnel::TCoordinateLoad& load) {
    const QString text = varnel::SkippedLinesMessage(load);
    if (!text.isEmpty()) windows_.Dialogs().ShowMessage(this, text);
}

void TMeridaneMainWindow::SpeedButton52Click() {
    if (!OpenDialog1.Execute(this, false, windows_.Dialogs())) return;
    const QString path = OpenDialog1.FileName;
    varnel::ClearGrid(helmStrGrd->Model());
    varnel::SetGridHeader(helmStrGrd->Model(), varnel::kHelmertPointHeader);
    varnel::TCoordinateLoad load;
    varnel::LoadHelmertPointFile(path, helmStrGrd->Model(), windows_.Precisions(), &load);
    ShowSkippedLines(load);
    if (helmStrGrd->RowCount() - 1 < 3) {
        windows_.Dialogs().ShowMessage(this, varnel::kTooFewPointsMessage);
        return;
    }
    SetStatusText(2, QStringLiteral("File: ") + path);
}

void TMeridaneMainWindow::SpeedButton54Click() {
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
    varnel::TCoordinateLoad load;
    varnel::LoadControlPointFile(path, AffineGr->Model(), windows_.Precisions(), &load);
    ShowSkippedLines(load);
    const int points = AffineGr->RowCount() - 1;
    if (points == 3)
        windows_.Dialogs().ShowMessage(this, varnel::kSingleSolutionMessage);
    else if (points < 3)
        windows_.Dialogs().ShowMessage(this, varnel::kTooFewPointsMessage);
}

void TMeridaneMainWindow::SpeedButton53Click() {
    if (!OpenDialog1.Execute(this, false, windows_.Dialogs())) return;
    const QString path = OpenDialog1.FileName;
    SetStatusText(2, path);
    varnel::ClearGrid(SimilarityGrd->Model());
    varnel::SetGridHeader(SimilarityGrd->Model(), varnel::kControlPointHeader);
    for (QLabel* label : {aa0, aa1, bb0, bb1})
        label->clear();
    SimilFileName->setText(path);
    varnel::TCoordinateLoad load;
    varnel::LoadControlPointFile(path, SimilarityGrd->Model(), windows_.Precisions(), &load);
    ShowSkippedLines(load);
    ClearGrid(SimilSourGrd);
    ClearGrid(SimilTargGrd);
    const int points = SimilarityGrd->RowCount() - 1;
    if (points == 2)
        windows_.Dialogs().ShowMessage(this, varnel::kSingleSolutionMessage);
    else if (points < 2)
        windows_.Dialogs().ShowMessage(this, varnel::kTooFewPointsMessage);
}

// ---- KMZ export ----

void TMeridaneMainWindow::ExportKmz(TStringGrid* grid) {
    if (!grid) return;
    QString base = OpenDialog1.FileName;
    if (base.isEmpty()) {
        if (!SaveKMZFile.Execute(this, true, windows_.Dialogs())) return;
        base = SaveKMZFile.FileName;
    }
    const varnel::TKmzExport result = varnel::ExportGridToKmz(grid->Model(), base);
    if (result.status == varnel::TKmzExport::NothingToExport) return;
    if (result.status == varnel::TKmzExport::Failed) {
        windows_.Dialogs().MessageDlg(this, result.error, varnel::TMsgDlgType::mtError, varnel::mbOK);
        return;
    }
    windows_.Dialogs().ShowMessage(this, QStringLiteral("KMZ file created: ") + result.kmzPath);
    windows_.Dialogs().OpenDocument(result.kmzPath);
}

void TMeridaneMainWindow::SpeedButton64Click() {
    ExportKmz(datumTrGrid1);
}
void TMeridaneMainWindow::SpeedButton79Click() {
    ExportKmz(utmDMS);
}
void TMeridaneMainWindow::KmzGrid2ButtonClick() {
    ExportKmz(datumTrGrid2);
}
