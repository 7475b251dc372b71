// Whether the shown page has objects with links or sounds, kept from one
// look at the page to the next change that can alter it: on a full page the
// look takes long, and each stroke drawn there asks again. An object added
// is looked at alone; an object removed leaves a page without links as it
// was; a page whose count of objects moved without a word is looked at anew.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "DocumentTypes.h"

class INotePageModel;

class CPageLinksAnswer
{
public:
    bool HasLinks(const boost::shared_ptr<INotePageModel>& page, float zoom);
    // The object entered the page: its links count at once.
    void NoteAdded(const PAGE_ID& page, ANNOTATION_ID id);
    // An object left the page or changed its place among the others.
    void NoteRemoved(const PAGE_ID& page);
    // The page's objects changed otherwise.
    void Forget();

private:
    // The page the answer is for, when that is the page named.
    boost::shared_ptr<INotePageModel> KnownPage(const PAGE_ID& page) const;

    boost::weak_ptr<INotePageModel> m_page;
    float m_fZoom = 0.0f;
    unsigned m_nObjects = 0;
    bool m_bKnown = false;
    bool m_bPresent = false;
};
