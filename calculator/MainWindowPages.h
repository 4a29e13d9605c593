// The controls of Meridane's nine main-window pages, one struct per page. The page builders fill
// them (MainWindowConversions.cpp, MainWindowFitting.cpp, MainWindowLogPages.cpp); the controls keep
// the object names under which the settings, the batch buttons and the tests find them.
//
// On the two-panel pages the left panel holds the source side, the right one the target side; the
// conversion grids are created by RegenerateCells1Click into their group boxes and stay null until
// then.
#pragma once

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
namespace varnel {

class TStringGrid;

// "ECEF Trans": geographic point and grid on the left, ECEF on the right.
struct TEcefPage {
    QWidget* page = nullptr; // ECEF
    QWidget* leftPanel = nullptr;
    QWidget* rightPanel = nullptr;
    QLineEdit* leftDatum = nullptr;  // chooser 1
    QLineEdit* rightDatum = nullptr; // chooser 2
    QLineEdit* North = nullptr;
    QLineEdit* East = nullptr;
    QLineEdit* Height = nullptr;
    QLineEdit* ECEFX = nullptr;
    QLineEdit* ECEFY = nullptr;
    QLineEdit* ECEFZ = nullptr;
    QPushButton* angleFormat = nullptr; // cycles North and East between D, DM and DMS
    QPushButton* copyGeographic = nullptr;
    QPushButton* pasteGeographic = nullptr;
    QPushButton* copyEcef = nullptr;
    QPushButton* pasteEcef = nullptr;
    QPushButton* pointToEcef = nullptr;
    QPushButton* pointToGeographic = nullptr;
    QPushButton* gridToEcef = nullptr;
    QPushButton* gridToGeographic = nullptr;
    QPushButton* sGeoFileOpen3 = nullptr;
    QPushButton* bECEFFileOpen = nullptr;
    QPushButton* saveGeographic = nullptr;
    QPushButton* saveEcef = nullptr;
    QPushButton* renumberGeographic = nullptr;
    QPushButton* renumberEcef = nullptr;
    QGroupBox* Grecef01 = nullptr;
    QGroupBox* Grecef02 = nullptr;
    TStringGrid* ecefDMSgrd = nullptr;
    TStringGrid* ecefECEFgrd = nullptr;
};

// "Datum Trans": geographic points and grids on both sides.
struct TDatumPage {
    QWidget* page = nullptr; // TabDatumTr
    QWidget* leftPanel = nullptr;
    QWidget* rightPanel = nullptr;
    QLineEdit* leftDatum = nullptr;  // chooser 3
    QLineEdit* rightDatum = nullptr; // chooser 4
    QLineEdit* North1 = nullptr;
    QLineEdit* East1 = nullptr;
    QLineEdit* Height1 = nullptr;
    QLineEdit* North2 = nullptr;
    QLineEdit* East2 = nullptr;
    QLineEdit* Height2 = nullptr;
    QPushButton* sourceAngleFormat = nullptr;
    QPushButton* targetAngleFormat = nullptr;
    QPushButton* copySource = nullptr;
    QPushButton* pasteSource = nullptr;
    QPushButton* copyTarget = nullptr;
    QPushButton* pasteTarget = nullptr;
    QPushButton* pointForward = nullptr;
    QPushButton* pointReverse = nullptr;
    QPushButton* gridForward = nullptr;
    QPushButton* gridReverse = nullptr;
    QPushButton* sGeoFileOpen1 = nullptr;
    QPushButton* sGeoFileOpen2 = nullptr;
    QPushButton* saveSource = nullptr;
    QPushButton* saveTarget = nullptr;
    QPushButton* renumberSource = nullptr;
    QPushButton* renumberTarget = nullptr;
    QPushButton* kmzSource = nullptr;
    QPushButton* kmzTarget = nullptr; // KmzGrid2Button, added with the grid commands
    QGroupBox* Grdatum01 = nullptr;
    QGroupBox* Grdatum02 = nullptr;
    TStringGrid* datumTrGrid1 = nullptr;
    TStringGrid* datumTrGrid2 = nullptr;
};

// "TM/UTM/GK Trans": geographic on the left, the Transverse Mercator grid on the right.
struct TTmPage {
    QWidget* page = nullptr; // TabUTM
    QWidget* leftPanel = nullptr;
    QWidget* rightPanel = nullptr;
    QLineEdit* leftDatum = nullptr;  // chooser 5
    QLineEdit* rightDatum = nullptr; // chooser 6
    QLineEdit* North3 = nullptr;
    QLineEdit* East3 = nullptr;
    QLineEdit* Height3 = nullptr;
    QLineEdit* Easting = nullptr;
    QLineEdit* Northing = nullptr;
    QPushButton* angleFormat = nullptr;
    QPushButton* copyGeographic = nullptr;
    QPushButton* pasteGeographic = nullptr;
    QPushButton* copyProjected = nullptr;
    QPushButton* pasteProjected = nullptr;
    QPushButton* pointToProjected = nullptr;
    QPushButton* pointToGeographic = nullptr;
    QPushButton* gridToProjected = nullptr;
    QPushButton* gridToGeographic = nullptr;
    QPushButton* sGeoFileOpen = nullptr;
    QPushButton* sUTMFileOpen = nullptr;
    QPushButton* saveGeographic = nullptr;
    QPushButton* saveProjected = nullptr; // also writes the thinned list when cSpacing is checked
    QPushButton* renumberGeographic = nullptr;
    QPushButton* renumberProjected = nullptr;
    QPushButton* kmzGeographic = nullptr;
    // The TM parameter caption (a click edits them) and saving with point spacing.
    QLabel* GrPar = nullptr;
    QCheckBox* cSpacing = nullptr;
    QLineEdit* eSpacing = nullptr;
    QGroupBox* Grutm01 = nullptr;
    QGroupBox* Grutm02 = nullptr;
    TStringGrid* utmDMS = nullptr;
    TStringGrid* utmEN = nullptr;
};

// "3-D Coordinates Trans": ECEF points and grids on both sides.
struct TXyzPage {
    QWidget* page = nullptr; // TabXYZ
    QWidget* leftPanel = nullptr;
    QWidget* rightPanel = nullptr;
    QLineEdit* leftDatum = nullptr;  // chooser 7
    QLineEdit* rightDatum = nullptr; // chooser 8
    QLineEdit* ecefx2 = nullptr;
    QLineEdit* ecefy2 = nullptr;
    QLineEdit* ecefz2 = nullptr;
    QLineEdit* ecefx3 = nullptr;
    QLineEdit* ecefy3 = nullptr;
    QLineEdit* ecefz3 = nullptr;
    QPushButton* copySource = nullptr;
    QPushButton* pasteSource = nullptr;
    QPushButton* copyTarget = nullptr;
    QPushButton* pasteTarget = nullptr;
    QPushButton* pointForward = nullptr;
    QPushButton* pointReverse = nullptr;
    QPushButton* gridForward = nullptr;
    QPushButton* gridReverse = nullptr;
    QPushButton* bECEFFileOpen1 = nullptr;
    QPushButton* bECEFFileOpen2 = nullptr;
    QPushButton* saveSource = nullptr;
    QPushButton* saveTarget = nullptr;
    QPushButton* renumberSource = nullptr;
    QPushButton* renumberTarget = nullptr;
    QGroupBox* Grxyz01 = nullptr;
    QGroupBox* Grxyz02 = nullptr;
    TStringGrid* grdEcef2 = nullptr;
    TStringGrid* grdEcef3 = nullptr;
};

// "2-D Affine Trans": control points and parameters above, the source and target grids below.
struct TAffinePage {
    QWidget* page = nullptr; // Tab2DAffineParTr
    QWidget* upperPanel = nullptr;
    QWidget* leftPanel = nullptr;
    QWidget* rightPanel = nullptr;
    TStringGrid* AffineGr = nullptr;
    QPushButton* openControlPoints = nullptr;
    QLineEdit* AffFileName = nullptr;
    QPushButton* fit = nullptr;
    QPushButton* applyForward = nullptr;
    QPushButton* applyReverse = nullptr;
    QCheckBox* ChkBoxAfn = nullptr;
    QGroupBox* affTransPar = nullptr;
    QLabel* La0 = nullptr;
    QLabel* La1 = nullptr;
    QLabel* La2 = nullptr;
    QLabel* Lb0 = nullptr;
    QLabel* Lb1 = nullptr;
    QLabel* Lb2 = nullptr;
    QLabel* A0 = nullptr;
    QLabel* A1 = nullptr;
    QLabel* A2 = nullptr;
    QLabel* B0 = nullptr;
    QLabel* B1 = nullptr;
    QLabel* B2 = nullptr;
    QPushButton* sUTMFileOpen1 = nullptr;
    QPushButton* sUTMFileOpen2 = nullptr;
    QPushButton* saveSource = nullptr;
    QPushButton* saveTarget = nullptr;
    QPushButton* renumberSource = nullptr;
    QPushButton* renumberTarget = nullptr;
    QGroupBox* Graffine01 = nullptr;
    QGroupBox* Graffine02 = nullptr;
    TStringGrid* affInput = nullptr;
    TStringGrid* affOutput = nullptr;
};

// "2-D Similarity Trans": control points and parameters above, the source and target grids below.
struct TSimilarityPage {
    QWidget* page = nullptr; // TabSimilarity
    QWidget* upperPanel = nullptr;
    QWidget* leftPanel = nullptr;
    QWidget* rightPanel = nullptr;
    TStringGrid* SimilarityGrd = nullptr;
    QPushButton* openControlPoints = nullptr;
    QLineEdit* SimilFileName = nullptr;
    QPushButton* fit = nullptr;
    QPushButton* applyForward = nullptr;
    QPushButton* applyReverse = nullptr;
    QCheckBox* ChkBoxSml = nullptr;
    QGroupBox* SimilTransParam = nullptr;
    QLabel* Laa0 = nullptr;
    QLabel* Laa1 = nullptr;
    QLabel* Lbb0 = nullptr;
    QLabel* Lbb1 = nullptr;
    QLabel* aa0 = nullptr;
    QLabel* aa1 = nullptr;
    QLabel* bb0 = nullptr;
    QLabel* bb1 = nullptr;
    QPushButton* sUTMFileOpen3 = nullptr;
    QPushButton* sUTMFileOpen4 = nullptr;
    QPushButton* saveSource = nullptr;
    QPushButton* saveTarget = nullptr;
    QPushButton* renumberSource = nullptr;
    QPushButton* renumberTarget = nullptr;
    QGroupBox* Grsimilarity01 = nullptr;
    QGroupBox* Grsimilarity02 = nullptr;
    TStringGrid* SimilSourGrd = nullptr;
    TStringGrid* SimilTargGrd = nullptr;
};

// "Datum Param Estimation": ECEF control points, the WGS-84 definition and the estimated parameters.
struct TEstimationPage {
    QWidget* page = nullptr; // Tab3DRevHelmTr
    QWidget* gridPanel = nullptr;
    TStringGrid* helmStrGrd = nullptr;
    QPushButton* openControlPoints = nullptr;
    QPushButton* estimate = nullptr;
    QLabel* SemiM = nullptr;
    QLabel* IFlat = nullptr;
    QLabel* scale = nullptr;
    QLabel* rx = nullptr;
    QLabel* ry = nullptr;
    QLabel* rz = nullptr;
    QLabel* dx = nullptr;
    QLabel* dy = nullptr;
    QLabel* dz = nullptr;
    QCheckBox* ChkBoxHlm = nullptr;
    QPushButton* BitBtnHelmert = nullptr; // "Set As New Datum"
};

// "Echolant": the GGA and echo-sounder logs, their filters and the merge.
struct TEcholantPage {
    QWidget* page = nullptr; // HXTab
    QPushButton* loadFixes = nullptr;
    QLineEdit* GGAFormat = nullptr;
    QLineEdit* GPSIntervalEdit = nullptr;
    QPlainTextEdit* GPSMemo = nullptr;
    QLabel* GPSCount = nullptr;
    QPushButton* loadSoundings = nullptr;
    QComboBox* SensorFormatString = nullptr;
    QPlainTextEdit* SonarMemo = nullptr;
    QLabel* SonarCount = nullptr;
    QLineEdit* Draft = nullptr;
    QLineEdit* Tide = nullptr;
    QLineEdit* SV = nullptr;
    QCheckBox* cSVP = nullptr;
    QPushButton* bConvertUTM = nullptr; // "Process": the merge
    QPushButton* dropFixKind = nullptr;
    QComboBox* FixKind = nullptr;
    QPushButton* keepFixKind = nullptr;
    QComboBox* GoodFixKind = nullptr;
    QPushButton* dropZeroDepth = nullptr;
    QComboBox* ZeroDepth = nullptr;
};

// "Depth": ODC depth records turned into points of the TM page's geographic grid.
struct TDepthPage {
    QWidget* page = nullptr; // HydroBox
    QPushButton* loadOdc = nullptr;
    QLineEdit* ODCFormat = nullptr;
    QPlainTextEdit* ODCMemo = nullptr;
    QLabel* ODCCount = nullptr;
    QLineEdit* ODCTide = nullptr;
    QPushButton* convertToTm = nullptr; // "Convert To (U)TM"
};

} // namespace varnel
