// Drives Sondara's sound velocity profile reader: TSvpProfile::LoadFromStrings on the input's lines
// (cut at LF, so CR and blanks stay in the fields), then SaveToStrings and LoadFromStrings again.
// Asserts that every point loaded has a finite velocity and fitted ranges that hold it, and that the
// saved lines load back to as many points, with the same depths and hits and the velocity to its two
// written decimals.
#include "FuzzSupport.h"
#include "survey/SvpProfile.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace varnel;
using varnel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = varnel::fuzz::SplitAtLf(text);
    TSvpProfile profile;
    profile.LoadFromStrings(lines);
    for (const TSVPPoint& p : profile.Points) {
        Check(std::isfinite(p.Velocity), "a loaded velocity is finite");
        Check(p.Velocity >= profile.MinSV && p.Velocity <= profile.MaxSV, "the ranges hold every velocity");
    }
    const std::vector<std::string> saved = profile.SaveToStrings();
    Check(saved.size() == profile.Points.size(), "a line per point");
    TSvpProfile again;
    again.LoadFromStrings(saved);
    Check(again.Points.size() == profile.Points.size(), "saved lines load to as many points");
    for (std::size_t i = 0; i < again.Points.size(); ++i) {
        const TSVPPoint &a = profile.Points[i], &b = again.Points[i];
        Check(a.Depth == b.Depth && a.Hits == b.Hits, "depth and hits survive the round trip");
        Check(std::fabs(a.Velocity - b.Velocity) <= 0.005 + std::fabs(a.Velocity) * 1e-15,
              "the velocity survives to two decimals");
    }
    return 0;
}
