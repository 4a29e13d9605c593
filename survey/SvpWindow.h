// TSvpWindow: the sound velocity profile window. A cast file goes through four memos (source, extracted
// samples, profile binned by metre, the column of running means); the switch cUseSVP makes the depth
// correction take each sounding's velocity from mSVPColumn. The automatic drawing save writes the four
// memos while cUseSVP is checked.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace varnel {

class TSondaraWindows;

class TSvpWindow : public QDialog {
  public:
    explicit TSvpWindow(TSondaraWindows& windows);
    ~TSvpWindow() override;

    QPushButton* BitBtn1;              // "SVP": load a cast file
    QPushButton* bGraph;               // "Graph"
    QGroupBox* gParameters;            // the scan parameters, with the pop-up menu mDefault
    QLineEdit* eSearchString;          // "Format Identifier for SV && P"
    QLineEdit* eMaxDepth;              // "Max Depth"
    QRadioButton* rSVFirst;            // "SV first"
    QRadioButton* rDFirst;             // "Depth first"
    QPlainTextEdit* mRawSVData;        // stage 1: source data
    QPlainTextEdit* mRawSVExtracted;   // stage 2: raw SV values
    QPlainTextEdit* mSortedAveragedSV; // stage 3: averaged values
    QPlainTextEdit* mSVPColumn;        // stage 4: the column in use
    QToolButton* bRawToSVV;            // run stage 2
    QToolButton* bSVVtoAveragedSV;     // run stage 3
    QToolButton* bAveragedSVtoSVP;     // run stage 4
    QCheckBox* cUseSVP;                // "Use Sound Velocity Profile"
    QPushButton* bSaveClose;           // "Save && Close", enabled by a complete stage 4
    QMenu* mDefault;                   // pop-up: "Defaults", "Auto Dedetct"
    QAction* Defaults1;
    QAction* AutoDedetct1;

    // The folder of the memo files "beside the executable": the settings file's folder.
    QString MemoFolder() const;
    // A memo's lines (an empty memo has none).
    static QStringList MemoLines(const QPlainTextEdit& memo);

    // The switch cUseSVP: each sounding's velocity comes from the profile column.
    bool UseProfile() const;
    // The profile column's lines as they stand; a last empty line is no line.
    QStringList ProfileColumn() const;
    // A stage's memo (1 .. 4): its object name and its text.
    QString StageName(int stage) const;
    QString StageText(int stage) const;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormCloseQuery();
    void OpenRawDataClick();
    void bRawToSVVClick();
    void bSVVtoAveragedSVClick();
    void bAveragedSVtoSVPClick();
    void bGraphClick();
    void cUseSVPClick();
    void SaveAndCloseClick();
    void eSearchStringDblClick();
    void Defaults1Click();
    void AutoDedetct1Click();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The profile into the live survey's settings.
    void WriteSettings();
    QPlainTextEdit* Memo(int stage) const; // 1 .. 4
    bool Turkish() const;
    void Message(const QString& text);

    TSondaraWindows& windows_;
};

} // namespace varnel
