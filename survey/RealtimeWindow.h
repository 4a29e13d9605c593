// TRealtimeWindow: the real-time panel beside the chart (GNSS status, depths, view switch, shortcuts). The
// main window writes its labels and frame colours; the panel arranges its depth frames, switches the
// main window between the normal and the chart-only view, and offers a few shortcuts.
// The state of the chart-only view is btHide's image index: 0 normal view, 1 chart-only view.
#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <utility>

class QGroupBox;
class QLabel;
class QTimer;
class QToolButton;

namespace varnel {

class TSondaraWindows;

class TRealtimeWindow : public QDialog {
  public:
    explicit TRealtimeWindow(TSondaraWindows& windows);

    QToolButton* btHide;                                          // "Hide Window"
    QToolButton* ToolButton2;                                     // "Navigation Settings": zooms in
    QToolButton* ToolButton3;                                     // "GPS Settings": zooms out
    QToolButton* btOpenLogFolder;                                 // "Open Log Folder"
    QToolButton* btShowOffsets;                                   // "Show Offsets"
    QGroupBox* GPSGroupBox;                                       // " GPS Status "
    QLabel *Fixed, *Speed, *SatelliteLabel, *LAntennaH, *LTideHt; // "---" until written
    QGroupBox* DepthFrameHi;                                      // " Depth (High Freq.) "
    QGroupBox* DepthFrameLo;                                      // " Depth (Low Freq.) "
    QLabel* lDepthHi;                                             // "---" until a depth is shown
    QLabel* lDepthLo;
    QTimer* Timer1; // one shot, 10 s after creation

    int btHideImageIndex() const { return hideImageIndex_; }
    void SetBtHideImageIndex(int index);

    // Shows the low-frequency frame with a client height of 387; nothing when it is shown already.
    void ShowLowFrequencyDepth();
    // Hides it with a client height of 289; nothing when it is hidden already.
    void HideLowFrequencyDepth();
    // Colours both depth frames (lime while telegrams come, red after a silence).
    void SetDepthFramesColor(const QColor& color);
    // Shows or hides both depth frames; the panel's height follows (387 with both, 191 with none, or
    // what the rows need when more); nothing when they are so already.
    void ShowDepthFrames(bool shown);
    // Whether the low-frequency frame shows (as designed until the methods above change it), whether
    // or not the panel itself does.
    bool LowFrequencyDepthShown() const;
    // The depth labels' texts.
    void ShowDepths(const QString& high, const QString& low);
    QString DepthHiText() const;
    QString DepthLoText() const;
    // The GNSS status labels' texts.
    void ShowGnssStatus(const QString& fix, const QString& antennaHeight, const QString& tide,
                        const QString& satellites);
    void ShowSpeed(const QString& knots);
    // The GNSS status group's colour.
    void ShowGnssColor(const QColor& color);
    QString SpeedText() const;
    QString TideText() const;

    // Handlers.
    void FormShow();
    void TelegramTypeTimer();
    void btHideClick();
    void ZoomInClick();
    void ZoomOutClick();
    void btOpenLogFolderClick();
    void btShowOffsetsClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    TSondaraWindows& windows_;
    int hideImageIndex_ = 0;
    // Which depth frames the methods above show; the frames' visibility follows them.
    bool highFrequencyShown_ = true;
    bool lowFrequencyShown_ = true;
    // The status rows' captions and values with their own colours, which ShowGnssColor keeps where
    // they read on the status colour.
    QList<std::pair<QLabel*, QColor>> ownColors_;
};

} // namespace varnel
