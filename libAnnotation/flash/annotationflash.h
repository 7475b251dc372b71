// CoAnnotationFlash: the page object of a Flash movie (type 8, element
// "flash") or a Flash video (type 11, element "video"). It keeps the movie
// file in the document's working folder, owns the container that runs the
// movie, keeps what the movie asks to persist and stands between the page
// and the movie: page input becomes movie input, files dropped on it reach
// the movie, and the movie's picture is drawn with a title bar.
#pragma once

#include <array>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/trackable.hpp>

#include "AnnotationBase.h"
#include "FlashResource.h"
#include "IAnnotation4ActiveContent.h"
#include "IDropTargetAnnotation.h"
#include "IFileBasedAnnotation.h"
#include "IFlashAnnotation.h"

class CPointFilterChain;
class IFlashInterface;
class SDBitmap;

// The word a movie is told for a kind of dragged data.
CAtlString GetFlashTypeFromFSKDragType(FSK_DRAG_TYPE kind);

class CoAnnotationFlash : public CAnnotationBase,
                          public virtual IAnnotation4ActiveContent,
                          public virtual IFileBasedAnnotation,
                          public virtual IFlashAnnotation,
                          public virtual IDropTargetAnnotation,
                          public boost::signals2::trackable
{
public:
    // The number of bridge listeners a movie may have connected.
    static const int kListenerCount = 13;

    CoAnnotationFlash(ITempFileManager* manager, ANNOTATION_TYPE type);
    ~CoAnnotationFlash() override;

    // Makes Flash movies for type 8 and Flash videos for type 11.
    static bool RegisterWithFactory();

    // IUnknown, shared by the object and its interfaces.
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IAnnotation4Base
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    // Paints the movie's picture; keeps the player's pixel size in step
    // with the view scale. Sides above 2400 or below 1 are clamped.
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool thumbnail, float zoom) override;
    using CAnnotationBase::DrawAnnotation;
    // The dashed frame, resize handle, title bar and context button.
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool active, Color color) override;
    using CAnnotationBase::DrawAnnotationSelectionStuff;
    CRect get_RedrawRect(bool withHandles, float zoom) override;
    // Collects the area the player repainted and asks the page to redraw.
    HRESULT AdviseInvalidateRect(const tagRECT* rect, bool erase) override;
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    void put_RawPosition(RectF rect) override;
    void OffsetBoundingRect(float dx, float dy) override;
    HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance,
                           PointF* corner) override;
    void moveResizeHandleByDistance(PointF& out, PointF distance, float zoom) override;
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    void AdjustSelectionRectToBoundingRect(RectF& rect, float zoom) override;
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long mask) override;
    HITTEST HitTestContextButton(PointF point, float zoom) override;
    HITTEST HitTestResizeHandles(PointF point, float zoom, unsigned long long mask) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    void GoingOutOfScope() override;

    // Makes the container; E_FAIL when only the placeholder could be made
    // (after telling the user once per process that a player is needed).
    virtual HRESULT CreateFlashPlugin();

    // IAnnotation4ActiveContent
    HRESULT RegisterAppRequest(IRedrawAdvise* advisor) override;
    bool CanInteractiveEdit() const override { return true; }
    // Mouse and keys reach the movie as window messages; the key handlers
    // answer true.
    HRESULT OnMouseMove(unsigned flags, PointF point, float zoom) override;
    HRESULT OnLButtonDown(unsigned flags, PointF point, float zoom) override;
    using IAnnotation4ActiveContent::OnLButtonDown;
    HRESULT OnLButtonUp(unsigned flags, PointF point, float zoom) override;
    bool OnKeyDown(unsigned a, unsigned b, unsigned c, unsigned d) override;
    bool OnKeyUp(unsigned a, unsigned b) override;
    bool OnChar(tagPOINT point, unsigned ch) override;

    // IFileBasedAnnotation
    HRESULT CreateCopyOfTempFile(COrvelFilePath* path) override;

    // IFlashAnnotation
    COrvelFilePath GetTempFilePath() override;
    HRESULT DrawGalleryThumbnail(const boost::shared_ptr<SDGraphicsContext>& gc) override;
    void UnhookControls() override;
    void HookUpControls(IAppWindowInformation* window) override;
    void PauseFlashControls() override;
    void UpdateFlashBitmap() override;
    void OnVisibleDocumentChanged(CRect visible) override;
    int GetEnhancedFlashID() override { return m_enhancedFlashId; }
    bool IsTransparent() override { return m_bTransparent; }
    void OnActivate(bool active, PointF point, float zoom) override;
    void IssueFlashCommand(eFlashCmd command) override;
    PointF ConvertFlashPointToDocPoint(float x, float y, float zoom, bool toPage, bool stretched) override;
    HRESULT GetFlashScreenSnapper(RectF area, COrvelFilePath& file, float zoom) override;
    bool isFlashAreaWaitingForDrop(CAtlString& type, COrvelFilePathArray& files) override;
    void OnSendDesktopBounds(int id, RectF desktop, RectF movie) override;
    void OnLanguageChanged(CAtlString const& language) override;
    bool AcceptsPenInput() override { return m_bPenInput; }
    bool IsEventConsumed() override { return m_bEventConsumed; }
    void ResetEventConsumedToFalse() override { m_bEventConsumed = false; }
    void OnPenDown(tagPOINT point, CAtlString const& red, CAtlString const& green, CAtlString const& blue,
                   CAtlString const& width, long tool, long pointer, long board, float zoom) override;
    void OnPenMove(tagPOINT point, long tool, long pointer, long board, float zoom) override;
    void OnPenUp(tagPOINT point, long tool, long pointer, long board, float zoom) override;
    void OnPenSelect(CAtlString const& red, CAtlString const& green, CAtlString const& blue,
                     CAtlString const& width, CAtlString const& alpha, long tool, long pointer,
                     long board) override;
    void OnFlashEraser(long pointer, long board) override;
    void OnFlashNoTool(long pointer, long board) override;
    void DisplayBitmap(float zoom, bool selected) override;
    void HideBitmap() override;

    // Binds the container to the window on the first call after an unhook
    // and resumes the movie while a page shows the object; the container's
    // refusal is answered as FALSE and leaves the object unhooked.
    BOOL HookUpControlsResult(IAppWindowInformation* window);
    bool IsDirty() override { return m_bDirty; }
    void SetDirtyToFalse() override { m_bDirty = false; }
    void SetPersistenceRegisteredToTrue() override {}
    // Shows the player-install notice at most once per process.
    void DisplayUpgradeFlashMsg(int version) override;

    // IDropTargetAnnotation: drags go to the movie through the bridge; a
    // drop before the movie named the data it takes is staged and held.
    HRESULT OnDragEnter(FSK_DRAG_TYPE type, tagPOINT const& point, float zoom) override;
    HRESULT OnDragOver(tagPOINT const& point, float zoom) override;
    HRESULT OnDragLeave() override;
    HRESULT OnDragDrop(FSK_DRAG_TYPE type, COrvelFilePathArray const& files, tagPOINT const& point,
                       float zoom) override;
    bool SupportsDnDType(FSK_DRAG_TYPE type) override;
    bool IsDragAndDropAware() override;
    void getTempDir(COrvelDirectoryPath* folder) override;

    // --- Page-file form and the movie's persisted state ------------------
    // Reads the movie reference and the stage size; for a video the player
    // movie that wraps it.
    virtual HRESULT LoadFileDataXML(TiXmlElement* element);
    // Reads a "persistence" element: the state text and the resources.
    void LoadPersistenceValue(TiXmlElement* element);
    // Writes the "persistence", "Help" and "About" children that have content.
    HRESULT WriteORVELFlashStuff(IORVELXMLWriter* writer);
    // The element of the normal modes; an error is returned at once with
    // the element left open.
    virtual HRESULT SaveElementToXML(XSAVE mode, IORVELXMLWriter* writer);
    // Asks the movie to write its state, then starts the element with the
    // common attributes, the movie's id and the box.
    void StartElementXML(XSAVE mode, IORVELXMLWriter* writer, const char* name);
    HRESULT SaveToXMLFlash(XSAVE mode, IORVELXMLWriter* writer);
    HRESULT SaveToXMLVideo(XSAVE mode, IORVELXMLWriter* writer);
    // The movie's current picture as an "image" element with PNG data.
    HRESULT SaveToXMLAsStaticImage(XSAVE mode, IORVELXMLWriter* writer);

    // The resources as "resource" elements without an enclosing element.
    CAtlString GetResourceXML() override;
    // Takes the resource list the movie gives and deletes the files of the
    // resource folder it no longer lists; text that does not parse deletes
    // nothing.
    void CleanupResourceFolder(CAtlString resourceXML) override;
    int StorePersistanceData(CAtlString const& state, CAtlString const& resourceXML) override;
    bool GetRestoreData(CAtlString& state, CAtlString& resourceXML) override;
    bool HaveSavedData() override { return !m_persistenceState.IsEmpty(); }
    void DoSaveData() override;
    const CAtlString& GetPersistenceState() const { return m_persistenceState; }
    const CAtlStringA& GetHelpReference() const { return m_helpReference; }
    const CAtlStringA& GetAboutReference() const { return m_aboutReference; }

    // Sends the files to the movie, each with its drop description; the
    // first that cannot be described ends the drag.
    HRESULT DropFilesOnTarget(COrvelFilePathArray const& files);
    // The description of one dropped file for the movie's drop type.
    virtual HRESULT createAnnInfoForFlash(COrvelFilePath const& file, CAtlString& data, CAtlString& dataType);

    // Bridge listeners of the movie; connected while the object is hooked up.
    virtual void addAnnotationFlashListeners();
    virtual void removeAnnotationFlashListeners();
    // Handlers of the bridge's events; each ignores other movies' ids.
    void DnDSubscribedListener(int id, CAtlString type);
    void DnDUnsubscribedListener(int id, CAtlString type);
    void OnAnnotateOverFlash(int id, bool consumed);
    void OnSmoothInk(int id, bool on);
    void OnPenSubscribe(int const& id, CAtlString const& type);
    void OnPenUnsubscribe(int const& id, CAtlString const& type);
    void OnWndSetTitle(int id, CAtlString title);
    void OnWndTransparency(int id, bool transparent, bool clickThrough) override;
    void OnGetZoomRatio(int id);
    // Resizes about the centre, kept on the page (x 0 to 800, y from 0).
    void OnWndSetSize(int id, int width, int height);
    // A repaint follows for any id.
    void SetShowBorder(int id, bool show);
    void SetTitleBar(int id, bool show);
    virtual void OnFlashMessageHandler(int id, CAtlString text);

    // Page and selection notices passed to the player.
    void OnEnter() override;
    void OnLeave() override;
    void OnSelected() override;
    void OnUnselected() override;

    // --- Coordinates ---------------------------------------------------------
    // View pixels from the movie's top-left corner, unrotated.
    PointF ConvertDocPointToFlashCoordinate(PointF point, float zoom) override;
    // Movie stage pixels.
    PointF ConvertDocPointToFlashLocalCoordinate(tagPOINT point, float zoom);
    PointF UntransformPointInDocCoords(PointF point);

    // --- Title bar and pictures ------------------------------------------------
    HRESULT DrawAnnotationWithShiftedBorder(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                            bool active);
    HRESULT DrawMoveRect(const SDGraphicsContextPtr& gc, float zoom, bool active);
    HRESULT DrawFlashTitle(const SDGraphicsContextPtr& gc, float zoom, RectF bar);
    // The bar above the movie, and the one below it used when the upper
    // one leaves the page.
    RectF CalculateMoveRect(float zoom);
    RectF CalculateAltMoveRect(float zoom);
    bool IsTitlebarOutOfPageScope(RectF bar);
    bool IsPixelTransparent(PointF point);
    bool IsClickThrough(PointF point);
    boost::shared_ptr<SDBitmap> GetThumbnail() override;
    boost::shared_ptr<SDBitmap> GetGenericFlashBMP() override;

    // --- State, for the page, the container and tests ---------------------
    IFlashInterface* GetContainer() const { return m_pFlash; }
    bool IsHookedUp() const { return m_bHookedUp; }
    IRedrawAdvise* GetRedrawAdvisor() const { return m_pRedrawAdvise; }
    const COrvelFilePath& GetMoviePath() const { return m_moviePath; }
    const CAtlString& GetMovieToken() const { return m_movieToken; }
    const CSize& GetMovieSize() const { return m_movieSize; }
    const CAtlString& GetResourceFolderName() const { return m_resourceFolderName; }
    const COrvelDirectoryPath& GetStagingFolder() const { return m_stagingFolder; }
    const CFlashResource& GetResources() const { return m_resources; }
    const boost::shared_ptr<CPointFilterChain>& GetPointFilterChain() const { return m_pointFilters; }
    const std::array<int, kListenerCount>& GetListenerConnections() const { return m_listeners; }
    float GetBarOffset() const { return m_fBarOffset; }
    float GetDrawingScale() const { return m_fDrawingScale; }
    const RectF& GetPendingRepaint() const { return m_pendingRepaint; }
    const CAtlString& GetTitle() const { return m_title; }
    const CAtlString& GetDropType() const { return m_dropType; }
    const COrvelFilePathArray& GetWaitingFiles() const { return m_waitingFiles; }
    bool AreFilesWaiting() const { return m_bFilesWaiting; }
    bool IsSmoothInk() const { return m_bSmoothInk; }
    bool IsShowBorder() const { return m_bShowBorder; }
    bool IsShowTitleBar() const { return m_bShowTitleBar; }
    bool IsClickThroughSet() const { return m_bClickThrough; }
    bool IsPersistenceEnabled() const { return m_bPersistenceEnabled; }

    // Whether the install notice may still be shown in this process.
    static bool m_bShowFlashUpgradeMsg;

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;
    IAppWindowInformation* m_pWindowInfo;
    IFlashInterface* m_pFlash;
    float m_fDrawingScale;
    RectF m_pendingRepaint;
    ANNOTATION_TYPE m_type;
    float m_fBarOffset;
    IRedrawAdvise* m_pRedrawAdvise;
    CAtlString m_persistenceState;
    COrvelFilePath m_moviePath;
    CAtlString m_movieToken;
    CAtlString m_resourceFolderName;
    CSize m_movieSize;
    CAtlStringA m_helpReference;
    CAtlStringA m_aboutReference;
    bool m_bEventConsumed;
    boost::shared_ptr<CPointFilterChain> m_pointFilters;
    bool m_bDirty;
    bool m_bPersistenceEnabled;
    bool m_bTransparent;
    bool m_bClickThrough;
    bool m_bShowBorder;
    bool m_bSmoothInk;
    CAtlString m_title;
    bool m_bShowTitleBar;
    bool m_bPenInput;
    bool m_bSelectionAnnounced;
    bool m_bHookedUp;
    int m_enhancedFlashId;
    std::array<int, kListenerCount> m_listeners;
    float m_fBarHeight;
    bool m_bDropSubscribed;
    CAtlString m_dropType;
    bool m_bFilesWaiting;
    bool m_bDropTypeKnown;
    COrvelFilePathArray m_waitingFiles;
    CFlashResource m_resources;
    COrvelDirectoryPath m_stagingFolder;
    bool m_bFirstThumbnail;

    // Marks the object dirty while persistence is enabled.
    void MarkDirty();
    // The cloner flag is set or the lock flags lack the bit of value 2:
    // title bar and its parts may show.
    bool IsUnlocked() const;

private:
    int& ListenerSlotRef(int slot);
    void SendMouse(unsigned int message, unsigned int flags, PointF point, float zoom);
    // Full path of a reference relative to the movie's folder; empty when
    // there is no reference.
    CAtlString ReferencePath(const CAtlStringA& reference) const;
    COrvelDirectoryPath ResourceFolder() const;
    // Empties the drop staging folder when it exists.
    void EmptyStagingFolder();
};
