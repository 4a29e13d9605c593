// Drives the NTRIP reply classification (while the connection is open, and once the caster has
// closed), the source-table parser and the chunked-body decoder, without a socket. Asserts that a complete
// reply's data start lies within it, that only a status line with code 200 is accepted, that a closed reply
// is never left incomplete and keeps the kind it had when complete, and that the parser gives one NMEA flag
// ("0" or "1") per mount point. The decoder gets the input as a body (after the header when the reply says
// it is chunked): it never hands on more bytes than it was fed, and how the body is cut into pieces changes
// neither its data nor its result. It also gets a chunked encoding built from the input (sizes, case,
// extensions and faults chosen by it): the data are exactly the payload, or a prefix of it for a body cut
// short, and a chunk without its CR LF is malformed.
#include "FuzzSupport.h"
#include "positioning/ChunkedDecoder.h"
#include "positioning/VarnelNTRIPClient.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

using namespace varnel;
using varnel::fuzz::Check;
using R = TChunkedDecoder::Result;

namespace {

// The body fed whole and byte by byte: the same data and result, never more data than bytes.
void DecodeRawBody(const QByteArray& body) {
    TChunkedDecoder whole;
    std::string wholeData;
    const R wholeResult = whole.Feed(body.constData(), static_cast<std::size_t>(body.size()), wholeData);
    Check(wholeData.size() <= static_cast<std::size_t>(body.size()), "no more data than bytes");
    Check((wholeResult == R::Malformed) == !whole.Error().empty(), "a malformed body says why");
    TChunkedDecoder bytewise;
    std::string bytewiseData;
    R bytewiseResult = R::More;
    for (char c : body)
        bytewiseResult = bytewise.Feed(&c, 1, bytewiseData);
    Check(bytewiseData == wholeData && bytewiseResult == wholeResult, "the cuts change nothing");
}

// A chunked encoding of payload bytes taken from the input, in chunks of 1 to 300 bytes with sizes in
// either case, some with an extension, some (when `faults`) without the CR LF after their data.
void DecodeBuiltBody(FuzzedDataProvider& in) {
    std::string body, payload;
    std::size_t expected = std::string::npos; // data up to the first chunk without CR LF
    while (in.remaining_bytes() > 0) {
        const auto size = in.ConsumeIntegralInRange<std::size_t>(1, 300);
        const bool upper = in.ConsumeBool();
        const bool extension = in.ConsumeBool();
        const bool dropCrLf = in.ConsumeIntegralInRange<int>(0, 15) == 0;
        const std::string piece = in.ConsumeBytesAsString(size);
        if (piece.empty()) break;
        char hex[20];
        std::snprintf(hex, sizeof hex, upper ? "%zX" : "%zx", piece.size());
        body += hex + std::string(extension ? ";ext=\"a;b\"" : "") + "\r\n" + piece;
        payload += piece;
        if (dropCrLf && expected == std::string::npos) expected = payload.size();
        if (!dropCrLf) body += "\r\n";
    }
    body += "0\r\nTrailer: x\r\n\r\n";
    const bool faulty = expected != std::string::npos;
    if (!faulty) expected = payload.size();

    // Byte by byte: at every point a body cut short has given a prefix of the payload, no framing.
    TChunkedDecoder d;
    std::string data;
    R result = R::More;
    for (std::size_t i = 0; i < body.size() && result == R::More; ++i) {
        const std::size_t before = data.size();
        result = d.Feed(&body[i], 1, data);
        Check(data.size() <= payload.size() &&
                  payload.compare(before, data.size() - before, data, before, data.size() - before) == 0,
              "the data are a prefix of the payload");
    }
    Check(result == (faulty ? R::Malformed : R::End), "a built body ends, or is malformed where made so");
    Check(data == payload.substr(0, expected), "the data are exactly the payload");
    TChunkedDecoder whole;
    std::string wholeData;
    Check(whole.Feed(body.data(), body.size(), wholeData) == result && wholeData == data, "fed whole alike");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TNtripReply open = ClassifyNtripReply(reply, false);
    const TNtripReply closed = ClassifyNtripReply(reply, true);
    Check(closed.kind != TNtripReply::Incomplete, "a closed reply is classified");
    for (const TNtripReply& r : {open, closed})
        Check(r.dataStart >= 0 && r.dataStart <= reply.size(), "the data start lies within the reply");
    if (open.kind == TNtripReply::Stream || open.kind == TNtripReply::SourceTable) {
        const QList<QByteArray> words = reply.left(reply.indexOf("\r\n")).simplified().split(' ');
        Check(words.size() >= 2 && words[1] == "200", "only a status line with code 200 is accepted");
    }
    if (open.kind != TNtripReply::Incomplete)
        Check(closed.kind == open.kind || closed.kind == TNtripReply::Closed,
              "closing keeps a complete reply");

    QStringList mountPoints, flags;
    const qsizetype start = open.kind == TNtripReply::SourceTable ? open.dataStart : 0;
    ParseSourceTableText(QString::fromLatin1(reply.mid(start)), mountPoints, flags);
    Check(mountPoints.size() == flags.size(), "one NMEA flag per mount point");
    for (const QString& f : flags)
        Check(f == QLatin1String("0") || f == QLatin1String("1"), "flags are 0 or 1");
    for (const QString& m : mountPoints)
        Check(!m.contains(QLatin1Char('\n')), "a mount point is one line");

    DecodeRawBody(open.chunked ? reply.mid(open.dataStart) : reply);
    FuzzedDataProvider in(data, size);
    DecodeBuiltBody(in);
    return 0;
}
