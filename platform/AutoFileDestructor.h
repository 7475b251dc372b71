// A scope guard for a temporary file: the file is deleted when the guard
// goes, unless the guard was detached first.
#pragma once

#include "orvelfileutils.h"

class CAutoFileDestructor
{
public:
    explicit CAutoFileDestructor(const COrvelFilePath& file) : m_file(file) {}
    ~CAutoFileDestructor();
    CAutoFileDestructor(const CAutoFileDestructor&) = delete;
    CAutoFileDestructor& operator=(const CAutoFileDestructor&) = delete;

    // Keeps the file: the guard forgets it.
    void Detach() { m_file.Empty(); }

private:
    COrvelFilePath m_file;
};
