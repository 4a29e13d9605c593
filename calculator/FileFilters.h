// Meridane's file filters and file-name edits. The dialogs themselves, with their filters' indexes
// and default extensions, are platform/FileDialog.h.
#pragma once

#include <QString>

namespace varnel {

// The filter of the log dialogs ("GPS LOG FILE"): logs, texts, HydroBox CSV files, all files.
QString GpsLogFilter();

// The class library's ChangeFileExt: the file name's last extension (from its last '.') replaced
// by `extension` ("a/b.txt", ".zdr.kmz" → "a/b.zdr.kmz"); a name without one gets it appended.
QString ChangeFileExt(const QString& path, const QString& extension);

} // namespace varnel
