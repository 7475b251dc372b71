#include "FlashResource.h"

void CFlashResource::Add(const CAtlString& id, const COrvelFilePath& path, const CAtlString& type)
{
    m_ids.push_back(id);
    m_paths.push_back(path);
    m_types.push_back(type);
}

void CFlashResource::Clear()
{
    m_ids.clear();
    m_paths.clear();
    m_types.clear();
}

bool CFlashResource::ListsFile(const COrvelFilePath& path) const
{
    for (const COrvelFilePath& listed : m_paths)
        if (listed.GetFilePathString() == path.GetFilePathString())
            return true;
    return false;
}
