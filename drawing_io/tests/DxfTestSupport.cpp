/*
 * Provides the helpers for the drawing import/export tests: whole-file writing and reading,
 * line-end conversion of DXF text, running python3 without a shell, and a one-line-per-shape text
 * dump of a canvas. Dump walks the canvas shapes in order, and ShapeLine picks the fields from
 * each shape's class. CompareDumps splits each dump line with Tokens and compares numbers within a
 * tolerance and all other tokens exactly.
 */
#include "drawing_io/tests/DxfTestSupport.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <cmath>
#include <cstdio>

namespace varnel::testing {

bool WriteFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    // A short write counts as failure, so true means every byte reached the file.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& file) {
    QFile f(file);
    // A file that cannot be opened gives an empty array, just as an empty file does.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray DxfText(const char* lf, const QByteArray& lineEnd) {
    QByteArray text(lf);
    if (lineEnd != "\n") text.replace("\n", lineEnd);
    return text;
}

std::optional<QByteArray> RunPython(const QString& script, const QStringList& args) {
    QProcess p;
    // The script follows -c and the extra arguments follow it, so Python sees them as
    // sys.argv[1:].
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    // A timeout after 120 seconds, a crash and a nonzero exit code all give nullopt.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "python failed: %s\n", p.readAllStandardError().constData());
        return std::nullopt;
    }
    return p.readAllStandardOutput();
}

namespace {

QString Num(double v) {
    // This is the shortest text that reads back to the same double, so 1.0 becomes "1" and 0.1
    // becomes "0.1".
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString ShapeLine(const TVarnelCanvas& canvas, const TVShape& s, bool withStyle) {
    QStringList t{QString::number(s.Type)};
    if (withStyle) {
        const TVLayer* layer = canvas.FindLayer(s.Layer);
        t << (layer ? layer->Name : QStringLiteral("?"));
        // Only the low 24 bits are kept, padded to six hex digits, so 0xFF becomes "0000ff".
        t << QStringLiteral("%1").arg(static_cast<unsigned>(s.PenFg) & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
    }
    // The class found by dynamic_cast chooses the fields; a shape of any other class gets only its
    // type and style columns.
    if (const auto* l = dynamic_cast<const TVLine*>(&s)) {
        t << Num(l->X1) << Num(l->Y1) << Num(l->X2) << Num(l->Y2);
    } else if (const auto* r = dynamic_cast<const TVRectangle*>(&s)) {
        t << Num(r->X1) << Num(r->Y1) << Num(r->X2) << Num(r->Y2) << Num(r->Value);
    } else if (const auto* c = dynamic_cast<const TVCircle*>(&s)) {
        t << Num(c->CX) << Num(c->CY) << Num(c->Radius);
    } else if (const auto* p = dynamic_cast<const TVPolyline*>(&s)) {
        t << QString::number(p->PointCount());
        for (const QPointF& v : p->Points)
            t << Num(v.x()) << Num(v.y());
    } else if (const auto* pt = dynamic_cast<const TVPoint*>(&s)) {
        t << Num(pt->X) << Num(pt->Y);
    } else if (const auto* tx = dynamic_cast<const TVText*>(&s)) {
        // The caption goes last behind "|" so that Tokens keeps its spaces as one token.
        t << Num(tx->X) << Num(tx->Y) << Num(tx->Height) << Num(tx->Angle)
          << QStringLiteral("|") + tx->Caption();
    }
    return t.join(QLatin1Char(' '));
}

QStringList Dump(const TVarnelCanvas& canvas, bool withStyle) {
    QStringList lines;
    for (const auto& shape : canvas.Shapes)
        lines << ShapeLine(canvas, *shape, withStyle);
    return lines;
}

// Splits a dump line into tokens; a caption (after " |") stays one token.
QStringList Tokens(const QString& line) {
    const qsizetype bar = line.indexOf(QStringLiteral(" |"));
    QStringList t = (bar < 0 ? line : line.left(bar)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (bar >= 0) t << line.mid(bar + 1);
    return t;
}

} // namespace

QStringList DumpShapes(const TVarnelCanvas& canvas) {
    return Dump(canvas, true);
}

QStringList DumpGeometry(const TVarnelCanvas& canvas) {
    return Dump(canvas, false);
}

QString CompareDumps(const QStringList& actual, const QStringList& expected, double tolerance) {
    // Running to the longer list lets the first surplus line be reported as missing or extra.
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        if (i >= actual.size()) return QStringLiteral("missing shape %1: %2").arg(i).arg(expected[i]);
        if (i >= expected.size()) return QStringLiteral("extra shape %1: %2").arg(i).arg(actual[i]);
        const QStringList a = Tokens(actual[i]), e = Tokens(expected[i]);
        bool same = a.size() == e.size();
        for (qsizetype k = 0; same && k < a.size(); ++k) {
            if (a[k] == e[k]) continue;
            bool okA = false, okE = false;
            const double va = a[k].toDouble(&okA), ve = e[k].toDouble(&okE);
            // The tolerance is absolute when |expected| is at most 1 and relative above that: with
            // 1e-9, an expected 1000 allows a difference of 1e-6.
            same = okA && okE && std::fabs(va - ve) <= tolerance * std::max(1.0, std::fabs(ve));
        }
        if (!same)
            return QStringLiteral("shape %1 differs:\n  actual   %2\n  expected %3")
                .arg(i)
                .arg(actual[i], expected[i]);
    }
    return {};
}

} // namespace varnel::testing
