#include "PageLocksAnswer.h"

#include "AnnProp.h"
#include "INotePageModel.h"
#include "PageChanges.h"

bool CPageLocksAnswer::IsLocked(IAnnotation4Base* object)
{
    CLongProp lock(PROPID_LOCKFLAGS, 0);
    if (object)
        object->GetProperty(&lock);
    return lock.m_value != 0;
}

bool CPageLocksAnswer::HasLocked(const boost::shared_ptr<INotePageModel>& page)
{
    if (!page)
        return false;
    if (m_page.lock() != page || !CatchUp(*page)) {
        m_bLocked = false;
        const unsigned objects = page->GetForegroundAnnotationCount();
        for (unsigned i = 0; i < objects && !m_bLocked; ++i)
            m_bLocked = IsLocked(page->GetForegroundAnnotationByIndex(i));
        m_page = page;
    }
    m_nRevision = page->Changes().Revision();
    return m_bLocked;
}

bool CPageLocksAnswer::CatchUp(INotePageModel& page)
{
    using Kind = CPageChanges::Kind;
    bool anew = false;
    // A locked object on the page makes the answer; only a change that can
    // take the last lock away has the page looked at again. Objects come
    // on top, mostly: the list is searched from there.
    const auto locks = [&](ANNOTATION_ID id) { return IsLocked(page.FindInMasterList(id)) && page.IsInForegroundList(id); };
    const bool kept = page.Changes().Since(m_nRevision, [&](const CPageChanges::Change& change) {
        switch (change.kind) {
        case Kind::Entered:
        case Kind::Replaced:
        case Kind::Marked:
            if (m_bLocked && change.kind != Kind::Entered)
                anew = true;
            else if (locks(change.id))
                m_bLocked = true;
            break;
        case Kind::Left:
        case Kind::Order:
        case Kind::All:
            anew = anew || m_bLocked || change.kind != Kind::Left;
            break;
        default:
            break;
        }
    });
    return kept && !anew;
}
