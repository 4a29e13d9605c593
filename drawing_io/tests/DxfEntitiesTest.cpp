// The entity conversion of the DXF import: colours and widths, curves made polylines, solids,
// polylines, texts and MTEXT, INSERTs of blocks; hand-written records for the edge cases, and
// drawings written by ezdxf in R12, R2000 and R2013 checked against ezdxf's own reading of them.
#include "drawing_io/tests/DxfFixture.h"
#include "platform/testing/ReferenceTool.h"

#include <QFile>
#include <array>
#include <cmath>

using namespace varnel;
using namespace varnel::testing;

namespace {

class DxfEntities : public DxfFixture {
  protected:
    const TVPolyline& Poly(std::size_t i) const {
        const auto* p = dynamic_cast<const TVPolyline*>(canvas->Shapes.at(i).get());
        EXPECT_NE(p, nullptr) << "shape " << i;
        static const TVPolyline none;
        return p ? *p : none;
    }
};

void ExpectVertex(const TVPolyline& p, int i, double x, double y) {
    EXPECT_NEAR(p.GetPointX(i), x, 1e-9) << "vertex " << i;
    EXPECT_NEAR(p.GetPointY(i), y, 1e-9) << "vertex " << i;
}

TEST_F(DxfEntities, PenColourAndWidthRules) {
    // The layer "Red" is red in the table and three pixels wide on the canvas.
    canvas->SetLayerPenWidth(canvas->GetOrCreateDXFLayer("Red"), 3);
    const QByteArray file = Section("TABLES", "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nRed\n62\n1\n0\nENDTAB\n") +
                            EntitiesFile("0\nLINE\n8\nRed\n62\n256\n" // by layer
                                         "0\nLINE\n8\nRed\n62\n3\n"   // its own colour
                                         "0\nLINE\n8\nRed\n62\n0\n"   // by block: the layer's
                                         "0\nLINE\n8\nNowhere\n"      // no table entry, no colour
                                         "0\nCIRCLE\n8\nRed\n62\n5\n"
                                         "0\nARC\n8\nRed\n"
                                         "0\nPOINT\n8\nRed\n62\n3\n" // points and texts ignore 62
                                         "0\nTEXT\n8\nRed\n62\n3\n1\nT\n"
                                         "0\nSOLID\n8\nRed\n62\n2\n");
    ASSERT_TRUE(Load(file));
    const struct {
        int type;
        TColor pen;
        int width;
    } expected[] = {{stLine, 0x0000FF, 3},  {stLine, 0x00FF00, 3},   {stLine, 0x0000FF, 3},
                    {stLine, 0, 1},         {stCircle, 0xFF0000, 3}, {stPolyline, 0x0000FF, 1},
                    {stPoint, 0x0000FF, 3}, {stText, 0x0000FF, 1},   {stPolygon, 0x00FFFF, 1}};
    ASSERT_EQ(canvas->Shapes.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TVShape& s = *canvas->Shapes[i];
        EXPECT_EQ(s.Type, expected[i].type) << i;
        EXPECT_EQ(s.PenFg, expected[i].pen) << i;
        EXPECT_EQ(s.PenWidth, expected[i].width) << i;
        EXPECT_EQ(s.Number, static_cast<long>(i + 1));
        EXPECT_EQ(s.BrushStyle, bsClear);
        EXPECT_TRUE(s.Visible);
    }
    EXPECT_EQ(dynamic_cast<const TVPoint&>(*canvas->Shapes[6]).Size, 3);
    EXPECT_EQ(canvas->ShapeCount, 9);
}

TEST_F(DxfEntities, ArcsAre21VerticesCounterClockwise) {
    ASSERT_TRUE(Load(EntitiesFile("0\nARC\n10\n0\n20\n0\n40\n10\n50\n90\n51\n0\n"   // sweeps 270°
                                  "0\nARC\n10\n0\n20\n0\n40\n10\n50\n350\n51\n10\n" // sweeps 20° through 0°
                                  "0\nARC\n10\n0\n20\n0\n40\n10\n50\n30\n51\n30\n"  // no sweep
                                  "0\nARC\n10\n3\n20\n4\n")));                      // all defaults
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Poly(i).PointCount(), 21);
        EXPECT_EQ(Poly(i).Type, stPolyline);
        EXPECT_FALSE(Poly(i).Closed);
    }
    ExpectVertex(Poly(0), 0, 0, 10);
    ExpectVertex(Poly(0), 10, -7.0710678118654752, -7.0710678118654752); // 225°
    ExpectVertex(Poly(0), 20, 10, 0);
    ExpectVertex(Poly(1), 0, 9.8480775301220806, -1.7364817766693035);
    ExpectVertex(Poly(1), 10, 10, 0);
    ExpectVertex(Poly(1), 20, 9.8480775301220806, 1.7364817766693035);
    for (int v = 0; v <= 20; ++v) {
        ExpectVertex(Poly(2), v, 8.6602540378443865, 5);
        ExpectVertex(Poly(3), v, 3, 4);
    }
}

TEST_F(DxfEntities, EllipsesAre37VerticesClosedWhenFull) {
    ASSERT_TRUE(
        Load(EntitiesFile("0\nELLIPSE\n10\n1\n20\n2\n11\n10\n21\n0\n40\n0.5\n41\n0\n42\n3.141592653589793\n"
                          "0\nELLIPSE\n11\n10\n21\n0\n40\n0.5\n41\n0\n42\n6.28\n"
                          "0\nELLIPSE\n11\n0\n21\n5\n40\n0.5\n")));
    EXPECT_EQ(Poly(0).Type, stPolyline);
    EXPECT_FALSE(Poly(0).Closed);
    EXPECT_EQ(Poly(0).PointCount(), 37);
    ExpectVertex(Poly(0), 0, 11, 2);
    ExpectVertex(Poly(0), 18, 1, 7); // a quarter: the minor axis end, 0.5 x 10 above the centre
    ExpectVertex(Poly(0), 36, -9, 2);

    EXPECT_EQ(Poly(1).Type, stPolygon) << "6.28 counts as a full turn";
    EXPECT_TRUE(Poly(1).Closed);

    // Default parameters: the whole ellipse, its major axis pointing up (rotated 90°).
    EXPECT_EQ(Poly(2).Type, stPolygon);
    ExpectVertex(Poly(2), 0, 0, 5);
    ExpectVertex(Poly(2), 9, -2.5, 0);
    ExpectVertex(Poly(2), 36, 0, 5);
}

TEST_F(DxfEntities, SolidsAndTracesAreClosedPolygons) {
    ASSERT_TRUE(Load(EntitiesFile("0\nSOLID\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n"
                                  "0\nTRACE\n10\n0\n20\n0\n11\n2\n21\n0\n12\n1\n22\n1\n13\n1\n23\n1\n"
                                  "0\nSOLID\n12\n5\n22\n5\n")));
    EXPECT_EQ(DumpGeometry(*canvas), (QStringList{
                                         "6 4 0 0 1 0 1 1 0 1", // corners 1, 2, 4, 3
                                         "6 3 0 0 2 0 1 1",     // third corner = fourth: a triangle
                                         "6 4 0 0 0 0 0 0 5 5", // corners 2 and 4 default to 0
                                     }));
    EXPECT_TRUE(Poly(0).Closed);
}

TEST_F(DxfEntities, PolylinesNeedTwoVertices) {
    ASSERT_TRUE(Load(
        EntitiesFile("0\nLWPOLYLINE\n90\n3\n70\n1\n10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n3\n"
                     "0\nLWPOLYLINE\n10\n9\n20\n9\n"                      // one vertex: nothing
                     "0\nLWPOLYLINE\n10\n0\n20\n0\n20\n7\n10\n1\n20\n1\n" // a lone 20 adds nothing
                     "0\nPOLYLINE\n70\n1\n"
                     "0\nVERTEX\n10\n1\n20\n1\n0\nVERTEX\n10\n2\n20\n1\n42\n0.5\n0\nVERTEX\n10\n2\n20\n2\n"
                     "0\nSEQEND\n"
                     "0\nPOLYLINE\n0\nSEQEND\n" // no vertices: nothing
                     "0\nPOLYLINE\n0\nVERTEX\n0\nVERTEX\n21\n5\n0\nSEQEND\n")));
    EXPECT_EQ(DumpGeometry(*canvas), (QStringList{
                                         "6 3 0 0 4 0 4 3",
                                         "5 2 0 0 1 1",
                                         "6 3 1 1 2 1 2 2",
                                         "5 2 0 0 0 0",
                                     }));
    EXPECT_TRUE(Poly(0).Closed);
    EXPECT_FALSE(Poly(1).Closed);
    EXPECT_EQ((std::array{Poly(0).MinX, Poly(0).MinY, Poly(0).MaxX, Poly(0).MaxY}),
              (std::array{0.0, 0.0, 4.0, 3.0}));
}

TEST_F(DxfEntities, SplinesFollowTheirControlPoints) {
    ASSERT_TRUE(Load(EntitiesFile(
        "0\nSPLINE\n70\n11\n71\n3\n40\n0\n40\n1\n10\n0\n20\n0\n30\n0\n10\n1\n20\n2\n10\n3\n20\n3\n"
        "11\n9\n21\n9\n" // fit points are not read
        "0\nSPLINE\n70\n8\n10\n0\n20\n0\n10\n5\n20\n1\n"
        "0\nSPLINE\n10\n0\n20\n0\n10\n1\n")));
    EXPECT_EQ(DumpGeometry(*canvas), (QStringList{"6 3 0 0 1 2 3 3", "5 2 0 0 5 1"}));
}

TEST_F(DxfEntities, TextsAndTheirHeights) {
    ASSERT_TRUE(Load(EntitiesFile("0\nTEXT\n8\nT\n10\n3\n20\n4\n50\n30\n1\n  Padded  \n"
                                  "0\nTEXT\n40\n0\n1\nZero\n"
                                  "0\nTEXT\n40\n0.05\n1\nSmall\n"
                                  "0\nTEXT\n40\n0.2\n1\nKept\n"
                                  "0\nTEXT\n40\n-4\n1\nNegative\n"
                                  "0\nTEXT\n40\n5\n3\nPrompt\n1\nValue\n" // TEXT has no chunks
                                  "0\nTEXT\n40\n5\n1\n\n")));             // empty: nothing
    EXPECT_EQ(DumpGeometry(*canvas), (QStringList{
                                         "11 3 4 2.5 30 |Padded",
                                         "11 0 0 2.5 0 |Zero",
                                         "11 0 0 2.5 0 |Small",
                                         "11 0 0 0.2 0 |Kept",
                                         "11 0 0 2.5 0 |Negative",
                                         "11 0 0 5 0 |Value",
                                     }));
    const auto& t = dynamic_cast<const TVText&>(*canvas->Shapes[0]);
    EXPECT_EQ(t.Text(), "Padded");
    EXPECT_EQ(t.FontName, "Arial");
    EXPECT_EQ(t.FontIndex, -1);
    EXPECT_EQ(t.HAlign, 0);
    EXPECT_EQ(t.VAlign, 2) << "the insertion point is the bottom-left corner";
    EXPECT_FALSE(t.Bold);
    EXPECT_FALSE(t.Italic);
    EXPECT_EQ((std::array{t.MinX, t.MaxX, t.MinY, t.MaxY}), (std::array{3.0, 63.0, -6.0, 14.0}));
}

TEST_F(DxfEntities, LongMTextKeepsEveryChunkInOrder) {
    // Chunks of a long text are joined before the last part; the blank at the end of the first
    // chunk stays, and the formatting codes across a chunk border are still removed.
    ASSERT_TRUE(Load(EntitiesFile("0\nMTEXT\n10\n1\n20\n2\n40\n3\n"
                                  "3\nThe quick brown \n"
                                  "3\nfox jumps\\\n"
                                  "1\nPover the \\fArial|b1;lazy dog \n"
                                  "0\nMTEXT\n1\nFirst\\PSecond line\n")));
    EXPECT_EQ(DumpGeometry(*canvas), (QStringList{
                                         "11 1 2 3 0 |The quick brown fox jumps over the lazy dog",
                                         "11 0 0 2.5 0 |First Second line",
                                     }));
}

TEST_F(DxfEntities, InsertCopiesTheBlockLinesTransformed) {
    const QByteArray blocks = Section(
        "BLOCKS", "0\nBLOCK\n2\nBOX\n10\n10\n20\n10\n0\nLINE\n10\n10\n20\n10\n11\n20\n21\n10\n0\nENDBLK\n");
    const QByteArray tables = Section("TABLES", "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nG\n62\n3\n0\nENDTAB\n");
    ASSERT_TRUE(Load(tables + blocks +
                     EntitiesFile("0\nINSERT\n2\nBOX\n8\nG\n10\n100\n20\n200\n41\n2\n42\n2\n50\n90\n"
                                  "0\nINSERT\n2\nBOX\n62\n1\n10\n0\n20\n0\n41\n2\n42\n3\n"
                                  "0\nINSERT\n2\nbox\n8\nLost\n"                   // another name
                                  "0\nINSERT\n2\nBOX\n8\nG\n10\n5\n20\n5\n66\n1\n" // attributes follow
                                  "0\nATTRIB\n8\nG\n2\nTAG\n1\nvalue\n0\nSEQEND\n")));
    const QStringList dump = DumpShapes(*canvas);
    ASSERT_EQ(dump.size(), 3);
    EXPECT_EQ(CompareDumps(dump,
                           {
                               "3 _dxf_G 000000 100 200 100 220", // the layer's colour is not taken
                               "3 _dxf_0 0000ff 0 0 20 0",
                               "3 _dxf_G 000000 5 5 15 5",
                           }),
              QString());
    EXPECT_EQ(canvas->Shapes[0]->PenWidth, 1);
    EXPECT_EQ(LayerId("_dxf_Lost"), -1) << "no layer for an INSERT of a missing block";
}

TEST_F(DxfEntities, PointsComeFromDrawPoint) {
    ASSERT_TRUE(Load(EntitiesFile("0\nPOINT\n8\nP\n10\n7\n20\n8\n30\n99\n")));
    const auto& p = dynamic_cast<const TVPoint&>(*canvas->Shapes.at(0));
    EXPECT_EQ((std::array{p.X, p.Y, p.Z}), (std::array{7.0, 8.0, 0.0}));
    EXPECT_EQ(p.Size, 3);
    EXPECT_EQ(p.Layer, LayerId("_dxf_P"));
    EXPECT_EQ((std::array{p.MinX, p.MaxX}), (std::array{4.0, 10.0}));
}

// ---- drawings written by ezdxf

struct TEzdxfExpectation {
    QStringList shapes;
    QList<QPair<QString, TColor>> layers;
    int blocks = -1;
};

std::optional<TEzdxfExpectation> MakeDrawing(const QString& version, const QString& file) {
    const QString script = QStringLiteral(VARNEL_SOURCE_DIR "/drawing_io/tests/make_entities.py");
    QFile f(script);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const auto out = RunPython(QString::fromUtf8(f.readAll()), {version, file});
    if (!out) return std::nullopt;
    TEzdxfExpectation e;
    for (const QString& line : QString::fromUtf8(*out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("LAYER "))) {
            const QStringList t = line.split(QLatin1Char(' '));
            e.layers.append({t[1], static_cast<TColor>(t[2].toInt(nullptr, 16))});
        } else if (line.startsWith(QLatin1String("BLOCKS "))) {
            e.blocks = line.mid(7).toInt();
        } else {
            e.shapes << line;
        }
    }
    return e;
}

class DxfFromEzdxf : public DxfFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(DxfFromEzdxf, ImportMatchesEzdxfsReading) {
    VARNEL_REQUIRE_TOOL("ezdxf");
    const QString file = Path(QStringLiteral("drawing.dxf"));
    const auto expected = MakeDrawing(QString::fromLatin1(GetParam()), file);
    ASSERT_TRUE(expected.has_value());
    ASSERT_TRUE(Import(file));

    EXPECT_EQ(CompareDumps(DumpShapes(*canvas), expected->shapes), QString());
    for (const auto& [name, color] : expected->layers) {
        const TVLayer* layer = LayerNamed(name);
        ASSERT_NE(layer, nullptr) << name.toStdString();
        EXPECT_EQ(layer->PenFg, color) << name.toStdString();
        EXPECT_TRUE(layer->Imported);
    }
    EXPECT_EQ(static_cast<int>(canvas->Blocks.size()), expected->blocks);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages[0].startsWith(QStringLiteral("DXF loaded: %1 entities\n").arg(expected->shapes.size())))
        << messages[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfFromEzdxf, ::testing::Values("R12", "R2000", "R2013"));

TEST_F(DxfEntities, ExtrusionDirectionsPlaceEntitiesWhereEzdxfsOcsPutsThem) {
    // Mirrored entities (extrusion 0, 0, -1) landed mirrored at the wrong place, oblique ones too:
    // each point must be ezdxf's ocs().to_wcs() of it, z dropped; LINE and POINT stay world points.
    // A circle on an oblique plane kept its full radius: it is the ellipse it projects to, and a
    // line when its plane is vertical.
    VARNEL_REQUIRE_TOOL("ezdxf");
    QFile script(QStringLiteral(VARNEL_SOURCE_DIR "/drawing_io/tests/make_ocs_entities.py"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString file = Path(QStringLiteral("ocs.dxf"));
    const auto out = RunPython(QString::fromUtf8(script.readAll()), {file});
    ASSERT_TRUE(out.has_value());
    const QStringList expected = QString::fromUtf8(*out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(expected.size(), 27); // 13 shapes for each of the two extrusions, an edge-on circle
    ASSERT_TRUE(DXFLoad(*canvas, file));
    EXPECT_EQ(CompareDumps(DumpGeometry(*canvas), expected, 1e-6), QString());
}

TEST_F(DxfEntities, ExtrusionsWhoseLengthOverflowsOrUnderflowsSkipTheEntityAndAreCounted) {
    // Such a direction was taken as the world's z: each entity given in its extrusion's system is
    // skipped and counted in the summary; LINE, POINT and a 3-D POLYLINE take no system from it.
    const auto records = [](const char* n) {
        const QList<QByteArray> v = QByteArray(n).split(' ');
        const QByteArray e = "210\n" + v[0] + "\n220\n" + v[1] + "\n230\n" + v[2] + "\n";
        const QByteArray vertices = "0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n3\n20\n1\n0\nSEQEND\n";
        return "0\nCIRCLE\n10\n1\n40\n2\n" + e + "0\nARC\n40\n1\n51\n90\n" + e +
               "0\nELLIPSE\n11\n2\n40\n0.5\n" + e + "0\nSOLID\n11\n1\n22\n1\n" + e + "0\nTEXT\n1\nT\n" + e +
               "0\nMTEXT\n1\nM\n" + e + "0\nLWPOLYLINE\n10\n0\n20\n0\n10\n1\n20\n1\n" + e + "0\nPOLYLINE\n" +
               e + vertices + "0\nINSERT\n2\nB\n" + e + "0\nLINE\n11\n1\n21\n1\n" + e +
               "0\nPOINT\n10\n1\n20\n2\n" + e + "0\nPOLYLINE\n70\n8\n" + e + vertices;
    };
    const QByteArray block = Section("BLOCKS", "0\nBLOCK\n2\nB\n0\nLINE\n11\n1\n21\n1\n0\nENDBLK\n");
    const QStringList worldEntities = {"3 _dxf_0 000000 0 0 1 1", "17 _dxf_0 000000 1 2",
                                       "5 _dxf_0 000000 2 0 0 3 1"};
    const struct {
        const char* extrusion;
        bool skipped;
    } cases[] = {
        {"1e200 0 1e200", true},    // the squares overflow
        {"0 -1e300 0", true},       // one square alone
        {"1e-200 0 1e-200", true},  // the squares underflow to 0
        {"0 0 -1e-160", true},      // to a subnormal number
        {"1e-150 0 1e-150", false}, // small, but its squares are normal numbers
        {"0 0 0", false},           // no direction: the world's system, as before
    };
    for (const auto& c : cases) {
        SetUp();
        messages.clear();
        ASSERT_TRUE(Load(block + EntitiesFile(records(c.extrusion)))) << c.extrusion;
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].endsWith("\nEntities skipped, extrusion direction out of range: 9"), c.skipped)
            << c.extrusion << ": " << messages[0].toStdString();
        if (c.skipped)
            EXPECT_EQ(DumpShapes(*canvas), worldEntities) << c.extrusion;
        else
            EXPECT_EQ(canvas->Shapes.size(), 12u) << c.extrusion;
    }
    // The small direction is the plane of the unit one.
    SetUp();
    ASSERT_TRUE(Load(block + EntitiesFile(records("1e-150 0 1e-150"))));
    const QStringList small = DumpGeometry(*canvas);
    SetUp();
    ASSERT_TRUE(Load(block + EntitiesFile(records("1 0 1"))));
    EXPECT_EQ(CompareDumps(small, DumpGeometry(*canvas), 1e-12), QString());
}

TEST_F(DxfEntities, MirroredArcIsTheSameSetOfPointsAndUnmirroredRecordsAreUnchanged) {
    // ARC centre (10, 0), radius 5, 0° to 90° about (0, 0, -1): the quarter from (-15, 0) to (-10, 5).
    ASSERT_TRUE(Load(EntitiesFile("0\nARC\n10\n10\n20\n0\n40\n5\n50\n0\n51\n90\n210\n0\n220\n0\n230\n-1\n"
                                  "0\nARC\n10\n10\n20\n0\n40\n5\n50\n0\n51\n90\n"
                                  "0\nARC\n10\n10\n20\n0\n40\n5\n50\n0\n51\n90\n210\n0\n220\n0\n230\n1\n")));
    ExpectVertex(Poly(0), 0, -15, 0);
    ExpectVertex(Poly(0), 20, -10, 5);
    for (int i = 0; i <= 20; ++i) {
        const QPointF p = Poly(0).Points[static_cast<std::size_t>(i)];
        EXPECT_NEAR(std::hypot(p.x() + 10, p.y()), 5, 1e-9) << i;
        EXPECT_LE(p.x(), -10 + 1e-9) << i;
        EXPECT_GE(p.y(), -1e-9) << i;
    }
    // Without an extrusion, and with the world's own, the arc is as it always was.
    EXPECT_EQ(Poly(1).Points, Poly(2).Points);
    ExpectVertex(Poly(1), 0, 15, 0);
    ExpectVertex(Poly(1), 20, 10, 5);
}

} // namespace
