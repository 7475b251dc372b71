// The page object that shows a 3D model: keeps the model's files in the
// working folder, stores the model reference, its turn, a snapshot of the
// last rendering and its labels, and forwards drawing, turning, the camera
// and the animation to the outside 3D engine. Without an engine it keeps
// and stores what it read and draws its snapshot.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationBase.h"
#include "IAnnotation3D.h"
#include "IObject3D.h"

class IGraphics3DUtil;
class CLabel;
class SDMatrix;

// Process-wide engine services for every 3D model object; not owned.
void AttachObject3DFactoryToAnnotation3D(IObject3DPool* pool);
void AttachGraphics3DUtilToAnnotation3D(IGraphics3DUtil* util);

class CoAnnotation3D : public CAnnotationBase, public IAnnotation3D
{
public:
    explicit CoAnnotation3D(ITempFileManager* manager);
    ~CoAnnotation3D() override;

    HRESULT QueryInterface(const _GUID& riid, void** out) override;
    // Both base classes declare AddRef and Release, so the overrides send calls through either
    // interface to the one count in CAnnotationBase.
    ULONG AddRef() override { return CAnnotationBase::AddRef(); }
    ULONG Release() override { return CAnnotationBase::Release(); }
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HITTEST HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long flags,
                                          CAtlString& text) override;
    using CAnnotationBase::DrawAnnotation;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool flag, float zoom) override;
    using CAnnotationBase::DrawAnnotationSelectionStuff;
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool flag, Color color) override;
    HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance,
                           PointF* out) override;
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    void put_RawPosition(RectF rect) override;
    using CAnnotationBase::get_RawPosition;
    void OffsetBoundingRect(float dx, float dy) override;
    // The flat page rotation reads as 0 and setting it has no effect. The model's turn is a 3x3
    // matrix held by the engine object instead.
    float get_Rotation() override { return 0.0f; }
    void put_Rotation(float, PointF*) override {}
    ANNOTATION_TYPE GetAnnotationType() override { return ANNOTATION_3D; }
    HRESULT ParseInfoFromXML(TiXmlElement* element) override;
    bool CanDisguise() const override;
    bool IsDisguised() const override { return CAnnotationBase::IsDisguised(); }
    void SetDisguised(bool hidden) override;
    HITTEST HitTestResizeHandles(PointF point, float zoom, unsigned long long flags) override;
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long flags) override;
    HITTEST OnHitTestDisguise() const;
    bool AllowRotate() override { return false; }

    // IAnnotation3D
    boost::shared_ptr<IObject3D> GetObject3D() const override { return m_object3D; }
    void On2DInput(InputState state, const PointF& point, bool& redraw) override;
    long OnMixedRealityInput(const double* values, const double* unused) override;
    int OnHitTest3D(const PointF& point, float zoom, IObject3D::HitTestInfo& info) override;
    bool OnRotationHandleBegin(const PointF& point, float zoom, CComPtr<IAnnotation4Base>& leader) override;
    bool OnScaleHandleBegin(const PointF& point, float zoom, CComPtr<IAnnotation4Base>& handle) override;
    void OnMultiSelectionRotation(CComPtr<IAnnotation4Base>& leader) override;
    void OnAnnotationSelected() override;
    bool GetPathList(std::vector<CAtlString>& folders, std::vector<CAtlString>& files) override;
    HRESULT Create3DResourceFolderSystem(bool copy) override;
    HRESULT DrawAnnotation3D(const SDGraphicsContextPtr& gc, RectF rect, float zoom) override;
    void Query3DResourceFiles(COrvelFilePathArray& files) override;
    void UpdateRectFrom3DObjectBounds() override;
    void SetAttachedToManipulative(bool attached) override;
    bool IsAttachedToManipulative() override;
    HRESULT CacheAndSaveCached3DImage();
    bool OnRotateReset() override;
    float get_GestureZAxisRotation() override;
    long put_GestureZAxisRotation(float degrees) override;
    bool OnGestureZAxisRotationStart() override;
    int OnGestureZAxisRotationEnd() override;
    bool OnGestureScaleEnd() override;
    bool OnGestureScaleStart() override;
    void Update3DObjectPositionAndScale() override;
    void TriggerDisguiseAnimation() {}
    // An axis number other than kNoAxis means a turn is under way. DrawAnnotationSelectionStuff
    // draws no handles during that time.
    bool IsRotating() override { return m_activeAxis != kNoAxis; }
    void CacheBeginingMatrix() override;
    void CacheEndMatrix() override;
    bool OnSceneExplorationBegin() override;
    bool OnSceneExplorationEnd() override;
    bool IsInSceneExplorationMode() override;
    // The direction numbers do not follow the order of these methods: right is 2 and left is 3,
    // look right is 8 and look left is 9. Keep each pair as it is when adding a direction.
    bool OnCameraShiftFront(bool on) override { return MoveCamera(0, on); }
    bool OnCameraShiftBack(bool on) override { return MoveCamera(1, on); }
    bool OnCameraShiftLeft(bool on) override { return MoveCamera(3, on); }
    bool OnCameraShiftRight(bool on) override { return MoveCamera(2, on); }
    bool OnCameraShiftUp(bool on) override { return MoveCamera(4, on); }
    bool OnCameraShiftDown(bool on) override { return MoveCamera(5, on); }
    bool OnCameraLookUp(bool on) override { return MoveCamera(6, on); }
    bool OnCameraLookDown(bool on) override { return MoveCamera(7, on); }
    bool OnCameraLookLeft(bool on) override { return MoveCamera(9, on); }
    bool OnCameraLookRight(bool on) override { return MoveCamera(8, on); }
    bool OnCameraFreeRotationBegin(int x, int y) override;
    bool OnCameraFreeRotationMove(int x, int y) override;
    bool OnPlayPauseAnimation() override;
    bool OnResetAnimation() override;
    bool IsAnimatable() override;

    // Labels
    HITTEST HitTestLabels(PointF point, float zoom, unsigned long long flags) override;
    int GetSelectedLabelType() const override;
    int GetLabelCount() const override;
    void AddLabel(IAnnotation4Base** content, const PointF& anchor) override;
    void AddLabel(const PointF& anchor) override;
    // Returns how many labels were really added, which can be less than the number of objects
    // passed in.
    long AddLabels(CAnnotationArray& objects, PointF point) override;
    void DeleteSelectedLable() override;
    void DeleteAllLabels() override;
    std::vector<I3DLabelNode*> GetLabels() override;
    I3DLabelNode* GetLabel(int index) const override;
    void UnselectLabels() override;
    void DeleteLabel(int index) override;
    bool IsTextAnnotationLabel(int index) override;
    bool IsTextInShapeAnnotationLabel(int index) override;
    int OnHitTestLabel(float x, float y, int& index) override;
    CComPtr<IAnnotation4Base> StartEditingLabel(int& index, PointF point) override;
    // The two overloads take their arguments in opposite order. Both return the id of the content
    // that was replaced, or -1 when there was none to report.
    ANNOTATION_ID SetLabelContent(int index, CComPtr<IAnnotation4Base>& content);
    ANNOTATION_ID SetLabelContent(IAnnotation4Base* content, int index) override;

    // Keeps a label box of the content's size inside the page's top and
    // sides.
    static void AdjustLabelCenter(IAnnotation4Base* content, PointF& centre);
    // The model's folder below "collada": the first segment after it.
    static CAtlString QueryColladaObjectToken(const CAtlString& href);
    // The three handle squares (left, bottom, top), the ring's centre and
    // radius at the zoom; false while the scene is explored.
    bool MakeRotationHandles(RectF* handles, PointF& centre, float& radius, float zoom);
    HITTEST HitTestRotationHandles(PointF point, float zoom, unsigned long long flags);

    // What the object holds, for tests and the page's file lists.
    const CAtlString& ModelToken() const { return m_strModelToken; }
    const CAtlString& ObjectToken() const { return m_strObjectToken; }
    const CAtlString& SnapshotToken() const { return m_strSnapshotToken; }
    const CAtlStringA& LabelText() const { return m_strLabelText; }
    bool IsLoadPending() const { return m_bLoadPending; }
    bool IsRingShown() const { return m_bRingShown; }
    bool IsSmallHandles() const { return m_bSmallHandles; }

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    // Lies outside 0 to 2, the indexes of the three rotation handles, so it cannot be mistaken for
    // one of them.
    static const int kNoAxis = 4;
    // Gives null when there is no engine object, no node at the index, or a node whose renderer is
    // not a CLabel.
    CLabel* LabelAt(int index) const;
    bool MoveCamera(int direction, bool on);
    void CancelAllOngoingGesture();
    HRESULT ReadChildren(TiXmlElement* element, bool withEngine);
    HRESULT ReadImage(TiXmlElement* image);
    void ReadTransformation(const CAtlStringA& text);
    bool ReadMatrix(const char* text, float* values);
    void HandleCachedImageIntoWorkingFolder();
    HRESULT DrawCacheImage(const SDGraphicsContextPtr& gc, const boost::shared_ptr<SDImage>& image);
    HRESULT DrawCacheImageByFileToken(const SDGraphicsContextPtr& gc, bool thumbnail);
    CAtlString ResourceToken(const CAtlString& folder, const CAtlString& file) const;
    HRESULT ImportModel(const CAtlString& path);
    void SaveLabelToXML(XSAVE mode, IORVELXMLWriter* writer);
    void LoadLabelFromXML(TiXmlElement* element);
    void ProcessLabelXMLLoading(TiXmlElement* labels);
    void LoadLabelFromProxyXML();
    bool LoadLabelResourceFromProxyXML(CAtlArray<CAtlString>& paths);
    void AppendLabelFiles(PROPERTYID id, CAtlArray<CAtlString>& out);

    // Null without an engine. DrawAnnotation3D swaps the deferred object for the full one, so a
    // raw pointer taken from it must not be kept across a draw.
    boost::shared_ptr<IObject3D> m_object3D;
    // The last image rendered from the model. DrawAnnotation tries it before the stored picture
    // named by m_strSnapshotToken.
    boost::shared_ptr<SDImage> m_snapshot;
    CAtlString m_strSnapshotToken;
    CAtlString m_strModelToken;
    CAtlString m_strObjectToken;
    // Set while the full model still has to be created from m_strModelToken. It stays set when
    // that creation fails, so a later draw tries again.
    bool m_bLoadPending;
    // The "labels" element as text. While it is not empty, saving writes it out unchanged, and the
    // first complete draw turns it into engine labels and empties it.
    CAtlStringA m_strLabelText;
    // Asks the next complete draw to put m_savedRect back as the box, because measuring a newly
    // loaded model can overwrite the box that was read from the file.
    bool m_bRestoreRect;
    RectF m_savedRect;
    // The box as last measured from the model's projected bounds. It belongs with m_scaleX and
    // m_scaleY: the current box divided by this one tells how far the scale has to change.
    RectF m_referenceRect;
    // Where the model's anchor lies inside its projected bounds, as a share of width and height.
    // Being shares, they stay valid when the box is moved or resized.
    float m_anchorFractionX, m_anchorFractionY;
    // The engine's scale at the moment m_referenceRect was measured, not the scale last sent to
    // the engine.
    float m_scaleX, m_scaleY;
    bool m_bScaleGesture;
    bool m_bRotationGesture;
    // Set after a successful render into m_snapshot, to mark an image that is newer than the
    // stored one.
    bool m_bSnapshotToStore;
    bool m_bFreeToRotate;
    // Set when the box and the snapshot no longer match the model. DrawAnnotation3D refreshes both
    // and then clears it.
    bool m_bDirty;
    bool m_bFirstDraw;
    bool m_bRingShown;
    bool m_bScaleInProgress;
    // Makes the rotation handles plain coloured discs even when the engine offers images for them.
    bool m_bSmallHandles;
    // The zoom last passed to the engine, which is told both the old and the new value on a
    // change.
    float m_lastZoom;
    // A move of the box that the engine's labels have not followed yet. Saving adds it to the
    // label positions, and a complete draw sets it back to zero.
    float m_pendingMoveX, m_pendingMoveY;
    int m_lastInputState;
    int m_axisUnderPointer;
    int m_activeAxis;
    float m_beginMatrix[9];
    float m_endMatrix[9];
    // The turn read from the file, written back while no engine holds it.
    float m_storedMatrix[9];
    bool m_bHasStoredMatrix;
    boost::shared_ptr<SDMatrix> m_viewTransform;
};
