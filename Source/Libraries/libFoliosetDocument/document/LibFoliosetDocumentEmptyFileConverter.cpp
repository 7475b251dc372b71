/*
 * Answers false to every conversion and dialog request without touching either path, so a caller
 * sees each conversion as not done.
 */
#include "LibFoliosetDocumentEmptyFileConverter.h"

bool LibFoliosetDocumentEmptyFileConverter::ConvertFile(const COrvelFilePath&, const COrvelFilePath&)
{
    return false;
}

bool LibFoliosetDocumentEmptyFileConverter::ShowUnsupportedConversionDialog()
{
    return false;
}

bool LibFoliosetDocumentEmptyFileConverter::ShowUnableToDownloadDialog()
{
    return false;
}
