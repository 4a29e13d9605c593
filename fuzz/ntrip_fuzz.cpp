// Drives the NTRIP reply classification (while the connection is open, and once the caster has
// closed) and the source-table parser, without a socket. Asserts that a complete reply's data start lies
// within it, that only a status line with code 200 is accepted, that a closed reply is never left incomplete
// and keeps the kind it had when complete, and that the parser gives one NMEA flag ("0" or "1") per mount
// point.
#include "FuzzSupport.h"
#include "positioning/VarnelNTRIPClient.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

using namespace varnel;
using varnel::fuzz::Check;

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
    return 0;
}
