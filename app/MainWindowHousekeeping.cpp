// Start-up housekeeping of the main window: other runs of the program, the
// run's own temporary folder and documents left by a crashed run.
#include "MainWindow.h"

bool CMainWindow::IsOtherInstanceRunning()
{
    // Until the instance file is kept, every run behaves as if another
    // might be running: it clears nothing and recovers nothing.
    return true;
}

void CMainWindow::RemoveOldFoliosetAndMarkerTempFiles()
{
}

void CMainWindow::addPid()
{
}

void CMainWindow::createTemporaryDirectory()
{
}

void CMainWindow::FindCrashRecoveryFolders(CAtlArray<COrvelDirectoryPath>&)
{
}

HRESULT CMainWindow::CrashRecoverInitialDocument(const COrvelDirectoryPath&)
{
    return E_FAIL;
}
