// Meridane's main window: the menus drawn as a tool bar, the nine pages with their controls, the
// status bar's three panels, the tray icon and its menu, the show steps, the close request and help.
//
// The controls carry the names under which the pages' handlers find them; a page's handlers call
// the calculator library. The twelve conversion grids are created by RegenerateCells1Click into
// their group boxes (Grecef01 ... Grsimilarity02); until then their members are null.
#pragma once

#include "calculator/BatchConversion.h"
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
} // namespace varnel
class TStringGrid;

class TMeridaneMainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Creation runs FormCreate. `windows` is the set this window belongs to (not owned); it reaches
    // the other windows through it.
    explicit TMeridaneMainWindow(varnel::TMeridaneWindows& windows, QWidget* parent = nullptr);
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
    QMenu* ools2; // Tools
    QAction* EarthCenteredEarthFixedCoordinateTransformation1;
    QAction* DatumTransformation2;
    QAction* UTMTransformation1;
    QAction* XYZTransformation1;
    QAction* N2DAffneTransformation1;
    QAction* HelmertTransformation2D1;
    QAction* InverseCoordinateFrameCalculation1;
    QAction* GeoreferencigImage1;
    QAction* Clipboard1;
    QMenu* ools1; // Settings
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
    varnel::TTempMemo TempMemo;

    // The page control and its pages in index order.
    QTabWidget* TabDatum;
    QWidget* ECEF;
    QWidget* TabDatumTr;
    QWidget* TabUTM;
    QWidget* TabXYZ;
    QWidget* Tab2DAffineParTr;
    QWidget* TabSimilarity;
    QWidget* Tab3DRevHelmTr;
    QWidget* HXTab;
    QWidget* HydroBox;

    // Left and right panels of the two-panel pages (halved by TabDatumResize).
    QWidget* EcefPanel1;
    QWidget* EcefPanel2;
    QWidget* DatumPanel1;
    QWidget* DatumPanel2;
    QWidget* TMPanel1;
    QWidget* TMPanel2;
    QWidget* XYZPanel1;
    QWidget* XYZPanel2;
    QWidget* AffinPanel1;
    QWidget* AffinPanel2;
    QWidget* SimilarityPanel1;
    QWidget* SimilarityPanel2;
    QWidget* Panel7;  // upper half of the affine page
    QWidget* Panel14; // upper half of the similarity page
    QWidget* Panel19; // the estimation page's grid panel

    // Datum choosers, one per coordinate panel ("[CLICK TO SELECT DATUM]").
    QLineEdit* Datum1;
    QLineEdit* Datum2;
    QLineEdit* Datum3;
    QLineEdit* Datum4;
    QLineEdit* Datum5;
    QLineEdit* Datum6;
    QLineEdit* Datum7;
    QLineEdit* Datum8;

    // Single-point fields of the coordinate pages.
    QLineEdit* North;
    QLineEdit* East;
    QLineEdit* Height;
    QLineEdit* ECEFX;
    QLineEdit* ECEFY;
    QLineEdit* ECEFZ;
    QLineEdit* North1;
    QLineEdit* East1;
    QLineEdit* Height1;
    QLineEdit* North2;
    QLineEdit* East2;
    QLineEdit* Height2;
    QLineEdit* North3;
    QLineEdit* East3;
    QLineEdit* Height3;
    QLineEdit* Easting;
    QLineEdit* Northing;
    QLineEdit* ecefx2;
    QLineEdit* ecefy2;
    QLineEdit* ecefz2;
    QLineEdit* ecefx3;
    QLineEdit* ecefy3;
    QLineEdit* ecefz3;

    // Conversion buttons: odd left to right, even right to left.
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    QPushButton* SpeedButton3;
    QPushButton* SpeedButton4;
    QPushButton* SpeedButton5;
    QPushButton* SpeedButton6;
    QPushButton* SpeedButton7;
    QPushButton* SpeedButton8;
    QPushButton* SpeedButton9;
    QPushButton* SpeedButton10;
    QPushButton* SpeedButton11;
    QPushButton* SpeedButton12;
    QPushButton* SpeedButton13;
    QPushButton* SpeedButton14;
    QPushButton* SpeedButton15;
    QPushButton* SpeedButton16;
    // Angle-format cycling of the geographic point fields ("Toggle between DMS DM D").
    QPushButton* BitBtn1;
    QPushButton* BitBtn5;
    QPushButton* BitBtn8;
    QPushButton* BitBtn9;
    // Clipboard copy and paste buttons of the eight coordinate panels.
    QPushButton* SpeedButton24;
    QPushButton* SpeedButton25;
    QPushButton* SpeedButton35;
    QPushButton* SpeedButton36;
    QPushButton* SpeedButton37;
    QPushButton* SpeedButton38;
    QPushButton* SpeedButton39;
    QPushButton* SpeedButton40;
    QPushButton* SpeedButton41;
    QPushButton* SpeedButton42;
    QPushButton* SpeedButton43;
    QPushButton* SpeedButton44;
    QPushButton* SpeedButton45;
    QPushButton* SpeedButton46;
    QPushButton* SpeedButton47;
    QPushButton* SpeedButton48;
    // File open (batch conversion) buttons.
    QPushButton* sGeoFileOpen;
    QPushButton* sUTMFileOpen;
    QPushButton* sGeoFileOpen1;
    QPushButton* sGeoFileOpen2;
    QPushButton* sGeoFileOpen3;
    QPushButton* bECEFFileOpen;
    QPushButton* bECEFFileOpen1;
    QPushButton* bECEFFileOpen2;
    QPushButton* sUTMFileOpen1;
    QPushButton* sUTMFileOpen2;
    QPushButton* sUTMFileOpen3;
    QPushButton* sUTMFileOpen4;
    // Grid save buttons.
    QPushButton* Save1;
    QPushButton* Save2;
    QPushButton* Save3;
    QPushButton* Save4;
    QPushButton* Save5;
    QPushButton* Save6;
    QPushButton* Save7;
    QPushButton* Save8;
    QPushButton* Save9;
    QPushButton* Save10;
    QPushButton* Save11;
    QPushButton* Save12;
    // Point renumbering buttons of the conversion grids.
    QPushButton* SpeedButton67;
    QPushButton* SpeedButton68;
    QPushButton* SpeedButton69;
    QPushButton* SpeedButton70;
    QPushButton* SpeedButton71;
    QPushButton* SpeedButton80;
    QPushButton* SpeedButton73;
    QPushButton* SpeedButton74;
    QPushButton* SpeedButton75;
    QPushButton* SpeedButton76;
    QPushButton* SpeedButton77;
    QPushButton* SpeedButton78;
    // KMZ export of datumTrGrid1 and utmDMS.
    QPushButton* SpeedButton64;
    QPushButton* SpeedButton79;
    // TM page: the TM parameter label and saving with point spacing.
    QLabel* GrPar;
    QCheckBox* cSpacing;
    QLineEdit* eSpacing;

    // Group boxes of the twelve conversion grids, and the grids (created by RegenerateCells1Click).
    QGroupBox* Grecef01;
    QGroupBox* Grecef02;
    QGroupBox* Grdatum01;
    QGroupBox* Grdatum02;
    QGroupBox* Grutm01;
    QGroupBox* Grutm02;
    QGroupBox* Grxyz01;
    QGroupBox* Grxyz02;
    QGroupBox* Graffine01;
    QGroupBox* Graffine02;
    QGroupBox* Grsimilarity01;
    QGroupBox* Grsimilarity02;
    TStringGrid* ecefDMSgrd = nullptr;
    TStringGrid* ecefECEFgrd = nullptr;
    TStringGrid* datumTrGrid1 = nullptr;
    TStringGrid* datumTrGrid2 = nullptr;
    TStringGrid* utmDMS = nullptr;
    TStringGrid* utmEN = nullptr;
    TStringGrid* grdEcef2 = nullptr;
    TStringGrid* grdEcef3 = nullptr;
    TStringGrid* affInput = nullptr;
    TStringGrid* affOutput = nullptr;
    TStringGrid* SimilSourGrd = nullptr;
    TStringGrid* SimilTargGrd = nullptr;

    // 2-D affine page.
    TStringGrid* AffineGr;
    QPushButton* SpeedButton54; // control-point file
    QLineEdit* AffFileName;
    QPushButton* SpeedButton17; // fit
    QPushButton* SpeedButton18; // apply source to target
    QPushButton* SpeedButton19; // apply target to source
    QCheckBox* ChkBoxAfn;
    QGroupBox* affTransPar;
    QLabel* La0;
    QLabel* La1;
    QLabel* La2;
    QLabel* Lb0;
    QLabel* Lb1;
    QLabel* Lb2;
    QLabel* A0;
    QLabel* A1;
    QLabel* A2;
    QLabel* B0;
    QLabel* B1;
    QLabel* B2;

    // 2-D similarity page.
    TStringGrid* SimilarityGrd;
    QPushButton* SpeedButton53; // control-point file
    QLineEdit* SimilFileName;
    QPushButton* SpeedButton20; // fit
    QPushButton* SpeedButton21; // apply source to target
    QPushButton* SpeedButton22; // apply target to source
    QCheckBox* ChkBoxSml;
    QGroupBox* SimilTransParam;
    QLabel* Laa0;
    QLabel* Laa1;
    QLabel* Lbb0;
    QLabel* Lbb1;
    QLabel* aa0;
    QLabel* aa1;
    QLabel* bb0;
    QLabel* bb1;

    // Datum parameter estimation page.
    TStringGrid* helmStrGrd;
    QPushButton* SpeedButton52; // control-point file
    QPushButton* SpeedButton23; // estimate
    QLabel* SemiM;
    QLabel* IFlat;
    QLabel* scale;
    QLabel* rx;
    QLabel* ry;
    QLabel* rz;
    QLabel* dx;
    QLabel* dy;
    QLabel* dz;
    QCheckBox* ChkBoxHlm;
    QPushButton* BitBtnHelmert;

    // Echolant page: log merge and its filters.
    QPushButton* SpeedButton55;
    QLineEdit* GGAFormat;
    QLineEdit* GPSIntervalEdit;
    QPlainTextEdit* GPSMemo;
    QLabel* GPSCount;
    QPushButton* SpeedButton56;
    QComboBox* SensorFormatString;
    QPlainTextEdit* SonarMemo;
    QLabel* SonarCount;
    QLineEdit* Draft;
    QLineEdit* Tide;
    QLineEdit* SV;
    QCheckBox* cSVP;
    QPushButton* bConvertUTM;
    QPushButton* SpeedButton58;
    QComboBox* FixKind;
    QPushButton* SpeedButton59;
    QComboBox* GoodFixKind;
    QPushButton* SpeedButton60;
    QComboBox* ZeroDepth;

    // Depth page.
    QPushButton* SpeedButton61;
    QLineEdit* ODCFormat;
    QPlainTextEdit* ODCMemo;
    QLabel* ODCCount;
    QLineEdit* ODCTide;
    QPushButton* SpeedButtonHB;
    // Open dialogs of the log pages: dlg1 for GNSS and ODC logs (shared by both pages, so the merged
    // file is named after whichever log was chosen last), dlg2 for echo-sounder logs.
    varnel::TFileDialog dlg1;
    varnel::TFileDialog dlg2;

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

    // Conversion pages (MainWindowConversions.cpp): the arrow buttons, odd left to right, even right to
    // left; 1, 2, 5, 6, 9, 10, 13, 14 convert the point fields, the others the grids.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void SpeedButton11Click();
    void SpeedButton12Click();
    void SpeedButton13Click();
    void SpeedButton14Click();
    void SpeedButton15Click();
    void SpeedButton16Click();
    // A batch open button's run: open through OpenDialog1, count, load or preview, ask, save through
    // SDtxt, convert. Both dialogs keep the member's titles and the chosen files; the separator comes
    // from SDtxt's filter index (1 TAB, 2 ",", 3 blank).
    void RunBatchMember(const varnel::TBatchMember& member);
    // The normal path: the file into the member's grid through the reader of its input kind.
    void LoadBatchGrid(const varnel::TBatchMember& member, const QString& path, TStringGrid* grid);
    // The message for the lines a coordinate-file reader skipped as too long or not finite, if any.
    void ShowSkippedLines(const varnel::TCoordinateLoad& load);
    // The parameter texts of a conversion, from the datum window and the page's choosers.
    varnel::TConversionTexts ConversionTexts(varnel::TPageConversion conversion) const;

    // Fitting pages (MainWindowFitting.cpp): the affine and similarity fits and their appliers
    // (forward, then reverse), the 3-D Helmert estimation and "Set As New Datum".
    void SpeedButton17Click();
    void SpeedButton18Click();
    void SpeedButton19Click();
    void SpeedButton20Click();
    void SpeedButton21Click();
    void SpeedButton22Click();
    void SpeedButton23Click();
    void BitBtnHelmertClick();

    // Echolant and Depth pages: log loaders, filters, the merge and the ODC points
    // (MainWindowLogPages.cpp).
    void SpeedButton55Click();
    void SpeedButton56Click();
    void SpeedButton58Click();
    void SpeedButton59Click();
    void SpeedButton60Click();
    void SpeedButton61Click();
    void bConvertUTMClick();
    void cSVPClick();
    void SpeedButtonHBClick();

    // Show steps built here: 3 captions the affine name labels, 5 the similarity name labels.
    void CaptionAffineLabels();
    void CaptionSimilarityLabels();

    // ---- Settings file, datum choosers, TM parameters and clipboard (MainWindowSettings.cpp) ----

    // Datum1 ... Datum8.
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
    void Datum1Click();
    void Datum2Click();
    void Datum3Click();
    void Datum4Click();
    void Datum5Click();
    void Datum6Click();
    void Datum7Click();
    void Datum8Click();
    void BitBtn1Click();
    void BitBtn5Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void GrParDblClick(); // bound to the single click of GrPar
    // Clipboard copy buttons.
    void SpeedButton38Click();
    void SpeedButton40Click();
    void SpeedButton42Click();
    void SpeedButton44Click();
    void SpeedButton24Click();
    void SpeedButton36Click();
    void SpeedButton46Click();
    void SpeedButton48Click();
    // Clipboard paste buttons.
    void SpeedButton37Click();
    void SpeedButton39Click();
    void SpeedButton41Click();
    void SpeedButton43Click();
    void SpeedButton25Click();
    void SpeedButton35Click();
    void SpeedButton45Click();
    void SpeedButton47Click();
    // ---- Conversion grids, coordinate files, thinning and KMZ export ----

    // The conversion grids' popup menu (on their group boxes): "Purge All Conversion Tables" and
    // the hidden "Regenerate Cells".
    QMenu* MenuAllCellTransform;
    QAction* PurgeAllConversionTables1;
    QAction* RegenerateCells1;
    // The shared file dialogs: "SAVE AS ASCII FILE" for the grids, "OPEN ASCII FILE" for the
    // control-point files (the batch converters retitle both; the KMZ export is named after
    // OpenDialog1's last file), "Save KMZ File".
    varnel::TFileDialog SDtxt;
    varnel::TFileDialog OpenDialog1;
    varnel::TFileDialog SaveKMZFile;
    // The "KMZ" button beside datumTrGrid2: exports that grid as SpeedButton64 exports datumTrGrid1.
    QPushButton* KmzGrid2Button;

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
    // Point renumbering (SpeedButton72Click is bound to SpeedButton80).
    void SpeedButton67Click();
    void SpeedButton68Click();
    void SpeedButton69Click();
    void SpeedButton70Click();
    void SpeedButton71Click();
    void SpeedButton72Click();
    void SpeedButton74Click();
    void SpeedButton73Click();
    void SpeedButton75Click();
    void SpeedButton77Click();
    void SpeedButton76Click();
    void SpeedButton78Click();
    // Grid saves; Save6Click also writes the thinned list when "Save with spacing" is checked.
    void Save1Click();
    void Save2Click();
    void Save3Click();
    void Save4Click();
    void Save5Click();
    void Save6Click();
    void Save7Click();
    void Save8Click();
    void Save9Click();
    void Save10Click();
    void Save11Click();
    void Save12Click();
    // Control-point files: 3-D estimation, 2-D similarity, 2-D affine.
    void SpeedButton52Click();
    void SpeedButton53Click();
    void SpeedButton54Click();
    // KMZ export of datumTrGrid1, utmDMS and datumTrGrid2.
    void SpeedButton64Click();
    void SpeedButton79Click();
    void KmzGrid2ButtonClick();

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
    // The pages of TabDatum, in tab order.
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
    void LoadLogIntoMemo(varnel::TFileDialog& dialog, const QString& search, QPlainTextEdit* memo,
                         QLabel* count, const QString& prefix);
    void BuildGridCommands();
    // Saves a grid through SDtxt; false when cancelled or not written (the reason shown).
    bool SaveGrid(TStringGrid* grid);
    void Renumber(TStringGrid* grid);
    void ExportKmz(TStringGrid* grid);
    void FitColumnsOnShow(QObject* page);

    // Fitting pages (MainWindowFitting.cpp).
    void ConnectFitting();
    void ConnectConversions();
    void ConnectBatchButtons();
    TStringGrid* BatchGrid(const varnel::TBatchMember& member) const;
    QLineEdit* Chooser(int n) const; // Datum1 ... Datum8
    void ConvertPointFields(varnel::TPageConversion conversion, const std::array<QLineEdit*, 3>& source,
                            const std::array<QLineEdit*, 3>& target);
    void ConvertGridRows(varnel::TPageConversion conversion, TStringGrid* source, TStringGrid* target);
    // Ends a 2-D fit: its message, or the labels and the report; `emptied` are the page's
    // conversion grids, emptied once the fit got past the point count.
    void FinishPlaneFit(const varnel::PlaneFit& fit, std::initializer_list<TStringGrid*> emptied,
                        std::initializer_list<QLabel*> labels, QCheckBox* reportBox);
    // Puts the report into a new report window, shows it modally when `reportBox` is checked and
    // destroys it.
    void ShowFitReport(const QStringList& report, QCheckBox* reportBox);
    using TGridApplier = bool (*)(int, const varnel::ApplyProgress&, varnel::TGridCells&, varnel::TGridCells&,
                                  const QStringList&, const varnel::OutputPrecisions&);
    // Runs an applier between the page's grids with the progress window; direction 12 empties
    // `target` first, 21 `source`.
    void ApplyFitToGrid(TGridApplier apply, int direction, TStringGrid* source, TStringGrid* target,
                        std::initializer_list<QLabel*> labels);

    varnel::TMeridaneWindows& windows_;
    std::array<varnel::TStatusText*, 3> statusPanels_{};
    int helpContext_ = 0;
    // The settings read when the window was shown, from which it restored itself.
    std::optional<varnel::TMeridaneSettings> shownSettings_;
};
