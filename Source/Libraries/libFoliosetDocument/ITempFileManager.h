// The working folder of an open document: maps the file tokens that page
// objects store to files inside it. Objects borrow the manager; it must
// outlive them.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class ITempFileManager
{
public:
    virtual ~ITempFileManager() {}

    // The full path of the file or folder a token names; empty when the
    // token is unknown.
    virtual COrvelFilePath GetPathNameForToken(const CAtlString& token) = 0;

    // The working folder's path, "/" and the token, whether or not the file
    // exists.
    virtual COrvelFilePath CreateAbsoluteFilePathFromToken(const CAtlString& token) = 0;

    // Copies a file into the working folder and gives the token of the copy.
    // An ".xml" file lands in "annotationmetadata" as baseName + ".xml"
    // ('&' removed, "(n)" added when the name is taken). E_INVALIDARG for an
    // empty path or a missing file.
    virtual HRESULT CopyFileToWorkingSet(const COrvelFilePath& source, const CAtlString& baseName,
                                         CAtlString& token) = 0;

    // The folder of pictures inside the working folder.
    virtual COrvelDirectoryPath GetImagesDirectoryPath() = 0;
};
