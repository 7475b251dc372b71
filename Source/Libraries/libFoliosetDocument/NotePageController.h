// The editing controller of one page: objects enter and leave the page
// through it, receive their ids, are replaced and redrawn, and every change
// is announced through the document's notifier.
#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <map>

#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "AtlContainers.h"
#include "ComPtr.h"
#include "INotePageController.h"

class CNotePageModel;
class CNotePageSelection;
class CStringProp;
class IAnnotation4Parent;
class IFoliosetDocument;

class CNotePageController : public INotePageController,
                            public boost::enable_shared_from_this<CNotePageController>
{
public:
    CNotePageController(IFoliosetDocument* document, const boost::shared_ptr<CNotePageModel>& model);
    ~CNotePageController() override;

    CNotePageController(const CNotePageController&) = delete;
    CNotePageController& operator=(const CNotePageController&) = delete;

    // --- Objects entering and leaving the page -----------------------------
    ANNOTATION_ID AddToMasterList(IAnnotation4Base* object, bool assignNewId);
    HRESULT AddToForeground(ANNOTATION_ID id, unsigned int index, const CStringProp* property,
                            const POINTER_ID& pointer);
    void RemoveFromForeground(ANNOTATION_ID id, const POINTER_ID& pointer);
    // Removal on behalf of no particular pointer.
    HRESULT RemoveFromForeground(ANNOTATION_ID id, bool allPointers) override;
    void ReplaceAnnotation(ANNOTATION_ID oldId, ANNOTATION_ID newId, ANNOTATION_ID parentId,
                           bool propagateConnections, const POINTER_ID& pointer);
    HRESULT SubstituteAnnotation(ANNOTATION_ID id, const CComPtr<IAnnotation4Base>& object) override;

    void AddChildrenToForeground(IAnnotation4Parent* parent);
    void RemoveChildrenFromForeground(IAnnotation4Parent* parent);

    // --- Notifications and redrawing -----------------------------------------
    void NotifyAnnotationAdding(IAnnotation4Base* object);
    void NotifyAnnotationAdded(IAnnotation4Base* object, unsigned long index, bool undoable,
                               const POINTER_ID& pointer);
    void NotifyDeleted(IAnnotation4Base* object, unsigned long index, bool undoable, const POINTER_ID& pointer);
    void RedrawAnnotation(ANNOTATION_ID id);
    void redrawAnnotations();
    bool RedrawThumbnail();

    // Carries the common display properties over to a replacing object.
    static void PreserveAnnotationPropertiesAfterReplacement(CComPtr<IAnnotation4Base> from,
                                                             CComPtr<IAnnotation4Base> to);

    // --- Dirty flag --------------------------------------------------------------
    bool IsDirty() const { return m_bDirty; }
    void ClearDirty() { m_bDirty = false; }
    void SetDirty(bool dirty) override { m_bDirty = dirty; }

    // --- Forwarders to the model -------------------------------------------------
    PAGE_ID GetUniquePageID() override;
    CAtlString GetXmlId() override;
    void MergeForegroundAnnotations(const CAtlArray<ANNOTATION_ID>& ids, CAtlArray<ANNOTATION_ID>& order);
    COLORREF GetBackgroundColor();
    CAtlString GetPageScript();
    boost::shared_ptr<CNotePageModel> GetModel() const { return m_pModel; }

    boost::shared_ptr<INotePageSelection> GetAllUsersPageSelection() override;

    // --- Selection ownership -------------------------------------------------
    // Selects the object for the pointer unless some pointer already has it.
    void AddSelection(ANNOTATION_ID id, const POINTER_ID& pointer, SELECTION_ID set, bool flag);
    void AddSelection(const CAtlArray<ANNOTATION_ID>& ids, const POINTER_ID& pointer, SELECTION_ID set, bool flag);
    // Takes the object out of every selection that holds it.
    void RemoveSelection(ANNOTATION_ID id, SELECTION_ID set);
    void RemoveSelectionInTheSameSet(const CAtlArray<ANNOTATION_ID>& ids);
    // The pointer's selection; a pointer without one gets a new inert set.
    boost::shared_ptr<INotePageSelection> GetPageSelection(POINTER_ID pointer) override;
    // Set ids come from one counter and are never reused.
    SELECTION_ID MarqueeSelectBegin();
    void MarqueeSelectEnd(SELECTION_ID set);

    // Not yet handled by this controller: neutral answers.
    HRESULT LoadPageFromTemplateInfo(boost::shared_ptr<CTemplateInfo> form) override;
    bool FindAnnotationsWithProperty(const CAnnProp& property, CAtlArray<ANNOTATION_ID>& ids) override;

private:
    void FireWholePageRefresh();
    void FireChildEvents(IAnnotation4Base* object, int kind, unsigned long index, const POINTER_ID& pointer);

    IFoliosetDocument* m_pDocument;
    boost::shared_ptr<CNotePageModel> m_pModel;
    boost::shared_ptr<CNotePageSelection> m_pAllUsersSelection;
    boost::shared_ptr<CNotePageSelection> PointerSelection(POINTER_ID pointer);
    void AssertGuiThread() const;

    boost::recursive_mutex m_SelectionLock;
    std::map<uint32_t, boost::shared_ptr<CNotePageSelection>> m_PointerSelections;
    SELECTION_ID m_NextSelectionId = 0;
    bool m_bDirty;
};

// The object's id (property 7); -1 for a null object or none.
ANNOTATION_ID GetAnnotationIDForAnn(IAnnotation4Base* object);
// The object's id, then those of its cells' or children's objects, parents
// first, recursively.
void RecursiveAddAllIds(IAnnotation4Base* object, CAtlArray<ANNOTATION_ID>& out);
// The same for every id of the list that the master list holds.
void RecursiveAddAllIds(CNotePageModel* model, const CAtlArray<ANNOTATION_ID>& ids, CAtlArray<ANNOTATION_ID>& out);
// Appends, in the order of the expanded before list, every id missing from
// the expanded after list.
void ListRemovedIDs(CNotePageModel* model, const CAtlArray<ANNOTATION_ID>& before,
                    const CAtlArray<ANNOTATION_ID>& after, CAtlArray<ANNOTATION_ID>& removed);
