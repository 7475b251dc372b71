// The document's page list controller: adds, moves, deletes and restores
// pages, and hands out each page's controller.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "DocumentTypes.h"

class INotePageController;
struct MoveMultiplePageRecord;
struct PageDeleteRecord;

class IPageListController
{
public:
    virtual ~IPageListController() {}

    // The page's controller; null for an empty or unknown id.
    virtual boost::shared_ptr<INotePageController> GetPageController(PAGE_ID page) = 0;
    // Takes each record's page out of the page order and its group, writing
    // the page's place in the group into the record.
    virtual void DeleteMultiplePages(CAtlArray<boost::shared_ptr<PageDeleteRecord>>& records) = 0;
    // A new page at position within the group (an empty group: the group of
    // the page before position in the whole document), made current when
    // asked; its id, empty when no page could be added.
    virtual PAGE_ID AddPageWithGroup(tagGROUPID group, unsigned position, bool setCurrent) = 0;
    // A new page at the display index; its id, empty when none was added.
    virtual PAGE_ID AddPage(unsigned /*displayIndex*/) { return PAGE_ID(); }
    // Moves the page to the display index (after the page there when asked).
    virtual void MovePage(PAGE_ID /*page*/, unsigned /*displayIndex*/, bool /*after*/) {}
    // Moves each record's page into its target group, in record order.
    virtual void MoveMultiplePages(CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records) = 0;
    // Numbers the question labels of every group anew; whether any changed.
    virtual bool RenumberQuestions() { return false; }
    // The first group, in group order, that holds the page; false (group
    // untouched) when none does.
    virtual bool PageIsInGroup(PAGE_ID /*page*/, tagGROUPID& /*group*/) { return false; }
};
