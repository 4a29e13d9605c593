// Runs an outside reference program (PROJ's cct, cs2cs) for comparison tests: found on PATH,
// started directly with its arguments (no shell), fed its input on stdin from a temporary file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varnel::testing {

// True when `program` is an executable file in one of PATH's folders.
bool HaveTool(const std::string& program);

// The program's standard output, or nothing when it cannot be started or exits with a failure.
std::optional<std::string> RunTool(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& input);

// The first `count` numbers of a text (C-locale reading); a failure of the calling test when fewer.
std::vector<long double> ReadNumbers(const std::string& text, int count);

// The rows of a tool's output, each the first `columns` numbers of a line (C-locale reading).
std::vector<std::vector<double>> ReadRows(const std::string& output, int columns);

} // namespace varnel::testing
