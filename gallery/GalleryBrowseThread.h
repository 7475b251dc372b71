// The worker that collects what the gallery pane shows for a tree node:
// every file of the node and of all folders below it, in one list, sorted,
// without duplicates and without what is hidden in the current language or
// needs a newer program. The walk runs under the gallery lock; with notify
// the observers are told BrowseFinished after the lock is released.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "GalleryThreadBase.h"
#include "WinTypes.h"

class CGalleryActivity;
class CGalleryObject;

class CGalleryBrowseThread : public CGalleryThreadBase
{
public:
    CGalleryBrowseThread(CGalleryObject* object, bool notify) : m_object(object), m_notify(notify) {}
    ~CGalleryBrowseThread() override;

    bool IsFinished() const { return m_finished; }
    CAtlArray<CGalleryObject*>* GetList() { return &m_list; }
    CGalleryObject* GetObject() const { return m_object; }
    CAtlString GetTitle() const { return m_title; }
    // Back to the empty state, under the gallery lock.
    void Reset();

    // Appends the files of the folder and of every folder below it,
    // depth first; stops where it is once the worker is cancelled.
    void Browse(CGalleryActivity* folder, CAtlArray<CGalleryObject*>& list);

protected:
    // S_OK; E_INVALIDARG for no object or a node shown by another display;
    // E_ABORT when cancelled or when the walk threw.
    int32_t ThreadProc() override;

private:
    void Collect();
    void BrowseChunked(CGalleryActivity* folder, CAtlArray<CGalleryObject*>& list);
    void RemoveHidden();
    CAtlString TitleOf() const;

    bool m_finished = false;
    CAtlString m_title;
    CGalleryObject* m_object;
    CAtlArray<CGalleryObject*> m_list;
    bool m_notify;
};
