// The main window's hidden line buffer for text files: whole files (merged logs of hundreds of MB)
// are loaded into it, read line by line and written back. Each use overwrites it.
//
// Lines are kept as bytes (the files' own 8-bit text) in one block with line offsets, so a file
// costs little more than its size. Main thread only.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class TTempMemo {
  public:
    // Number of lines.
    int Count() const { return static_cast<int>(starts_.size()); }
    // Line i without its line end; an index outside 0..Count()-1 gives the empty text.
    std::string_view Line(int i) const;
    // Empties the buffer.
    void Clear();
    // Appends one line (a line break inside `line` is kept as part of the line's bytes).
    void Add(std::string_view line);
    // Replaces the contents with `text` split at LF, CR LF or a lone CR; a final line end adds no
    // empty line.
    void SetText(std::string_view text);
    // The lines joined, each followed by CR LF.
    std::string Text() const;
    // Replaces the contents with the file's lines. Returns false (and leaves the buffer empty) when
    // the file cannot be read.
    bool LoadFromFile(const QString& path);
    // Writes the lines, each followed by CR LF, through a temporary file (the old file stays on a
    // failed write). Returns false when the file cannot be written.
    bool SaveToFile(const QString& path) const;

  private:
    std::string text_;                // the lines' bytes, back to back
    std::vector<std::size_t> starts_; // start of each line in text_; line i ends where i+1 starts
};

} // namespace varnel
