// The Depth page's HydroBox ODC records turned into point lines for the geographic grid.
#pragma once

#include <string>
#include <vector>

namespace varnel {

// Point lines "latDeg latMin lonDeg lonMin elevation", each ending CR LF, one per line of `lines`
// that scans as an ODC record (others are skipped); elevation = tide − depth in metres. Degrees are
// whole numbers, minutes and elevation in the general number form ("-12" for 0.5 − 12.5).
std::string OdcPointLines(const std::vector<std::string>& lines, double tide);

} // namespace varnel
