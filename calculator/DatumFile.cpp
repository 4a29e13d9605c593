/*
 * Converts a DatumDefinition to and from the ten-line ".datum" text, and reads or writes such
 * files. The table kFileOrder, made of member pointers, is the one place the file order is set.
 * Both DatumFileLines and DatumFromFileLines walk it, so the writer and the reader use the same
 * order. Reading decodes the bytes, splits them into lines and maps those lines to fields. Writing
 * joins the fields with AnsiLines and hands the bytes to WriteWholeFile.
 */
#include "calculator/DatumFile.h"
#include "platform/SaveFile.h"

#include "platform/AnsiText.h"

#include <QFile>
#include <QStringDecoder>

namespace varnel {

namespace {

// The fields in file order.
constexpr QString DatumDefinition::*kFileOrder[10] = {
    &DatumDefinition::name, &DatumDefinition::ds,
    &DatumDefinition::rx,   &DatumDefinition::ry,
    &DatumDefinition::rz,   &DatumDefinition::dx,
    &DatumDefinition::dy,   &DatumDefinition::dz,
    &DatumDefinition::a,    &DatumDefinition::inverseFlattening,
};

// Splits at LF, CR LF or a lone CR; a final line end adds no empty line.
QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r') continue;
        lines.append(text.mid(start, i - start));
        // A CR directly followed by LF is one line end, so i skips the LF instead of closing an
        // empty line. For example, "a\r\nb" gives "a","b", while "a\r\rb" gives "a","","b".
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    // Text after the last line end becomes the final line. Text that ends in a line end adds
    // nothing more, and empty text gives an empty list.
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

} // namespace

QStringList DatumFileLines(const DatumDefinition& datum) {
    QStringList lines;
    for (const auto field : kFileOrder)
        lines.append(datum.*field);
    return lines;
}

DatumDefinition DatumFromFileLines(const QStringList& lines) {
    DatumDefinition datum;
    // Stops at ten lines or at the end of the list, whichever comes first. Fields past a short
    // list keep the empty default.
    for (int i = 0; i < 10 && i < lines.size(); ++i)
        datum.*kFileOrder[i] = lines.at(i);
    return datum;
}

QByteArray DatumFileBytes(const DatumDefinition& datum) {
    return AnsiLines(DatumFileLines(datum));
}

DatumDefinition ParseDatumFile(QByteArrayView bytes) {
    QString text;
    // Only a recognised byte-order mark selects a Unicode decoder. All other bytes are read as
    // Windows-1254.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom); // skips the byte-order mark
        text = decoder.decode(bytes);
    } else {
        text = AnsiToString(bytes);
    }
    return DatumFromFileLines(SplitLines(text));
}

bool ReadDatumFile(const QString& path, DatumDefinition& datum, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The error state is checked after readAll as well as at open. Both failures give the same
    // message format.
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    datum = ParseDatumFile(bytes);
    return true;
}

bool WriteDatumFile(const QString& path, const DatumDefinition& datum, QString& error) {
    QString reason;
    bool created = false;
    // WriteWholeFile sets created, which lets WholeFileFailureText choose between the create
    // message and the write message.
    if (WriteWholeFile(path, DatumFileBytes(datum), &reason, &created)) return true;
    error = WholeFileFailureText(path, reason, created);
    return false;
}

} // namespace varnel
