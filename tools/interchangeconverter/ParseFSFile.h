// The exporter that turns one lesson document into an interchange package.
// It works in a folder of its own below the user's temporary folder, made
// when it is constructed and removed with everything in it when it goes.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CFSDocumentParent;

class ParseFSFile
{
public:
    ParseFSFile();
    ~ParseFSFile();

    ParseFSFile(const ParseFSFile&) = delete;
    ParseFSFile& operator=(const ParseFSFile&) = delete;

    // Writes the package of the lesson at source to destination. The package
    // writer is not in yet, so every export answers E_NOTIMPL and writes
    // nothing.
    HRESULT Process(const CAtlString& source, const CAtlString& destination);

    // Empty when the folders could not be made.
    const COrvelDirectoryPath& GetWorkFolder() const { return m_workFolder; }
    const COrvelDirectoryPath& GetPackageFolder() const { return m_packageFolder; }

    // Makes the first free folder of "InterchangeconverterTemp",
    // "InterchangeconverterTemp1", ... in parent. Each name is claimed by one
    // mkdir, so two exporters at once never share a folder, and nothing that
    // already holds a name is entered or removed. Empty on failure.
    static COrvelDirectoryPath ClaimWorkFolder(const COrvelDirectoryPath& parent);

private:
    CFSDocumentParent* m_documentParent;
    COrvelDirectoryPath m_workFolder;
    COrvelDirectoryPath m_packageFolder;
};
