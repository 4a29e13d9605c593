/*
 * Converts library-style filters into Qt filter texts and maps between those texts and 1-based
 * indexes. Execute uses this to preselect the stored filter, run the seam's dialog, and store back
 * the chosen path and filter.
 */
#include "platform/FileDialog.h"

#include "platform/Dialogs.h"

#include <QStringList>

namespace varnel {
namespace {

QStringList QtFilters(const QString& vclFilter) {
    return QtFileFilter(vclFilter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

} // namespace

int FilterIndexFromQt(const QString& vclFilter, const QString& selected) {
    const qsizetype i = QtFilters(vclFilter).indexOf(selected);
    // indexOf gives -1 when the text is not found, which becomes 1; the second filter gives 2.
    return i < 0 ? 1 : static_cast<int>(i) + 1;
}

QString QtFilterAt(const QString& vclFilter, int index) {
    const QStringList filters = QtFilters(vclFilter);
    if (filters.isEmpty()) return {};
    // An index such as 0, or 5 with two filters, falls back to the first filter.
    return index >= 1 && index <= filters.size() ? filters[index - 1] : filters.first();
}

bool TFileDialog::Execute(QWidget* parent, bool save, TDialogSeam& dialogs) {
    const QString filter = QtFileFilter(Filter);
    QString selected = QtFilterAt(Filter, FilterIndex);
    const QString path = save ? dialogs.SaveFileName(parent, Title, FileName, filter, &selected)
                              : dialogs.OpenFileName(parent, Title, FileName, filter, &selected);
    // An empty path means cancelled, and FileName and FilterIndex stay as they were.
    if (path.isEmpty()) return false;
    FileName = WithDefaultExtension(path, DefaultExt);
    FilterIndex = FilterIndexFromQt(Filter, selected);
    return true;
}

} // namespace varnel
