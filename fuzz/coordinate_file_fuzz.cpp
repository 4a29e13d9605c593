// Drives Meridane's five coordinate-file readers (LoadCoordinateText for each kind) and the angle
// reader of the KMZ export. Asserts that a reader fills no more rows than the input has reads, keeps
// its column count, that every number it writes is finite, that every angle text of a filled
// geographic grid reads as a number and that the grid's KML document is well-formed.
#include "FuzzSupport.h"
#include "calculator/CoordinateFiles.h"
#include "calculator/KmzExport.h"
#include "platform/NumberText.h"

#include <QXmlStreamReader>

#include <cmath>
#include <cstdint>
#include <string_view>

using namespace varnel;
using varnel::fuzz::Check;

namespace {

// A cell's blank-separated parts (one for a distance, up to three for an angle) are finite numbers.
bool PartsFinite(const QString& cell) {
    long double v = 0;
    for (const QString& part : cell.split(QLatin1Char(' ')))
        if (!TryStrToFloat(part.toStdString(), v)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const TCoordinateFileKind kind :
         {TCoordinateFileKind::Point3, TCoordinateFileKind::Point2, TCoordinateFileKind::Geographic,
          TCoordinateFileKind::HelmertPoints, TCoordinateFileKind::ControlPoints}) {
        TStringGridModel grid(4, 1);
        const TCoordinateLoad load = LoadCoordinateText(kind, bytes, grid, DefaultOutputPrecisions());
        Check(load.accepted >= 0 && grid.RowCount() == load.accepted + 1, "one row per accepted line");
        Check(static_cast<std::size_t>(load.accepted) <= size, "no more rows than input bytes");
        Check(grid.ColCount() >= 4, "the reader's column count");
        for (int row = 1; row < grid.RowCount(); ++row)
            for (int col = 1; col < grid.ColCount(); ++col)
                Check(grid.Cells(col, row).isEmpty() || PartsFinite(grid.Cells(col, row)),
                      "every number written is finite");
        if (kind != TCoordinateFileKind::Geographic) continue;
        for (int row = 1; row < grid.RowCount(); ++row)
            for (int col = 1; col <= 2; ++col)
                Check(!std::isnan(ParseNumberOrNaN(grid.Cells(col, row))), "a read angle parses back");
        QXmlStreamReader kml(QByteArray::fromStdString(KmlDocument(grid, QStringLiteral("f.zdr.kmz"))));
        while (!kml.atEnd())
            kml.readNext();
        Check(!kml.hasError(), "the grid's KML document is well-formed");
    }
    ParseNumberOrNaN(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(size)));
    return 0;
}
