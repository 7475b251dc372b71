// The page-group view's tests: a host that records what the view asks of
// it and rebuilds the view on the document's events, as the window does,
// and a document of two named groups.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>

#include "AppTestEnvironment.h"
#include "WhiteBoardViewDocument.h"

#include "AnnotationKinds.h"
#include "ConvertUtils.h"
#include "ExternalDataFactory.h"
#include "FoliosetNotifier.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "PageRecords.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "UndoRedoManager.h"
#include "pagegroupview.h"

// Stands in for the window on both sides of the view. Most calls are only counted or stored, but
// layout changes, scrolling and group visibility act back on the view or on what it reads next.
// The fields are public so that a test can set sizes and read the records directly.
class RecordingGroupViewHost : public IPageGroupView
{
public:
    void InvalidateArea(const RectF& area) override { invalidated.push_back(area); }
    void NotifyCloseView() override { ++closed; }
    // Calls straight back into the view's LayoutItems, so the view is re-entered before this
    // returns.
    void LayoutChange() override
    {
        ++layoutChanges;
        layout();
    }
    // Starts at the stored scroll position: after a scroll to 100, the default size gives the area
    // 0, 100, 300, 2000.
    RectF VisibleDisplayArea() override { return RectF(0, scroll, width, height); }
    // The position is taken as it comes, not held to maximum, and the next VisibleDisplayArea()
    // and ScrollBarPosition() answer with it. A sideways scroll fails the test.
    void SetScrollBarPosition(int x, int y) override
    {
        scrolls.push_back(y);
        EXPECT_EQ(0, x);
        scroll = float(y);
    }
    PointF ScrollBarPosition() override { return PointF(0, scroll); }
    PointF MaximumScrollPos() override { return PointF(0, maximum); }
    void InvokeGroupRightClickMenu(const PointF&, const tagGROUPID& group) override { groupMenus.push_back(group); }
    void InvokePageRightClickMenu(const PointF&, const PAGE_ID& page) override { pageMenus.push_back(page); }
    void StartPageTitleEditing(const RectF& area, const PAGE_ID& page) override
    {
        pageEdits.push_back(page);
        editArea = area;
    }
    void StartGroupTitleEditing(const RectF& area, const tagGROUPID& group) override
    {
        groupEdits.push_back(group);
        editArea = area;
    }
    void StartAutoScrollTimer() override { ++autoScrollStarts; }
    void StopAutoScrollTimer() override { ++autoScrollStops; }
    void StartAnimationTimer() override { ++animationStarts; }
    void StopAnimationTimer() override { ++animationStops; }
    void EnsureGroupVisible(const tagGROUPID& group) override
    {
        if (view)
            view->EnsureGroupVisible(group);
    }

    // What the window does after every rebuild, resize and collapse toggle.
    void layout()
    {
        // The pointer is null until makeView has stored the first view, and again from TearDown
        // on; calls in those times do nothing.
        if (!view)
            return;
        SizeF size;
        view->LayoutItems(context, RectF(0, 0, width, height), size);
        contentHeight = size.Height;
    }
    void refresh()
    {
        if (!view)
            return;
        // Counts rebuilds asked for by document events only; makeView goes to layout() directly
        // and leaves the count alone.
        ++rebuilds;
        view->initView();
        layout();
    }
    // The listeners capture this host and are not removed here, so the host must outlive the
    // document's notifier. Call it once per document: a second call would rebuild the view twice
    // for each event.
    void listen(IFoliosetDocument* document)
    {
        listening = true;
        CFoliosetNotifier* n = document->GetNotifier();
        const ListenerPriority::PriorityValue normal = ListenerPriority::Normal;
        n->PageGroupAdded.addEventListener([this](tagGROUPID, int) { refresh(); }, normal);
        n->PageGroupDeleted.addEventListener([this](tagGROUPID, int) { refresh(); }, normal);
        n->PageGroupReordered.addEventListener([this](tagGROUPID, int, int) { refresh(); }, normal);
        n->PagesReordered.addEventListener(
            [this](PAGE_ID, tagGROUPID, unsigned, tagGROUPID, unsigned) { refresh(); }, normal);
        n->MultiplePagesMoved.addEventListener(
            [this](const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records) {
                // Holds the latest move only. The records are copied by value before the rebuild,
                // so a test can read them after the event is over.
                moved.clear();
                for (size_t i = 0; i < records.GetCount(); ++i)
                    moved.push_back(*records[i]);
                refresh();
            },
            normal);
    }

    // Not owned; the fixture's view member owns it and makeView keeps the two in step.
    CPageGroupView* view = nullptr;
    bool listening = false;
    // Must be set before the first layout(), which measures with it.
    boost::shared_ptr<SDGraphicsContext> context;
    float width = 300;
    float height = 2000;
    float scroll = 0;
    // Not worked out from contentHeight: it stays 0 until a test sets it.
    float maximum = 0;
    float contentHeight = 0;
    std::vector<RectF> invalidated;
    std::vector<int> scrolls;
    std::vector<tagGROUPID> groupMenus, groupEdits;
    std::vector<PAGE_ID> pageMenus, pageEdits;
    std::vector<MoveMultiplePageRecord> moved;
    RectF editArea;
    int closed = 0, layoutChanges = 0, rebuilds = 0;
    int autoScrollStarts = 0, autoScrollStops = 0, animationStarts = 0, animationStops = 0;
};

// Group A with pages a0 to a4, then group B with b0 and b1, in a view 300
// units wide: three pages to a row.
class PageGroupViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        ExternalDataFactory::InstallDocumentServices();
        surface = QImage(400, 600, QImage::Format_ARGB32_Premultiplied);
        surface.fill(0);
        host.reset(new RecordingGroupViewHost);
        // The context is given the surface's address, so the image must stay in place for as long
        // as the host's context is used.
        host->context.reset(new SDGraphicsContext(&surface));
        // The new document's first group holds these five pages and becomes group A below.
        document = NewDocument(5);
        ASSERT_TRUE(document);
        groupA = document->GetGroupListModel()->GetGroupFromIndex(0);
        document->GetGroupListController()->SetGroupTitle(CAtlString(L"A"), groupA);
        groupB = document->GetGroupListController()->AddGroup(CAtlString(L"B"), 0xFFFFFFFFu);
        document->GetPageListController()->AddPageWithGroup(groupB, 0, false);
        document->GetPageListController()->AddPageWithGroup(groupB, 1, false);
        const char* names[] = {"a0", "a1", "a2", "a3", "a4", "b0", "b1"};
        // The index runs through the whole document, across groups: 0 to 4 are the pages of A, 5
        // is b0 and 6 is b1, which is the order of the names.
        for (unsigned i = 0; i < 7; ++i)
            EXPECT_EQ(document->GetPageListController()->GetPageController(pageAt(i))->SetPageName(CAtlString(names[i])), S_OK);
        document->GetDocUIState()->SetCurrentPage(pageAt(0), true, false);
        makeView(false);
    }

    void TearDown() override
    {
        // The document may still speak while it goes.
        host->view = nullptr;
        // The host goes last because the document's listeners point to it. With its view pointer
        // already null, an event sent while the document goes finds nothing to rebuild.
        view.reset();
        document.reset();
        host.reset();
        // The factory is global and would otherwise still be installed for the next test.
        ExternalDataFactory::Set(boost::shared_ptr<IExternalDataFactory>());
    }

    // A test may call this again to swap the view for one with the other onlyAll value. The host
    // and its listeners are kept, which is why listening is checked before listen().
    void makeView(bool onlyAll)
    {
        view.reset(new CPageGroupView(document, document->GetGroupListModel(), host.get(),
                                      boost::shared_ptr<ImageResources>(new ImageResources), onlyAll));
        host->view = view.get();
        if (!host->listening)
            host->listen(document.get());
        host->layout();
    }

    // The i-th page of the whole document.
    PAGE_ID pageAt(unsigned i) { return CGroupHelper::GetIDFromIndex(document.get(), tagGROUPID(), i); }
    // The index counts the view's items and is not range-checked. The list is read anew on each
    // call, so it follows a rebuild.
    boost::shared_ptr<PageItem> item(unsigned i) { return view->PageItems()[i]; }
    // A point given from the thumbnail's top left corner, valid once the view is laid out. A
    // thumbnail at 10, 20 gives 54, 54 with the default offsets.
    PointF thumb(unsigned i, float dx = 44, float dy = 34)
    {
        const RectF& r = item(i)->thumbnail;
        return PointF(r.X + dx, r.Y + dy);
    }
    std::string nameOf(const PAGE_ID& page)
    {
        return ConvertUtils::ConvertCAtlStringToQString(document->GetPageListModel()->GetPageModel(page)->GetPageName())
            .toStdString();
    }
    // The group's pages by name, in their order.
    std::string order(const tagGROUPID& group)
    {
        std::string out;
        for (unsigned i = 0; i < CGroupHelper::GetNumberOfPages(document.get(), group); ++i)
            out += (out.empty() ? "" : " ") + nameOf(CGroupHelper::GetIDFromIndex(document.get(), group, i));
        return out;
    }
    // Names come in the order of the view's selection list, separated by single spaces as in "a0
    // b1"; an empty selection gives an empty string.
    std::string selected()
    {
        std::string out;
        for (size_t i = 0; i < view->Selection().GetCount(); ++i)
            out += (out.empty() ? "" : " ") + nameOf(view->Selection()[i]->page);
        return out;
    }
    std::string current() { return nameOf(document->GetDocUIState()->GetCurrentPage()); }
    // Clears the selection first, so the items given are all that is asked for, whatever was
    // selected before.
    void select(std::initializer_list<unsigned> items)
    {
        view->DeSelectAll();
        for (unsigned i : items)
            view->SelectPage(item(i));
    }
    // Measures with the same context that layout() hands to the view, so heights worked out from
    // it can be compared with the view's own.
    float textHeight(const wchar_t* text, const wchar_t* family, float size)
    {
        SDFont font(CAtlString(family), size, SDFontStyleRegular, SDUnitPoint);
        RectF out;
        host->context->MeasureString(CAtlString(text), -1, &font, PointF(0, 0), &out);
        return out.Height;
    }
    CUndoRedoManager* undo() { return document->GetUndoRedoManager(); }

    // Declared before the host so that it is destroyed after it, even if TearDown did not run to
    // its end.
    QImage surface;
    std::unique_ptr<RecordingGroupViewHost> host;
    IFoliosetDocumentPtr document;
    std::unique_ptr<CPageGroupView> view;
    tagGROUPID groupA, groupB;
};
