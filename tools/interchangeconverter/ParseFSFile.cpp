#include "ParseFSFile.h"

ParseFSFile::ParseFSFile() = default;

ParseFSFile::~ParseFSFile() = default;

HRESULT ParseFSFile::Process(const CAtlString&, const CAtlString&)
{
    return E_NOTIMPL;
}
