// A one-line text of fields joined by " | " (a status) laid out in a given width: broken between
// fields onto more lines, or shortened by whole fields from its end, never inside a field.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace varnel {

// What separates two fields of a status text.
inline const QString kFieldSeparator = QStringLiteral(" | ");

// The lines `text` takes where a line may be `width` pixels wide, as `advance` measures a line's
// text: the whole text on one line where it fits; else each line holds as many whole fields as fit,
// joined as in the text, the lines broken between fields (the separator left out there), at most
// `mostLines` (at least 1). The fields that find no room on those lines are left out from the end,
// whole, with every one after them; the first field stays on the first line however wide. No lines
// for an empty text.
QStringList FieldLines(const QString& text, int width, int mostLines,
                       const std::function<int(const QString&)>& advance);

// The least width at which FieldLines keeps every field of `text` on at most `mostLines` lines, each
// line within that width; 0 for an empty text.
int FieldLinesWidth(const QString& text, int mostLines, const std::function<int(const QString&)>& advance);

} // namespace varnel
