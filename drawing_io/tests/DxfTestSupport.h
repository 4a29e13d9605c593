// Helpers of the drawing import/export tests: files in a temporary folder, Python with ezdxf run
// without a shell, and a text dump of the canvas's shapes so that tests compare data, not pixels.
#pragma once

#include "canvas/VarnelCanvas.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace varnel::testing {

// Writes the bytes to the file; false on any error.
bool WriteFile(const QString& file, const QByteArray& bytes);
QByteArray ReadFile(const QString& file);

// Turns "\n"-separated lines into a DXF text with the given line end.
QByteArray DxfText(const char* lf, const QByteArray& crlf = "\n");

// Runs /usr/bin/python3 -c script with arguments; its standard output, or nothing when it fails
// (the error output goes to the test log).
std::optional<QByteArray> RunPython(const QString& script, const QStringList& args = {});

// One line per shape, in drawing order:
//   3  <layer> <pen> x1 y1 x2 y2          line
//   19 <layer> <pen> cx cy r              circle
//   5|6 <layer> <pen> <n> x0 y0 ...       polyline, polygon (closed)
//   17 <layer> <pen> x y                  point
//   11 <layer> <pen> x y height angle |caption
//   1  <layer> <pen> x1 y1 x2 y2 value    rectangle
// <layer> is the layer's name ("?" when none), <pen> the pen colour as six hex digits, numbers in
// shortest round-trip form.
QStringList DumpShapes(const TVarnelCanvas& canvas);
// The same with <layer> and <pen> left out: the geometry only.
QStringList DumpGeometry(const TVarnelCanvas& canvas);

// Compares two dumps token by token: numbers within `tolerance` (relative for magnitudes above 1),
// every other token exactly. Empty when they agree, else a description of the first difference.
QString CompareDumps(const QStringList& actual, const QStringList& expected, double tolerance = 1e-9);

} // namespace varnel::testing
