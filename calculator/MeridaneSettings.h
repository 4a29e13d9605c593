// Meridane's settings file (Meridane.INI beside the executable): the main window's restored texts,
// the two datums, the chooser names, the single-point inputs, the page, "Close To Tray", the log
// merge's search texts, and the TM parameters of section [UTM].
//
// Each reader and writer takes an INI file object and addresses the file anew at every key. A
// missing key reads as the empty text; the INI class trims a value's surrounding blanks, so " 3 "
// comes back as "3". Writers return false at the first key that cannot be written (the file then
// stays as it was before that key).
#pragma once

#include "calculator/DatumFile.h"
#include "calculator/ParameterTexts.h"

#include <QString>
#include <array>

namespace varnel {

class TIniFile;

struct TMeridaneSettings {
    // [Affine]: FileName, then A0, A1, A2, B0, B1, B2 (the fitted parameters as shown).
    QString affineFileName;
    std::array<QString, 6> affine;
    // [Similarity]: FileName, then Xso, Yso, Scale, Rotation. The key Scale holds the rotation (the
    // label beside "Rotation:") and Rotation the scale; files written earlier rely on the pairing.
    QString similarityFileName;
    QString xso, yso, rotation, scale;
    // [BlueDatum] (Datum A) and [GreenDatum] (Datum B).
    DatumDefinition blueDatum, greenDatum;
    // [DatumNames]: the eight choosers, ECEF_Left ... XYZTr_Right.
    std::array<QString, 8> datumNames;
    // [TransformedValues]: the 23 single-point edits in the order of TransformedValueKeys().
    std::array<QString, 23> transformedValues;
    // [PageControl] ActivePageIndex; a text that is not an integer reads as 0.
    int activePageIndex = 0;
    // [CloseToTray] CloseToTray, read only (its menu item writes it alone).
    bool closeToTray = false;
    // [Echolant]: SensorStringFormat, ZeroDepthClean.
    QString sensorStringFormat, zeroDepthClean;

    bool operator==(const TMeridaneSettings&) const = default;
};

// The keys of [DatumNames] and [TransformedValues] in the order of the arrays above.
const std::array<const char*, 8>& DatumNameKeys();
const std::array<const char*, 23>& TransformedValueKeys();

// Reads every section but [UTM], in the order Affine, Similarity, BlueDatum, GreenDatum,
// DatumNames, TransformedValues, PageControl, CloseToTray, Echolant.
TMeridaneSettings ReadMeridaneSettings(const TIniFile& ini);
// Writes every section but [CloseToTray] and [UTM] in the order Affine, Similarity, BlueDatum,
// GreenDatum, DatumNames, TransformedValues, Echolant, PageControl (a new file gets its sections in
// this order).
bool WriteMeridaneSettings(TIniFile& ini, const TMeridaneSettings& settings);
// [CloseToTray] CloseToTray = "1" or "0".
bool WriteCloseToTray(TIniFile& ini, bool checked);

// [UTM]: CentralMeridian, ReferenceLatidute (spelt so in existing files), ScaleFactor,
// FalseEasting, FalseNorthing.
TTmParameters LoadTmParameters(const TIniFile& ini);
bool SaveTmParameters(TIniFile& ini, const TTmParameters& tm);

} // namespace varnel
