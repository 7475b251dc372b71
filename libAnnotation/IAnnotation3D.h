// The interface of 3D objects (UUID_IAnnotation3D): the files of the model.
#pragma once

#include <vector>

#include "AtlString.h"
#include "ComPtr.h"
#include "orvelfileutils.h"
#include "AnnotationTypes.h"
#include "SDTypes.h"

class IAnnotation4Base;
class CAnnotationArray;

class IAnnotation3D : public IUnknown
{
public:
    // Appends the resource files of the model.
    virtual void Query3DResourceFiles(COrvelFilePathArray& files) = 0;
    // Parallel lists of model-relative folders and source files; false when
    // the object has no model.
    virtual bool GetPathList(std::vector<CAtlString>& folders, std::vector<CAtlString>& files) = 0;
    // Whether the model carries an animation to play.
    virtual bool IsAnimatable() { return false; }
    // Labels placed on the model: take one away, put an object in as label
    // index (answering the id of the label it replaced, -1 for none), or
    // take dropped objects as labels at a point.
    virtual void DeleteLabel(int /*index*/) {}
    virtual ANNOTATION_ID SetLabelContent(IAnnotation4Base* /*label*/, int /*index*/) { return -1; }
    virtual long AddLabels(CAnnotationArray& /*objects*/, PointF /*point*/) { return 0; }

    // Turning and scaling by two-finger gestures: the gesture layer brackets
    // each gesture with its start and end, and turns the model about the
    // screen's z axis (degrees). Neutral until the 3D object serves them.
    virtual float get_GestureZAxisRotation() { return 0.0f; }
    virtual void put_GestureZAxisRotation(float /*degrees*/) {}
    virtual void OnGestureZAxisRotationStart() {}
    virtual void OnGestureZAxisRotationEnd() {}
    virtual void OnGestureScaleStart() {}
    virtual void OnGestureScaleEnd() {}
    // Playback of the model's animation and its turned view.
    virtual void OnResetAnimation() {}
    virtual void OnPlayPauseAnimation() {}
    virtual void OnRotateReset() {}

    // Pointer input on the model itself, through the GPU view: the state of
    // the contact (1 down, 2 up) and whether the page must be repainted.
    enum InputState : int32_t { InputHover = 0, InputDown = 1, InputUp = 2, InputMove = 3 };
    virtual void On2DInput(InputState /*state*/, const PointF& /*point*/, bool& redraw) { redraw = false; }
    // A drag of the rotate or scale handle of the handle object begins at
    // the point; true when the model follows it.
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
    // The model's turn before and after a rotation, for undo.
    virtual void CacheBeginingMatrix() {}
    virtual void CacheEndMatrix() {}
    virtual bool IsRotating() { return false; }
    // 4 when the page point lies on a label, whose index goes to label.
    virtual int OnHitTestLabel(float /*x*/, float /*y*/, int& /*label*/) { return 0; }
};
