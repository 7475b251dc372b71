// Whether the shown page holds a locked object, kept from one look to the
// next change that can alter it, as the page's own list of changes tells
// whichever route made them: on a full page the look takes long, and each
// stroke drawn there asks again. An object put on the page is looked at
// alone; an object taken away leaves a page without locks as it was; a lock
// put on an object counts at once; anything else that can take a lock away
// has the page looked at anew.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "DocumentTypes.h"

class IAnnotation4Base;
class INotePageModel;

class CPageLocksAnswer
{
public:
    bool HasLocked(const boost::shared_ptr<INotePageModel>& page);
    // Looked at anew at the next question.
    void Forget() { m_page.reset(); }

private:
    static bool IsLocked(IAnnotation4Base* object);
    // Brings the answer up to the page's changes; false when the page must
    // be looked at anew.
    bool CatchUp(INotePageModel& page);

    boost::weak_ptr<INotePageModel> m_page;
    uint64_t m_nRevision = 0;
    bool m_bLocked = false;
};
