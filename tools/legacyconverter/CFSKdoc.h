// The compound-file lesson (".fsk") written out as an old XML lesson. The
// platform's compound-file functions are not available, so reading one
// always fails for now.
#pragma once

#include "WinTypes.h"
#include "orvelfileutils.h"

class CFSKdoc
{
public:
    static bool IsFSK(const COrvelFilePath& file);
    HRESULT ConvertFSKToQVK(const COrvelFilePath& source, const COrvelFilePath& lesson);
};
