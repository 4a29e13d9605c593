#include "survey/DrawingRecovery.h"

#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

namespace varnel {

namespace {

const QString kSection = QStringLiteral("FILE");
const QString kMarkKey = QStringLiteral("Recovery Copy");

} // namespace

QString RecoveryCopyName(const SessionPaths& paths) {
    return paths.DrawingFolder + QStringLiteral("Recovery.vqz");
}

QString RecoveryAsideName(const QString& copy, const QDateTime& now) {
    const QString stem = QFileInfo(copy).absolutePath() + QStringLiteral("/Recovery ") +
                         DateString(now.date()) + QLatin1Char(' ') + now.toString(QStringLiteral("HHmmss"));
    QString name = stem + QStringLiteral(".vqz");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QStringLiteral(" (%1).vqz").arg(n);
    return name;
}

QString RecoveryMark(const QString& iniFile) {
    return TIniFile(iniFile).ReadString(kSection, kMarkKey, QString());
}

bool SetRecoveryMark(const QString& iniFile, const QString& copy) {
    TIniFile ini(iniFile);
    return copy.isEmpty() ? ini.DeleteKey(kSection, kMarkKey) : ini.WriteString(kSection, kMarkKey, copy);
}

TDrawingRecovery::TDrawingRecovery(QString file, TWriter writer)
    : file_(std::move(file)), writer_(std::move(writer)) {}

TDrawingRecovery::~TDrawingRecovery() {
    Wait();
}

bool TDrawingRecovery::Write(std::string text) {
    if (busy_.load()) return false;
    Wait();
    busy_ = true;
    worker_ = std::thread([this, text = std::move(text)] {
        QString reason;
        const bool written = writer_(file_, text, &reason);
        {
            const std::lock_guard lock(mutex_);
            if (written) {
                failed_ = told_ = false;
            } else {
                failed_ = true;
                reason_ = reason;
            }
        }
        ++finished_;
        busy_ = false;
    });
    return true;
}

void TDrawingRecovery::Wait() {
    if (worker_.joinable()) worker_.join();
}

bool TDrawingRecovery::Remove() {
    Wait();
    return !QFileInfo::exists(file_) || QFile::remove(file_);
}

QString TDrawingRecovery::NewFailure() {
    const std::lock_guard lock(mutex_);
    if (!failed_ || told_) return {};
    told_ = true;
    return reason_;
}

} // namespace varnel
