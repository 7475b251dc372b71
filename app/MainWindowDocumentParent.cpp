// What the current document asks of the main window: conversions and the
// questions and notices it shows the user.
#include "MainWindow.h"


void CMainWindow::OnPageSizeChanged()
{
}

bool CMainWindow::ConvertFile(const COrvelFilePath&, const COrvelFilePath&)
{
    return false;
}

int CMainWindow::MessageBoxLostData()
{
    return 1;
}

int CMainWindow::MessageBoxFileInUse()
{
    return 1;
}

int CMainWindow::MessageBoxAttachmentFailed()
{
    return 1;
}

int CMainWindow::MessageBoxAttachmentNameTooLong()
{
    return 1;
}

int CMainWindow::MessageBoxAttachBadShortcut()
{
    return 1;
}

int CMainWindow::MessageBoxAttachEXE(const CAtlString&)
{
    // "Cancel": nothing is copied without the user's answer.
    return 2;
}

int CMainWindow::MessageBoxDuplicateAttachment(const CAtlString&, bool several)
{
    // "No" (or "Cancel" for the rest): nothing is overwritten unasked.
    return several ? 3 : 2;
}
