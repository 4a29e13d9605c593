/*
 * Adds a default extension, judged only by the part of the path after its last '/'.
 */
#include "platform/FileNames.h"

namespace varnel {

QString WithDefaultExtension(const QString& path, const QString& extension) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    // "dir/" and "x.tar" stay unchanged; "dir/x" becomes "dir/x.ext".
    if (extension.isEmpty() || name.isEmpty() || name.contains(u'.')) return path;
    return path + u'.' + extension;
}

} // namespace varnel
