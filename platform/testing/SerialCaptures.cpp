#include "platform/testing/SerialCaptures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace varnel::testing {

namespace {

// The sentence type of a line: the three letters after '$' or '!' and the two-letter talker.
std::string SentenceType(const std::string& line) {
    return line.size() >= 6 && (line[0] == '$' || line[0] == '!') ? line.substr(3, 3) : std::string();
}

} // namespace

std::string SerialCapture(const std::string& name) {
    QFile file(QStringLiteral(VARNEL_SERIAL_CAPTURES "/") + QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read the capture " << file.fileName().toStdString() << ": "
                      << file.errorString().toStdString();
        return {};
    }
    const std::string bytes = file.readAll().toStdString();
    size_t begin = 0;
    while (begin < bytes.size() && bytes[begin] == '#') {
        const size_t end = bytes.find('\n', begin);
        begin = end == std::string::npos ? bytes.size() : end + 1;
    }
    return bytes.substr(begin);
}

std::vector<std::string> SerialCaptureLines(const std::string& name) {
    std::vector<std::string> lines;
    const std::string bytes = SerialCapture(name);
    for (size_t begin = 0; begin < bytes.size();) {
        size_t end = bytes.find('\n', begin);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        begin = end + 1;
    }
    return lines;
}

std::vector<std::string> SerialCaptureEpochs(const std::string& name, const std::string& firstType) {
    std::vector<std::string> epochs;
    const std::string bytes = SerialCapture(name);
    for (size_t begin = 0; begin < bytes.size();) {
        size_t end = bytes.find('\n', begin);
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string line = bytes.substr(begin, end - begin);
        if (epochs.empty() || SentenceType(line) == firstType)
            epochs.push_back(line);
        else
            epochs.back() += line;
        begin = end;
    }
    return epochs;
}

QString WriteSerialCapture(const std::string& name, const QString& folder) {
    const std::string bytes = SerialCapture(name);
    QFile file(QDir(folder).filePath(QString::fromStdString(name)));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        ADD_FAILURE() << "cannot write " << file.fileName().toStdString() << ": "
                      << file.errorString().toStdString();
        return {};
    }
    return file.fileName();
}

} // namespace varnel::testing
