/*
 * Keeps all lines' bytes back to back in text_, with starts_ holding where each line begins. Line
 * cuts a view between two consecutive starts. SetText splits a text into lines through Add.
 * LoadFromFile reads a whole file and hands it to SetText. Text and SaveToFile put CR LF after
 * every line.
 */
#include "calculator/TempMemo.h"
#include "platform/SaveFile.h"

#include <QFile>

namespace varnel {

std::string_view TTempMemo::Line(int i) const {
    if (i < 0 || i >= Count()) return {};
    const std::size_t begin = starts_[static_cast<std::size_t>(i)];
    // The last line ends at the end of text_: with text_ "abcd" and starts_ {0,2}, Line(1) is
    // "cd".
    const std::size_t end = i + 1 < Count() ? starts_[static_cast<std::size_t>(i) + 1] : text_.size();
    return std::string_view(text_).substr(begin, end - begin);
}

void TTempMemo::Clear() {
    text_.clear();
    // shrink_to_fit gives back the memory of an earlier large file instead of keeping its
    // capacity.
    text_.shrink_to_fit();
    starts_.clear();
    starts_.shrink_to_fit();
}

void TTempMemo::Add(std::string_view line) {
    // The start is taken before appending, so an empty line's start equals the next line's start.
    starts_.push_back(text_.size());
    text_.append(line);
}

void TTempMemo::SetText(std::string_view text) {
    Clear();
    text_.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t brk = text.find_first_of("\r\n", pos);
        if (brk == std::string_view::npos) {
            Add(text.substr(pos));
            break;
        }
        Add(text.substr(pos, brk - pos));
        pos = brk + 1;
        // A CR directly followed by LF is one break: "a\r\r\nb" gives "a", "" and "b", and "a\n"
        // gives only "a" because the loop ends at the text's end.
        if (text[brk] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
}

std::string TTempMemo::Text() const {
    std::string out;
    // The reserve allows 2 bytes per line for the CR LF.
    out.reserve(text_.size() + 2 * starts_.size());
    for (int i = 0; i < Count(); ++i) {
        out.append(Line(i));
        out.append("\r\n");
    }
    return out;
}

bool TTempMemo::LoadFromFile(const QString& path) {
    Clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    // A read error after a successful open still reports failure, and the buffer stays empty
    // because Clear already ran.
    if (file.error() != QFileDevice::NoError) return false;
    SetText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return true;
}

bool TTempMemo::SaveToFile(const QString& path) const {
    TWholeFileWriter file(path);
    if (!file.Open()) return false;
    for (int i = 0; i < Count(); ++i) {
        const std::string_view line = Line(i);
        if (!WriteToDevice(file.Device(), line.data(), static_cast<long long>(line.size())) ||
            !WriteToDevice(file.Device(), "\r\n", 2)) {
            // On the first failed write, the writer is cancelled and Commit is never reached.
            file.Cancel();
            return false;
        }
    }
    return file.Commit();
}

} // namespace varnel
