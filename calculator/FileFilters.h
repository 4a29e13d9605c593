// The class library's dialog filters ("Tab Delimited [*.txt]|*.txt|CSV ...|*.csv") against the file
// dialogs of the platform seam, which take Qt's filter text (varnel::QtFileFilter) and hand back the
// chosen filter's text; and the file-name edits of the class library's dialogs.
#pragma once

#include <QString>

namespace varnel {

// The 1-based index, in `vclFilter`, of the Qt filter text `selected` that a dialog returned; 1
// when it is none of them (the dialog's default is its first filter).
int FilterIndexFromQt(const QString& vclFilter, const QString& selected);

// The Qt filter text of the 1-based index (the first for an index outside the list).
QString QtFilterAt(const QString& vclFilter, int index);

// `path` with "." + `extension` appended when its file name has no extension, as a dialog with a
// default extension does; an empty extension (or a path naming a folder) leaves it unchanged.
QString WithDefaultExtension(const QString& path, const QString& extension);

// The class library's ChangeFileExt: the file name's last extension (from its last '.') replaced
// by `extension` ("a/b.txt", ".zdr.kmz" → "a/b.zdr.kmz"); a name without one gets it appended.
QString ChangeFileExt(const QString& path, const QString& extension);

} // namespace varnel
