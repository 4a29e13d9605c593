// Two datums with non-zero parameters for the conversion tests and benchmark: Datum A on the odd
// choosers (left panels), Datum B on the even ones (right panels), and TM parameters for them.
#pragma once

#include "calculator/DatumFile.h"
#include "calculator/PageConversions.h"
#include "calculator/ParameterTexts.h"

namespace varnel::testing {

inline const DatumDefinition kLeftDatum{"Hayford", "-1.1",   "0.39",   "-0.25",   "1.13",
                                        "-84.1",   "-101.8", "-129.7", "6378388", "297"};
inline const DatumDefinition kRightDatum{"Bessel", "6.7",  "-0.202", "-0.045",      "2.455",
                                         "598.1",  "73.7", "418.2",  "6377397.155", "299.1528128"};
inline const TTmParameters kConversionTm{"15", "0", "0.9996", "500000", "0"};

// The name chooser n (1 ... 8) shows.
inline QString ChooserName(int n) {
    return n % 2 ? kLeftDatum.name : kRightDatum.name;
}

// The texts a page builds for a conversion with those choosers.
inline TConversionTexts ConversionTextsFor(TPageConversion c) {
    const TChooserPair p = DatumChoosers(c);
    const TChooserPair e = EllipsoidChoosers();
    TConversionTexts t;
    t.datum = BuildDatumParamString(kLeftDatum, kRightDatum, ChooserName(p.first), ChooserName(p.second));
    t.ellipsoid =
        BuildEllipsoidParamString(kLeftDatum, kRightDatum, ChooserName(e.first), ChooserName(e.second));
    t.tm = BuildTmParamString(kConversionTm);
    return t;
}

} // namespace varnel::testing
