#include "PageLocksAnswer.h"

#include "AnnProp.h"
#include "INotePageModel.h"

bool CPageLocksAnswer::IsLocked(INotePageModel& page, unsigned index)
{
    CComPtr<IAnnotation4Base> object = page.GetForegroundAnnotationByIndex(index);
    CLongProp lock(PROPID_LOCKFLAGS, 0);
    if (object)
        object->GetProperty(&lock);
    return lock.m_value != 0;
}

bool CPageLocksAnswer::HasLocked(const boost::shared_ptr<INotePageModel>& page)
{
    if (!page)
        return false;
    const unsigned objects = page->GetForegroundAnnotationCount();
    if (m_page.lock() == page && m_nObjects == objects)
        return m_bLocked;
    m_bLocked = false;
    for (unsigned i = 0; i < objects && !m_bLocked; ++i)
        m_bLocked = IsLocked(*page, i);
    m_page = page;
    m_nObjects = objects;
    return m_bLocked;
}

boost::shared_ptr<INotePageModel> CPageLocksAnswer::KnownPage(const PAGE_ID& page) const
{
    boost::shared_ptr<INotePageModel> model = m_page.lock();
    return model && model->GetUniquePageID() == page ? model : nullptr;
}

void CPageLocksAnswer::NoteAdded(const PAGE_ID& page, ANNOTATION_ID id)
{
    boost::shared_ptr<INotePageModel> model = KnownPage(page);
    if (!model)
        return;
    // One object put on top of the others is looked at alone; anything
    // else has the page looked at anew.
    const unsigned objects = model->GetForegroundAnnotationCount();
    CComPtr<IAnnotation4Base> top = objects ? model->GetForegroundAnnotationByIndex(objects - 1) : nullptr;
    if (objects != m_nObjects + 1 || !top || top != model->FindInMasterList(id)) {
        Forget();
        return;
    }
    m_bLocked = m_bLocked || IsLocked(*model, objects - 1);
    m_nObjects = objects;
}

void CPageLocksAnswer::NoteRemoved(const PAGE_ID& page)
{
    boost::shared_ptr<INotePageModel> model = KnownPage(page);
    if (!model)
        return;
    // Taking objects away brings no locks.
    if (m_bLocked)
        Forget();
    else
        m_nObjects = model->GetForegroundAnnotationCount();
}
