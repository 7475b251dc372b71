/*
 * Keeps three process-wide values behind static setters and getters. Nothing links them: turning
 * the USB mode on leaves the plain student mode as it was, and the folder comes back as a copy
 * whatever the two flags say.
 */
#include "FoliosetEditionHelper.h"

bool CFoliosetEditionHelper::m_bFoliosetStudentMode = false;
bool CFoliosetEditionHelper::m_bFoliosetStudentUSBMode = false;
COrvelDirectoryPath CFoliosetEditionHelper::m_pathUSBInstallDir;

void CFoliosetEditionHelper::SetFoliosetStudentMode(bool on)
{
    m_bFoliosetStudentMode = on;
}

bool CFoliosetEditionHelper::IsFoliosetStudentMode()
{
    return m_bFoliosetStudentMode;
}

void CFoliosetEditionHelper::SetFoliosetStudentUSBMode(bool on)
{
    m_bFoliosetStudentUSBMode = on;
}

bool CFoliosetEditionHelper::IsFoliosetStudentUSBMode()
{
    return m_bFoliosetStudentUSBMode;
}

void CFoliosetEditionHelper::SetFoliosetStudentUSBInstallDirectory(const COrvelDirectoryPath& folder)
{
    m_pathUSBInstallDir = folder;
}

COrvelDirectoryPath CFoliosetEditionHelper::GetFoliosetStudentUSBInstallDirectory()
{
    return m_pathUSBInstallDir;
}
