// The model of one page as the rest of the program sees it: the page's
// objects and their stacking order, its properties, its file form and the
// backup the page recorder uses. Held by boost::shared_ptr.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "AnnotationArray.h"
#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4Base.h"
#include "SDTypes.h"

class CFoliosetTheme;
class CMixedRealityHotspot;
class CPageChanges;
class CTallixPageAttr;
class IFlashPanel;
class COrvelFilePath;
class CTemplateInfo;
class IAnnotationPropertyRender;
class IORVELXMLWriter;
class SDBrushConfigure;
class SDGraphicsContext;

class INotePageModel
{
public:
    // A change refused because the page is kept as its file holds it.
    static constexpr HRESULT kKeptAsStored = E_ACCESSDENIED;

    virtual ~INotePageModel() {}

    // Copies the stacking order (bottom first) into the array.
    virtual void GetAnnotationIDArray(CAtlArray<ANNOTATION_ID>& ids) = 0;
    virtual CAtlString GetPageUrn() = 0;
    virtual CAtlString getPageGuid() = 0;
    // Null makes a new GUID. Like every setter of the page, false when the
    // page refuses the change (kept as stored), the user told.
    [[nodiscard]] bool setNewPageGuid(const wchar_t* guid) { return DoorSetNewPageGuid(guid); }
    virtual unsigned GetForegroundAnnotationCount() = 0;
    virtual CComPtr<IAnnotation4Base> GetForegroundAnnotationByIndex(unsigned index) = 0;
    virtual CComPtr<IAnnotation4Base> GetForegroundAnnotationByPoint(PointF point, float tolerance,
                                                                     unsigned long long options, HITTEST* hit,
                                                                     const CAtlArray<ANNOTATION_ID>* excluded) = 0;
    virtual CComPtr<IAnnotation4Base> GetForegroundAnnotationByPoint(PointF point, float tolerance,
                                                                     unsigned long long options, HITTEST* hit,
                                                                     ANNOTATION_TYPE kind,
                                                                     const CAtlArray<ANNOTATION_ID>* excluded) = 0;
    virtual CComPtr<IAnnotation4Base> GetForegroundAnnotationByPosition(PointF point, float unused,
                                                                        ANNOTATION_TYPE kind) = 0;
    virtual int GetForegroundAnnotationIndex(IAnnotation4Base* object) = 0;
    virtual int GetForegroundAnnotationIndex(ANNOTATION_ID id) = 0;
    virtual int GetForegroundAnnotationIndex2(ANNOTATION_ID id) = 0;
    virtual bool IsInForegroundList(ANNOTATION_ID id) = 0;
    virtual bool HasAnnotationWithLinkOnPage(float zoom) = 0;
    virtual CRect GetLinkRedrawRect(CComPtr<IAnnotation4Base> object, float zoom) = 0;
    virtual void GetAllAnnotations(CAtlArray<CComPtr<IAnnotation4Base>>& objects) = 0;
    virtual void MergeForegroundAnnotations(const CAtlArray<ANNOTATION_ID>& replaced,
                                            CAtlArray<ANNOTATION_ID>& target) = 0;
    virtual CComPtr<IAnnotation4Base> FindInMasterList(ANNOTATION_ID id) = 0;
    virtual CComPtr<IAnnotation4Base> AnnotationForGUID(CAtlString guid) = 0;
    // Whether an object that entered the page as that kind is still in its
    // master list (on the page, or taken off and kept for undo): false
    // tells at once that the page has none.
    virtual bool HoldsObjectOfKind(ANNOTATION_TYPE kind) const = 0;
    virtual bool IsPageLinkOnPage(PAGE_ID page) = 0;
    virtual bool IsAttachmentLinkOnPage(CAtlArray<CAtlString>& names) = 0;
    virtual bool IsActiveDownloadOnPage() = 0;
    virtual void ClearDownloadAnnotations(bool remove) = 0;
    virtual bool IsDownloadCancelConfirmationRequired() = 0;
    virtual bool CancelDownloadsIfNecessary() = 0;
    virtual CComPtr<IAnnotation4Base> GetProtectedNonRepeatingPattern() = 0;
    virtual CComPtr<IAnnotation4Base> GetProtectedRepeatingPattern() = 0;
    [[nodiscard]] HRESULT MoveAnnotationsToProtectedLayer() { return DoorMoveAnnotationsToProtectedLayer(); }
    virtual int GetPageHeight() = 0;
    virtual int GetUsedPageHeight() = 0;
    virtual int GetThumbnailWidth() = 0;
    virtual CAtlString GetPageName() = 0;
    // Copies the shade rectangle out and answers the shade type.
    virtual ULONG GetScreenCurtain(CRect& rect) = 0;
    virtual COLORREF GetBackgroundColor() = 0;
    virtual HRESULT WritePageToXML(IORVELXMLWriter* writer, XSAVE mode, long pageNumber) = 0;
    virtual HRESULT GetTemplateInfoFromPage(boost::shared_ptr<CTemplateInfo>* form) = 0;
    virtual void SynchronizeThumbnailBitmap() = 0;
    virtual bool IsEmpty(bool countLocked, bool countProtected, bool countBackground) = 0;
    virtual bool IsInked() = 0;
    virtual bool HasFlashOrVideo() = 0;
    virtual CAtlString GetXmlId() = 0;
    virtual CAtlString GetCoverPageTitle() = 0;
    virtual PAGE_ID GetUniquePageID() = 0;
    virtual SDBrushConfigure& GetBackgroundBrush() = 0;
    [[nodiscard]] bool SetBackgroundBrush(const SDBrushConfigure& brush) { return DoorSetBackgroundBrush(brush); }
    [[nodiscard]] bool SetPageScript(CAtlString script) { return DoorSetPageScript(script); }
    virtual CAtlString GetPageScript() = 0;
    virtual void EmptyModel() = 0;
    virtual void BackupModel() = 0;
    // Both refuse (and tell) a page kept as stored, and one the backup would
    // take past what a page may hold.
    [[nodiscard]] HRESULT RestoreModel() { return DoorRestoreModel(); }
    [[nodiscard]] HRESULT RestoreDelta() { return DoorRestoreDelta(); }
    virtual void AddAnnotationsToBackupList() = 0;
    virtual boost::shared_ptr<CFoliosetTheme> GetPageTheme() = 0;
    [[nodiscard]] bool SetPageTheme(boost::shared_ptr<CFoliosetTheme> theme) { return DoorSetPageTheme(theme); }
    virtual bool IsThemeAppliedOnAPage() = 0;
    virtual bool IsThemeDesignPage() = 0;
    [[nodiscard]] bool SetThemeDesignPageFlag(bool flag) { return DoorSetThemeDesignPageFlag(flag); }
    virtual void RemoveFromForeground(IAnnotation4Base* object) = 0;
    // Takes the foreground object off while it is dragged, keeping its room
    // on the page: it comes back through PutBackHeld, which the page never
    // refuses for room (any other id comes on as AddToForeground brings it).
    virtual void HoldAside(ANNOTATION_ID id) = 0;
    // Appends the objects held aside: what the page counts as its own.
    virtual void GetHeldAsideAnnotations(CAnnotationArray& /*objects*/) {}
    [[nodiscard]] HRESULT PutBackHeld(ANNOTATION_ID id, unsigned int index) { return DoorPutBackHeld(id, index); }
    // Refused (and told) when the page has no room for the pattern's strokes
    // or is kept as stored.
    [[nodiscard]] HRESULT SetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base> object)
    {
        return DoorSetProtectedNonRepeatingPattern(object);
    }
    [[nodiscard]] HRESULT SetProtectedRepeatingPattern(CComPtr<IAnnotation4Base> object)
    {
        return DoorSetProtectedRepeatingPattern(object);
    }
    // Appends the foreground objects, bottom first.
    virtual void GetAnnotationArray(CAnnotationArray& objects) = 0;
    virtual void GetOrderingNumberArray(CAtlArray<ANNOTATION_ID>& ids) = 0;
    // Index codes: 0xFFFFFFFF at the tool boundary, 0xFFFFFFFE on top,
    // 0xFFFFFFFD at the bottom; other values are positions.
    [[nodiscard]] HRESULT AddToForeground(ANNOTATION_ID id, unsigned int index)
    {
        return DoorAddToForeground(id, index);
    }
    virtual HRESULT AddToBackupForeground(ANNOTATION_ID id) = 0;
    virtual ANNOTATION_ID AddToMasterList(CComPtr<IAnnotation4Base> object, bool newId) = 0;
    virtual ANNOTATION_ID AddToBackupMasterList(CComPtr<IAnnotation4Base> object) = 0;
    [[nodiscard]] HRESULT ReadPageFromTemplateInfo(const boost::shared_ptr<CTemplateInfo>& form)
    {
        return DoorReadPageFromTemplateInfo(form);
    }
    // Every change of the page, noted where it is made, whichever route
    // made it: what is kept about the page reads it from there.
    virtual const CPageChanges& Changes() const = 0;
    // The page stands in for a file the lesson was opened without and
    // refuses every change.
    virtual bool IsKeptAsStored() const = 0;
    virtual bool RecalculatePageHeight() = 0;
    // An object of the page was moved, turned or resized in place: the next
    // object put on the page grows the page to it too.
    virtual void NoteGeometryChanged(ANNOTATION_ID) {}
    virtual bool HandleRedoDownload() = 0;
    virtual bool HandleDownloadCancellationConfirmation() = 0;
    virtual bool GetMixedRealityMode() const = 0;
    [[nodiscard]] bool SetMixedRealityMode(bool on) { return DoorSetMixedRealityMode(on); }
    virtual bool Has3DObject() = 0;
    virtual bool IsPageRenamed() = 0;
    virtual bool IsMixedRealityHotSpot() const = 0;
    [[nodiscard]] bool SetAsMixedRealityHotSpot() { return DoorSetAsMixedRealityHotSpot(); }
    virtual boost::shared_ptr<CMixedRealityHotspot> GetMixedRealityHotspots() const = 0;
    virtual CAtlString GetThemeID() const = 0;
    virtual CTallixPageAttr* GetTallixPageAttr() = 0;
    // The question object (the last one found), the choice and selection
    // objects sorted by their labels and the answer boxes; false without a
    // question object.
    virtual bool GetQuestionParts(CComPtr<IAnnotation4Base>& question, CAnnotationArray& choices,
                                  CAnnotationArray& others) const = 0;
    // The question object and the choices, as the answer changes ask them.
    virtual void GetQuestionParts(CComPtr<IFlashPanel>& panel, CComPtr<IAnnotation4Base>& question,
                                  CAnnotationArray& choices) = 0;
    // The background and all objects, fitted into the rectangle of the
    // context, for printing and PDF files.
    virtual void DrawPage(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                          IAnnotationPropertyRender* render) = 0;
    // The page as an image file of at most that size, in the format of the
    // file's extension; E_FAIL when nothing was written.
    virtual HRESULT SaveToImage(const COrvelFilePath& path, int maxWidth, int maxHeight, bool flag) = 0;
    // The page as a gallery-item file with its response metadata.
    virtual HRESULT SaveToGalleryItemFile(const COrvelFilePath& /*path*/) { return E_NOTIMPL; }
    // Draw or save the page's snap points (debugging aids); nothing by default.
    virtual void DebugShowSnapTo(const boost::shared_ptr<SDGraphicsContext>& /*context*/) {}
    virtual void DebugSaveSnapToPoints(const boost::shared_ptr<SDGraphicsContext>& /*context*/) {}

protected:
    // The doors above, as the page implements them. Callers go through the
    // doors, whose answers no caller may drop: gcc names a dropped answer
    // only where the call is not virtual.
    virtual bool DoorSetNewPageGuid(const wchar_t* guid) = 0;
    virtual HRESULT DoorMoveAnnotationsToProtectedLayer() = 0;
    virtual bool DoorSetBackgroundBrush(const SDBrushConfigure& brush) = 0;
    virtual bool DoorSetPageScript(CAtlString script) = 0;
    virtual HRESULT DoorRestoreModel() = 0;
    virtual HRESULT DoorRestoreDelta() = 0;
    virtual bool DoorSetPageTheme(boost::shared_ptr<CFoliosetTheme> theme) = 0;
    virtual bool DoorSetThemeDesignPageFlag(bool flag) = 0;
    virtual HRESULT DoorSetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base> object) = 0;
    virtual HRESULT DoorSetProtectedRepeatingPattern(CComPtr<IAnnotation4Base> object) = 0;
    virtual HRESULT DoorAddToForeground(ANNOTATION_ID id, unsigned int index) = 0;
    virtual HRESULT DoorReadPageFromTemplateInfo(const boost::shared_ptr<CTemplateInfo>& form) = 0;
    virtual bool DoorSetMixedRealityMode(bool on) = 0;
    virtual bool DoorSetAsMixedRealityHotSpot() = 0;
    virtual HRESULT DoorPutBackHeld(ANNOTATION_ID id, unsigned int index) = 0;
};
