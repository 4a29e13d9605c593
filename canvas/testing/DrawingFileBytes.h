// Drawing files made by tests and benchmarks from a record text of their own.
#pragma once

#include <QByteArray>
#include <cstring>
#include <zlib.h>

namespace varnel::testing {

// "VQZ1" and `text` as one zlib stream, the form the drawing file's writer gives; empty when zlib
// fails. `level` is zlib's compression level.
inline QByteArray DrawingFileBytes(const QByteArray& text, int level = Z_DEFAULT_COMPRESSION) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    QByteArray bytes(4 + static_cast<qsizetype>(size), Qt::Uninitialized);
    std::memcpy(bytes.data(), "VQZ1", 4);
    if (compress2(reinterpret_cast<Bytef*>(bytes.data() + 4), &size,
                  reinterpret_cast<const Bytef*>(text.constData()), static_cast<uLong>(text.size()),
                  level) != Z_OK)
        return {};
    bytes.resize(4 + static_cast<qsizetype>(size));
    return bytes;
}

} // namespace varnel::testing
