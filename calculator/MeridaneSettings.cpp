/*
 * Maps TMeridaneSettings, the two datum definitions and the TM parameters to and from ini sections
 * and keys. When reading, a missing key gives an empty string, or 0 for the integer values. Every
 * write goes through TWriter, which stops at the first failed write and reports the failure in its
 * result. The datum and TM key tables drive both reading and writing, so each field is read and
 * written under the same key. The close-to-tray flag and the TM parameters have their own write
 * functions; WriteMeridaneSettings writes neither.
 */
#include "calculator/MeridaneSettings.h"

#include "platform/IniFile.h"

namespace varnel {

namespace {

const QString kAffine = QStringLiteral("Affine");
const QString kSimilarity = QStringLiteral("Similarity");
const QString kDatumNames = QStringLiteral("DatumNames");
const QString kTransformedValues = QStringLiteral("TransformedValues");
const QString kPageControl = QStringLiteral("PageControl");
const QString kCloseToTray = QStringLiteral("CloseToTray");
const QString kEcholant = QStringLiteral("Echolant");
const QString kUtm = QStringLiteral("UTM");

constexpr const char* kAffineKeys[6] = {"A0", "A1", "A2", "B0", "B1", "B2"};

// A datum section's keys in their order, with the field each mirrors.
struct TDatumKey {
    const char* key;
    QString DatumDefinition::*field;
};
// The key strings are the names stored in the file and must stay exactly as written. The table
// order is the order in which Datum writes them.
constexpr TDatumKey kDatumKeys[10] = {
    {"DatumName", &DatumDefinition::name},
    {"SemiMajorAxis", &DatumDefinition::a},
    {"InverseFlatening", &DatumDefinition::inverseFlattening},
    {"ScaleDifference", &DatumDefinition::ds},
    {"XRotation", &DatumDefinition::rx},
    {"YRotation", &DatumDefinition::ry},
    {"ZRotation", &DatumDefinition::rz},
    {"XShift", &DatumDefinition::dx},
    {"YShift", &DatumDefinition::dy},
    {"ZShift", &DatumDefinition::dz},
};

struct TTmKey {
    const char* key;
    QString TTmParameters::*field;
};
constexpr TTmKey kTmKeys[5] = {
    {"CentralMeridian", &TTmParameters::CM}, {"ReferenceLatidute", &TTmParameters::RL},
    {"ScaleFactor", &TTmParameters::SF},     {"FalseEasting", &TTmParameters::FE},
    {"FalseNorthing", &TTmParameters::FN},
};

// The keys are plain ASCII literals, so the Latin-1 conversion keeps them unchanged.
QString Key(const char* key) {
    return QString::fromLatin1(key);
}

QString Read(const TIniFile& ini, const QString& section, const char* key) {
    // A key that is missing from the file reads as an empty QString.
    return ini.ReadString(section, Key(key), QString());
}

DatumDefinition ReadDatum(const TIniFile& ini, const QString& section) {
    DatumDefinition d;
    for (const TDatumKey& k : kDatumKeys)
        d.*k.field = Read(ini, section, k.key);
    return d;
}

// Writes the keys in order; stops at the first that fails.
class TWriter {
  public:
    explicit TWriter(TIniFile& ini) : ini_(ini) {}
    TWriter& operator()(const QString& section, const char* key, const QString& value) {
        // Once a write fails, ok_ stays false and every later call skips its write, so a chain
        // such as w(a)(b)(c) stops at the first failure.
        if (ok_) ok_ = ini_.WriteString(section, Key(key), value);
        return *this;
    }
    TWriter& Datum(const QString& section, const DatumDefinition& d) {
        for (const TDatumKey& k : kDatumKeys)
            (*this)(section, k.key, d.*k.field);
        return *this;
    }
    bool Ok() const { return ok_; }

  private:
    TIniFile& ini_;
    bool ok_ = true;
};

} // namespace

// Position i names the key for DatumChoosers()[i]. The array is static, so the reference returned
// stays valid.
const std::array<const char*, 8>& DatumNameKeys() {
    static const std::array<const char*, 8> keys = {"ECEF_Left",     "ECEF_Right", "DatumTr_Left",
                                                    "DatumTr_Right", "UTMPr_Left", "UTMPr_Right",
                                                    "XYZTr_Left",    "XYZTr_Right"};
    return keys;
}

// There are 23 keys, one for each entry of TransformedValueEdits, in the same order.
const std::array<const char*, 23>& TransformedValueKeys() {
    static const std::array<const char*, 23> keys = {
        "ECEFLat0",   "ECEFLon0",   "ECEFHei0",   "ECEFX0",      "ECEFY0",       "ECEFZ0",
        "DatumTLat1", "DatumTLon1", "DatumTHei1", "DatumTLat2",  "DatumTLon2",   "DatumTHei2",
        "UTMTLat0",   "UTMTLon0",   "UTMTHei0",   "UTMTEasting", "UTMTNorthing", "XYZTX1",
        "XYZTY1",     "XYZTZ1",     "XYZTX2",     "XYZTY2",      "XYZTZ2"};
    return keys;
}

TMeridaneSettings ReadMeridaneSettings(const TIniFile& ini) {
    TMeridaneSettings s;
    s.affineFileName = Read(ini, kAffine, "FileName");
    for (int i = 0; i < 6; ++i)
        s.affine[static_cast<size_t>(i)] = Read(ini, kAffine, kAffineKeys[i]);
    s.similarityFileName = Read(ini, kSimilarity, "FileName");
    s.xso = Read(ini, kSimilarity, "Xso");
    s.yso = Read(ini, kSimilarity, "Yso");
    // The Scale key feeds rotation and the Rotation key feeds scale. WriteMeridaneSettings uses
    // the same pairing, so a saved value is read back into the same field.
    s.rotation = Read(ini, kSimilarity, "Scale");
    s.scale = Read(ini, kSimilarity, "Rotation");
    s.blueDatum = ReadDatum(ini, QStringLiteral("BlueDatum"));
    s.greenDatum = ReadDatum(ini, QStringLiteral("GreenDatum"));
    for (size_t i = 0; i < s.datumNames.size(); ++i)
        s.datumNames[i] = Read(ini, kDatumNames, DatumNameKeys()[i]);
    for (size_t i = 0; i < s.transformedValues.size(); ++i)
        s.transformedValues[i] = Read(ini, kTransformedValues, TransformedValueKeys()[i]);
    // A missing index reads as 0, the first page; RestorePageControl also maps out-of-range values
    // to 0.
    s.activePageIndex = ini.ReadInteger(kPageControl, QStringLiteral("ActivePageIndex"), 0);
    // Any nonzero integer counts as checked, and a missing key counts as unchecked.
    s.closeToTray = ini.ReadInteger(kCloseToTray, QStringLiteral("CloseToTray"), 0) != 0;
    s.sensorStringFormat = Read(ini, kEcholant, "SensorStringFormat");
    s.zeroDepthClean = Read(ini, kEcholant, "ZeroDepthClean");
    return s;
}

// Writes the sections in this order and returns false if any write failed. The CloseToTray and UTM
// sections are not touched.
bool WriteMeridaneSettings(TIniFile& ini, const TMeridaneSettings& s) {
    TWriter w(ini);
    w(kAffine, "FileName", s.affineFileName);
    for (int i = 0; i < 6; ++i)
        w(kAffine, kAffineKeys[i], s.affine[static_cast<size_t>(i)]);
    w(kSimilarity, "FileName", s.similarityFileName)(kSimilarity, "Xso", s.xso)(kSimilarity, "Yso", s.yso);
    w(kSimilarity, "Scale", s.rotation)(kSimilarity, "Rotation", s.scale);
    w.Datum(QStringLiteral("BlueDatum"), s.blueDatum).Datum(QStringLiteral("GreenDatum"), s.greenDatum);
    for (size_t i = 0; i < s.datumNames.size(); ++i)
        w(kDatumNames, DatumNameKeys()[i], s.datumNames[i]);
    for (size_t i = 0; i < s.transformedValues.size(); ++i)
        w(kTransformedValues, TransformedValueKeys()[i], s.transformedValues[i]);
    w(kEcholant, "SensorStringFormat", s.sensorStringFormat)(kEcholant, "ZeroDepthClean", s.zeroDepthClean);
    // The index is stored as decimal text, which ReadInteger reads back.
    w(kPageControl, "ActivePageIndex", QString::number(s.activePageIndex));
    return w.Ok();
}

bool WriteCloseToTray(TIniFile& ini, bool checked) {
    // Stores "1" or "0", which matches the nonzero test in ReadMeridaneSettings.
    return ini.WriteString(kCloseToTray, QStringLiteral("CloseToTray"),
                           checked ? QStringLiteral("1") : QStringLiteral("0"));
}

TTmParameters LoadTmParameters(const TIniFile& ini) {
    TTmParameters tm;
    for (const TTmKey& k : kTmKeys)
        tm.*k.field = Read(ini, kUtm, k.key);
    return tm;
}

bool SaveTmParameters(TIniFile& ini, const TTmParameters& tm) {
    TWriter w(ini);
    // Uses the same stop-at-first-failure rule as the other writes; Ok reports whether all five
    // keys were written.
    for (const TTmKey& k : kTmKeys)
        w(kUtm, k.key, tm.*k.field);
    return w.Ok();
}

} // namespace varnel
