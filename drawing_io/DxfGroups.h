// The group-pair mechanics of an ASCII DXF file held in memory: lines trimmed of blanks, tabs and
// carriage returns, group lists that end at the next code line "0" (leaving a record start
// pending), the record loop of a section and the section scan.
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

// The bytes of a DXF file, read a window at a time. A regular file's bytes live in an anonymous
// region of the file's size: the reader walks it forwards, so the window ahead of the cursor is read
// in and the pages behind it are released (read again if a later pass goes back), which keeps
// neither a whole copy of the file nor all of its pages resident. Pages from the kept offset on
// (Keep: the start of the record being read) are never released, so the values of a record stay
// readable however long it is. The region is private memory, not a mapping of the file, so a file
// cut short by another program while it is read gives zero bytes past its new end, never a fault.
// The region asks for 2 MB pages: a window then costs a few page faults rather than one per 4 kB.
// Other files are read whole.
class TDxfFileBytes {
  public:
    static constexpr std::size_t kWindow = 4u << 20;     // bytes read ahead of the cursor at a time
    static constexpr std::size_t kKeepBehind = 2u << 20; // bytes kept behind it before they are released
    // Pages behind the kept bytes are released once this many have gathered (at most keepBehind).
    static constexpr std::size_t kReleaseStep = 2u << 20;

    // Window sizes other than the defaults are for tests; both are rounded up to whole pages.
    explicit TDxfFileBytes(std::size_t window = kWindow, std::size_t keepBehind = kKeepBehind);
    TDxfFileBytes(const TDxfFileBytes&) = delete;
    TDxfFileBytes& operator=(const TDxfFileBytes&) = delete;
    ~TDxfFileBytes();

    // False when the file cannot be opened or read. The first window is readable on return.
    bool Open(const std::string& path);
    const char* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    // Makes the bytes from `at` to at least `need` (and a window beyond `at`) readable and returns the
    // end of the readable bytes; the end of the data for a file read whole.
    const char* Advance(const char* at, const char* need);
    // Keeps the bytes from `offset` on readable until the next call; kKeepNone releases as usual.
    static constexpr std::size_t kKeepNone = static_cast<std::size_t>(-1);
    void Keep(std::size_t offset) { keepFrom_ = offset; }

  private:
    void Load(std::size_t from, std::size_t to);

    const char* data_ = nullptr;
    std::size_t size_ = 0;
    int fd_ = -1;                 // the open file while it is read in windows
    char* region_ = nullptr;      // the anonymous region holding its bytes
    std::string copy_;            // the bytes of a file read whole
    std::size_t loadedBegin_ = 0; // [loadedBegin_, loadedEnd_) holds the file's bytes
    std::size_t loadedEnd_ = 0;
    std::size_t keepFrom_ = kKeepNone;
    std::size_t window_;
    std::size_t keepBehind_;
};

class TDxfCursor {
  public:
    // A cursor over [data, data + size), at its start.
    TDxfCursor(const char* data, std::size_t size) : data_(data), p_(data), end_(data + size), ahead_(end_) {}
    // A cursor over a file's bytes, at their start.
    explicit TDxfCursor(TDxfFileBytes& file)
        : data_(file.Data()), p_(data_), end_(data_ + file.Size()), ahead_(data_), file_(&file) {}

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
            if (code == "SECTION") metSectionStart_ = true;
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
    // next record's type. False at the end of the data. The lines of the new record (and of what
    // follows it) stay readable until the next call or Seek.
    bool NextRecord(std::string_view& type);

    // Moves on line by line to the next section start ("0", "SECTION", a line, the name), whatever
    // the lines between are, and places the cursor after the name, with no record start pending.
    // False at the end of the data.
    bool NextSection(std::string_view& name);
    // Positions the cursor after the name of the first section called `name`, searching from `start`.
    // False when there is none.
    bool FindSection(std::string_view name, std::size_t start);

    // True once the records or groups read have stepped over a line "SECTION" where a record type or
    // a group code stands, or read a record type "0" (after which a "SECTION" may stand): a section
    // start, or what may be one, that NextSection did not see.
    bool MetSectionStart() const { return metSectionStart_; }
    // Notes a record type read by other means than NextRecord, as NextRecord does.
    void NoteRecordType(std::string_view type) {
        if (type == "SECTION" || type == "0") metSectionStart_ = true;
    }

    // Bytes of the lines read so far, line ends included, counted again where a search goes back.
    std::size_t Passed() const { return passed_; }
    // The offset of the cursor in the data.
    std::size_t Offset() const { return static_cast<std::size_t>(p_ - data_); }

    bool Pending() const { return pending_; }
    void SetPending(bool pending) { pending_ = pending; }

    // Bytes from the cursor to the end of the data.
    std::size_t Remaining() const { return static_cast<std::size_t>(end_ - p_); }

    // Moves to an offset of the data, with no record start pending.
    void Seek(std::size_t offset) {
        p_ = data_ + offset;
        pending_ = false;
        if (file_) {
            ahead_ = data_; // prepare the pages there at the next line
            file_->Keep(TDxfFileBytes::kKeepNone);
        }
    }

  private:
    const char* data_;
    const char* p_;
    const char* end_;
    const char* ahead_; // the end of the file's bytes read in so far
    TDxfFileBytes* file_ = nullptr;
    bool pending_ = false;
    bool metSectionStart_ = false;
    std::size_t passed_ = 0;
};

} // namespace varnel
