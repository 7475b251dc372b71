// The editing controller of one page: every change to the page's content
// goes through it, with undo and events.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "ComPtr.h"
#include "INotePageSelection.h"
#include "SDTypes.h"
#include "WinTypes.h"

class CAnnProp;
class CAnnotationArray;
class CFontInfo;
class CQuestionAttributes;
class CStringProp;
class CTemplateInfo;
class IAnnotation4Base;
class SDBrushConfigure;
struct tagErasedAnnotationInfo;

class INotePageController
{
public:
    virtual ~INotePageController() {}

    // The selection set of all users (selection id -1), kept for the
    // controller's whole life.
    virtual boost::shared_ptr<INotePageSelection> GetAllUsersPageSelection() = 0;
    // Loads the file form into the page's model (content, name, GUID; a
    // form without a GUID gets the model's new one); negative on failure.
    virtual HRESULT LoadPageFromTemplateInfo(boost::shared_ptr<CTemplateInfo> form) = 0;
    // A form the user puts on the page: loaded as above, unless its strokes
    // do not fit beside the page's, when it is refused and the user told.
    virtual HRESULT PutPageFormOnPage(boost::shared_ptr<CTemplateInfo> form) { return LoadPageFromTemplateInfo(form); }
    // True, with the ids in page order, when objects of the page carry a
    // property equal to the given one.
    virtual bool FindAnnotationsWithProperty(const CAnnProp& property, CAtlArray<ANNOTATION_ID>& ids) = 0;
    // Puts the object in the place of the object with that id, under the
    // same id; the page's refusal (told to the user) leaves both as they were.
    [[nodiscard]] HRESULT SubstituteAnnotation(ANNOTATION_ID id, const CComPtr<IAnnotation4Base>& object)
    {
        return DoorSubstituteAnnotation(id, object);
    }
    // Takes the object off the page's foreground.
    virtual HRESULT RemoveFromForeground(ANNOTATION_ID id, bool allPointers) = 0;

    // Used by the undo history. The neutral answers stand until the
    // editing controller implements them.
    // The page model's GUID and the page's identifier.
    virtual CAtlString GetXmlId() { return CAtlString(); }
    virtual PAGE_ID GetUniquePageID() { return PAGE_ID(); }
    // Ends the automatic ink groups still open, of every pointer.
    virtual void ForceGroupableWritingFinish(POINTER_ID) {}
    // Puts a finished stroke (already in the master list) on the page,
    // joining the same pointer's recent writing nearby.
    virtual HRESULT AddGroupableWritingToPage(ANNOTATION_ID, POINTER_ID) { return E_NOTIMPL; }
    // Numbers the question's choices 1 to n; false when their count is
    // outside the response devices' limits (tooMany tells which).
    virtual bool RenumberQuestionLabels(bool& /*relabelled*/, bool& /*tooMany*/) { return true; }
    // The page's unsaved-changes flag, which the crash-recovery writer reads
    // and clears when it has written the page; a controller that keeps none
    // counts as changed.
    virtual void SetDirty(bool) {}
    virtual bool IsDirty() const { return true; }
    virtual void ClearDirty() {}
    // Puts the number text on the page's question label.
    virtual void RenumberQuestions(const CAtlString& /*number*/) {}
    // Whether the response software that runs questions is installed.
    virtual bool IsResponseInstalled() { return false; }
    // Puts a new question with its choices on the page from its question
    // XML (UTF-8), its texts in the font; negative when none was made.
    virtual HRESULT CreateQuestion(const CAtlStringA& /*xml*/, const CFontInfo& /*font*/, bool /*flag*/)
    {
        return E_NOTIMPL;
    }
    // The selection set the pointer works with; empty when it has none.
    virtual boost::shared_ptr<INotePageSelection> GetPageSelection(POINTER_ID) { return {}; }

    // The operations through which undo and redo set a page back. Each
    // fires the controller's ordinary event; the neutral bodies change
    // nothing until the editing controller implements them.
    // The page's refusal (no room, or kept as stored; told to the user)
    // leaves the page and its events as they were.
    [[nodiscard]] HRESULT AddToForeground(ANNOTATION_ID id, unsigned int index, const CStringProp* property,
                                          const POINTER_ID& pointer)
    {
        return DoorAddToForeground(id, index, property, pointer);
    }
    // The objects `leaving` go off the page and the object comes on at the
    // index, as one change the page weighs before anything moves: refused
    // (told), everything stays as it was. Each step is announced as the two
    // calls around it announce theirs.
    [[nodiscard]] HRESULT AddToForegroundInPlaceOf(const CAtlArray<ANNOTATION_ID>& leaving, ANNOTATION_ID id,
                                                   unsigned int index, const POINTER_ID& pointer)
    {
        return DoorAddToForegroundInPlaceOf(leaving, id, index, pointer);
    }
    virtual void RemoveFromForeground(ANNOTATION_ID, const POINTER_ID&) {}
    virtual void RemoveSelection(ANNOTATION_ID, SELECTION_ID) {}
    // Puts the new object in the old one's place, on the page or in its
    // holder; S_FALSE when the old object is not on the page. The page's
    // refusal leaves both objects, the page and its events as they were.
    [[nodiscard]] HRESULT ReplaceAnnotation(ANNOTATION_ID oldId, ANNOTATION_ID newId, ANNOTATION_ID parentId,
                                            bool propagateConnections, const POINTER_ID& pointer)
    {
        return DoorReplaceAnnotation(oldId, newId, parentId, propagateConnections, pointer);
    }
    // Fits the order to the page as it is now (see the page model).
    virtual void MergeForegroundAnnotations(const CAtlArray<ANNOTATION_ID>&, CAtlArray<ANNOTATION_ID>&) {}
    // While the eraser's clean-up announces what it changed: true, with the
    // page's order as the clean-up found it; false at any other time.
    virtual bool GetOrderBeforeErase(CAtlArray<ANNOTATION_ID>&) { return false; }
    // While the controller announces a new order of the page: true, with how
    // many objects of the order before it and of the order after it stood
    // below the tool boundary; false at any other time.
    virtual bool GetToolBoundariesOfShuffle(int& /*before*/, int& /*after*/) { return false; }
    // Both give the page that order of objects, as one change the page may
    // refuse (then nothing is changed or announced).
    [[nodiscard]] HRESULT PutAnnotationOrder(const CAtlArray<ANNOTATION_ID>& order)
    {
        return DoorPutAnnotationOrder(order, CAtlArray<ANNOTATION_ID>(), 0);
    }
    // The same, with each object `stood` lists on the side of the tool
    // boundary it stood on there (the first `below` under it): an order an
    // undo or a redo gives back, as the step found or left it.
    [[nodiscard]] HRESULT PutAnnotationOrder(const CAtlArray<ANNOTATION_ID>& order,
                                             const CAtlArray<ANNOTATION_ID>& stood, int below)
    {
        return DoorPutAnnotationOrder(order, stood, below);
    }
    [[nodiscard]] HRESULT PutAnnotationsErased(const CAtlArray<ANNOTATION_ID>& order,
                                               const CAtlArray<tagErasedAnnotationInfo>& infos)
    {
        return DoorPutAnnotationsErased(order, infos);
    }
    virtual void PutPosition(ANNOTATION_ID, RectF, const POINTER_ID&) {}
    // A null centre turns the object about its own centre.
    virtual void PutRotation(ANNOTATION_ID, float, const POINTER_ID&, PointF*) {}
    virtual void Put3DRotation(ANNOTATION_ID, const CAtlStringA&) {}
    virtual HRESULT PutAnnotationProperty(ANNOTATION_ID, const CAnnProp&, ANNOTATION_ID* /*newId*/, const POINTER_ID&)
    {
        return E_NOTIMPL;
    }
    // Content -1 empties the cell; the page may refuse what comes in.
    [[nodiscard]] HRESULT ReplaceTableContent(ANNOTATION_ID table, ANNOTATION_ID content, int cell, bool flag,
                                              const POINTER_ID& pointer)
    {
        return DoorReplaceTableContent(table, content, cell, flag, pointer);
    }
    virtual void RestoreTableLayout(ANNOTATION_ID /*table*/, IUnknown* /*snapshot*/) {}
    virtual void SetCellFillColor(ANNOTATION_ID /*table*/, int /*cell*/, ULONG /*color*/) {}
    // A null pattern removes the page's repeating pattern. Like every page
    // setter here, it answers the page's refusal (told to the user), which
    // leaves the page and its events as they were.
    [[nodiscard]] HRESULT SetProtectedRepeatingPattern(CComPtr<IAnnotation4Base> pattern)
    {
        return DoorSetProtectedRepeatingPattern(pattern);
    }
    virtual void RemoveAnnotationFromParentIfOnGraph(CComPtr<IAnnotation4Base>&, CComPtr<IAnnotation4Base>& /*parent*/)
    {
    }
    virtual void InsertAnnotationToParentIfOnGraph(CComPtr<IAnnotation4Base>&, CComPtr<IAnnotation4Base>& /*parent*/)
    {
    }
    // Page attributes.
    [[nodiscard]] HRESULT SetPageName(const CAtlString& name) { return DoorSetPageName(name); }
    // With makeCurrent the rectangle becomes the current shade and the
    // previous current shade the old one.
    [[nodiscard]] HRESULT SetScreenCurtain(CRect rect, ULONG type, bool makeCurrent)
    {
        return DoorSetScreenCurtain(rect, type, makeCurrent);
    }
    [[nodiscard]] HRESULT SetBackgroundColor(ULONG colour) { return DoorSetBackgroundColor(colour); }
    virtual COLORREF GetBackgroundColor() { return 0xFFFFFF; }
    [[nodiscard]] HRESULT SetBackgroundBrush(const SDBrushConfigure& brush) { return DoorSetBackgroundBrush(brush); }
    [[nodiscard]] HRESULT SetPageScript(CAtlString script) { return DoorSetPageScript(script); }
    // Gives the question object the response attributes.
    virtual void SetQuestionAttributes(ANNOTATION_ID, const boost::shared_ptr<const CQuestionAttributes>&) {}
    // Takes every object off the page except the locked ones of a page
    // that keeps them.
    virtual void ClearAllExceptTemplateAndLocked() {}
    // Takes every unlocked all-ink object off, as one undo command.
    virtual void ClearInk() {}

    // Editing commands on where objects stand, their stacking order and
    // grouping, their properties and the page's height and patterns.
    virtual void OffsetAnnotation(ANNOTATION_ID, float /*dx*/, float /*dy*/, float /*zoom*/, const POINTER_ID&) {}
    virtual void DeltaRotation(ANNOTATION_ID, float /*delta*/, const POINTER_ID&) {}
    virtual HRESULT MirrorAnnotations(CAtlArray<ANNOTATION_ID>&, int32_t /*property*/, const POINTER_ID&)
    {
        return S_OK;
    }
    virtual bool PositionObjectsAtEndOfMove(PointF, CAtlArray<ANNOTATION_ID>&) { return false; }
    virtual HRESULT DoMoveToFront(CAtlArray<ANNOTATION_ID>&) { return S_OK; }
    virtual HRESULT DoMoveToBack(CAtlArray<ANNOTATION_ID>&) { return S_OK; }
    virtual HRESULT DoMoveForward(CAtlArray<ANNOTATION_ID>&, int /*start*/) { return S_OK; }
    virtual HRESULT DoMoveBackward(CAtlArray<ANNOTATION_ID>&, int /*start*/) { return S_OK; }
    // The new group's id in `group`; E_INVALIDARG when nothing could be
    // grouped, or the page's refusal, which leaves the page as it was.
    [[nodiscard]] HRESULT DoGroup(CAtlArray<ANNOTATION_ID>& ids, CAtlArray<ANNOTATION_ID>& notGrouped,
                                  const POINTER_ID& pointer, ANNOTATION_ID& group)
    {
        return DoorDoGroup(ids, notGrouped, pointer, group);
    }
    [[nodiscard]] HRESULT UngroupForegroundAnnotation(ANNOTATION_ID group, CAtlArray<ANNOTATION_ID>& members,
                                                      const POINTER_ID& pointer)
    {
        return DoorUngroupForegroundAnnotation(group, members, pointer);
    }
    virtual HRESULT PutAnnotationProperties(ANNOTATION_ID, CAtlArray<CAnnProp*>&, ANNOTATION_ID* /*newId*/,
                                            const POINTER_ID&)
    {
        return E_NOTIMPL;
    }
    [[nodiscard]] HRESULT SetPageHeight(int height) { return DoorSetPageHeight(height); }
    [[nodiscard]] HRESULT SetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base> pattern)
    {
        return DoorSetProtectedNonRepeatingPattern(pattern);
    }

    // The selections the whiteboard page hands its layers. Pointer, object,
    // set and input ids are all 32-bit integers, so each kind of id has an
    // operation of its own name.
    // The set that holds the object; a new empty set, not kept, when none does.
    virtual boost::shared_ptr<INotePageSelection> GetPageSelectionForAnnotation(ANNOTATION_ID) { return {}; }
    // The registered set of that id.
    virtual boost::shared_ptr<INotePageSelection> GetPageSelectionForSet(SELECTION_ID) { return {}; }
    // -1: the all-users set; else the set of the pointer's input, made and kept.
    virtual boost::shared_ptr<INotePageSelection> GetPageSelectionForInputType(POINTER_ID) { return {}; }
    // The set kept for the input.
    virtual boost::shared_ptr<INotePageSelection> GetPageSelectionForInput(INPUT_ID) { return {}; }
    // The ids of the object's set; false, leaving the list alone, for -1 or
    // an empty set.
    virtual bool GetSelSet(ANNOTATION_ID, CAtlArray<ANNOTATION_ID>&) { return false; }

    // What the object-creation layer asks of the editing controller.
    // Registers the object with the page, under a new id when asked; its id, -1 when not registered.
    virtual ANNOTATION_ID AddToMasterList(IAnnotation4Base*, bool /*assignNewId*/) { return -1; }
    // Empties the selection of the pointer's input.
    virtual void RemoveSelectionByInputType(POINTER_ID) {}
    // --- Asked by the text editing layer ---------------------------------------
    // Asks whether a question's collected results may be cleared before its
    // choices are edited: the manager's answer, 0 when the user keeps them.
    virtual HRESULT InvokeClearResultsDialog(bool /*ask*/) { return 1; }
    // --- Asked by the whiteboard page ---------------------------------------
    // Gives every row of the table the same height, as one undo step.
    virtual void MakeAllCellsSameHeight(IAnnotation4Table* /*table*/, const POINTER_ID& /*pointer*/) {}
    // --- Asked by the table layer ---------------------------------------------
    // The separator under the first page point moves to the second.
    virtual void MoveTableSeperator(IAnnotation4Table* /*table*/, PointF /*from*/, PointF /*to*/) {}
    // Drops the objects into the cell under the point; cells receives it.
    // With a cell to move from, what that cell holds leaves it in the same
    // change, which the page weighs whole. S_FALSE when nothing was dropped;
    // the page's refusal (told) leaves both cells as they were.
    [[nodiscard]] HRESULT DropOnTable(IAnnotation4Table* table, PointF point, CAnnotationArray& objects,
                                      CAtlArray<int>* cells, const POINTER_ID& pointer,
                                      IAnnotation4Table* from = nullptr, int fromCell = -1)
    {
        return DoorDropOnTable(table, point, objects, cells, pointer, from, fromCell);
    }
    // Puts the new object into the cell that holds the old one; S_FALSE
    // when no cell holds it, or the page's refusal.
    [[nodiscard]] HRESULT ReplaceInTable(IAnnotation4Table* table, ANNOTATION_ID oldContent, ANNOTATION_ID newContent,
                                         const POINTER_ID& pointer)
    {
        return DoorReplaceInTable(table, oldContent, newContent, pointer);
    }

protected:
    // The doors above, as a controller implements them. Callers go through
    // the doors, whose answers no caller may drop: gcc names a dropped answer
    // only where the call is not virtual. The neutral bodies change nothing.
    virtual HRESULT DoorSubstituteAnnotation(ANNOTATION_ID id, const CComPtr<IAnnotation4Base>& object) = 0;
    virtual HRESULT DoorAddToForeground(ANNOTATION_ID, unsigned int, const CStringProp*, const POINTER_ID&)
    {
        return E_NOTIMPL;
    }
    virtual HRESULT DoorAddToForegroundInPlaceOf(const CAtlArray<ANNOTATION_ID>&, ANNOTATION_ID, unsigned int,
                                                 const POINTER_ID&)
    {
        return E_NOTIMPL;
    }
    virtual HRESULT DoorReplaceAnnotation(ANNOTATION_ID, ANNOTATION_ID, ANNOTATION_ID, bool, const POINTER_ID&)
    {
        return E_NOTIMPL;
    }
    virtual HRESULT DoorPutAnnotationOrder(const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&, int)
    {
        return E_NOTIMPL;
    }
    virtual HRESULT DoorPutAnnotationsErased(const CAtlArray<ANNOTATION_ID>&, const CAtlArray<tagErasedAnnotationInfo>&)
    {
        return E_NOTIMPL;
    }
    virtual HRESULT DoorReplaceTableContent(ANNOTATION_ID, ANNOTATION_ID, int, bool, const POINTER_ID&)
    {
        return E_NOTIMPL;
    }
    virtual HRESULT DoorSetProtectedRepeatingPattern(CComPtr<IAnnotation4Base>) { return E_NOTIMPL; }
    virtual HRESULT DoorSetPageName(const CAtlString&) { return E_NOTIMPL; }
    virtual HRESULT DoorSetScreenCurtain(CRect, ULONG, bool) { return E_NOTIMPL; }
    virtual HRESULT DoorSetBackgroundColor(ULONG) { return E_NOTIMPL; }
    virtual HRESULT DoorSetBackgroundBrush(const SDBrushConfigure&) { return E_NOTIMPL; }
    virtual HRESULT DoorSetPageScript(CAtlString) { return E_NOTIMPL; }
    virtual HRESULT DoorDoGroup(CAtlArray<ANNOTATION_ID>&, CAtlArray<ANNOTATION_ID>&, const POINTER_ID&,
                                ANNOTATION_ID& group)
    {
        group = -1;
        return E_NOTIMPL;
    }
    virtual HRESULT DoorUngroupForegroundAnnotation(ANNOTATION_ID, CAtlArray<ANNOTATION_ID>&, const POINTER_ID&)
    {
        return E_NOTIMPL;
    }
    virtual HRESULT DoorSetPageHeight(int) { return E_NOTIMPL; }
    virtual HRESULT DoorSetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base>) { return E_NOTIMPL; }
    virtual HRESULT DoorReplaceInTable(IAnnotation4Table*, ANNOTATION_ID, ANNOTATION_ID, const POINTER_ID&)
    {
        return E_NOTIMPL;
    }
    virtual HRESULT DoorDropOnTable(IAnnotation4Table*, PointF, CAnnotationArray&, CAtlArray<int>*, const POINTER_ID&,
                                    IAnnotation4Table*, int)
    {
        return S_FALSE;
    }
};
