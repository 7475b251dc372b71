// Collects what the compound-file reader prints, for the tests to compare.
#pragma once

#include "FskMessages.h"

#include <cstdio>
#include <string>
#include <unistd.h>

class CapturedMessages
{
public:
    CapturedMessages() : m_file(std::tmpfile()) { m_previous = SetFskMessageOutput(m_file); }
    ~CapturedMessages()
    {
        SetFskMessageOutput(m_previous);
        std::fclose(m_file);
    }
    std::string Text() const
    {
        std::fflush(m_file);
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        off_t at = 0;
        while ((got = ::pread(fileno(m_file), buffer, sizeof(buffer), at)) > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
            at += got;
        }
        return text;
    }

private:
    FILE* m_file;
    FILE* m_previous = nullptr;
};
