// The Qt variant of the page commands: pages to and from the clipboard, and
// the question before a reset put through a prompt that tests replace.
#pragma once

#include <functional>

#include "PageSorterAction.h"

class CPageSorterActionLinux : public PageSorterAction
{
public:
    // Asked before a change that cannot be undone; true goes ahead.
    using Prompt = std::function<bool(const CAtlString& message, const CAtlString& title)>;

    CPageSorterActionLinux();
    explicit CPageSorterActionLinux(const IFoliosetDocumentPtr& document);

    // The pages' models onto the clipboard; false for an empty list or when
    // no listed page has a model.
    bool copy(const CAtlArray<PAGE_ID>& pages) override;
    // The clipboard's pages into the current document at the position an
    // int target gives, when this document is the current one; false for any
    // other target or when nothing went in.
    bool paste(const boost::any& target) override;
    void clonePage(const boost::any& target, const PAGE_ID& page) override;
    // Deletes the pages as one undo step, asking first when other pages
    // link to any of them; false when refused or there is nothing to delete.
    bool deletePageWithPageLinkCheck(const boost::any& parent, const std::vector<PAGE_ID>& pages) override;
    bool PromptMessage(const CAtlString& message, const CAtlString& title) override;

    // Replaces the question box for every instance; an empty prompt brings
    // the box back.
    static void setPrompt(const Prompt& prompt);

    // Saves the page as a gallery item named after it ("page" when it has no
    // name) and adds that to the user's own gallery content; false when
    // nothing was added.
    static bool addPageToGallery(const boost::shared_ptr<INotePageModel>& page);
};
