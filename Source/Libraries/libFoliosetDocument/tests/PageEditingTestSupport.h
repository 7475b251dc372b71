// A page with its controller for the editing tests: objects are placed in
// one call, and the notifier's events are recorded as short texts.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnnProp.h"
#include "DocumentTestSupport.h"
#include "FoliosetNotifier.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"

// Turns rectangles, id lists and strings into short texts, and provides a test fixture with a
// document, one page model and its controller. The fixture's constructor puts listeners on the
// document's notifier; each appends a line to one shared log, in the order the events arrive. A
// test places its objects, calls Reset to drop what the placing logged, runs the step under test,
// and then compares the log, the page order or an object's bounds with what it expects.
inline std::string Text(const RectF& r)
{
    char buffer[96];
    // %g drops trailing zeros, so 10.0 reads as 10, and keeps six significant digits: smaller
    // differences do not show in the log.
    snprintf(buffer, sizeof buffer, "(%g,%g,%g,%g)", r.X, r.Y, r.Width, r.Height);
    return buffer;
}

// Square brackets mark edges, where the RectF text in round brackets gives width and height. An
// area at (10,20) that is 30 wide and 40 high reads [10,20,40,60] here and (10,20,30,40) there.
inline std::string Text(const tagRECT& r)
{
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "]";
}

// Ids 3, 5 and 8 read {3 5 8}; an empty list reads {}.
inline std::string Text(const CAtlArray<ANNOTATION_ID>& ids)
{
    std::string text = "{";
    for (size_t i = 0; i < ids.GetCount(); ++i)
        text += (i ? " " : "") + std::to_string(ids[i]);
    return text + "}";
}

// The result is UTF-8, so expected texts with other than ASCII letters must be UTF-8 too.
inline std::string Text(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString()).toStdString();
}

// The test framework builds a new fixture for each test, so no page, object or log carries over to
// the next.
class PageEditingTest : public ::testing::Test
{
protected:
    // The members are built before this body runs, so whatever creating the page and controller
    // fires is not in the log.
    PageEditingTest()
    {
        EnsureDocumentTestEnvironment();
        CFoliosetNotifier* n = document.GetNotifier();
        const ListenerPriority::PriorityValue p = ListenerPriority::Normal;
        n->RefreshScreen.addEventListener([this](PAGE_ID, tagRECT r) { Log("redraw " + Text(r)); }, p);
        n->AnnotationMoved.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, RectF a, RectF b, const POINTER_ID& ptr) {
                // A move of object 7 by 5 to the right reads: moved 7 (0,0,10,10)>(5,0,10,10) by
                // -1.
                Log("moved " + std::to_string(id) + " " + Text(a) + ">" + Text(b) + " by " + std::to_string(ptr));
            },
            p);
        n->AnnotationRotated.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, float a, float b, const POINTER_ID& ptr, PointF* c) {
                char buffer[96];
                // The ending " about" tells only that a centre was passed, not where it lies.
                snprintf(buffer, sizeof buffer, "rotated %d %g>%g by %d%s", id, a, b, ptr, c ? " about" : "");
                Log(buffer);
            },
            p);
        n->AnnotationRotationPointMoved.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, PointF, PointF) { Log("pivot " + std::to_string(id)); }, p);
        n->PropertyChanged.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, const CAnnProp* a, const CAnnProp* b, const POINTER_ID& ptr) {
                Log("property " + std::to_string(id) + " #" + std::to_string(b->m_propertyID) + " by " +
                    std::to_string(ptr));
                // The values are cloned so that a test can look at them after the notification has
                // ended. Both lists grow together: the same index in each belongs to the same
                // event.
                changedFrom.push_back(std::shared_ptr<CAnnProp>(a->Clone()));
                changedTo.push_back(std::shared_ptr<CAnnProp>(b->Clone()));
            },
            p);
        n->AnnotationSnapped.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, ANNOTATION_ID target, ANNOTATION_ID last) {
                Log("snapped " + std::to_string(id) + " to " + std::to_string(target) + " " + std::to_string(last));
            },
            p);
        // A null rectangle is logged as "changed page", a given one with its edges.
        n->PageRectInvalidated.addEventListener(
            [this](PAGE_ID, CRect* r) { Log(r ? "changed " + Text(*r) : std::string("changed page")); }, p);
        n->AnnotationsShuffled.addEventListener(
            [this](PAGE_ID, const CAtlArray<ANNOTATION_ID>& before, const CAtlArray<ANNOTATION_ID>& after,
                   const CAtlArray<ANNOTATION_ID>& removed, const CAtlArray<ANNOTATION_ID>& added,
                   const CAtlArray<ANNOTATION_ID>& given, const POINTER_ID& ptr) {
                // Order before and after, then removed, added and given ids: shuffled {1 2}>{2 1}
                // -{} +{} given {1} by -1.
                Log("shuffled " + Text(before) + ">" + Text(after) + " -" + Text(removed) + " +" + Text(added) +
                    " given " + Text(given) + " by " + std::to_string(ptr));
            },
            p);
        n->AnnotationsRemoved.addEventListener(
            [this](PAGE_ID, CAtlArray<ANNOTATION_ID>& ids) { Log("removed " + Text(ids)); }, p);
        n->AnnotationReplaced.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID a, ANNOTATION_ID b, ANNOTATION_ID parent, const POINTER_ID&) {
                Log("replaced " + std::to_string(a) + ">" + std::to_string(b) + " in " + std::to_string(parent));
            },
            p);
        n->AnnotationAdded.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, ULONG, bool, const POINTER_ID&, bool) {
                Log("added " + std::to_string(id));
            },
            p);
        n->AnnotationDeleted.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, ULONG, bool, const POINTER_ID&, bool) {
                Log("deleted " + std::to_string(id));
            },
            p);
    }

    void Log(const std::string& event) { events.push_back(event); }

    // Only the events whose text starts with the prefix.
    std::vector<std::string> Events(const std::string& prefix) const
    {
        // Matches plain text from the start: "moved 1" also finds "moved 12 ...", so end an id
        // with a space. An empty prefix gives the whole log.
        std::vector<std::string> out;
        for (const std::string& event : events)
            if (event.compare(0, prefix.size(), prefix) == 0)
                out.push_back(event);
        return out;
    }

    // The object is not on the page yet. The fixture keeps a reference, so it lives until the test
    // ends even when the page lets go of it.
    CComPtr<CPageObject> Make(ANNOTATION_TYPE type = ANNOTATION_SHAPE, RectF bounds = RectF(0, 0, 10, 10))
    {
        CComPtr<CPageObject> object = MakeObject(type, bounds);
        objects.push_back(object);
        return object;
    }

    // Takes the bounds first and the type second, the reverse of Make.
    ANNOTATION_ID Place(RectF bounds = RectF(0, 0, 10, 10), ANNOTATION_TYPE type = ANNOTATION_SHAPE)
    {
        return PlaceObject(Make(type, bounds));
    }

    // The master list hands out the id that the foreground call needs, so it comes first. A
    // refusal by the foreground fails the test but does not stop it, and the id is returned all
    // the same.
    ANNOTATION_ID PlaceObject(IAnnotation4Base* object)
    {
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }

    // The id must be in the master list; the object need not be in the foreground.
    RectF Raw(ANNOTATION_ID id)
    {
        RectF r;
        model->FindInMasterList(id)->get_RawPosition(&r);
        return r;
    }

    CAtlArray<ANNOTATION_ID> Foreground()
    {
        CAtlArray<ANNOTATION_ID> ids;
        model->GetAnnotationIDArray(ids);
        return ids;
    }

    static CAtlArray<ANNOTATION_ID> Ids(std::initializer_list<ANNOTATION_ID> list)
    {
        CAtlArray<ANNOTATION_ID> ids;
        for (ANNOTATION_ID id : list)
            ids.Add(id);
        return ids;
    }

    // Clears the log and the dirty flag before the step under test.
    void Reset()
    {
        // Only the records go: the objects stay on the page, and their ids stay valid for the
        // step.
        events.clear();
        changedFrom.clear();
        changedTo.clear();
        controller->ClearDirty();
    }

    // Members are initialised in the order declared: the model needs the document, and the
    // controller needs both. Keep these three in this order.
    CTestDocument document;
    boost::shared_ptr<CNotePageModel> model{new CNotePageModel(&document, L"page0.svg", L"Page 1")};
    boost::shared_ptr<CNotePageController> controller{new CNotePageController(&document, model)};
    std::vector<CComPtr<CPageObject>> objects;
    std::vector<std::string> events;
    std::vector<std::shared_ptr<CAnnProp>> changedFrom, changedTo;
};
