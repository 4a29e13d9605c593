// Meridane's main window: the menus drawn as a tool bar, the nine pages with their controls, the
// status bar's three panels, the tray icon and its menu, the show steps, the close request and help.
//
// Each page's controls are one struct (MainWindowPages.h), built in the file of the page's handlers;
// a page's handlers call the calculator library. The twelve conversion grids are created by
// RegenerateCells1Click into their group boxes (Grecef01 ... Grsimilarity02); until then their
// members are null.
#pragma once

#include "calculator/BatchConversion.h"
#include "calculator/MainWindowPages.h"
#include "calculator/MeridaneSettings.h"
#include "calculator/PageConversions.h"
#include "calculator/PlaneFitting.h"
#include "calculator/TempMemo.h"
#include "platform/FileDialog.h"
#include "platform/StatusText.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QSystemTrayIcon;
class QTabWidget;
class QToolBar;
class QToolButton;
namespace varnel {
class TMeridaneWindows;
struct TCoordinateLoad;
class TStringGrid;

class TMeridaneMainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Creation runs FormCreate. `windows` is the set this window belongs to (not owned); it reaches
    // the other windows through it.
    explicit TMeridaneMainWindow(TMeridaneWindows& windows, QWidget* parent = nullptr);
    ~TMeridaneMainWindow() override;

    // The help context of the window: 30 + 10 × index after the user picks a page.
    int HelpContext() const { return helpContext_; }

    // One step of the show sequence, by its number.
    struct TShowStep {
        int number;
        void (TMeridaneMainWindow::*run)();
    };
    // The show steps in the order they run.
    static const std::vector<TShowStep>& ShowSteps();
    // Called with each show step's number just before it runs (tests record the order).
    std::function<void(int)> OnShowStep;

    // Text of a status panel (0: hints, 1: empty, 2: the file a loader read last).
    QString StatusText(int panel) const;
    void SetStatusText(int panel, const QString& text);

    // Tool bar with the main menu: one drop-down button per top-level menu.
    QToolBar* ToolBar1;
    QMenu* File1;
    QAction* PurgeTransformationCells1;
    QAction* Exit2;
    QMenu* ToolsMenu;
    QAction* EarthCenteredEarthFixedCoordinateTransformation1;
    QAction* DatumTransformation2;
    QAction* UTMTransformation1;
    QAction* XYZTransformation1;
    QAction* N2DAffneTransformation1;
    QAction* HelmertTransformation2D1;
    QAction* InverseCoordinateFrameCalculation1;
    QAction* GeoreferencigImage1;
    QAction* Clipboard1;
    QMenu* SettingsMenu;
    QAction* DatumTransformation1;
    QAction* OpenSourceDatum1;
    QAction* OpenTargetDatum1;
    QAction* Presicion1;
    QAction* CloseToTray1;
    QMenu* Help2;
    QAction* Contents1;
    QAction* About1;

    // Tray icon and its menu.
    QSystemTrayIcon* TrayIcon1;
    QMenu* menuTray;
    QAction* Show1;
    QAction* Help1;
    QAction* Exit1;

    QStatusBar* Status;
    // Hidden line buffer shared by the file commands; each use overwrites it.
    TTempMemo TempMemo;

    // The page control; its pages in index order, each with its controls.
    QTabWidget* TabDatum;
    TEcefPage ecefPage;
    TDatumPage datumPage;
    TTmPage tmPage;
    TXyzPage xyzPage;
    TAffinePage affinePage;
    TSimilarityPage similarityPage;
    TEstimationPage estimationPage;
    TEcholantPage echolantPage;
    TDepthPage depthPage;

    // Open dialogs of the log pages: dlg1 for GNSS and ODC logs (shared by both pages, so the merged
    // file is named after whichever log was chosen last), dlg2 for echo-sounder logs.
    TFileDialog dlg1;
    TFileDialog dlg2;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool& canClose);
    void Exit1Click();
    void Show1Click();
    void CloseToTray1Click();
    void Contents1Click();
    void Help1Click();
    void About1Click();
    void DatumTransformation1Click();
    void Presicion1Click();
    void Clipboard1Click();
    void EarthCenteredEarthFixedCoordinateTransformation1Click();
    void DatumTransformation2Click();
    void UTMTransformation1Click();
    void XYZTransformation1Click();
    void N2DAffneTransformation1Click();
    void HelmertTransformation2D1Click();
    void InverseCoordinateFrameCalculation1Click();
    void GeoreferencigImage1Click();
    void TabDatumChange(int index);
    void TabDatumResize();
    void AffFileNameChange();
    void SimilFileNameChange();

    // Conversion pages (MainWindowConversions.cpp): the arrow buttons, left to right ("To" the right
    // side, "Forward"), then right to left, for the point fields and for the grids.
    void GeographicPointToEcefClick();
    void EcefPointToGeographicClick();
    void GeographicGridToEcefClick();
    void EcefGridToGeographicClick();
    void DatumPointForwardClick();
    void DatumPointReverseClick();
    void DatumGridForwardClick();
    void DatumGridReverseClick();
    void GeographicPointToTmClick();
    void TmPointToGeographicClick();
    void GeographicGridToTmClick();
    void TmGridToGeographicClick();
    void EcefPointForwardClick();
    void EcefPointReverseClick();
    void EcefGridForwardClick();
    void EcefGridReverseClick();
    // A batch open button's run: open through OpenDialog1, count, load or preview, ask, save through
    // SDtxt, convert. Both dialogs keep the member's titles and the chosen files; the separator comes
    // from SDtxt's filter index (1 TAB, 2 ",", 3 blank).
    void RunBatchMember(const TBatchMember& member);
    // The normal path: the file into the member's grid through the reader of its input kind.
    void LoadBatchGrid(const TBatchMember& member, const QString& path, TStringGrid* grid);
    // The message for the lines a coordinate-file reader skipped as too long or not finite, if any.
    void ShowSkippedLines(const TCoordinateLoad& load);
    // The parameter texts of a conversion, from the datum window and the page's choosers.
    TConversionTexts ConversionTexts(TPageConversion conversion) const;

    // Fitting pages (MainWindowFitting.cpp): the affine and similarity fits and their appliers
    // (forward, then reverse), the 3-D Helmert estimation and "Set As New Datum".
    void AffineFitClick();
    void AffineForwardClick();
    void AffineReverseClick();
    void SimilarityFitClick();
    void SimilarityForwardClick();
    void SimilarityReverseClick();
    void EstimateHelmertClick();
    void BitBtnHelmertClick();

    // Echolant and Depth pages: log loaders, filters, the merge and the ODC points
    // (MainWindowLogPages.cpp).
    void LoadFixesClick();
    void LoadSoundingsClick();
    void DropFixKindClick();
    void KeepFixKindClick();
    void DropZeroDepthClick();
    void LoadOdcClick();
    void bConvertUTMClick();
    void cSVPClick();
    void OdcToTmClick();

    // Show steps 3 and 5 (MainWindowFitting.cpp): the affine and similarity parameter name labels.
    void CaptionAffineLabels();
    void CaptionSimilarityLabels();

    // ---- Settings file, datum choosers, TM parameters and clipboard (MainWindowSettings.cpp) ----

    // The eight datum choosers, left then right of each conversion page in page order; chooser n of
    // the datum pairs (DatumChooser.h) is element n - 1.
    std::array<QLineEdit*, 8> DatumChoosers() const;
    // The 23 single-point edits of pages 0 to 3 in the settings file's order.
    std::array<QLineEdit*, 23> TransformedValueEdits() const;

    // Show steps: 2 reads the settings file, 4 ... 13 restore its sections (8 the TM parameters and
    // the label GrPar), 14 lets the file go, 15 colours the choosers.
    void OpenSettingsFile();
    void RestoreAffine();
    void RestoreSimilarity();
    void RestoreDatums();
    void RestoreTmParameters();
    void RestoreDatumNames();
    void RestoreTransformedValues();
    void RestorePageControl();
    void RestoreCloseToTray();
    void RestoreEcholant();
    void CloseSettingsFile();
    void ColorDatumChoosers();
    // Writes every section the close request owns; a failed write is reported once, with a message.
    void SaveSettings();

    void OpenSourceDatum1Click(); // into Datum A
    void OpenTargetDatum1Click(); // into Datum B
    void EcefAngleFormatClick();
    void DatumSourceAngleFormatClick();
    void DatumTargetAngleFormatClick();
    void TmAngleFormatClick();
    void GrParDblClick(); // bound to the single click of GrPar
    // ---- Conversion grids, coordinate files, thinning and KMZ export ----

    // The conversion grids' popup menu (on their group boxes): "Purge All Conversion Tables" and
    // the hidden "Regenerate Cells".
    QMenu* MenuAllCellTransform;
    QAction* PurgeAllConversionTables1;
    QAction* RegenerateCells1;
    // The shared file dialogs: "SAVE AS ASCII FILE" for the grids, "OPEN ASCII FILE" for the
    // control-point files (the batch converters retitle both; the KMZ export is named after
    // OpenDialog1's last file), "Save KMZ File".
    TFileDialog SDtxt;
    TFileDialog OpenDialog1;
    TFileDialog SaveKMZFile;
    // A new conversion grid owned by this window: 4 columns, 10 rows, one fixed row, rows of 17
    // pixels, equal columns, lines, sizing and moving, no editing.
    TStringGrid* CreateDefaultGrid();
    // Default column width = (Width − 10) div ColCount.
    static void FitGridColumns(TStringGrid* grid);
    // At show: the twelve conversion grids created anew and empty, the log memos emptied.
    void RegenerateCells1Click();
    void PurgeAllConversionTables1Click();
    // At show: the estimation grid's header.
    void WriteEstimationHeader();

    // A column drag leaves the header words in their places.
    void ecefDMSgrdColumnMoved();
    void ecefECEFgrdColumnMoved();
    void datumTrGrid1ColumnMoved();
    void datumTrGrid2ColumnMoved();
    void utmDMSColumnMoved();
    void utmENColumnMoved();
    void grdEcef2ColumnMoved();
    void grdEcef3ColumnMoved();
    void affInputColumnMoved();
    void affOutputColumnMoved();
    void SimilSourGrdColumnMoved();
    void SimilTargGrdColumnMoved();
    void AffineGrColumnMoved();
    void SimilarityGrdColumnMoved();
    void helmStrGrdColumnMoved();
    // Angle-format cycling of the geographic grids.
    void datumTrGrid1DblClick();
    void datumTrGrid2DblClick();
    void ecefDMSgrdDblClick();
    void utmDMSDblClick();
    // The projected grid's save, also writing the thinned list when "Save with spacing" is checked.
    void SaveProjectedClick();
    // Control-point files: 3-D estimation, 2-D similarity, 2-D affine.
    void OpenHelmertPointsClick();
    void OpenSimilarityPointsClick();
    void OpenAffinePointsClick();
    // KMZ export of datumTrGrid1, datumTrGrid2 and utmDMS.
    void DatumSourceKmzClick();
    void DatumTargetKmzClick();
    void TmGeographicKmzClick();

  signals:
    // The tray balloon was shown (at every hide to the tray).
    void BalloonShown();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();
    void BuildTray();
    void BuildPages();
    // The pages of TabDatum, in tab order, each built beside its handlers: the conversion pages in
    // MainWindowConversions.cpp, the fitting pages in MainWindowFitting.cpp, the log pages in
    // MainWindowLogPages.cpp.
    void BuildEcefPage();
    void BuildDatumPage();
    void BuildTransverseMercatorPage();
    void BuildCoordinateFramePage();
    void BuildAffinePage();
    void BuildSimilarityPage();
    void BuildEstimationPage();
    void BuildEcholantPage();
    void BuildDepthPage();
    void OpenHelpDocument(const QString& relativePath);
    void ConnectSettingsAndDatums();
    void ChooserClick(QLineEdit* chooser);
    void ReportSettingsNotWritten();
    // Runs `handler` (through Guarded) when `button` is clicked.
    void ConnectClick(QPushButton* button, void (TMeridaneMainWindow::*handler)());
    // Log pages (MainWindowLogPages.cpp).
    void SetUpLogPages();
    void LoadLogIntoMemo(TFileDialog& dialog, const QString& search, QPlainTextEdit* memo, QLabel* count,
                         const QString& prefix);
    void BuildGridCommands();
    // A conversion grid's slot (null until the grids are generated), its group box and its save and
    // renumber buttons.
    struct TConversionGrid {
        TStringGrid** grid;
        QGroupBox* box;
        QPushButton* save;
        QPushButton* renumber;
    };
    // The twelve conversion grids in their order of creation.
    std::array<TConversionGrid, 12> ConversionGrids();
    // Saves a grid through SDtxt; false when cancelled or not written (the reason shown).
    bool SaveGrid(TStringGrid* grid);
    void Renumber(TStringGrid* grid);
    void ExportKmz(TStringGrid* grid);
    void FitColumnsOnShow(QObject* page);

    // Fitting pages (MainWindowFitting.cpp).
    void ConnectFitting();
    void ConnectConversions();
    void ConnectBatchButtons();
    TStringGrid* BatchGrid(const TBatchMember& member) const;
    QLineEdit* Chooser(int n) const; // DatumChoosers()[n - 1], n from 1 to 8
    void ConvertPointFields(TPageConversion conversion, const std::array<QLineEdit*, 3>& source,
                            const std::array<QLineEdit*, 3>& target);
    void ConvertGridRows(TPageConversion conversion, TStringGrid* source, TStringGrid* target);
    // Whether the texts can convert a point; if not, says why (no datum pair chosen, unusable datum or
    // TM parameters) as the batch conversion does.
    bool ParametersUsable(TPageConversion conversion, const TConversionTexts& texts);
    // Ends a 2-D fit: its message, or the labels and the report; `emptied` are the page's
    // conversion grids, emptied once the fit got past the point count.
    void FinishPlaneFit(const PlaneFit& fit, std::initializer_list<TStringGrid*> emptied,
                        std::initializer_list<QLabel*> labels, QCheckBox* reportBox);
    // Puts the report into a new report window, shows it modally when `reportBox` is checked and
    // destroys it.
    void ShowFitReport(const QStringList& report, QCheckBox* reportBox);
    using TGridApplier = bool (*)(int, const ApplyProgress&, TGridCells&, TGridCells&, const QStringList&,
                                  const OutputPrecisions&);
    // Runs an applier between the page's grids with the progress window; direction 12 empties
    // `target` first, 21 `source`.
    void ApplyFitToGrid(TGridApplier apply, int direction, TStringGrid* source, TStringGrid* target,
                        std::initializer_list<QLabel*> labels);

    TMeridaneWindows& windows_;
    std::array<TStatusText*, 3> statusPanels_{};
    int helpContext_ = 0;
    // The settings read when the window was shown, from which it restored itself.
    std::optional<TMeridaneSettings> shownSettings_;
};

} // namespace varnel
