// The sound velocity profile of the log merge: one line per whole metre of depth, "k" and the
// velocity (m/s) averaged from the surface to k metres.
#pragma once

#include <string>
#include <vector>

namespace varnel {

// The velocity for a depth (m): line k, with k the depth rounded to the nearest whole number (halves
// to even), read as "%*d %f"; `fixed` when k is outside the lines or the line does not scan.
float ProfileVelocity(const std::vector<std::string>& profile, double depth, float fixed);

// The check of "Check Data": lines that do not scan as "%d %f" are deleted from `profile` as it goes;
// it stops at the first line whose depth is not its index, or whose velocity lies outside 1300 to
// 1600 m/s (single precision, both ends allowed). Returns the message to show: "Depth 1m missing",
// "Check sound velocity at depth 3m." or "All looking good.".
std::string CheckProfile(std::vector<std::string>& profile);

} // namespace varnel
