// The worker that lists a folder's contents for the gallery window: with a
// result list it walks the folder and every folder below it and lists their
// item files; with notify it tells the observers BrowseFinished when done.
// How a folder is listed is supplied by the display code (SetLister) so that
// the tree, the theme folder and the window share one listing.
#pragma once

#include <functional>

#include "AtlContainers.h"
#include "GalleryThreadBase.h"
#include "WinTypes.h"

class CGalleryObject;

class CGalleryBrowseThread : public CGalleryThreadBase
{
public:
    // Lists the folder's contents into the list, stopping early (E_ABORT)
    // once the worker is cancelled.
    typedef std::function<HRESULT(CGalleryObject* folder, CAtlArray<CGalleryObject*>& contents,
                                  const CGalleryThreadBase& worker)>
        Lister;

    CGalleryBrowseThread(CGalleryObject* folder, bool notify) : m_pFolder(folder), m_notify(notify) {}
    ~CGalleryBrowseThread() override;

    CAtlArray<CGalleryObject*>& GetList() { return m_list; }
    CGalleryObject* GetFolder() const { return m_pFolder; }

    // Null: no lister, every run answers E_NOTIMPL.
    static void SetLister(Lister lister);

protected:
    int32_t ThreadProc() override;

private:
    CGalleryObject* m_pFolder;
    bool m_notify;
    CAtlArray<CGalleryObject*> m_list;
};
