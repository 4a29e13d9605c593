// The canvas's state after construction, its numbering, layers, lookups, accessors, fonts and blocks.
#include "canvas/VarnelCanvas.h"
#include "platform/Dialogs.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace varnel;

namespace {

TEST(CanvasState, FreshCanvas) {
    TVarnelCanvas c;
    ASSERT_EQ(c.Layers.size(), 1u);
    EXPECT_EQ(c.Layers[0]->Name, QStringLiteral("Default"));
    EXPECT_EQ(c.Layers[0]->Id, 0);
    EXPECT_EQ(c.CurrentLayer, 0);
    EXPECT_EQ(c.NextLayerId, 1);
    ASSERT_EQ(c.Fonts.size(), 1u);
    EXPECT_EQ(c.Fonts[0].Name, QStringLiteral("Arial"));
    EXPECT_EQ(c.Fonts[0].Size, 10);
    EXPECT_FALSE(c.Fonts[0].Bold || c.Fonts[0].Italic);
    EXPECT_TRUE(c.Shapes.empty());
    EXPECT_EQ(c.ShapeCount, 0);
    EXPECT_EQ(c.NextShapeNumber, 1);
    EXPECT_EQ(c.WorldLeft, 0.0);
    EXPECT_EQ(c.WorldRight, 1000.0);
    EXPECT_EQ(c.WorldBottom, 0.0);
    EXPECT_EQ(c.WorldTop, 1000.0);
    EXPECT_TRUE(c.Dirty);
    EXPECT_EQ(c.width(), 400);
    EXPECT_EQ(c.height(), 300);
    EXPECT_EQ(c.BackColor, 0xFFFFFF);
    EXPECT_EQ(c.GridColor, 0xC0C0C0);
    EXPECT_TRUE(c.DepthLabelShow);
    EXPECT_EQ(c.DepthLabelSize, 12);
    EXPECT_EQ(c.DepthLabelFace, QStringLiteral("Arial"));
}

// Dirty is cleared by hand before each call, so the test shows that Update and Refresh each set it
// themselves rather than leaving the value from construction.
TEST(CanvasState, UpdateAndRefreshMarkTheBufferDirty) {
    TVarnelCanvas c;
    c.Dirty = false;
    c.Update();
    EXPECT_TRUE(c.Dirty);
    c.Dirty = false;
    c.Refresh();
    EXPECT_TRUE(c.Dirty);
}

// The metafile save, the clipboard copy, the view dialog and ShapeAdd each return their failure
// value (false, false, 0 and -1), and the save writes no file into the temporary directory.
TEST(CanvasState, InertMethodsDoNothing) {
    QTemporaryDir dir;
    TVarnelCanvas c;
    const QString file = dir.filePath("view.wmf");
    EXPECT_FALSE(c.MetafileSave(file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(c.MetafileToClipboard());
    EXPECT_EQ(c.ViewDialogShow(1, 2), 0);
    EXPECT_EQ(c.ShapeAdd(1, 2), -1);
}

// Two scripted seams exist at once: one built normally and one built with TNotInstalled. AboutBox
// must show its single OK/information message box on the seam passed to it, and nothing must reach
// the other one.
TEST(CanvasState, TheAboutBoxGoesToTheCallersSeam) {
    TScriptedDialogs processWide;
    TScriptedDialogs callers{TScriptedDialogs::TNotInstalled{}};
    TVarnelCanvas c;
    c.AboutBox(callers);
    ASSERT_EQ(callers.shown.size(), 1);
    EXPECT_EQ(callers.shown[0].kind, "MessageBox");
    EXPECT_EQ(callers.shown[0].caption, "About TVarnelCanvas");
    EXPECT_TRUE(callers.shown[0].text.startsWith("TVarnelCanvas: "));
    EXPECT_EQ(callers.shown[0].flags, unsigned(MB_OK | MB_ICONINFORMATION));
    EXPECT_TRUE(processWide.shown.isEmpty());
}

// Shapes 1, 2 and 3 are drawn, then 3 and 2 are deleted, leaving only 1. The next point still gets
// 4, so NextShapeNumber is never lowered after a deletion, while ShapeCount counts the two shapes
// that remain.
TEST(CanvasState, NumbersAreNeverReused) {
    TVarnelCanvas c;
    EXPECT_EQ(c.DrawPoint(0, 0, 0), 1);
    c.DrawPoint(1, 1, 0);
    c.DrawPoint(2, 2, 0);
    c.ShapeDelete(3);
    c.ShapeDelete(2);
    EXPECT_EQ(c.DrawPoint(3, 3, 0), 4);
    EXPECT_EQ(c.ShapeCount, 2);
}

// There are no assertions. Every container the canvas owns (shapes, text, a block holding a line,
// the construction shape and a depth label) is filled before reset() runs the destructor.
TEST(CanvasState, DestroyingReleasesShapesBlocksAndLabels) {
    // The sanitizer build reports anything left behind.
    auto c = std::make_unique<TVarnelCanvas>();
    c->DrawPolyline({{0, 0}, {1, 1}}, 0, false);
    c->TextAdd(0, QStringLiteral("label"), 0, 0, 0);
    auto block = std::make_unique<TVBlock>();
    block->Shapes.push_back(std::make_unique<TVLine>());
    // The block is moved into Blocks, so the canvas holds the only owner from here on.
    c->Blocks.push_back(std::move(block));
    c->ConstructionShape = std::make_unique<TVPolyline>();
    c->DepthLabels.push_back({1, 2, 3});
    c.reset();
}

// ---- layers

TEST(CanvasLayers, OpenReusesExactNamesOnly) {
    // LayerOpen adds a layer with the next id and makes it current. An existing exact name returns
    // its id and becomes current without adding a layer. Traced: "Varnel Grid" gets 1, "Other"
    // gets 2, and "Varnel Grid" again gives 1 with the size staying at 3. "default" differs in
    // case from "Default", so it makes a fourth layer with id 3.
    TVarnelCanvas c;
    const int a = c.LayerOpen(QStringLiteral("Varnel Grid"));
    EXPECT_EQ(a, 1);
    c.LayerOpen(QStringLiteral("Other"));
    EXPECT_EQ(c.CurrentLayer, 2);
    EXPECT_EQ(c.LayerOpen(QStringLiteral("Varnel Grid")), a);
    EXPECT_EQ(c.CurrentLayer, a);
    EXPECT_EQ(c.Layers.size(), 3u);
    EXPECT_EQ(c.LayerOpen(QStringLiteral("default")), 3) << "names are case-sensitive";
    EXPECT_EQ(c.LayerFindByName(QStringLiteral("Default")), 0);
}

// An unknown name gives -1 and leaves CurrentLayer on the layer that opening A made current. An id
// that was never handed out gives nullptr.
TEST(CanvasLayers, FindByNameOfUnknownLeavesCurrentAlone) {
    TVarnelCanvas c;
    c.LayerOpen(QStringLiteral("A"));
    EXPECT_EQ(c.LayerFindByName(QStringLiteral("B")), -1);
    EXPECT_EQ(c.CurrentLayer, 1);
    EXPECT_EQ(c.FindLayer(7), nullptr);
}

// On a fresh canvas, 9 matches no layer id and no shape number, so each getter returns its
// fallback. Note that the layer brush style falls back to 1 while the shape brush style falls back
// to 0, and a missing shape's layer is -1 rather than 0.
TEST(CanvasLayers, UnknownIdsAndNumbersGiveTheDefaults) {
    TVarnelCanvas c;
    EXPECT_EQ(c.GetLayerAction(9), 0);
    EXPECT_EQ(c.GetLayerPenFg(9), 0);
    EXPECT_EQ(c.GetLayerPenWidth(9), 1);
    EXPECT_EQ(c.GetLayerPenStyle(9), 0);
    EXPECT_EQ(c.GetLayerBrushFg(9), 0xFFFFFF);
    EXPECT_EQ(c.GetLayerBrushBg(9), 0xFFFFFF);
    EXPECT_EQ(c.GetLayerBrushStyle(9), 1);
    EXPECT_EQ(c.GetLayerBrushMode(9), 0);
    EXPECT_EQ(c.GetShapeType(9), 0);
    EXPECT_EQ(c.GetShapePenWidth(9), 1);
    EXPECT_EQ(c.GetShapePenFg(9), 0);
    EXPECT_EQ(c.GetShapePenStyle(9), 0);
    EXPECT_EQ(c.GetShapeBrushFg(9), 0xFFFFFF);
    EXPECT_EQ(c.GetShapeBrushStyle(9), 0);
    EXPECT_EQ(c.GetShapeBrushMode(9), 0);
    EXPECT_EQ(c.GetShapeOnLayer(9), -1);
    EXPECT_FALSE(c.GetShapeIsSelected(9));
    EXPECT_TRUE(c.GetShapeText(9).isEmpty());
    EXPECT_TRUE(c.GetShapeNotes(9).isEmpty());
    EXPECT_EQ(c.GetShapeZOrder(9), 0);

    // Dirty is cleared first, so any setter that did find a target would show up by setting it
    // again.
    c.Dirty = false;
    c.SetLayerPenFg(9, 0xFF);
    c.SetShapePenFg(9, 0xFF);
    c.SetShapeText(9, QStringLiteral("x"));
    EXPECT_FALSE(c.Dirty) << "setters on unknown ids and numbers do nothing";
}

// The layer pen width and colour are pushed to shapes already on the layer. The layer brush colour
// is only taken up by shapes drawn afterwards. The line on layer 0 keeps width 1.
TEST(CanvasLayers, PenSettersReachExistingAndLaterShapes) {
    TVarnelCanvas c;
    const int track = c.LayerOpen(QStringLiteral("Track"));
    const long onTrack = c.DrawLine(0, 0, 1, 1, track);
    const long elsewhere = c.DrawLine(0, 0, 1, 1, 0);
    c.SetLayerPenWidth(track, 4);
    c.SetLayerPenFg(track, 0x00FF00);
    c.SetLayerBrushFg(track, 0x123456);
    EXPECT_EQ(c.GetShapePenWidth(onTrack), 4);
    EXPECT_EQ(c.GetShapePenFg(onTrack), 0x00FF00);
    EXPECT_EQ(c.GetShapeBrushFg(onTrack), 0xFFFFFF) << "the brush colour reaches no existing shape";
    EXPECT_EQ(c.GetShapePenWidth(elsewhere), 1);
    // The circle is drawn after all three settings, so it inherits pen width 4 and brush 0x123456
    // from the layer.
    const long later = c.DrawCircle(0, 0, 1, track);
    EXPECT_EQ(c.GetShapePenWidth(later), 4);
    EXPECT_EQ(c.GetShapeBrushFg(later), 0x123456);
}

// Setting a layer's pen again to the same colour and width reaches every shape of the layer whatever
// happened to the drawing since the last setting (a track layer is set on every track segment).
TEST(CanvasLayers, PenSetAgainReachesShapesChangedSinceTheLastSetting) {
    // Each step builds its own Fixture, so one step's change never carries into the next.
    struct Fixture {
        TVarnelCanvas c;
        int track = 0, other = 0;
        long first = 0, last = 0, aside = 0;
    };
    // Builds a blue-pen "other" layer with one line and a "track" layer of 300 lines. It then sets
    // the track pen to green, width 2, once, so that each step tests setting the same values a
    // second time.
    const auto make = [](Fixture& f) {
        f.track = f.c.LayerOpen(QStringLiteral("track"));
        f.other = f.c.LayerOpen(QStringLiteral("other"));
        f.c.SetLayerPenFg(f.other, 0x0000FF);
        f.aside = f.c.DrawLine(0, 0, 5, 5, f.other);
        for (int i = 0; i < 300; ++i) {
            const long n = f.c.DrawLine(i, 0, i + 1, 0, f.track);
            if (i == 0) f.first = n;
            f.last = n;
        }
        f.c.SetLayerPenFg(f.track, 0x00FF00);
        f.c.SetLayerPenWidth(f.track, 2);
    };
    // Each entry changes the drawing a different way between the two identical settings: shape
    // setters, moving a shape onto the layer, a mode-1 layer copy, a direct push into Shapes, a
    // pen edited through FindShape and then ShapesChanged, a delete followed by an append, a
    // reorder, and the layer pen switched to another colour.
    const struct {
        const char* step;
        std::function<void(Fixture&)> change;
    } steps[] = {
        {"shape pens set",
         [](Fixture& f) {
             f.c.SetShapePenFg(f.first, 0x123456);
             f.c.SetShapePenWidth(f.first, 7);
         }},
        {"a shape moved onto the layer", [](Fixture& f) { f.c.ShapeToLayer(f.aside, f.track); }},
        {"a layer copied onto it", [](Fixture& f) { f.c.LayerCopy(f.other, f.track, 1); }},
        {"appended directly to the list",
         [](Fixture& f) {
             // This skips the draw calls, so the canvas's numbering is not used and ShapeCount is
             // raised by hand.
             auto line = std::make_unique<TVLine>();
             line->Type = stLine;
             line->Layer = f.track;
             line->PenFg = 0x123456;
             line->PenWidth = 7;
             f.c.Shapes.push_back(std::move(line));
             ++f.c.ShapeCount;
         }},
        {"a pen changed directly, then told",
         [](Fixture& f) {
             f.c.FindShape(f.last)->PenFg = 0x123456;
             f.c.FindShape(f.last)->PenWidth = 7;
             f.c.ShapesChanged();
         }},
        {"the last deleted, a shape of another pen appended in its place",
         [](Fixture& f) {
             f.c.ShapeDelete(f.last);
             auto line = std::make_unique<TVLine>();
             line->Type = stLine;
             line->Layer = f.track;
             line->PenFg = 0x123456;
             f.c.Shapes.push_back(std::move(line));
         }},
        {"reordered after a shape pen change",
         [](Fixture& f) {
             f.c.SetShapePenFg(f.last, 0x123456);
             f.c.ShapeToBack(f.last);
         }},
        {"the pen set to another colour and back", [](Fixture& f) { f.c.SetLayerPenFg(f.track, 0x123456); }},
    };
    // After each change, green and width 2 are set again. Every shape whose Layer is track must
    // carry both. At least 300 must be on track, and 301 when a shape was moved, copied or
    // appended.
    for (const auto& s : steps) {
        Fixture f;
        make(f);
        s.change(f);
        f.c.SetLayerPenFg(f.track, 0x00FF00);
        f.c.SetLayerPenWidth(f.track, 2);
        int onTrack = 0;
        for (const auto& shape : f.c.Shapes) {
            if (shape->Layer != f.track) continue;
            ++onTrack;
            EXPECT_EQ(shape->PenFg, 0x00FF00) << s.step << ", shape " << shape->Number;
            EXPECT_EQ(shape->PenWidth, 2) << s.step << ", shape " << shape->Number;
        }
        EXPECT_GE(onTrack, 300) << s.step;
    }
    // Other layers keep their pens.
    Fixture f;
    // With no step applied, setting track leaves the aside line on "other" with its blue pen.
    make(f);
    f.c.SetLayerPenFg(f.track, 0x00FF00);
    EXPECT_EQ(f.c.GetShapePenFg(f.aside), 0x0000FF);
}

// Mode 0 leaves the point on layer 2 but still sets Dirty. Mode 1 moves it to layer 5 although no
// layer has id 5, and it creates no layer: the list stays Default, A and B.
TEST(CanvasLayers, CopyMovesShapesOnlyInModeOne) {
    TVarnelCanvas c;
    c.LayerOpen(QStringLiteral("A"));
    c.LayerOpen(QStringLiteral("B"));
    const long s = c.DrawPoint(0, 0, 2);
    c.Dirty = false;
    c.LayerCopy(2, 5, 0);
    EXPECT_EQ(c.GetShapeOnLayer(s), 2);
    EXPECT_TRUE(c.Dirty);
    c.LayerCopy(2, 5, 1);
    EXPECT_EQ(c.GetShapeOnLayer(s), 5) << "moved even though no layer 5 exists";
    EXPECT_EQ(c.Layers.size(), 3u);
}

// Selecting with true appends the layer's shape numbers in drawing order without checking for
// duplicates, so two calls give s1, s3, s1, s3. With false, layer 0's shapes replace the whole
// list, leaving only s2.
TEST(CanvasLayers, SelectAndDeselectByLayer) {
    TVarnelCanvas c;
    const int a = c.LayerOpen(QStringLiteral("A"));
    const long s1 = c.DrawPoint(0, 0, a);
    const long s2 = c.DrawPoint(0, 0, 0);
    const long s3 = c.DrawPoint(0, 0, a);
    c.LayerSelectShapes(a, true);
    c.LayerSelectShapes(a, true);
    EXPECT_EQ(c.SelectedNumbers, (std::vector<long>{s1, s3, s1, s3}));
    c.LayerSelectShapes(0, false);
    EXPECT_EQ(c.SelectedNumbers, (std::vector<long>{s2}));
    EXPECT_FALSE(c.GetShapeIsSelected(s1));

    // Numbers of shapes on the layer go; numbers of shapes that no longer exist stay.
    c.LayerSelectShapes(a, true);
    c.SelectedNumbers.push_back(99);
    c.LayerDeselectShapes(a);
    EXPECT_EQ(c.SelectedNumbers, (std::vector<long>{s2, 99}));
    EXPECT_FALSE(c.GetShapeIsSelected(s3));
    EXPECT_TRUE(c.GetShapeIsSelected(s2));
}

// The DXF name gets the prefix "_dxf_", is flagged Imported, and the new layer becomes current. A
// second call with the same DXF name returns the same id and leaves current on layer 0, which
// LayerOpen("Default") chose. FindBlock matches names case-sensitively.
TEST(CanvasLayers, DXFLayersAndBlocks) {
    TVarnelCanvas c;
    const int walls = c.GetOrCreateDXFLayer(QStringLiteral("WALLS"));
    ASSERT_NE(c.FindLayer(walls), nullptr);
    EXPECT_EQ(c.FindLayer(walls)->Name, QStringLiteral("_dxf_WALLS"));
    EXPECT_TRUE(c.FindLayer(walls)->Imported);
    EXPECT_EQ(c.CurrentLayer, walls);
    c.LayerOpen(QStringLiteral("Default"));
    EXPECT_EQ(c.GetOrCreateDXFLayer(QStringLiteral("WALLS")), walls);
    EXPECT_EQ(c.CurrentLayer, 0) << "an existing DXF layer does not become current";

    auto block = std::make_unique<TVBlock>();
    block->Name = QStringLiteral("Anchor");
    TVBlock* raw = block.get();
    c.Blocks.push_back(std::move(block));
    EXPECT_EQ(c.FindBlock(QStringLiteral("Anchor")), raw);
    EXPECT_EQ(c.FindBlock(QStringLiteral("anchor")), nullptr);
}

// ---- lookups by position

TEST(CanvasLookup, ShapeAtPicksTheTopmostVisibleShapeWithinFivePixels) {
    TVarnelCanvas c;
    // Traced: 1000 world units over 500 pixels is 2 units per pixel, so the five-pixel reach is 10
    // world units.
    c.resize(500, 300); // world width 1000 on 500 pixels: 10 world units
    const long lower = c.DrawCircle(100, 100, 50, 0);
    const long upper = c.DrawLine(40, 100, 60, 100, 0);
    // (50, 100) lies on the circle's left rim (100 − 50) and on the line. The line was drawn
    // later, so it wins until it is hidden.
    EXPECT_EQ(c.GetShapeAt(50, 100), upper);
    c.FindShape(upper)->Visible = false;
    EXPECT_EQ(c.GetShapeAt(50, 100), lower);
    // The rim is at y = 150, so 160 is 10 units away and hits, while 160.5 is 10.5 away and
    // misses. ShapeHitTest agrees with GetShapeAt.
    EXPECT_EQ(c.GetShapeAt(100, 160), lower) << "10 units from the rim";
    EXPECT_EQ(c.GetShapeAt(100, 160.5), -1);
    EXPECT_EQ(c.ShapeHitTest(100, 160), lower);
}

// ---- accessors that do and do not mark the drawing

TEST(CanvasAccessors, NotesDoNotMarkTheDrawingButTextDoes) {
    // Notes leave Dirty false, while text sets it. Changing Text does not touch DisplayText, which
    // keeps "Drawn".
    TVarnelCanvas c;
    const long t = c.TextAdd(0, QStringLiteral("Drawn"), 0, 0, 0);
    c.Dirty = false;
    c.SetShapeNotes(t, QStringLiteral("note"));
    EXPECT_FALSE(c.Dirty);
    EXPECT_EQ(c.GetShapeNotes(t), QStringLiteral("note"));
    c.SetShapeText(t, QStringLiteral("changed"));
    EXPECT_TRUE(c.Dirty);
    EXPECT_EQ(c.GetShapeText(t), QStringLiteral("changed"));
    EXPECT_EQ(static_cast<TVText*>(c.FindShape(t))->DisplayText, QStringLiteral("Drawn"));
    // 259 is stored as a byte, so 259 − 256 leaves 3.
    c.SetShapeBrushStyle(t, 256 + 3);
    EXPECT_EQ(c.GetShapeBrushStyle(t), 3) << "stored as a byte";
}

// ---- fonts

TEST(CanvasFonts, FontOpenSpecs) {
    // Each spec is "name,size,flags". "txt" in any case keeps the name Arial. A size that does not
    // parse keeps 10, including " 9" with its leading space. An empty name stays empty. Flags pick
    // up b and i in either case, and a negative size is kept.
    struct Case {
        const char* spec;
        const char* name;
        int size;
        bool bold, italic;
    };
    const Case cases[] = {
        {"Courier New,12,bi", "Courier New", 12, true, true},
        {"txt", "Arial", 10, false, false},
        {"TxT,14", "Arial", 14, false, false},
        {"Arial,large", "Arial", 10, false, false},
        {",8", "", 8, false, false},
        {"Tahoma, 9", "Tahoma", 10, false, false}, // nothing trimmed: " 9" is not a decimal integer
        {"Tahoma,9,B", "Tahoma", 9, true, false},
        {"Tahoma,9,", "Tahoma", 9, false, false},
        {"Tahoma,-3,x", "Tahoma", -3, false, false},
        {"Verdana", "Verdana", 10, false, false},
    };
    TVarnelCanvas c;
    // Starts at 1 because the constructor's Arial font is at index 0, and each FontOpen appends
    // one entry.
    int expectedIndex = 1;
    for (const Case& k : cases) {
        EXPECT_EQ(c.FontOpen(QString::fromUtf8(k.spec), 0), expectedIndex++) << k.spec;
        const TVFont& f = c.Fonts.back();
        EXPECT_EQ(f.Name, QString::fromUtf8(k.name)) << k.spec;
        EXPECT_EQ(f.Size, k.size) << k.spec;
        EXPECT_EQ(f.Bold, k.bold) << k.spec;
        EXPECT_EQ(f.Italic, k.italic) << k.spec;
    }
}

// The reset sets both text alignments back to 0 from any value.
TEST(CanvasFonts, BehaviorResetClearsTheAlignment) {
    TVarnelCanvas c;
    c.TextHAlign = 2;
    c.TextVAlign = 1;
    c.CadFontBehaviorReset();
    EXPECT_EQ(c.TextHAlign, 0);
    EXPECT_EQ(c.TextVAlign, 0);
}

} // namespace
