// The shape every map projection has: built from its numbers, then forward and reverse on numbers in
// degrees and metres, and the grid convergence at a point, every failure told the same way.
//
// A projection whose numbers are refused is still an object: it refuses every point with the bits of
// its set-up (Status()), so a caller that builds it once reports why at each point.
#pragma once

namespace varnel {

// Done, or refused with the projection's own detail bits (never 0 when refused).
class TProjectionResult {
  public:
    static constexpr TProjectionResult Done() { return TProjectionResult(0); }
    static constexpr TProjectionResult Refused(unsigned bits) { return TProjectionResult(bits ? bits : 1); }
    explicit constexpr operator bool() const { return bits_ == 0; }
    constexpr unsigned Bits() const { return bits_; }

  private:
    explicit constexpr TProjectionResult(unsigned bits) : bits_(bits) {}
    unsigned bits_;
};

class TMapProjection {
  public:
    virtual ~TMapProjection() = default;

    // Done, or why every point is refused (the numbers it was built from).
    virtual TProjectionResult Status() const = 0;
    // latitude, longitude (degrees) to easting, northing (metres); untouched when refused.
    virtual TProjectionResult Forward(long double latitude, long double longitude, long double& easting,
                                      long double& northing) const = 0;
    // easting, northing (metres) to latitude, longitude (degrees); untouched when refused.
    virtual TProjectionResult Reverse(long double easting, long double northing, long double& latitude,
                                      long double& longitude) const = 0;
    // The grid convergence at latitude, longitude (degrees): degrees from grid north to true north,
    // negative east of the central meridian in the northern hemisphere.
    virtual double Convergence(long double latitude, long double longitude) const = 0;
};

} // namespace varnel
