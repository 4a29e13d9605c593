#include "platform/testing/ReferenceTool.h"

#include "platform/NumberText.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace varnel::testing {
namespace {

// A temporary file removed at scope exit.
class TempFile {
  public:
    TempFile() {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir && *dir ? dir : "/tmp") + "/varnel-geodesy-XXXXXX";
        fd_ = mkstemp(path_.data());
    }
    ~TempFile() {
        if (fd_ >= 0) {
            close(fd_);
            unlink(path_.c_str());
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    bool ok() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
};

} // namespace

bool HaveTool(const std::string& program) {
    if (!program.empty() && program[0] == '/') return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

std::optional<std::string> RunTool(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& input) {
    TempFile in, out;
    if (!in.ok() || !out.ok()) return std::nullopt;
    std::ofstream(in.path(), std::ios::binary) << input;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.path().c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.path().c_str(), O_WRONLY | O_TRUNC, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return std::nullopt;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;

    std::ifstream result(out.path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(result), std::istreambuf_iterator<char>());
}

bool InCI() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::string(ci) != "false" && std::string(ci) != "0";
}

std::string MissingToolMessage(const std::string& name) {
    // Entries "name:program:package[:python module]", separated by commas.
    std::stringstream entries(VARNEL_REFERENCE_TOOLS);
    std::string entry;
    while (std::getline(entries, entry, ',')) {
        std::vector<std::string> f;
        std::stringstream fields(entry);
        for (std::string field; std::getline(fields, field, ':');)
            f.push_back(field);
        if (f.size() < 3 || f[0] != name) continue;
        const std::string& program = f[1];
        const std::string& package = f[2];
        if (!HaveTool(program))
            return "reference tool " + program + " is missing: install the Debian package " + package;
        if (f.size() > 3 && !RunTool(program, {"-c", "import " + f[3]}, ""))
            return "Python module " + f[3] + " is missing for " + program + ": install the Debian package " +
                   package;
        return {};
    }
    return "reference tool " + name + " is not in the list of cmake/Varnel.cmake";
}

std::vector<long double> ReadNumbers(const std::string& text, int count) {
    std::vector<long double> v(static_cast<size_t>(count));
    EXPECT_EQ(ScanLongDoubles(text, v.data(), count), count) << text;
    return v;
}

std::vector<std::vector<double>> ReadRows(const std::string& output, int columns) {
    std::vector<std::vector<double>> rows;
    std::stringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<double> row(static_cast<size_t>(columns));
        if (ScanDoubles(line, row.data(), columns) == columns) rows.push_back(row);
    }
    return rows;
}

} // namespace varnel::testing
