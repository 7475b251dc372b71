// Converts a file of one format into another for insertion into a document,
// with the dialogs that go with it. The application supplies the real one.
#pragma once

#include "AtlString.h"
#include "orvelfileutils.h"

class ILoadSaveProgressNotify;

class IFileConverter
{
public:
    virtual ~IFileConverter() {}

    // True when the source was converted into the destination.
    virtual bool ConvertFile(const COrvelFilePath& source, const COrvelFilePath& destination) = 0;
    virtual bool ShowUnsupportedConversionDialog() = 0;
    virtual bool ShowUnableToDownloadDialog() = 0;
    virtual int ConvertFileWithProgress(const COrvelFilePath& source, const COrvelFilePath& destination,
                                        const CAtlString& title, ILoadSaveProgressNotify* progress)
    {
        (void)source;
        (void)destination;
        (void)title;
        (void)progress;
        return 0;
    }
};
