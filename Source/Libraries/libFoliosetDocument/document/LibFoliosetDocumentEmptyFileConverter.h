// The converter that converts nothing and shows nothing: the document
// library hands it on when it inserts files without the application, so
// files that would need converting are simply not converted.
#pragma once

#include "IFileConverter.h"

class LibFoliosetDocumentEmptyFileConverter : public IFileConverter
{
public:
    bool ConvertFile(const COrvelFilePath& source, const COrvelFilePath& destination) override;
    bool ShowUnsupportedConversionDialog() override;
    bool ShowUnableToDownloadDialog() override;
};
