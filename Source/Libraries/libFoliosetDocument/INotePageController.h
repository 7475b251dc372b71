// The editing controller of one page: every change to the page's content
// goes through it, with undo and events.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "INotePageSelection.h"
#include "SDTypes.h"
#include "WinTypes.h"

class CAnnProp;
class CTemplateInfo;
class IAnnotation4Base;
class IAnnotation4Table;
class SDBrushConfigure;
class TiXmlElement;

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
    // True, with the ids in page order, when objects of the page carry a
    // property equal to the given one.
    virtual bool FindAnnotationsWithProperty(const CAnnProp& property, CAtlArray<ANNOTATION_ID>& ids) = 0;
    // Puts the object in the place of the object with that id, under the
    // same id.
    virtual HRESULT SubstituteAnnotation(ANNOTATION_ID id, const CComPtr<IAnnotation4Base>& object) = 0;
    // Takes the object off the page's foreground.
    virtual HRESULT RemoveFromForeground(ANNOTATION_ID id, bool allPointers) = 0;

    // Used by the undo history. The neutral answers stand until the
    // editing controller implements them.
    // The page model's GUID and the page's identifier.
    virtual CAtlString GetXmlId() { return CAtlString(); }
    virtual PAGE_ID GetUniquePageID() { return PAGE_ID(); }
    // Closes the automatic ink groups still open for the pointer.
    virtual void ForceGroupableWritingFinish(POINTER_ID) {}
    virtual void RenumberQuestionLabels(bool& /*renumbered*/, bool& /*changed*/) {}
    virtual void SetDirty(bool) {}
    // Puts the number text on the page's question label.
    virtual void RenumberQuestions(const CAtlString& /*number*/) {}
    // The selection set the pointer works with; empty when it has none.
    virtual boost::shared_ptr<INotePageSelection> GetPageSelection(POINTER_ID) { return {}; }
    // Takes every object off the page except the locked ones of a page
    // that keeps them.
    virtual void ClearAllExceptTemplateAndLocked() {}

    // Where objects stand and how they are turned, their stacking order and
    // grouping, their properties and the page's own attributes. Neutral
    // answers for controllers that do not edit.
    virtual void PutPosition(ANNOTATION_ID, RectF, const POINTER_ID&) {}
    virtual void OffsetAnnotation(ANNOTATION_ID, float /*dx*/, float /*dy*/, float /*zoom*/, const POINTER_ID&) {}
    virtual void PutRotation(ANNOTATION_ID, float /*angle*/, const POINTER_ID&, PointF* /*centre*/) {}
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
    virtual void PutAnnotationOrder(const CAtlArray<ANNOTATION_ID>&) {}
    virtual ANNOTATION_ID DoGroup(CAtlArray<ANNOTATION_ID>&, CAtlArray<ANNOTATION_ID>& /*notGrouped*/,
                                  const POINTER_ID&)
    {
        return -1;
    }
    virtual HRESULT UngroupForegroundAnnotation(ANNOTATION_ID, CAtlArray<ANNOTATION_ID>& /*members*/,
                                                const POINTER_ID&)
    {
        return E_FAIL;
    }
    virtual HRESULT PutAnnotationProperty(ANNOTATION_ID, const CAnnProp&, ANNOTATION_ID* /*replacement*/,
                                          const POINTER_ID&)
    {
        return E_FAIL;
    }
    virtual HRESULT PutAnnotationProperties(ANNOTATION_ID, CAtlArray<CAnnProp*>&, ANNOTATION_ID* /*replacement*/,
                                            const POINTER_ID&)
    {
        return E_FAIL;
    }
    virtual void SetPageName(const CAtlString&) {}
    virtual void SetPageHeight(int) {}
    virtual void SetBackgroundColor(unsigned long /*colour*/) {}
    virtual void SetBackgroundBrush(const SDBrushConfigure&) {}
    virtual void SetScreenCurtain(CRect, unsigned long /*type*/, bool /*endOfDrag*/) {}
    virtual void SetPageScript(CAtlString) {}
    virtual void SetProtectedRepeatingPattern(CComPtr<IAnnotation4Base>) {}
    virtual void SetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base>) {}
};
