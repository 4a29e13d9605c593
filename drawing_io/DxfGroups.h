// The group-pair mechanics of an ASCII DXF file held in memory: lines trimmed of blanks, tabs and
// carriage returns, group lists that end at the next code line "0" (leaving a record start
// pending), the record loop of a section and the section search. Every pass of the reader starts
// a fresh cursor over the same buffer.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace varnel {

// Removes blanks, tabs and carriage returns at both ends, in place.
void TrimBlanks(std::string& s);
std::string_view TrimBlanks(std::string_view s);

// atol: optional blanks, an optional sign and the leading digits; 0 without digits. Clamped to
// the range of int.
int DxfAtol(std::string_view text);
// atof in the C locale: the longest leading number, 0.0 without one. A value that is not finite
// ("nan", "inf", 1e999) also reads as 0.0, so no such coordinate reaches a shape.
double DxfAtof(std::string_view text);

// A group read as a real (atof) into a variable.
struct TDxfReal {
    int Code;
    double* Value;
};

// One group of a record: the code, the value line trimmed, and the value line as it stands (without
// its line feed and carriage return) for texts whose inner blanks matter.
struct TDxfGroup {
    int Code = 0;
    std::string_view Value;
    std::string_view Raw;
};

class TDxfCursor {
  public:
    // A cursor over [data, data + size), at its start.
    TDxfCursor(const char* data, std::size_t size) : data_(data), p_(data), end_(data + size) {}

    // The next line, trimmed; false at the end of the data. `raw` gets the line without its line end.
    bool NextLine(std::string_view& line, std::string_view* raw = nullptr);

    // Reads groups up to the next code line "0" (which leaves a record start pending) or the end of
    // the data, handing each to onGroup.
    template <typename F> void ReadGroupList(F&& onGroup) {
        for (;;) {
            std::string_view code;
            if (!NextLine(code)) return;
            if (code == "0") {
                pending_ = true;
                return;
            }
            TDxfGroup g;
            if (!NextLine(g.Value, &g.Raw)) return;
            g.Code = DxfAtol(code);
            onGroup(g);
        }
    }

    // The same, storing the groups of the listed codes as reals and handing every other group to
    // `other`.
    template <typename F> void ReadGroupList(std::initializer_list<TDxfReal> reals, F&& other) {
        ReadGroupList([&](const TDxfGroup& g) {
            for (const TDxfReal& r : reals)
                if (r.Code == g.Code) {
                    *r.Value = DxfAtof(g.Value);
                    return;
                }
            other(g);
        });
    }

    // Steps over the groups of the current record (unless a record start is pending) and reads the
    // next record's type. False at the end of the data.
    bool NextRecord(std::string_view& type);

    // Positions the cursor after the name of the first section called `name`, searching from `start`.
    // False when there is none.
    bool FindSection(std::string_view name, std::size_t start);

    bool Pending() const { return pending_; }
    void SetPending(bool pending) { pending_ = pending; }

    // Moves to an offset of the data, with no record start pending.
    void Seek(std::size_t offset) {
        p_ = data_ + offset;
        pending_ = false;
    }

  private:
    const char* data_;
    const char* p_;
    const char* end_;
    bool pending_ = false;
};

} // namespace varnel
