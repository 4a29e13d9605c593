#include "platform/SaveFile.h"

#include "platform/testing/FifoReader.h"
#include "platform/testing/PtyPair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>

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

// A named pipe or a terminal chosen as the target was replaced by a regular file (or could not be
// written at all), and the reader at its other end got nothing: they are written in place, directly
// or through a symbolic link, and stay what they were.
TEST(SaveFile, AWholeWriteToAPipeOrATerminalGoesInPlace) {
    std::string bytes(300000, 'x'); // more than a pipe holds: the writer waits for its reader
    for (std::size_t i = 0; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>('a' + i % 26);
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "by its own name");
        QTemporaryDir dir;
        const QString pipe = dir.filePath("pipe");
        varnel::testing::TFifoReader reader(pipe);
        ASSERT_TRUE(reader.Ok());
        const QString target = throughLink ? dir.filePath("link") : pipe;
        if (throughLink) ASSERT_TRUE(QFile::link(pipe, target));
        QString error;
        EXPECT_TRUE(varnel::WriteWholeFile(target, bytes, &error)) << error.toStdString();
        EXPECT_EQ(reader.Finish(), bytes);
        EXPECT_TRUE(varnel::testing::IsFifo(pipe));
        if (throughLink) EXPECT_EQ(QFileInfo(target).symLinkTarget(), pipe);
    }

    varnel::testing::TPtyPair pty;
    ASSERT_TRUE(pty.Ok());
    QString error;
    EXPECT_TRUE(varnel::WriteWholeFile(pty.Path(), "to a terminal", &error)) << error.toStdString();
    EXPECT_EQ(pty.Read(13), "to a terminal");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(pty.Path()).constData(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// A link to a regular file keeps its target, which is replaced whole; a failed write keeps it.
TEST(SaveFile, ALinkToARegularFileKeepsItsTarget) {
    QTemporaryDir dir;
    const QString file = dir.filePath("file.txt");
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(varnel::WriteWholeFile(file, "earlier"));
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(varnel::WriteWholeFile(link, "later"));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), file);
    EXPECT_EQ(Read(file), "later");
    const std::string bytes(100000, 'x');
    EXPECT_FALSE(WithFileSizeLimit(1024, [&] { return varnel::WriteWholeFile(link, bytes); }));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), file);
    EXPECT_EQ(Read(file), "later");
}

// A pipe whose reader leaves early ended the whole program with SIGPIPE: the write fails with the
// reason instead, and the thread's signal mask is as it was.
TEST(SaveFile, APipeWhoseReaderLeavesIsAFailedWrite) {
    const auto previous = std::signal(SIGPIPE, SIG_DFL); // as a program starts, whatever ran the tests
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe");
    {
        varnel::testing::TFifoReader reader(pipe, 1);
        ASSERT_TRUE(reader.Ok());
        QString error;
        EXPECT_FALSE(varnel::WriteWholeFile(pipe, std::string(1 << 20, 'x'), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(reader.Finish().empty());
    }
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    EXPECT_FALSE(sigismember(&mask, SIGPIPE));
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    std::signal(SIGPIPE, previous);
}
