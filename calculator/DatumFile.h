// One user datum and its ".datum" file: ten lines, one value each, in the order name, ds, rx, ry,
// rz, dx, dy, dz, a, 1/f; Windows-1254 text with CR LF, the values as typed (nothing is parsed).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace varnel {

// A datum as the texts of its fields: name, scale difference (ppm), rotations (arc-seconds),
// shifts (metres), semi-major axis (metres) and inverse flattening.
struct DatumDefinition {
    QString name, ds, rx, ry, rz, dx, dy, dz, a, inverseFlattening;

    bool operator==(const DatumDefinition&) const = default;
};

// The ten values in file order, and back: a shorter list leaves the missing values empty, values
// beyond the tenth are ignored.
QStringList DatumFileLines(const DatumDefinition& datum);
DatumDefinition DatumFromFileLines(const QStringList& lines);

// The file's bytes: each value in Windows-1254 followed by CR LF (a character the code page lacks
// becomes '?').
QByteArray DatumFileBytes(const DatumDefinition& datum);
// A file's bytes read as Windows-1254, or as UTF-8 / UTF-16 when they start with that byte-order
// mark; lines end at LF, CR LF or a lone CR and are taken verbatim.
DatumDefinition ParseDatumFile(QByteArrayView bytes);

// Reads a ".datum" file into `datum`; on failure returns false, leaves `datum` alone and sets
// `error` to "Cannot open file "<path>". <reason>".
bool ReadDatumFile(const QString& path, DatumDefinition& datum, QString& error);
// Writes the file whole through a temporary file, so the file of that name that was there before
// survives a failed write; on failure returns false with "Cannot create file "<path>". <reason>" when
// the file could not be opened or created, "Cannot write file "<path>". <reason>" when the write
// failed (WholeFileFailureText).
bool WriteDatumFile(const QString& path, const DatumDefinition& datum, QString& error);

} // namespace varnel
