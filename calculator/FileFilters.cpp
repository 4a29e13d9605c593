/*
 * Gives the log filter and swaps file extensions.
 */
#include "calculator/FileFilters.h"

namespace varnel {

QString GpsLogFilter() {
    return QStringLiteral("GPS Log File [*.log]|*.log|GPS Text File [*.txt]|*.txt|HydroBox CSV - ODC "
                          "[*.csv]|*.csv|GPS All Files [*.*]|*.*");
}

QString ChangeFileExt(const QString& path, const QString& extension) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last slash is in a folder name: "a.b/c" gets the extension appended.
    return (dot > slash ? path.left(dot) : path) + extension;
}

} // namespace varnel
