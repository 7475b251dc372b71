// Whether the shown page has objects with links or sounds, asked of the
// page once for all the command updates of one moment: on a full page the
// look takes long, and one change of the page asks it many times. The
// answer holds until the page's objects change, the page or zoom differs,
// or the program next waits for input.
#pragma once

#include <memory>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "DocumentTypes.h"

class INotePageModel;
class QTimer;

class CPageLinksAnswer
{
public:
    CPageLinksAnswer();
    ~CPageLinksAnswer();
    CPageLinksAnswer(const CPageLinksAnswer&) = delete;
    CPageLinksAnswer& operator=(const CPageLinksAnswer&) = delete;

    bool HasLinks(const boost::shared_ptr<INotePageModel>& page, float zoom);
    // The object entered the page: its links count at once.
    void NoteAdded(const PAGE_ID& page, ANNOTATION_ID id);
    // The page's objects changed otherwise.
    void Forget();

private:
    boost::weak_ptr<INotePageModel> m_page;
    float m_fZoom = 0.0f;
    bool m_bKnown = false;
    bool m_bPresent = false;
    std::unique_ptr<QTimer> m_pExpiry;
};
