// The common implementation of every page-object kind: identity, reference
// counting, interface lookup, parent link, visibility, properties and custom
// properties, the common XML attributes, geometry fields, disguises and
// decorators. Kinds supply SaveToXML, DrawAnnotation (RectF) and
// GetAnnotationType.
#pragma once

#include <map>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "AnnProp.h"
#include "DisguiseFactory.h"
#include "FloatBox.h"
#include "IAnnotation4Base.h"
#include "orvelfileutils.h"

class ITempFileManager;
class SDMatrix;

// The animation original position is unset while it holds this value, the
// smallest normal float.
static const float ANNOTATION_UNSET_POSITION = 1.1754944e-38f;

// Lock flag bits read by geometry, hit tests and drawing. The lock values
// 30 (in place), 28 (move only) and 20 (move and rotate) all forbid
// resizing; only 20 leaves rotating free.
static const LONG ANNOTATION_LOCK_RESIZE = 0x4;
static const LONG ANNOTATION_LOCK_ROTATE = 0x8;

// Rotations of smaller magnitude count as none.
static const float ANNOTATION_MIN_ROTATION = 0.0001f;

// Where a button has no place: it is neither drawn nor hit.
static const float ANNOTATION_NO_PLACE = -9999.9f;

class CAnnotationBase : public IAnnotation4Base
{
public:
    // Stateless rectangle tests behind the marquee hit tests: 0x2 when more
    // than half of the object lies in the marquee, 0x4 when some of it does.
    class CAnnotationHitTester
    {
    public:
        static HITTEST DoHitTest(const RectF& object, const RectF& marquee);
        // A line-like object (zero width or height) counts as a band two
        // units thick; a point is never hit.
        static HITTEST HitTestCheckForZeroDimension(const RectF& intersection, const RectF& object,
                                                    const RectF& marquee);
        static HITTEST HitTestCheckForPartialSelection(const RectF& intersection, float objectArea);
    };

    // A decorator object drawn over this one and where it goes.
    class CAnnotationDecorator
    {
    public:
        CAnnotationDecorator(const CComPtr<IAnnotation4Base>& object, unsigned flags)
            : m_object(object), m_flags(flags)
        {
        }

        CComPtr<IAnnotation4Base> m_object;
        // 0x1 left, 0x2 centre, 0x4 right, 0x8 stretch horizontally,
        // 0x10 bottom, 0x20 middle, 0x40 top, 0x80 stretch vertically.
        unsigned m_flags;
    };

    typedef std::map<int, boost::shared_ptr<CAnnotationDecorator>> DecoratorMap;

    // The manager is borrowed and may be null; the object starts with one
    // reference, which its creator holds.
    explicit CAnnotationBase(ITempFileManager* manager);
    CAnnotationBase(const CAnnotationBase&) = delete;
    CAnnotationBase& operator=(const CAnnotationBase&) = delete;
    ~CAnnotationBase() override;

    // IUnknown
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IAnnotation4Base, in slot order
    // Stores the value (StoreProperty); the object's page hears of it unless
    // it is a plain value equal to the one held. Kinds keep their own
    // properties in StoreProperty, so that no route skips the telling.
    HRESULT PutProperty(const CAnnProp& property) final;
    HRESULT GetProperty(CAnnProp* property) override;
    void SetRuntimeAttribute(const AnnotationRuntime::CAttribute& attribute) override;
    void GetRuntimeAttribute(AnnotationRuntime::CQueryAttribute& attribute) override;
    void SetCalculateStraightLineEndPropertyNeeded(bool needed) override;
    CAtlString getPlainText() const override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override = 0;
    HRESULT LoadFromISF(long* data, int count, long width, float scale, long flags) override;
    void setNewGuidNeeded(bool needed) override;
    bool isNewGuidNeeded() override;
    CRect get_RedrawRect(bool withHandles, float zoom) override;
    RectF get_RedrawRectF(bool withHandles) override;
    HITTEST HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long mask,
                                          CAtlString& text) override;
    void ResumeTimer() override;
    void CancelTimer() override;
    void ShowSpinner() override;
    void HideSpinner() override;
    void SetGrouped(bool grouped) override;
    bool IsGrouped() const override;
    HITTEST HitTestAnnotationAgainstBoundingRect(const tagRECT& rect) override;
    HITTEST HitTestAnnotationAgainstRedrawRect(const tagRECT& rect) override;
    HITTEST HitTestAnnotationAgainstSnapRect(const tagRECT& rect) override;
    HRESULT EraseCircle(tagPOINT centre, int radius, CRect* invalid) override;
    HRESULT EraseRegion(SDRegion& region, CRect* invalid) override;
    HRESULT ErasePolygon(const PointF* points, CRect* invalid) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, tagRECT* rect, bool flag, float zoom) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool flag, float zoom) override = 0;
    HRESULT GetAnnotationAsVectorList(bool flag, CAtlArray<tagPenPointF>& points, bool flag2) override;
    HRESULT InitializeAnnotationFromVectorList(CAtlArray<PointF>& points) override;
    HRESULT OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                               float zoom) override;
    HRESULT OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags, float zoom,
                              tagRECT* invalid) override;
    HRESULT OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float zoom) override;
    HRESULT RestoreFromErasing(bool* changed, CAnnotationArray& pieces) override;
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool flag) override;
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool flag, Color color) override;
    HRESULT DrawAnnotationConnectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                          bool a, bool b, bool c) override;
    HRESULT DrawAnnotationRegionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                      bool a, bool b) override;
    HRESULT DrawAnnotationLinkAnimation(const SDGraphicsContextPtr& gc, float zoom, unsigned long step) override;
    HRESULT DrawAnnotationQuestionChoiceSelectedAnimation(const SDGraphicsContextPtr& gc, float zoom,
                                                          unsigned long step) override;
    HRESULT DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float zoom) override;
    SizeF GetMinimumSize() const override;
    HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance,
                           PointF* corner) override;
    void moveResizeHandleByDistance(PointF& out, PointF distance, float zoom) override;
    void moveResizeHandleByDistanceWhenNeeded(PointF& out, PointF distance, PointF target, float zoom) override;
    void ResizeAnnotationAsPartOfGroup(float oldLeft, float oldTop, float oldRight, float oldBottom,
                                       float newLeft, float newTop, float newRight, float newBottom,
                                       float groupRotation) override;
    void get_RawPosition(float* left, float* top, float* right, float* bottom) override;
    void get_RawPosition(RectF* rect) override;
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    void put_RawPosition(RectF rect) override;
    void OffsetBoundingRect(float dx, float dy) override;
    float get_Rotation() override;
    void put_Rotation(float angle, PointF* centre) override;
    HRESULT DrawLink(const SDGraphicsContextPtr& gc, float zoom) override;
    HRESULT DrawSound(const SDGraphicsContextPtr& gc, float zoom) override;
    HRESULT DrawDisguiseIcon(const SDGraphicsContextPtr& gc, float zoom) override;
    HRESULT DrawObjectTag(const SDGraphicsContextPtr& gc, float zoom) override;
    HRESULT DrawDecorators(const SDGraphicsContextPtr& gc, float zoom) override;
    int AddDecorator(const CAtlStringA& xml, unsigned flags) override;
    void RemoveDecorator(int id) override;
    void RemoveAllDecorators() override;
    // Whether an add-on's decorators are drawn on it; no file holds them.
    bool HasDecorators() const { return !m_decorators.empty(); }
    ANNOTATION_TYPE GetAnnotationType() override = 0;
    bool IsVertexDisplayEnabled() override;
    bool IsSideLengthsDisplayEnabled() override;
    bool IsInterialAngleDisplayEnabled() override;
    bool IsVertexPointDisplayEnabled() override;
    bool IsVertexDisplayAllowed() override;
    void MoveVertex(PointF point, bool finished) override;
    void ToggleInteriorAngleDisplay() override;
    void ToggleSideLengthsDisplay() override;
    void ToggleVertexPointDisplay() override;
    void ToggleVertexDisplay() override;
    bool IsShapeDivisionAllowed() override;
    void DivideShape(unsigned parts, CAtlArray<CComPtr<IAnnotation4Base>>& pieces) override;
    bool IsResizeAlwayConstrained() override;
    HITTEST ATSelectAnnotationIfHit(PointF point) override;
    void GoingOutOfScope() override;
    HRESULT GenerateGUID() override;
    HRESULT DrawInformation(const SDGraphicsContextPtr& gc, float zoom) override;
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    HRESULT OnLButtonUp(unsigned flags, PointF point, float zoom) override;
    HRESULT AdviseInvalidateRect(const tagRECT* rect, bool erase) override;
    CComPtr<IAnnotation4Base> GetInjectionAnnotation(SDGraphicsContextPtr gc) override;
    int GesturesWanted(PointF point, float zoom) override;
    bool HasAnnotationParent() override;
    CComPtr<IAnnotation4Base> GetAnnotationParent() override;
    void SetAnnotationParent(const CComPtr<IAnnotation4Base>& parent) override;
    void CalculateAppropriateScaledBoundingRect() override;
    int GetShapeHitType() const override;
    int GetHitHandleType() override;
    PointF GetCenterPoint() override;
    PointF GetAnnotationRotationPoint() override;
    void PutAnnotationRotationPoint(PointF point) override;
    bool IsVisible() const override;
    void SetVisibility(bool visible) override;
    bool GetDragFlag() override;
    void SetDragFlag(bool flag) override;
    void SetDragValue(PointF value) override;
    void ValidateBoundingRect(RectF& rect) override;
    HRESULT ParseInfoFromXML(TiXmlElement* element) override;
    bool CanBeDroppedIntoTable() const override;
    bool CanDisguise() const override;
    bool IsDisguised() const override;
    void SetDisguised(bool disguised) override;
    void ChangeDisguise(bool newKind, bool newColor) override;
    void SetLinkShow(bool show) override;
    void SetChangeListener(IAnnotationChangeListener* listener) override;
    IAnnotationChangeListener* GetChangeListener() const override;
    bool TellsPlaceChanges() const override;

    // Slots the base class adds, in slot order
    virtual bool NeedsLegacySave(XSAVE mode) const;
    virtual HITTEST HitTestResizeHandles(PointF point, float zoom, unsigned long long mask);
    virtual HITTEST HitTestShortcutButton(unsigned long long mask, PointF point, float zoom, CAtlString& text);
    virtual HITTEST HitTestSoundButton(unsigned long long mask, PointF point, float zoom, CAtlString& text);
    virtual HITTEST HitTestDisguiseButton(unsigned long long mask, PointF point, float zoom);
    virtual HITTEST HitTestContextButton(PointF point, float zoom);
    virtual HITTEST HitTestMoveButton(PointF point, float zoom);
    virtual HITTEST HitTestBody(PointF point, float zoom, unsigned long long mask);
    // What a hit on the body launches: the sound, the link or the theme's
    // information; nothing when it launches none of them.
    HITTEST LaunchOfBody() const;
    virtual HITTEST HitTestLearningObjectButton(unsigned long long mask, PointF point, float zoom,
                                                CAtlString& text);
    virtual HITTEST HitTestInformationButton(unsigned long long mask, PointF point, float zoom);
    virtual HITTEST HitTestCancelOrConfirmButtons(unsigned long long mask, PointF point, float zoom);
    virtual HITTEST HitTestContrainableArea(PointF point, float zoom, unsigned long long mask);
    virtual HITTEST HitTestRegion(PointF point, float zoom, unsigned long long mask);
    virtual void AdjustSelectionRectToBoundingRect(RectF& rect, float zoom);
    virtual PointF GetContextButtonLocation(float zoom);
    virtual RectF GetLinkLocation(float zoom);
    virtual RectF GetSoundLocation(float zoom);
    virtual void AdjustResizeRectToConnectionRect(RectF& rect, float zoom);
    virtual RectF GetDisguiseIconLocation(float zoom);
    virtual bool MakeConnectionHandleRect(float zoom, RectF& rect, bool connected);
    virtual HITTEST HitTestConnectionHandle(PointF point, float zoom, unsigned long long mask);
    virtual bool AllowResize();
    virtual bool AllowRotate();
    virtual bool HasMoveHandle();
    virtual bool ShouldDrawSelectionRectangle();
    virtual void AdjustBoundingRectHeight(RectF& rect);
    virtual HITTEST HitTestAnnotationAgainstVertex(PointF point);

    // Identity and files
    COrvelFilePath GetPathToSoundFile();

    // Geometry: the object's own frame, repaint areas, drawing matrices and
    // resizing. Rotations turn about the centre of the bounding rectangle.
    PointF GetCenter() const;
    // Stores the angle as it is (put_Rotation ignores the 1e8 sentinel).
    void PutAngle(float angle);
    // Turn the point by +rotation or -rotation about the centre; nothing for
    // rotations below ANNOTATION_MIN_ROTATION.
    void TransformAroundPoint(PointF& point, PointF centre);
    void UntransformAroundPoint(PointF& point, PointF centre);
    // The four corners rotated about GetCenterPoint: 0 top-left, 1 top-right,
    // 2 bottom-left, 3 bottom-right.
    CFloatBox Transform2dRectangle(RectF rect);
    // The integer bounds of the rotated rectangle, truncated toward zero.
    void Transform2dRectangle(CRect* rect);
    void AdjustRedrawRectToIncludeRotationPoint(CRect& rect, float zoom);
    void MirrorPointIfNeeded(PointF& point);
    void MirrorRectangleIfNeeded(CRect& rect);
    // Each appends to the context's transform; the caller saves and restores it.
    void ApplyFlipDrawingMatrix(const SDGraphicsContextPtr& gc);
    // Rotation and flips; the area (may be null) is mapped into the object's
    // own unrotated, unmirrored frame.
    void ApplyInteriorDrawingMatrix(const SDGraphicsContextPtr& gc, RectF* area);
    // Rotation only: frames, handles and icons are never mirrored.
    void ApplySelectionDrawingMatrix(const SDGraphicsContextPtr& gc);
    // The rectangle to store for a new size so that the rotated top-left
    // corner stays where it is on the page.
    RectF SyncRectTransformWithBoundingRec(RectF rect);
    // Resizes along the rectangle's diagonal towards the pointer; returns
    // the pointer's distance from the new bottom-right corner (120 when the
    // rectangle is inverted and left alone).
    float CalculateProportionalResize(RectF& rect, PointF pointer, bool keepAtLeast);
    // Sets the bounds from a creation drag, or stamps the default size on a
    // quick click; the end point receives the stamped corner.
    HRESULT StampAnnotationOrUpdateBoundingRect(const PointF& start, PointF& end, float stampSize);
    bool IsTinyAnnotation(float zoom);
    bool IsBigEnoughForClickFunnel(float zoom);
    bool IsBigEnoughForRecognition(float zoom);

    // Handles and buttons, in the object's own unrotated frame.
    // The selection rectangle, the resize handle point at its grown
    // bottom-right corner and the rotation handle point above its top.
    void MakeResizeHandles(float zoom, PointF& resizePoint, RectF& selection, PointF& rotationPoint);
    // The selection rectangle alone of MakeResizeHandles.
    RectF GetSelectionRect(float zoom);
    // Grow or shrink by half a handle (3.5 screen pixels) on every side.
    void AdjustSelectionRectToResizeHandleRect(RectF& rect, float zoom);
    void AdjustResizeHandleRectToSelectionRect(RectF& rect, float zoom);
    // The centre of the move button, or (ANNOTATION_NO_PLACE,
    // ANNOTATION_NO_PLACE) when the page leaves it no place.
    PointF GetMoveButtonLocation(float zoom);
    // The bounding rectangle that puts the resize handle at the point.
    RectF PositionMoveHandle(float zoom, PointF point, bool proportional, float* distance);

    // Decoration drawing. Frames, handles and icons are drawn turned with
    // the object but never mirrored; the context's transform is kept.
    // One 16-pixel button centred on the point; nothing at no place.
    HRESULT DrawButton(const SDGraphicsContextPtr& gc, float zoom, PointF centre, bool move);
    // A frame closing in, then a glow that fades out, over 2.5 seconds.
    HRESULT DrawAnimation1(const SDGraphicsContextPtr& gc, Color color, float zoom, unsigned long start, RectF rect);
    // The pulsing frame of CAnnotationDrawingHelper::DrawAnimation.
    HRESULT DrawAnimation2(const SDGraphicsContextPtr& gc, Color color, float zoom, unsigned long start, RectF rect);
    // The disguise drawn over the object's bounds.
    HRESULT DrawDisguise(const SDGraphicsContextPtr& gc, RectF rect, bool flag);
    // The connected glow and the connection handle, for kinds with handles.
    HRESULT DoDrawAnnotationConnectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                            bool ignored, bool connected, bool handle);
    // A busy spinner of twelve spokes filling the rectangle's centre.
    static HRESULT DrawProgressIndicator(const SDGraphicsContextPtr& gc, const RectF& rect, float zoom,
                                         Color background);

    // Properties and custom properties
    void SetShortcutValue(const CAtlString& link);
    void SetLinkLaunchTypeValue(long value);
    void SetSoundLaunchTypeValue(const CAnnProp& value);
    void SetSoundValue(const CAnnProp& value);
    HRESULT GetCustomProperty(const CAtlString& name, CAtlString& value);
    HRESULT SetCustomProperty(const CAtlString& name, const CAtlString& value);
    HRESULT CommitCustomProperties();
    COrvelFilePath GetCustomPropertiesFilePath(const CAtlString& token);
    HRESULT WriteCustomPropertiesToFile(const COrvelFilePath& path);
    HRESULT LoadCustomPropertiesFromFile(const COrvelFilePath& path);

    // Common XML attributes
    HRESULT AddAttributes(XSAVE mode, IORVELXMLWriter* writer);
    CAtlStringA FormatTransform();
    HRESULT SaveLegacyAnnotation(IORVELXMLWriter* writer);
    HRESULT WriteStartLinkTagIfNeeded(long mode, IORVELXMLWriter* writer, long page);
    HRESULT WriteEndLinkTagIfNeeded(long mode, IORVELXMLWriter* writer, long page);

    // True when the text has the form of an object GUID: "annotation."
    // followed by 25 characters from 0-9 and A-V.
    static bool IsWellFormedGUID(const CAtlString& guid);

    // While one lives on a thread, objects there tell their listeners
    // nothing: for a change made and put back within one write (a group's
    // members turned to be written, an open edit's text lent to a write).
    class CUntoldChanges
    {
    public:
        CUntoldChanges();
        ~CUntoldChanges();
        CUntoldChanges(const CUntoldChanges&) = delete;
        CUntoldChanges& operator=(const CUntoldChanges&) = delete;
    };

protected:
    // What a put of the property keeps; each kind answers its own and hands
    // the rest to its base class's StoreProperty.
    virtual HRESULT StoreProperty(const CAnnProp& property);
    // The bounding rectangle to change; the listener is told first.
    RectF& BoundingRectToChange();
    // The listener to tell of a change; null while changes go untold.
    IAnnotationChangeListener* ListenerToTell() const;
    // The listener hears that the lock flags, link or sound changed.
    void TellMarkingChanged();
    // Whether the page lets the object's stroke points go from `from` to
    // `to`: S_OK (also without a listener), or the page's refusal. As many
    // as before is a write the page notes and never refuses.
    HRESULT MayChangePoints(size_t from, size_t to);
    // The listener hears that the stroke points were written in place.
    void TellPointsWritten();
    void SetBoundingRect(const RectF& rect);
    // For a change put back before anyone reads the place (a measure taken
    // at another size): nobody is told.
    void SetBoundingRectUntold(const RectF& rect) { m_place = rect; }
    // The side file's token for this object's GUID; empty when the GUID
    // cannot name a file inside the working folder.
    CAtlString CustomPropertiesToken() const;
    // The icon box and icon flag of the plain SVG export link wrapper.
    void LinkTagGeometry(RectF& box, bool& iconMode);
    // Property 65: the type and the fields that go with it.
    void PutAnimationType(const CAtlString& type);
    // The parent answers the 2D graph's interface: graph children show no
    // rotation handle.
    bool IsChildOfGraph();

    bool m_bHasAnimation;
    float m_fAnimationOriginalX;
    float m_fAnimationOriginalY;
    ITempFileManager* m_pTempFileManager;
    CAtlString m_strGUID;
    CAtlString m_strLoadedGUID;
    CAtlMap<CAtlString, CAtlString> m_customProperties;
    CAtlString m_strExternalID;
    bool m_bNewGuidNeeded;
    ANNOTATION_ID m_annotationID;
    bool m_bResize;
    LONG m_lockFlags;
    bool m_bGroupable;
    bool m_bGrouped;
    bool m_bCloner;
    LONG m_downloadTag;
    bool m_bGestureRotatable;
    bool m_bGestureScalable;
    CAtlString m_strOnClick;
    CAtlString m_strOnMouseUp;
    CAtlString m_strOnMouseMove;
    CAtlString m_strOnMouseDown;
    CAtlString m_strAnimationType;
    CAtlString m_strAnimationPath;
    LONG m_animationSpeed;
    LONG m_animationOptions;
    LONG m_animationOccurs;
    LONG m_animationRepeats;
    ULONG m_lineColor;

private:
    // Written only through BoundingRectToChange, so that the listener hears
    // every change.
    RectF m_place;
    IAnnotationChangeListener* m_pChangeListener = nullptr;

protected:
    const RectF& m_boundingRect = m_place;
    float m_fAspectRatio;
    PointF m_rotationPoint;
    float m_fSelectionMargin;
    CAtlStringA m_strSnapHint;
    CAtlString m_strComment;
    CAtlString m_strLink;
    CAtlString m_strSoundToken;
    CAtlString m_strLearningObjectID;
    bool m_bLinkEverywhere;
    std::unique_ptr<IDisguise> m_pDisguise;
    tagLINK_TYPE m_linkType;
    DWORD m_linkLaunch;
    DWORD m_soundLaunch;
    bool m_bThemeText;
    LONG m_alpha;
    DWORD m_creationStartTime;
    boost::shared_ptr<SDMatrix> m_pMatrix;
    CAtlString m_strExternalData;
    CAtlString m_strMetadataToken;
    bool m_bFlipHorizontal;
    bool m_bFlipVertical;
    float m_fRotation;
    DecoratorMap m_decorators;
    bool m_bDisguised;
    bool m_bLinkShow;
    // Not counted: the parent holds its children, so a counted link back
    // would keep every group and its members alive for ever. The parent
    // clears this link when it lets a child go.
    IAnnotation4Base* m_pParent;
    LONG m_hitHandleType;
    bool m_bVisible;
    bool m_bBeingEdited;
    LONG m_refCount;
};

// Clamps the point into a page 800 units wide, margin units in from the
// left, right and top (pages have no bottom edge); changed in place.
PointF FitToPage(PointF& point, float margin);

// Writes the whole file as the attribute name in the writer's base64 form
// ("data:;base64," and the text); 0.
HRESULT AddBase64hrefToElement(const CAtlString& path, const char* name, IORVELXMLWriter* writer);
// True when the text starts with exactly "data:;base64,".
bool HasBase64Prefix(const char* text);
// Decodes a "data:;base64," payload of length characters into a new
// temporary file; without an extension it is chosen from the data's
// signature (.png, .swf, .flv, .gif, else .jpeg). E_INVALIDARG without the
// prefix.
HRESULT CreateTempFileFromBase64Bytes(const char* text, long length, COrvelFilePath* out,
                                      const CAtlString& extension);
