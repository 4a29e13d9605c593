/*
 * Formats a marked event as one comma-separated line of labelled fields, with both depths written
 * as DepthCaption writes them.
 */
#include "survey/EventRecord.h"

#include "platform/NumberText.h"

namespace varnel {

QString DepthCaption(const std::optional<double>& depth) {
    return depth ? FixedQText(*depth, 2) : QStringLiteral("---");
}

QString EventRecordText(const TEventRecord& record) {
    const auto fixed = [](double value) { return QString::fromStdString(FloatToStrFixed(value, 2)); };
    // Both depths carry the same "True Depth:" label, with DepthHi first and DepthLo second.
    return QStringLiteral("Event No:") + QString::number(record.Number) + QStringLiteral(",Date & Time:") +
           record.DateTime + QStringLiteral(",Easting:") + fixed(record.Easting) +
           QStringLiteral(",Northing:") + fixed(record.Northing) + QStringLiteral(",True Depth:") +
           DepthCaption(record.DepthHi) + QStringLiteral(",True Depth:") + DepthCaption(record.DepthLo) +
           QStringLiteral(",Heading:") + fixed(record.Heading);
}

} // namespace varnel
