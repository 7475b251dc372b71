// What the harnesses share: a watch on file and network access made on the
// input's behalf, fresh temporary folders, and a Qt application for the
// readers that need one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace FuzzSupport {

// While one lives, every file the process opens and every connection it
// makes stops the run with the path (or the address) unless the path lies
// below one of the allowed folders. Readers of outside input must reach
// nothing the input names.
class OutsideAccessWatch
{
public:
    explicit OutsideAccessWatch(std::vector<std::string> allowedFolders = {});
    ~OutsideAccessWatch();
    OutsideAccessWatch(const OutsideAccessWatch&) = delete;
    OutsideAccessWatch& operator=(const OutsideAccessWatch&) = delete;
};

// The folders plus the system's font folders and the Thai word dictionary:
// laying text out reads them, and no input names them.
std::vector<std::string> WithSystemFonts(std::vector<std::string> folders);

// A new empty folder below $TMPDIR (or /tmp), and its removal with what it holds.
std::string MakeTempFolder(const char* stem);
void RemoveTree(const std::string& path);
// Every path below the folder (folders end in '/'), sorted; links are listed,
// never followed.
std::vector<std::string> ListTree(const std::string& folder);

// Writes the bytes to the path; false when that fails.
bool WriteFile(const std::string& path, const uint8_t* data, size_t size);

// The one offscreen widget application of the process.
void EnsureApplication();

// The input up to its first NUL byte, cut at its first line break: the
// line, and what follows the break (empty without one).
struct LineAndRest {
    std::string line;
    std::string rest;
};
inline LineAndRest SplitFirstLine(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string input = text.substr(0, text.find('\0'));
    const size_t line = input.find('\n');
    return {input.substr(0, line), line == std::string::npos ? std::string() : input.substr(line + 1)};
}

// Stops the run with a message when the condition fails, so that libFuzzer
// records the input that broke a harness's own check.
void Check(bool condition, const char* what);

} // namespace FuzzSupport
