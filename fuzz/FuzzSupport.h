// Shared pieces of the fuzz targets: an offscreen application for the readers that need one, a
// scratch folder for the readers that take a file name, and a check that aborts with a message.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::fuzz {

// Aborts (a finding) when `ok` is false.
inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// The text's lines cut at LF (CR and everything else stay); a text ending in LF gets a last empty line.
inline std::vector<std::string> SplitAtLf(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The QApplication of the process (offscreen, C numbers), made on the first call. It is never
// destroyed: libFuzzer ends the process with exit(), and Qt's teardown from a static destructor
// crashes.
inline void EnsureApplication() {
    static QApplication* app = nullptr;
    if (app) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
}

// The process's scratch folder, removed at exit: in memory where /dev/shm exists, since the writers
// under test sync their files to disk.
inline QTemporaryDir& ScratchDir() {
    static QTemporaryDir dir(QFile::exists(QStringLiteral("/dev/shm"))
                                 ? QStringLiteral("/dev/shm/varnel-fuzz-XXXXXX")
                                 : QDir::tempPath() + "/varnel-fuzz-XXXXXX");
    return dir;
}

// A file of the scratch folder, overwritten with the given bytes.
inline QString ScratchFile(const char* name, const char* data, std::size_t size) {
    const QString path = ScratchDir().filePath(QString::fromLatin1(name));
    QFile f(path);
    Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file opens");
    Check(f.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size), "scratch file written");
    return path;
}

// The name of a scratch file without writing it (for writers under test).
inline QString ScratchPath(const char* name) {
    return ScratchDir().filePath(QString::fromLatin1(name));
}

} // namespace varnel::fuzz
