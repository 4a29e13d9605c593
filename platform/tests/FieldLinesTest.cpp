/*
 * Checks how FieldLines breaks a status text into lines no wider than a given width and how
 * FieldLinesWidth finds the least width that keeps every field. Both take the measuring function
 * as an argument, so Advance gives exact pixel counts: a text's width is ten times its length. The
 * tables trace each case by hand; for example, kSilence is 98 characters and so 980 pixels on one
 * line.
 */
#include "platform/FieldLines.h"

#include <gtest/gtest.h>

namespace {

// A status box's text as the map tick writes it during a silence, 98 characters.
const QString kSilence = QStringLiteral(
    "No Fix | No position since 03:52:20 | Spd: 5.0 kn | SV: 14 | Ant: - m | Tide: - m | Depth: 11.21 m");

// Every character 10 pixels wide.
int Advance(const QString& text) {
    // A fixed width per character makes each expected width checkable by counting characters.
    return static_cast<int>(text.size()) * 10;
}

TEST(FieldLines, BrokenBetweenFieldsOrShortenedByWholeFieldsNeverInsideOne) {
    // Each case gives the text, the line width in pixels, the most lines allowed and the lines
    // expected.
    const struct {
        const char* what;
        QString text;
        int width, mostLines;
        QStringList want;
    } cases[] = {
        {"fits: one line", kSilence, 1000, 2, {kSilence}},
        {"exactly fits", QStringLiteral("RTK Fix | SV: 24"), 160, 2, {"RTK Fix | SV: 24"}},
        // The first-start chart: the depth's unit ran past its edge.
        {"two lines, all fields whole",
         kSilence,
         900,
         2,
         {"No Fix | No position since 03:52:20 | Spd: 5.0 kn | SV: 14 | Ant: - m | Tide: - m",
          "Depth: 11.21 m"}},
        {"narrower: two lines, the break earlier",
         kSilence,
         500,
         2,
         {"No Fix | No position since 03:52:20 | Spd: 5.0 kn",
          "SV: 14 | Ant: - m | Tide: - m | Depth: 11.21 m"}},
        {"too narrow for two lines: fields left out from the end",
         kSilence,
         400,
         2,
         {"No Fix | No position since 03:52:20", "Spd: 5.0 kn | SV: 14 | Ant: - m"}},
        {"more lines allowed: none left out",
         kSilence,
         400,
         3,
         {"No Fix | No position since 03:52:20", "Spd: 5.0 kn | SV: 14 | Ant: - m",
          "Tide: - m | Depth: 11.21 m"}},
        {"one line allowed", kSilence, 500, 1, {"No Fix | No position since 03:52:20 | Spd: 5.0 kn"}},
        {"no line below one", kSilence, 500, 0, {"No Fix | No position since 03:52:20 | Spd: 5.0 kn"}},
        // A field too wide for a line of its own ends the text there, though a later one would fit.
        {"a wide field ends it", QStringLiteral("GPS | Speed over ground: 12.5 kn | SV: 9"), 200, 3, {"GPS"}},
        {"the first field stays however wide",
         QStringLiteral("No position since 03:52:20 | SV: 9"),
         100,
         2,
         {"No position since 03:52:20", "SV: 9"}},
        {"no separator",
         QStringLiteral("No position since 03:52:20"),
         100,
         2,
         {"No position since 03:52:20"}},
        {"empty", QString(), 100, 2, {}},
    };
    // SCOPED_TRACE adds the case's name to any failure inside the loop, so a failing row can be
    // told apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList lines = varnel::FieldLines(c.text, c.width, c.mostLines, Advance);
        // The lines are joined with newlines and compared as std::string, so a mismatch shows both
        // texts whole.
        EXPECT_EQ(lines.join(u'\n').toStdString(), c.want.join(u'\n').toStdString());
        // The check starts at the second line because the first line may be wider than the width,
        // as in "the first field stays however wide".
        for (qsizetype i = 1; i < lines.size(); ++i)
            EXPECT_LE(Advance(lines[i]), c.width) << i;
    }
}

// The least width for all fields on so many lines: the widest line of the best break.
TEST(FieldLines, TheLeastWidthThatKeepsEveryField) {
    // Each case gives the text, the most lines allowed and the least width expected. For two lines
    // the best first line is the first three fields, 49 characters, which gives 490.
    const struct {
        const char* what;
        QString text;
        int mostLines, want;
    } cases[] = {
        {"one line: the whole text", kSilence, 1, 980},
        {"two lines: broken after the third field of seven", kSilence, 2, 490},
        {"three lines", kSilence, 3, 350},
        {"seven lines: the widest field", kSilence, 7, 260},
        {"more lines than fields", kSilence, 20, 260},
        {"one field", QStringLiteral("RTK Fix"), 2, 70},
        {"empty", QString(), 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int width = varnel::FieldLinesWidth(c.text, c.mostLines, Advance);
        EXPECT_EQ(width, c.want);
        // Breaking again at the width found, and joining the lines with the field separator, must
        // give back the whole text, so no field is left out at that width.
        EXPECT_EQ(varnel::FieldLines(c.text, width, c.mostLines, Advance).join(varnel::kFieldSeparator),
                  c.text);
    }
}

} // namespace
