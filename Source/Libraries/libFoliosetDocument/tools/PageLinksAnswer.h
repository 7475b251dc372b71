// Whether the shown page has objects with links or sounds, kept from one
// look at the page to the next change that can alter it: on a full page the
// look takes long, and each stroke drawn there asks again. An object put on
// the page alone brings its links at once; an object taken away leaves a
// page without links as it was; a link or sound put on or taken off any
// object, a change of the page's order or a count of objects that moved
// without a word has the page looked at anew.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "DocumentTypes.h"

class INotePageModel;

class CPageLinksAnswer
{
public:
    bool HasLinks(const boost::shared_ptr<INotePageModel>& page, float zoom);
    // The object entered the page: when it came alone, its links count at once.
    void NoteAdded(const PAGE_ID& page, ANNOTATION_ID id);
    // Objects left the page and none came.
    void NoteRemoved(const PAGE_ID& page);
    // The page's objects changed otherwise.
    void Forget();

private:
    // The page the answer is for, when that is the page named and no link
    // or sound changed since.
    boost::shared_ptr<INotePageModel> KnownPage(const PAGE_ID& page);

    boost::weak_ptr<INotePageModel> m_page;
    float m_fZoom = 0.0f;
    unsigned m_nObjects = 0;
    unsigned m_nMarkings = 0;
    bool m_bKnown = false;
    bool m_bPresent = false;
};
