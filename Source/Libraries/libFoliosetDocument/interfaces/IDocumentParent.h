// The document's host (the main window): the document shows messages, opens
// files and changes the current page only through it.
#pragma once

#include "AtlContainers.h"
#include "DocumentTypes.h"
#include "IDocumentMessageBoxes.h"
#include "orvelfileutils.h"

class IDocumentParent : public IDocumentMessageBoxes
{
public:
    ~IDocumentParent() override {}

    virtual PAGE_ID GetCurrentPage() = 0;
    virtual void SetCurrentPage(PAGE_ID page) = 0;
    virtual void OnPageSizeChanged() = 0;
    // Runs the converter program; true when the container was written.
    virtual bool ConvertFile(const COrvelFilePath& from, const COrvelFilePath& to) = 0;
    virtual int MessageBoxLostData() = 0;
    // The file is in use and opens read-only.
    virtual int MessageBoxFileInUse() = 0;

    // Opening links and dropped files, and the messages about them. A host
    // that does not offer them keeps these answers: nothing opened, nothing
    // handled, nothing shown.
    // Opens an attachment ("attachments/...") or a file or web address with
    // the desktop; 0 when opened.
    virtual HRESULT OpenFSFileLink(const CAtlString& target)
    {
        (void)target;
        return 1;
    }
    // Asks the user whether to open a link that could run or reach
    // something unexpected (a program, another scheme); true to go on.
    virtual bool ConfirmOpenLink(const CAtlString& target)
    {
        (void)target;
        return false;
    }
    virtual HRESULT HandleQVKFileDrop(const COrvelFilePath& file)
    {
        (void)file;
        return E_FAIL;
    }
    virtual HRESULT HandleQVIFileDrop(const CAtlArray<COrvelFilePath>& files)
    {
        (void)files;
        return E_FAIL;
    }
    virtual int MessageBoxCantOpenDroppedFile(const CAtlString& file, long code)
    {
        (void)file;
        (void)code;
        return 0;
    }
    // "Unable to open %1."
    virtual int MessageBoxCantOpenWebLink(const CAtlString& link)
    {
        (void)link;
        return 0;
    }
    // "Cannot find the linked file."
    virtual int MessageBoxCantOpenFileLink() { return 0; }
    // "Cannot find the linked page."
    virtual int MessageBoxCantOpenPageLink() { return 0; }
    // The working copy the program keeps for recovery after a crash could
    // not be written (noRoom: its disk is full): the work is not protected
    // until it is saved.
    virtual int MessageBoxRecoveryCopyBehind(bool noRoom)
    {
        (void)noRoom;
        return 0;
    }
    // What was drawn or put on the page last was not kept: the page holds
    // as many stroke points as a page may.
    virtual int MessageBoxPageFull() { return 0; }
    // What was drawn or put on the page last was not kept: a stroke of it
    // holds more points than one stroke may, on any page.
    virtual int MessageBoxStrokeTooLong() { return 0; }
    // A change was refused on a page the lesson was opened without (its file
    // is kept as it is, past a limit a page may reach): once per page.
    virtual int MessageBoxPageKeptAsStored(const PAGE_ID& page)
    {
        (void)page;
        return 0;
    }
};
