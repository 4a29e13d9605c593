// TRunlineWindow: the run-line planning window ("Runline Generator"). The user draws a route on the main
// window's canvas; the window draws cross lines or parallel lines along it on "Varnel_Runlines"
// and keeps its settings in [RUNLINE].
#pragma once

#include <QDialog>
#include <QPointF>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace varnel {

class TSondaraWindows;

class TRunlineWindow : public QDialog {
  public:
    explicit TRunlineWindow(TSondaraWindows& windows);

    QLabel* lRouteStatus;
    QPushButton* bDrawRoute;
    QLineEdit* eSpacing;
    QLineEdit* eLength;
    QRadioButton* rbPerpendicular;
    QRadioButton* rbParallel;
    QPushButton* bGenerate;
    QPushButton* bClear;
    QPushButton* bClose;

    std::vector<QPointF> RoutePoints; // the route last received
    int RunlineLayer = -1;            // "Varnel_Runlines" once found or opened
    bool RouteReady = false;          // RoutePoints holds at least 2 points

    // Takes the vertices of a route drawn on the canvas.
    void SetRoute(const std::vector<QPointF>& points);
    void GenerateRunlines();
    void ClearRunlines();

    // Handlers.
    void FormCreate();
    // The stored position, or on a first start the centre of the screen.
    void RestorePlacement();
    void bDrawRouteClick();
    void bGenerateClick();
    void bClearClick();
    void eSpacingChange();
    void eLengthChange();
    void rbPerpendicularClick();
    void rbParallelClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void SetStatus(const QString& text, const QColor& colour);

    TSondaraWindows& windows_;
};

} // namespace varnel
