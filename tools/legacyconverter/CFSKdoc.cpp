#include "CFSKdoc.h"

bool CFSKdoc::IsFSK(const COrvelFilePath& file)
{
    return file.GetFileExtension().CompareNoCase(L".fsk") == 0;
}

HRESULT CFSKdoc::ConvertFSKToQVK(const COrvelFilePath&, const COrvelFilePath&)
{
    return E_NOTIMPL;
}
