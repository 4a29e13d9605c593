// A memo's text as the file routines take it: Windows-1254 bytes, lines cut as the class library's
// string list cuts them (CR LF, LF or CR; a line end at the end starts no further line).
#pragma once

#include <QString>
#include <string>
#include <vector>

class QPlainTextEdit;

// The memo's text in Windows-1254, lines ending LF.
std::string MemoAnsiText(const QPlainTextEdit* memo);
// The memo's lines in Windows-1254.
std::vector<std::string> MemoLines(const QPlainTextEdit* memo);
// The number of lines (an empty memo has none; a final line end adds none).
int MemoLineCount(const QPlainTextEdit* memo);
// Replaces the memo's text; CR LF and lone CR line ends become the memo's own.
void SetMemoText(QPlainTextEdit* memo, QString text);
