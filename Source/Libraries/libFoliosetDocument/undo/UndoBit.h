// The smallest reversible step of the undo history, and what it depends on:
// the pages, objects, page groups and group objects named by identifier so
// that the history can drop steps whose subjects are gone for good.
#pragma once

#include <cstdint>
#include <set>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "DocumentTypes.h"

namespace Tallix {
class StringList;
}

class CFoliosetDocument;
class CNotePageModel;
class IFoliosetDocument;
class IGroupListController;
class INotePageController;
class IPageListController;
class ITallixFSManager;
struct MoveMultiplePageRecord;
struct PageDeleteRecord;

// Object identifiers as unsigned 32-bit numbers, so -1 is 0xFFFFFFFF.
typedef std::set<uint32_t> AnnIdSet;

class CUndoBit
{
public:
    CUndoBit() {}
    explicit CUndoBit(const ANNOTATION_ID& object);
    explicit CUndoBit(const CAtlArray<ANNOTATION_ID>& objects);
    explicit CUndoBit(const boost::shared_ptr<INotePageController>& page);
    CUndoBit(const boost::shared_ptr<INotePageController>& page, const ANNOTATION_ID& object);
    CUndoBit(const boost::shared_ptr<INotePageController>& page, const ANNOTATION_ID& first,
             const ANNOTATION_ID& second);
    CUndoBit(const boost::shared_ptr<INotePageController>& page, const CAtlArray<ANNOTATION_ID>& objects);
    // Records the group only while the controller lists it.
    CUndoBit(const boost::shared_ptr<IGroupListController>& groups, const tagGROUPID& group);
    CUndoBit(const boost::shared_ptr<IPageListController>& pages,
             const CAtlArray<boost::shared_ptr<PageDeleteRecord>>& records);
    CUndoBit(const boost::shared_ptr<IPageListController>& pages,
             const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records);
    CUndoBit(CFoliosetDocument* document, const PAGE_ID& page);
    CUndoBit(CFoliosetDocument* document, const PAGE_ID& page, const ANNOTATION_ID& object);
    CUndoBit(const boost::shared_ptr<IPageListController>& pages, const PAGE_ID& page);
    CUndoBit(const boost::shared_ptr<IPageListController>& pages, const PAGE_ID& page, const tagGROUPID& group);
    CUndoBit(ITallixFSManager* manager, const PAGE_ID& page);
    // A page given by its GUID and objects given by their GUIDs.
    CUndoBit(CFoliosetDocument* document, const unsigned short* const& pageGuid, const Tallix::StringList& objects);

    CUndoBit(const CUndoBit&) = delete;
    CUndoBit& operator=(const CUndoBit&) = delete;
    virtual ~CUndoBit() {}

    // Each adds to the caller's set without clearing it.
    virtual void GetGroupIds(std::set<CAtlString>& groups);
    virtual void GetPageGuids(std::set<CAtlString>& pages);
    virtual void GetAnnIds(AnnIdSet& objects);
    virtual void GetGroupAnnIds(AnnIdSet& objects);

    // True when the step took effect.
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
    // Adds the pages the step changes, keeping what the array holds.
    virtual void GetChangedPages(CAtlArray<PAGE_ID>& /*pages*/) {}
    virtual bool ValidateUndoSequence(int /*mode*/, int /*recordIndex*/, int /*bitIndex*/) { return true; }
    virtual bool IsDownloadInBit(long /*downloadTag*/) { return false; }

    // Moves a page named again to the front; appends a new one.
    static void AddChangedPage(CAtlArray<PAGE_ID>& pages, PAGE_ID page);

protected:
    void AddPageGuidOf(IFoliosetDocument* document, const PAGE_ID& page);
    void AddPageGuidOf(const boost::shared_ptr<IPageListController>& pages, const PAGE_ID& page);
    void AddPageGuidOf(const boost::shared_ptr<INotePageController>& page);

    std::set<CAtlString> m_PageGuids;
    AnnIdSet m_AnnIds;
    std::set<CAtlString> m_GroupIds;
    AnnIdSet m_GroupAnnIds;
};

// A step on one page, which it keeps alive through the page's controller.
class CUndoBitOnOnePage : public CUndoBit
{
public:
    explicit CUndoBitOnOnePage(const boost::shared_ptr<INotePageController>& page);
    CUndoBitOnOnePage(const boost::shared_ptr<INotePageController>& page, const ANNOTATION_ID& object);
    CUndoBitOnOnePage(const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID first, ANNOTATION_ID second);
    CUndoBitOnOnePage(const boost::shared_ptr<INotePageController>& page, const CAtlArray<ANNOTATION_ID>& objects);
    // Without a controller: such bits report their changed pages themselves.
    CUndoBitOnOnePage(CFoliosetDocument* document, const PAGE_ID& page);
    CUndoBitOnOnePage(CFoliosetDocument* document, const unsigned short* const& pageGuid,
                      const Tallix::StringList& objects);

    void GetChangedPages(CAtlArray<PAGE_ID>& pages) override;

protected:
    // The page's model, when the controller is the page's editing one: what
    // the page lists and holds now, which a page script may have changed
    // past the history.
    boost::shared_ptr<CNotePageModel> PageModel() const;

    boost::shared_ptr<INotePageController> m_pPageController;
};

// A bit of a theme application, which names its theme.
class IThemeUndoBit
{
public:
    virtual ~IThemeUndoBit() {}
    virtual CAtlString GetThemeID() = 0;
};

// Commands whose objects' places within groups must be kept.
bool NeedToSaveSubPositions(tagUNDOREDOTYPE type);
