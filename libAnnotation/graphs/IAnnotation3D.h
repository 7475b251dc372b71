// The interface of 3D model objects (UUID_IAnnotation3D): the model's files,
// its drawing through the 3D engine, turning and zooming by pointer and
// gesture, the camera, the animation and the labels pinned to the model.
// Operations answer neutrally (false, 0, null) where no engine serves them.
#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "ComPtr.h"
#include "orvelfileutils.h"
#include "AnnotationTypes.h"
#include "IObject3D.h"
#include "SDTypes.h"

class IAnnotation4Base;
class CAnnotationArray;
class SDGraphicsContext;

class IAnnotation3D : public IUnknown
{
public:
    // Pointer input on the model itself: the state of the contact.
    enum InputState : int32_t { InputHover = 0, InputDown = 1, InputUp = 2, InputMove = 3 };

    virtual ~IAnnotation3D() {}

    virtual boost::shared_ptr<IObject3D> GetObject3D() const { return boost::shared_ptr<IObject3D>(); }
    // Whether the page must be repainted goes to redraw.
    virtual void On2DInput(InputState /*state*/, const PointF& /*point*/, bool& redraw) { redraw = false; }
    virtual long OnMixedRealityInput(const double* /*values*/, const double* /*unused*/) { return 0; }
    // 2 when the model's geometry lies under the point, else 1.
    virtual int OnHitTest3D(const PointF& /*point*/, float /*zoom*/, IObject3D::HitTestInfo& /*info*/)
    {
        return 1;
    }
    // A drag of the rotate or scale handle begins at the point; true when
    // the model follows it.
    virtual bool OnRotationHandleBegin(const PointF& /*point*/, float /*zoom*/,
                                       CComPtr<IAnnotation4Base>& /*handleObject*/)
    {
        return false;
    }
    virtual bool OnScaleHandleBegin(const PointF& /*point*/, float /*zoom*/,
                                    CComPtr<IAnnotation4Base>& /*handleObject*/)
    {
        return false;
    }
    // Another selected model is being turned; this one turns with it.
    virtual void OnMultiSelectionRotation(CComPtr<IAnnotation4Base>& /*leader*/) {}
    virtual void OnAnnotationSelected() {}
    // Parallel lists of model-relative folders and source files; false when
    // the object has no model.
    virtual bool GetPathList(std::vector<CAtlString>& folders, std::vector<CAtlString>& files) = 0;
    virtual HRESULT Create3DResourceFolderSystem(bool /*copy*/) { return E_FAIL; }
    // Appends the resource files of the model.
    virtual void Query3DResourceFiles(COrvelFilePathArray& files) = 0;
    virtual void SetAttachedToManipulative(bool /*attached*/) {}
    virtual bool IsAttachedToManipulative() { return false; }
    virtual HRESULT DrawAnnotation3D(const boost::shared_ptr<SDGraphicsContext>& /*gc*/, RectF /*rect*/,
                                     float /*zoom*/)
    {
        return E_FAIL;
    }
    virtual bool OnRotateReset() { return false; }
    // Turning and scaling by two-finger gestures: the gesture layer brackets
    // each gesture with its start and end, and turns the model about the
    // screen's z axis (degrees).
    virtual float get_GestureZAxisRotation() { return 0.0f; }
    virtual long put_GestureZAxisRotation(float /*degrees*/) { return 0; }
    virtual bool OnGestureZAxisRotationStart() { return true; }
    virtual int OnGestureZAxisRotationEnd() { return 1; }
    virtual bool OnGestureScaleEnd() { return true; }
    virtual bool OnGestureScaleStart() { return true; }
    virtual void Update3DObjectPositionAndScale() {}
    virtual void UpdateRectFrom3DObjectBounds() {}
    virtual bool IsRotating() { return false; }
    // The model's turn before and after a rotation, for undo.
    virtual void CacheBeginingMatrix() {}
    virtual void CacheEndMatrix() {}
    // Exploring the scene with the camera.
    virtual bool OnSceneExplorationBegin() { return false; }
    virtual bool OnSceneExplorationEnd() { return false; }
    virtual bool IsInSceneExplorationMode() { return false; }
    virtual void SetCameraLinearVelocity(float /*velocity*/) {}
    virtual void SetCameraAngularVelocity(float /*velocity*/) {}
    virtual bool OnCameraShiftFront(bool /*on*/) { return false; }
    virtual bool OnCameraShiftBack(bool /*on*/) { return false; }
    virtual bool OnCameraShiftLeft(bool /*on*/) { return false; }
    virtual bool OnCameraShiftRight(bool /*on*/) { return false; }
    virtual bool OnCameraShiftUp(bool /*on*/) { return false; }
    virtual bool OnCameraShiftDown(bool /*on*/) { return false; }
    virtual bool OnCameraLookUp(bool /*on*/) { return false; }
    virtual bool OnCameraLookDown(bool /*on*/) { return false; }
    virtual bool OnCameraLookLeft(bool /*on*/) { return false; }
    virtual bool OnCameraLookRight(bool /*on*/) { return false; }
    virtual bool OnCameraFreeRotationBegin(int /*x*/, int /*y*/) { return false; }
    virtual bool OnCameraFreeRotationMove(int /*x*/, int /*y*/) { return false; }
    virtual void OnCameraXAxisRotation(float /*angle*/) {}
    virtual void OnCameraYAxisRotation(float /*angle*/) {}
    // Playback of the model's animation.
    virtual bool OnPlayPauseAnimation() { return false; }
    virtual bool OnResetAnimation() { return false; }
    virtual bool IsAnimatable() { return false; }

    // Labels placed on the model.
    virtual HITTEST HitTestLabels(PointF /*point*/, float /*zoom*/, unsigned long long /*flags*/)
    {
        return HITTEST(HITTEST_NOTHING);
    }
    virtual int GetSelectedLabelType() const { return -1; }
    virtual int GetLabelCount() const { return 0; }
    virtual void AddLabel(IAnnotation4Base** /*content*/, const PointF& /*anchor*/) {}
    virtual void AddLabel(const PointF& /*anchor*/) {}
    // Takes dropped objects as labels at a point; 3D models are skipped.
    virtual long AddLabels(CAnnotationArray& /*objects*/, PointF /*point*/) { return 0; }
    virtual void DeleteSelectedLable() {}
    virtual void DeleteAllLabels() {}
    virtual bool ShowDropFeedback(PointF /*point*/) { return true; }
    virtual void HideDropFeedback() {}
    virtual std::vector<I3DLabelNode*> GetLabels() { return std::vector<I3DLabelNode*>(); }
    // The content of the label under the point to edit; index -1 and empty
    // when none may be edited there.
    virtual CComPtr<IAnnotation4Base> StartEditingLabel(int& index, PointF /*point*/)
    {
        index = -1;
        return CComPtr<IAnnotation4Base>();
    }
    virtual I3DLabelNode* GetLabel(int /*index*/) const { return nullptr; }
    virtual void UnselectLabels() {}
    virtual void DeleteLabel(int /*index*/) {}
    virtual bool IsTextAnnotationLabel(int /*index*/) { return false; }
    virtual bool IsTextInShapeAnnotationLabel(int /*index*/) { return false; }
    // Puts an object in as label index, answering the id of the content it
    // replaced (-1 for none); a missing label is added at (0, 0).
    virtual ANNOTATION_ID SetLabelContent(IAnnotation4Base* /*label*/, int /*index*/) { return -1; }
    // The engine's label code at the page point, whose index goes to label.
    virtual int OnHitTestLabel(float /*x*/, float /*y*/, int& /*label*/) { return 1; }
};
