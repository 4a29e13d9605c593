// The echo-sounder telegram types both programs read: the list items, the marker a line of each type
// holds, the scan format of its values, and the depth of a raw log line read by the log merge.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <string_view>

namespace varnel {

// What choosing a telegram type does to the real-time panel's low-frequency depth frame.
enum class TLowFrequencyFrame { Hidden, Shown, Unchanged };

struct TSBESTelegramType {
    const char* Item;   // the text of the list item
    const char* Format; // the scan format put into eSBESFormat; nullptr leaves the edit as it is
    int Doubles;        // assigning conversions the depth reader checks the format for
    TLowFrequencyFrame LowFrequency;
    const char* Marker;       // what a line of the type holds, case-sensitive; nullptr: every line
    const char* SecondMarker; // what it holds besides, or nullptr
    const char* LogType;      // the name the log merge knows the type by, or nullptr when it does not read it
};

// The eight types in list order: "Varnel HXV" … "ODC HI", then "OTHER" (the user's own format).
const std::array<TSBESTelegramType, 8>& SBESTelegramTypes();
// The type whose item is exactly `item`, or nullptr.
const TSBESTelegramType* FindSBESTelegramType(const QString& item);
QStringList SBESTelegramItems();

// Whether `line` holds the marker of `type` ("HXV"; "DPT"; "DBT"; "XDHI"; "XDHI" and "XDLO" for the
// two XDR types with a low channel; ",B,"; none for "OTHER"), case-sensitive, anywhere.
bool HasTelegramMarker(std::string_view line, const TSBESTelegramType& type);

// The depth of an echo-sounder raw log line by the merge's telegram type ("HXV", "DPT", "DBT"): the
// date and time words, then the type's scan format up to its first value, as sscanf with
// "%*s %*s " + format reads it ("HXV" "%*s %*s %*8s,%lf", "DPT" "%*s %*s %*6s,%lf", "DBT"
// "%*s %*s %*6s,%*lf,%*1s,%lf"). Another type assigns nothing (0).
int ScanTelegramDepth(std::string_view line, std::string_view type, double& depth);

} // namespace varnel
