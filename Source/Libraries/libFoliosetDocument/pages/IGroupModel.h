// One page group: its pages in display order, its title, its id and the
// theme applied to it.
#pragma once

#include "AtlContainers.h"
#include "DocumentTypes.h"

class IFoliosetDocument;

class IGroupModel
{
public:
    virtual ~IGroupModel() {}

    // A page already in the group stays where it is; -1 or past the end
    // appends.
    virtual void AddPage(PAGE_ID page, unsigned index) = 0;
    virtual void RemovePage(PAGE_ID page) = 0;
    // The index counts the pages without the moved one.
    virtual void MovePage(PAGE_ID page, unsigned index) = 0;
    virtual tagGROUPID GetUniqueGroupID() = 0;
    // Cut to 256 characters.
    virtual void SetTitle(CAtlString title) = 0;
    virtual CAtlString GetTitle() = 0;
    // Appends every id, present or not.
    virtual void AddPageList(const CAtlArray<PAGE_ID>& pages) = 0;
    // Replaces the content of pages.
    virtual void GetPageIDs(CAtlArray<PAGE_ID>& pages) = 0;
    // -1 when the page is not in the group.
    virtual unsigned GetDisplayIndex(PAGE_ID page) = 0;
    // At or past the end the last page; empty for an empty group.
    virtual PAGE_ID GetIDFromIndex(unsigned index) = 0;
    virtual unsigned GetNumberOfPages() = 0;
    virtual CAtlString GetGroupTheme() = 0;
    virtual void SetGroupTheme(CAtlString theme) = 0;
    virtual bool IsThemeAppliedOnAGroup() = 0;
    // Whether a cover page stands at or before the page in this group; the
    // cover page is written when asked for.
    virtual bool IsGroupQuestion(IFoliosetDocument* document, PAGE_ID page, PAGE_ID* cover) = 0;
    // The same; appends the quiz the page belongs to, cover page first.
    virtual bool IsGroupQuestion(IFoliosetDocument* document, PAGE_ID page, CAtlArray<PAGE_ID>& pages) = 0;
};
