// File names as the file dialogs complete them.
#pragma once

#include <QString>

namespace varnel {

// `path` with "." + `extension` appended when its file name has no extension, as a dialog with a
// default extension does; an empty extension (or a path naming a folder) leaves it unchanged.
QString WithDefaultExtension(const QString& path, const QString& extension);

} // namespace varnel
