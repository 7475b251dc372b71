#include "CGalleryUtility.h"

bool CGalleryUtility::CreateQVKFromQVT(const COrvelFilePath&, const COrvelFilePath&)
{
    return false;
}

bool CGalleryUtility::CreateQVKFromQVI(const COrvelFilePath&, const COrvelFilePath&)
{
    return false;
}

bool CGalleryUtility::CreateQVKFromQVC(const COrvelFilePath&, COrvelFilePathArray& lessons,
                                       COrvelFilePathArray& items,
                                       CAtlArray<eLegacyFileType>& kinds)
{
    lessons.RemoveAll();
    items.RemoveAll();
    kinds.RemoveAll();
    return false;
}
