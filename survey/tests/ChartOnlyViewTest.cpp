// The real-time panel's chart-only view and the way back with Esc: the windows and bars it hides and
// shows, and what it leaves alone (the drawing, the offsets window and its edits, the placements).
#include "canvas/VarnelCanvas.h"
#include "platform/IniFile.h"
#include "survey/MainWindow.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/testing/SondaraTestKit.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace varnel;
using namespace varnel::testing;

namespace {

class ChartOnlyView : public SondaraWindowTest {};

TEST_F(ChartOnlyView, HideWindowAndEscBackKeepTheDrawingAndTheOffsetsAsTheyAre) {
    // Mended: the main window's show steps ran again, reloading the last automatic save over the
    // canvas and the offsets edits from the settings file.
    const int layer = w->FNav->View().UserShapeLayer;
    canvas->DrawLine(0, 0, 100, 100, layer);
    nav->Save1Click();
    ASSERT_FALSE(TIniFile(IniFile()).ReadString("FILE", "Last File Saved", "").isEmpty());
    const long afterSave = canvas->DrawCircle(50, 50, 10, layer);
    const size_t shapes = canvas->Shapes.size();
    TOffsetsWindow& offsets = *w->Offsets;
    offsets.OffsetA->setText("0.75");
    offsets.SV->setText("1512");
    offsets.hide(); // put away by the user: it stays away
    const QString caption = nav->windowTitle();

    w->fRealtime->btHide->click();
    EXPECT_EQ(w->fRealtime->btHideImageIndex(), 1);
    EXPECT_TRUE(nav->tRealtime->isHidden());
    EXPECT_TRUE(nav->tDraw->isHidden());
    EXPECT_TRUE(nav->tShape->isHidden());
    EXPECT_TRUE(nav->menuBar()->isHidden());
    EXPECT_TRUE(nav->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->Navset->isHidden());
    EXPECT_TRUE(w->fRealtime->isHidden());
    EXPECT_TRUE(nav->isVisible());

    QTest::keyClick(canvas, Qt::Key_Escape);
    EXPECT_EQ(w->fRealtime->btHideImageIndex(), 0);
    EXPECT_FALSE(nav->tRealtime->isHidden());
    EXPECT_FALSE(nav->tDraw->isHidden());
    EXPECT_FALSE(nav->tShape->isHidden());
    EXPECT_FALSE(nav->menuBar()->isHidden());
    EXPECT_FALSE(nav->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(w->Navset->isHidden());
    EXPECT_FALSE(w->fRealtime->isHidden());

    EXPECT_EQ(canvas->Shapes.size(), shapes);
    EXPECT_NE(canvas->FindShape(afterSave), nullptr) << "the shape drawn after the last save";
    EXPECT_TRUE(offsets.isHidden());
    EXPECT_EQ(offsets.OffsetA->text(), "0.75");
    EXPECT_EQ(offsets.SV->text(), "1512");
    EXPECT_EQ(nav->windowTitle(), caption);
}

} // namespace
