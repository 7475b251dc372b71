#include "PageLocksAnswer.h"

#include "AnnProp.h"
#include "AnnotationMarkings.h"
#include "INotePageModel.h"

bool CPageLocksAnswer::IsLocked(IAnnotation4Base* object)
{
    CLongProp lock(PROPID_LOCKFLAGS, 0);
    if (object)
        object->GetProperty(&lock);
    return lock.m_value != 0;
}

// Objects come on top, mostly: the list is searched only for one that did not.
bool CPageLocksAnswer::IsTopOrOnPage(INotePageModel& page, IAnnotation4Base* object, ANNOTATION_ID id)
{
    const unsigned objects = page.GetForegroundAnnotationCount();
    CComPtr<IAnnotation4Base> top = objects ? page.GetForegroundAnnotationByIndex(objects - 1) : nullptr;
    return top.p == object || page.IsInForegroundList(id);
}

bool CPageLocksAnswer::HasLocked(const boost::shared_ptr<INotePageModel>& page)
{
    if (!page)
        return false;
    const unsigned objects = page->GetForegroundAnnotationCount();
    if (KnownPage(page->GetUniquePageID()) == page && m_nObjects == objects)
        return m_bLocked;
    m_nMarkings = CAnnotationMarkings::Changes();
    m_bLocked = false;
    for (unsigned i = 0; i < objects && !m_bLocked; ++i)
        m_bLocked = IsLocked(page->GetForegroundAnnotationByIndex(i));
    m_page = page;
    m_nObjects = objects;
    return m_bLocked;
}

boost::shared_ptr<INotePageModel> CPageLocksAnswer::KnownPage(const PAGE_ID& page)
{
    boost::shared_ptr<INotePageModel> model = m_page.lock();
    if (model && CAnnotationMarkings::Changes() != m_nMarkings)
        Forget();
    model = m_page.lock();
    return model && model->GetUniquePageID() == page ? model : nullptr;
}

void CPageLocksAnswer::NoteAdded(const PAGE_ID& page, ANNOTATION_ID id)
{
    boost::shared_ptr<INotePageModel> model = KnownPage(page);
    if (!model)
        return;
    // One object put on the page is looked at alone; the members
    // of what was added are no objects of the page; anything else has the
    // page looked at anew.
    const unsigned objects = model->GetForegroundAnnotationCount();
    CComPtr<IAnnotation4Base> object = model->FindInMasterList(id);
    if (objects == m_nObjects + 1 && object && IsTopOrOnPage(*model, object, id)) {
        m_bLocked = m_bLocked || IsLocked(object);
        m_nObjects = objects;
        return;
    }
    if (objects == m_nObjects && !model->IsInForegroundList(id))
        return;
    Forget();
}

void CPageLocksAnswer::NoteRemoved(const PAGE_ID& page)
{
    boost::shared_ptr<INotePageModel> model = KnownPage(page);
    if (!model)
        return;
    // Taking objects away brings no locks.
    const unsigned objects = model->GetForegroundAnnotationCount();
    if (m_bLocked || objects > m_nObjects)
        Forget();
    else
        m_nObjects = objects;
}
