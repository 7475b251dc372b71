// Whether the shown page holds a locked object, kept from one look to the
// next change that can alter it: on a full page the look takes long, and
// each stroke drawn there asks again. An object added is looked at alone;
// an object removed leaves a page without locks as it was.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "DocumentTypes.h"

class INotePageModel;

class CPageLocksAnswer
{
public:
    bool HasLocked(const boost::shared_ptr<INotePageModel>& page);
    // The object entered the page: only it is looked at.
    void NoteAdded(const PAGE_ID& page, ANNOTATION_ID id);
    // An object left the page or changed its place among the others.
    void NoteRemoved(const PAGE_ID& page);
    // The page's objects changed otherwise.
    void Forget() { m_page.reset(); }

private:
    static bool IsLocked(INotePageModel& page, unsigned index);
    // The page the answer is for, when that is the page named.
    boost::shared_ptr<INotePageModel> KnownPage(const PAGE_ID& page) const;

    boost::weak_ptr<INotePageModel> m_page;
    unsigned m_nObjects = 0;
    bool m_bLocked = false;
};
