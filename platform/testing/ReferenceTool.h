// Outside reference programs for comparison tests (PROJ's cct and cs2cs, rtklib's str2str, Debian's
// Python with ezdxf, ...): the list with their Debian packages is kept in cmake/Varnel.cmake. A tool
// is found on PATH when the test runs, started directly with its arguments (no shell), fed its input
// on stdin from a temporary file.
#pragma once

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace varnel::testing {

// True when `program` is an executable file in one of PATH's folders (or at its absolute path).
bool HaveTool(const std::string& program);

// Empty when the reference tool `name` (a name of the list in cmake/Varnel.cmake) can be used;
// otherwise why not, naming the Debian package to install.
std::string MissingToolMessage(const std::string& name);
// True when the CI variable is set in the environment (and not "false" or "0").
bool InCI();

// Ends the current test when the reference tool is missing: a failure naming the package in CI,
// where a broken set-up must not look green, a skip elsewhere.
#define VARNEL_REQUIRE_TOOL(name)                                                                            \
    do {                                                                                                     \
        const std::string varnelMissingTool = ::varnel::testing::MissingToolMessage(name);                   \
        if (!varnelMissingTool.empty()) {                                                                    \
            if (::varnel::testing::InCI()) FAIL() << varnelMissingTool;                                      \
            GTEST_SKIP() << varnelMissingTool;                                                               \
        }                                                                                                    \
    } while (false)

// The program's standard output, or nothing when it cannot be started or exits with a failure.
std::optional<std::string> RunTool(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& input);

// The first `count` numbers of a text (C-locale reading); a failure of the calling test when fewer.
std::vector<long double> ReadNumbers(const std::string& text, int count);

// The rows of a tool's output, each the first `columns` numbers of a line (C-locale reading).
std::vector<std::vector<double>> ReadRows(const std::string& output, int columns);

} // namespace varnel::testing
