#include "GalleryBrowseThread.h"

#include "Gallery.h"

#include <mutex>

namespace {

std::mutex s_listerLock;
CGalleryBrowseThread::Lister s_lister;

} // namespace

CGalleryBrowseThread::~CGalleryBrowseThread()
{
    Cancel();
    Join();
}

void CGalleryBrowseThread::SetLister(Lister lister)
{
    std::lock_guard<std::mutex> hold(s_listerLock);
    s_lister = std::move(lister);
}

int32_t CGalleryBrowseThread::ThreadProc()
{
    Lister lister;
    {
        std::lock_guard<std::mutex> hold(s_listerLock);
        lister = s_lister;
    }
    HRESULT result = E_NOTIMPL;
    if (lister) {
        CGallery::Lock();
        m_list.RemoveAll();
        result = lister(m_pFolder, m_list, *this);
        if (IsCancelled() && SUCCEEDED(result))
            result = E_ABORT;
        CGallery::Unlock();
    }
    if (m_notify)
        CGallery::NotifyObservers(GN_BrowseFinished, static_cast<CGalleryObject*>(nullptr));
    return result;
}
