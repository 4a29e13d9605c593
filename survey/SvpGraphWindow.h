// TSvpGraphWindow: the sound velocity graph editor. A modal window over the binned profile: the plot
// (velocity across, depth down) with point dragging, a freehand lasso and wheel zoom, and the table of
// the points beside it. The sound velocity window loads its lines, shows it and takes the points back
// after "Save && Close" (result Accepted).
#pragma once

#include "platform/WheelSteps.h"
#include "survey/SvpProfile.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPainter;
class QPushButton;
class QSplitter;
class QTableWidget;

namespace varnel {

class TSondaraWindows;
class TSvpGraphWindow;

// The plot's paint box: hands its paint, mouse and wheel events to the editor's handlers.
class TSvpPaintBox : public QWidget {
  public:
    explicit TSvpPaintBox(TSvpGraphWindow& editor);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    TSvpGraphWindow& editor_;
};

class TSvpGraphWindow : public QDialog {
  public:
    explicit TSvpGraphWindow(TSondaraWindows& windows);

    // Replaces the points by those of the profile lines "depth,velocity,hits" and shows them; lines
    // that give no point are passed over. Modified is kept.
    void LoadFromStrings(const QStringList& lines);
    // Empties `lines` and writes one line per point, velocity with two decimals.
    void SaveToStrings(QStringList& lines) const;
    // Set by every change of the points since the window was created.
    bool Modified() const { return Profile.Modified; }

    TSvpProfile Profile;

    TSvpPaintBox* PaintBox1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget* PanelGrid = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QPushButton* bAddRow = nullptr;
    QPushButton* bDeleteRow = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* bDeleteSelected = nullptr;
    QPushButton* bSaveAndClose = nullptr;
    QPushButton* bCancel = nullptr;

    // Handlers, called by the paint box and the controls.
    void GraphPaint(QPainter& painter);
    void GraphMouseDown(Qt::MouseButton button, int x, int y);
    void GraphMouseMove(int x, int y);
    void GraphMouseUp(Qt::MouseButton button);
    void GraphDblClick();
    // `at` in paint box pixels; only the vertical angle zooms.
    void FormMouseWheel(QPoint at, QPoint angleDelta);
    void ProfileGridClick();
    void bDeleteSelectedClick();
    void bAddRowClick();
    void bDeleteRowClick();
    void bSaveAndCloseClick();
    void bCancelClick();

  protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void FillGrid();
    void ApplyGrid();
    std::vector<TSvpRow> GridCells() const;
    void SetGridCells(const std::vector<TSvpRow>& rows);
    void SyncPlotSize();
    void Repaint();
    void DrawAxes(QPainter& painter);
    void DrawProfile(QPainter& painter);
    void DrawLasso(QPainter& painter);

    [[maybe_unused]] TSondaraWindows& windows_;
    TWheelSteps wheel_;
};

} // namespace varnel
