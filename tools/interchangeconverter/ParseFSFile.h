// The exporter that turns one lesson document into an interchange package.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"

class ParseFSFile
{
public:
    ParseFSFile();
    ~ParseFSFile();

    // Writes the package of the lesson at source to destination. The package
    // writer is not in yet, so every export answers E_NOTIMPL and writes
    // nothing.
    HRESULT Process(const CAtlString& source, const CAtlString& destination);
};
