// Whether the shown page has objects with links or sounds, kept from one
// look at the page to the next change that can alter it, as the page's own
// list of changes tells whichever route made them: on a full page the look
// takes long, and each stroke drawn there asks again. An object put on the
// page brings its links at once; an object taken away leaves a page without
// links as it was; anything else that can change the answer has the page
// looked at anew.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "DocumentTypes.h"

class INotePageModel;

class CPageLinksAnswer
{
public:
    bool HasLinks(const boost::shared_ptr<INotePageModel>& page, float zoom);
    // Looked at anew at the next question.
    void Forget() { m_page.reset(); }

private:
    // Brings the answer up to the page's changes; false when the page must
    // be looked at anew.
    bool CatchUp(INotePageModel& page);

    boost::weak_ptr<INotePageModel> m_page;
    float m_fZoom = 0.0f;
    uint64_t m_nRevision = 0;
    bool m_bPresent = false;
};
