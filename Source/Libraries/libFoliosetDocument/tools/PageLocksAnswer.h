// Whether the shown page holds a locked object, kept from one look to the
// next change that can alter it: on a full page the look takes long, and
// each stroke drawn there asks again. An object put on the page alone is
// looked at alone; an object taken away leaves a page without locks as it
// was; a lock put on or taken off any object, a change of the page's order
// or a count of objects that moved without a word has the page looked at
// anew.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "DocumentTypes.h"

class IAnnotation4Base;
class INotePageModel;

class CPageLocksAnswer
{
public:
    bool HasLocked(const boost::shared_ptr<INotePageModel>& page);
    // The object entered the page: when it came alone, only it is looked at.
    void NoteAdded(const PAGE_ID& page, ANNOTATION_ID id);
    // Objects left the page and none came.
    void NoteRemoved(const PAGE_ID& page);
    // The page's objects changed otherwise.
    void Forget() { m_page.reset(); }

private:
    static bool IsLocked(IAnnotation4Base* object);
    static bool IsTopOrOnPage(INotePageModel& page, IAnnotation4Base* object, ANNOTATION_ID id);
    // The page the answer is for, when that is the page named and no lock
    // changed since.
    boost::shared_ptr<INotePageModel> KnownPage(const PAGE_ID& page);

    boost::weak_ptr<INotePageModel> m_page;
    unsigned m_nObjects = 0;
    unsigned m_nMarkings = 0;
    bool m_bLocked = false;
};
