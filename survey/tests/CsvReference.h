// Reading a CSV file with Python's csv module (Debian's /usr/bin/python3) and the number texts the
// logs should hold, computed with the C library's printf: references independent of the writers.
#pragma once

#include "platform/testing/ReferenceTool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <locale.h>
#include <optional>
#include <string>
#include <vector>

namespace varnel::testing {

// The rows of a Windows-1254 CSV file as Python's csv.reader gives them; empty when Python fails.
inline std::vector<QStringList> ReadCsvWithPython(const QString& path) {
    const std::string script = "import csv, json, sys\n"
                               "with open(sys.argv[1], newline='', encoding='cp1254') as f:\n"
                               "    print(json.dumps(list(csv.reader(f))))\n";
    const auto out = RunTool("/usr/bin/python3", {"-c", script, path.toStdString()}, "");
    std::vector<QStringList> rows;
    if (!out) return rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(QByteArray::fromStdString(*out)).array()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
        rows.push_back(fields);
    }
    return rows;
}

// printf of one value in the C locale, or the empty field.
inline QString CPrintf(const char* format, std::optional<double> v) {
    if (!v) return QString();
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t old = uselocale(c);
    char text[64];
    std::snprintf(text, sizeof text, format, *v);
    uselocale(old);
    freelocale(c);
    return QString::fromLatin1(text);
}

// "%.2f" of a value, or the empty field.
inline QString Fixed2(std::optional<double> v) {
    return CPrintf("%.2f", v);
}

// "%.15g" of a value (the general form for values without an exponent), or the empty field.
inline QString General15(std::optional<double> v) {
    return CPrintf("%.15g", v);
}

} // namespace varnel::testing
