// The geodetic routines on texts: thin adapters that read their numbers from texts, run the objects
// of GeodeticEcef.h, Helmert.h and TransverseMercator.h, and write their results as texts. The
// programs use the objects; these keep the text forms whole for the tests and the benchmarks.
#pragma once

#include "geodesy/OutputPrecisions.h"

#include <string>

namespace varnel {

// --- ECEF, Helmert and the datum pipelines ---

// --- Transverse Mercator ---

} // namespace varnel
