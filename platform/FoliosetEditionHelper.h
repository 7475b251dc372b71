// The edition flags of the program (student mode, student mode from a USB
// stick and its install folder). Nothing sets them today, so both modes are
// off and the folder is empty.
#pragma once

#include "orvelfileutils.h"

class CFoliosetEditionHelper
{
public:
    static void SetFoliosetStudentMode(bool on);
    static bool IsFoliosetStudentMode();
    static void SetFoliosetStudentUSBMode(bool on);
    static bool IsFoliosetStudentUSBMode();
    static void SetFoliosetStudentUSBInstallDirectory(const COrvelDirectoryPath& folder);
    static COrvelDirectoryPath GetFoliosetStudentUSBInstallDirectory();

    static bool m_bFoliosetStudentMode;
    static bool m_bFoliosetStudentUSBMode;
    static COrvelDirectoryPath m_pathUSBInstallDir;
};
