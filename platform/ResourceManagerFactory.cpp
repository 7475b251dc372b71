// The process-wide resource manager.
#include "ResourceManagerFactory.h"

#include "ResourceManagerLinux.h"

CResourceManagerLinux* CResourceManagerFactory::m_pResourceManager = nullptr;
DWORD CResourceManagerFactory::m_GlobalLanguageID = 0;
COrvelDirectoryPath CResourceManagerFactory::m_csLanguageFilesPath;
CAtlString CResourceManagerFactory::m_csProductName;

bool CResourceManagerFactory::Initialize(DWORD langID, const COrvelDirectoryPath& languagesFolder,
                                         const CAtlString& product)
{
    // The old manager is deleted on a change of language, so a pointer from GetResourceManager
    // must not be kept across this call. Loading two products under one id keeps the texts of
    // both.
    if (langID != m_GlobalLanguageID)
        FreeResourceManager();
    m_GlobalLanguageID = langID;
    m_csLanguageFilesPath = languagesFolder;
    m_csProductName = product;
    if (!m_pResourceManager)
        m_pResourceManager = new CResourceManagerLinux();
    return m_pResourceManager->Initialize(m_GlobalLanguageID, m_csLanguageFilesPath, m_csProductName);
}

IOrvelResourceManager* CResourceManagerFactory::GetResourceManager()
{
    // A manager made here has empty tables, so look-ups before Initialize give back the text they
    // were asked for.
    if (!m_pResourceManager)
        m_pResourceManager = new CResourceManagerLinux();
    return m_pResourceManager;
}

void CResourceManagerFactory::FreeResourceManager()
{
    delete m_pResourceManager;
    // The null makes the next GetResourceManager or Initialize build a new manager.
    m_pResourceManager = nullptr;
}
