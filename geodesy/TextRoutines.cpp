#include "geodesy/TextRoutines.h"

namespace varnel {

// --- ECEF, Helmert and the datum pipelines ---

// --- Transverse Mercator ---

} // namespace varnel
