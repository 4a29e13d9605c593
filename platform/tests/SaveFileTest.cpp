#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs `write` with the process's file size limit at `limit` bytes (a disk that fills up).
template <typename Write> bool WithFileSizeLimit(rlim_t limit, Write write) {
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = write();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    return ok;
}

} // namespace

// A write cut short keeps the earlier file and leaves no temporary file, whether it fails while
// writing (large) or only in the last buffered part that the commit flushes (small).
TEST(SaveFile, AWriteCutShortIsAFailureAndKeepsTheEarlierFile) {
    for (const int size : {100000, 3000}) {
        SCOPED_TRACE(size);
        QTemporaryDir dir;
        const QString path = dir.filePath("out.txt");
        ASSERT_TRUE(varnel::WriteWholeFile(path, "earlier"));
        const std::string bytes(static_cast<size_t>(size), 'x');
        QString error;
        EXPECT_FALSE(WithFileSizeLimit(1024, [&] { return varnel::WriteWholeFile(path, bytes, &error); }));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Read(path), "earlier");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

        // The same through a caller's own QSaveFile.
        EXPECT_FALSE(WithFileSizeLimit(1024, [&] {
            QSaveFile file(path);
            return file.open(QIODevice::WriteOnly) &&
                   file.write(bytes.data(), static_cast<qint64>(bytes.size())) == size &&
                   varnel::CommitSaveFile(file);
        }));
        EXPECT_EQ(Read(path), "earlier");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }
}

TEST(SaveFile, AWholeWriteReplacesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    ASSERT_TRUE(varnel::WriteWholeFile(path, "earlier text"));
    ASSERT_TRUE(varnel::WriteWholeFile(path, std::string_view("a\0b", 3)));
    EXPECT_EQ(Read(path), QByteArray("a\0b", 3));
    QString error;
    EXPECT_FALSE(varnel::WriteWholeFile(dir.filePath("missing/out.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

// A caller tells "cannot create" from "cannot write": a missing folder creates nothing, a full disk
// fails after the file was created. A mode given is the written file's mode, also in place of an
// existing file's.
TEST(SaveFile, SaysWhetherTheFileWasCreatedAndSetsTheModeGiven) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    bool created = true;
    QString error;
    EXPECT_FALSE(varnel::WriteWholeFile(dir.filePath("missing/out.txt"), "x", &error, &created));
    EXPECT_FALSE(created);
    EXPECT_FALSE(error.isEmpty());

    ASSERT_TRUE(varnel::WriteWholeFile(path, "earlier"));
    const std::string bytes(100000, 'x');
    EXPECT_FALSE(
        WithFileSizeLimit(1024, [&] { return varnel::WriteWholeFile(path, bytes, &error, &created); }));
    EXPECT_TRUE(created);
    EXPECT_EQ(Read(path), "earlier");

    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(varnel::WriteWholeFile(path, "secret", nullptr, &created, ownerOnly));
    EXPECT_TRUE(created);
    EXPECT_EQ(Read(path), "secret");
    EXPECT_EQ(QFile::permissions(path) & 0x7077, ownerOnly & 0x7077); // owner, group and others
}
