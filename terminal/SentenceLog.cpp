/*
 * Cuts received bytes into prefixed sentences and turns each sentence into a log line that is
 * appended to its file. The splitter keeps unterminated bytes in pending_ from one Add to the
 * next, while Line and Append keep no state of their own.
 */
#include "terminal/SentenceLog.h"

#include <cerrno>

namespace varnel {

namespace {
constexpr std::size_t kMaxPending = 64 * 1024;
}

void TSentenceSplitter::SetTerminator(std::string terminator) {
    // An empty terminator would be found at every position without moving `from` forward, so Add
    // would never leave its loop.
    terminator_ = terminator.empty() ? std::string("\r") : std::move(terminator);
}

std::vector<std::string> TSentenceSplitter::Add(std::string_view bytes) {
    pending_.append(bytes);
    std::vector<std::string> sentences;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = pending_.find(terminator_, from);
        if (end == std::string::npos) break;
        const std::string_view piece = std::string_view(pending_).substr(from, end - from);
        from = end + terminator_.size();
        // Strips the CR and LF left at a piece's start, for example the LF of a CR LF stream cut
        // at CR, so "\n$GPGGA" is checked as "$GPGGA"; a piece of line ends only is skipped.
        const std::size_t start = piece.find_first_not_of("\r\n");
        if (start == std::string_view::npos) continue;
        const std::string_view sentence = piece.substr(start);
        if (!sentence.starts_with(prefix_)) continue;
        sentences.emplace_back(sentence);
    }
    // Only the consumed bytes go; the rest waits for its terminator.
    pending_.erase(0, from);
    if (pending_.size() > kMaxPending) pending_.clear();
    return sentences;
}

std::string TSentenceLog::Line(std::string_view sentence, const QDateTime& now) const {
    std::string line;
    if (DateTime) {
        line = now.toString(Format.ShortDateFormat).toStdString() + ' ' +
               now.toString(Format.LongTimeFormat).toStdString() + ' ';
    }
    line.append(sentence);
    return line;
}

TAppendResult TSentenceLog::Append(std::string_view sentence, const QDateTime& now) const {
    // A log with no file name reports the not-found error like any other failure, so callers have
    // a single path to handle.
    if (FileName.isEmpty()) {
        TAppendResult none;
        none.Error = ENOENT;
        none.Reason = SystemErrorText(ENOENT);
        return none;
    }
    return AppendWhole(FileName, QByteArray::fromStdString(Line(sentence, now) + "\r\n"), {}, true);
}

} // namespace varnel
