// A lesson folder as one input: its files as name, NUL, content, NUL, in
// turn, so that the fuzzer changes the page and manifest texts themselves
// and not their compressed form. Only plain relative names come through.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace LessonFolderForm {

typedef std::vector<std::pair<std::string, std::string>> Files;

// A name below the folder: no leading '/', no "..", no empty part.
inline bool IsPlainName(const std::string& name)
{
    if (name.empty() || name.size() > 200 || name[0] == '/')
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

inline Files Split(const char* data, size_t size)
{
    Files files;
    const std::string input(data, size);
    size_t at = 0;
    while (at < input.size()) {
        const size_t nameEnd = input.find('\0', at);
        if (nameEnd == std::string::npos)
            break;
        size_t contentEnd = input.find('\0', nameEnd + 1);
        if (contentEnd == std::string::npos)
            contentEnd = input.size();
        const std::string name = input.substr(at, nameEnd - at);
        if (IsPlainName(name))
            files.emplace_back(name, input.substr(nameEnd + 1, contentEnd - nameEnd - 1));
        at = contentEnd + 1;
    }
    return files;
}

inline std::string Join(const Files& files)
{
    std::string out;
    for (const auto& file : files) {
        out += file.first;
        out += '\0';
        out += file.second;
        out += '\0';
    }
    return out;
}

} // namespace LessonFolderForm
