// Rewrites old gallery items, page templates and collections into
// single-page old lessons that the lesson conversion then takes over.
// Not converted yet: every rewrite answers false, which the driver reports
// as a failed gallery rewrite.
#pragma once

#include "CVersion95Utility.h"
#include "orvelfileutils.h"

class CGalleryUtility
{
public:
    static bool CreateQVKFromQVT(const COrvelFilePath& source, const COrvelFilePath& lesson);
    static bool CreateQVKFromQVI(const COrvelFilePath& source, const COrvelFilePath& lesson);
    // Fills three lists of equal length: the old lesson of each entry, the
    // gallery item to make from it and its kind.
    static bool CreateQVKFromQVC(const COrvelFilePath& source, COrvelFilePathArray& lessons,
                                 COrvelFilePathArray& items, CAtlArray<eLegacyFileType>& kinds);
};
