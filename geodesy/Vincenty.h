// Ellipsoidal distance by Vincenty's inverse formula (1975).
#pragma once

namespace varnel {

// Length of the geodesic between (latitude1, longitude1) and (latitude2, longitude2), decimal
// degrees, on the ellipsoid of semi-major axis a and flattening f; in the unit of a. Iterates on
// the longitude on the auxiliary sphere to 1e-12 rad, at most 100 rounds: for nearly antipodal
// points, which do not settle, the distance comes from the last round and is inaccurate.
long double VincentyInverse(long double a, long double f, long double latitude1, long double longitude1,
                            long double latitude2, long double longitude2);

} // namespace varnel
