// Drives the drawing file reader (CadLoad) on the input as a file, compressed or plain. Asserts that
// what loads saves and loads again, and that the second save gives the same record text as the first
// (the creation time aside): load, save, load, save keeps the drawing's bytes.
#include "FuzzSupport.h"
#include "canvas/VarnelCanvas.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <zlib.h>

using namespace varnel;
using varnel::fuzz::Check;

namespace {

// The record text of a saved drawing ("VQZ1" and a zlib stream) without its "# Created on:" line.
QByteArray RecordText(const QString& file) {
    QFile f(file);
    Check(f.open(QIODevice::ReadOnly), "a saved drawing opens");
    const QByteArray bytes = f.readAll();
    Check(bytes.startsWith("VQZ1"), "a saved drawing starts with its magic");
    QByteArray text;
    z_stream z{};
    Check(inflateInit(&z) == Z_OK, "inflate starts");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData() + 4));
    z.avail_in = static_cast<uInt>(bytes.size() - 4);
    char buf[65536];
    int rc;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        Check(rc == Z_OK || rc == Z_STREAM_END, "a saved drawing inflates");
        text.append(buf, static_cast<qsizetype>(sizeof buf - z.avail_out));
    } while (rc != Z_STREAM_END);
    inflateEnd(&z);
    QByteArray out;
    for (const QByteArray& line : text.split('\n'))
        if (!line.startsWith("# Created on:")) out += line + '\n';
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString in = varnel::fuzz::ScratchFile("in.vqz", reinterpret_cast<const char*>(data), size);
    TVarnelCanvas first;
    if (!first.CadLoad(in, 0, 0, 0)) return 0;
    const QString saved1 = varnel::fuzz::ScratchPath("saved1.vqz"),
                  saved2 = varnel::fuzz::ScratchPath("saved2.vqz");
    Check(first.CadSave(saved1), "a loaded drawing saves");
    TVarnelCanvas second;
    Check(second.CadLoad(saved1, 0, 0, 0), "a saved drawing loads");
    Check(second.Shapes.size() == first.Shapes.size(), "the saved drawing has the same shapes");
    Check(second.CadSave(saved2), "a reloaded drawing saves");
    Check(RecordText(saved1) == RecordText(saved2), "load, save, load, save gives the same bytes");
    return 0;
}
