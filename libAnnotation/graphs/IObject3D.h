// The outside 3D engine as 3D model objects use it: the factory that makes
// engine objects from model files, the engine object of one model, its
// label nodes and the pixel source of a label. This program ships no
// engine; nothing attaches one, and tests attach fakes.
#pragma once

#include <vector>

#include "AtlGeometry.h"
#include "AtlString.h"
#include "SDTypes.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class I3DLabelNode;
class IGPURenderContext;
class SDMatrix;

// The pixels of a label and of its close button, each a pointer to pixel
// data or null.
class IFSRenderer
{
public:
    virtual ~IFSRenderer() {}
    virtual unsigned char* GetRenderingResult(float zoom, int& width, int& height, unsigned int& value1,
                                              unsigned int& value2) = 0;
    virtual unsigned char* GetCloseButtonImage(int& width, int& height, unsigned int& value1,
                                               unsigned int& value2) = 0;
};

class IObject3D
{
public:
    // Where a point hit the model's geometry; its fields are the engine's.
    struct HitTestInfo
    {
        float x = 0, y = 0, z = 0;
    };
    // Where a label's anchor lies on the model's geometry.
    struct LabelHitInfo
    {
        int nodeIndex = 0, ctIndex = 0, meshIndex = 0, mpIndex = 0, faceIndex = 0;
        float x = 0, y = 0, z = 0;
        float u = 0, v = 0;
    };

    virtual ~IObject3D() {}
    virtual void ProcessMixedRealityInput(const double* values) = 0;
    virtual void GetProjectedBounds(IGPURenderContext* context, CRect& bounds, PointF& anchor, bool flag) = 0;
    virtual int GetActiveAxis() = 0;
    virtual void BeginAxisDrag(int axis, float x, float y) = 0;
    virtual bool BeginAxisRotation(int axis) = 0;
    virtual void DragAxis(int axis, float x, float y) = 0;
    virtual int EndAxisRotation(int axis, float x, float y) = 0;
    virtual bool ResetRotation() = 0;
    virtual void SetZoom(float oldZoom, float newZoom) = 0;
    // 2 when the geometry is hit.
    virtual int HitTestModel(float x, float y, HitTestInfo& info) = 0;
    // 4, 8 or 16 when a label is hit.
    virtual int HitTestLabel(float x, float y, int& index) = 0;
    virtual bool GetPathList(std::vector<CAtlString>& folders, std::vector<CAtlString>& files) = 0;
    virtual void GetRotationMatrix(float* matrix) = 0;
    virtual void SetRotationMatrix(const float* matrix) = 0;
    virtual void ApplyRotationMatrix(bool flag) = 0;
    virtual bool IsLoaded() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetDisguised(bool disguised) = 0;
    virtual void ResetView() = 0;
    virtual void SetAttachedToManipulative(bool attached) = 0;
    virtual bool IsAttachedToManipulative() = 0;
    virtual bool GetAxisRotation(int axis, float& angle, float& value) = 0;
    virtual void SetAxisRotation(int axis, float angle, float value) = 0;
    virtual bool GetFreeRotation(float& a, float& b, float& c, float& d) = 0;
    virtual void SetFreeRotation(float a, float b, float c, float d) = 0;
    virtual void InitializeView() = 0;
    virtual void GetScale(float& x, float& y) = 0;
    virtual void SetPositionAndScale(float anchorX, float anchorY, float x, float y, float width, float height,
                                     float scaleX, float scaleY) = 0;
    virtual bool IsInSceneExplorationMode() = 0;
    virtual bool BeginSceneExploration() = 0;
    virtual bool EndSceneExploration() = 0;
    virtual bool MoveCamera(int direction, bool on) = 0;
    virtual bool BeginFreeCameraRotation(int x, int y) = 0;
    virtual bool MoveFreeCameraRotation(int x, int y) = 0;
    // UTF-8 path of the model inside the working folder, or null.
    virtual const char* GetModelPath() = 0;
    virtual bool PlayPauseAnimation() = 0;
    virtual bool ResetAnimation() = 0;
    virtual bool IsAnimatable() = 0;
    // Labels: the engine takes over the renderer given to AddLabel.
    virtual int AddLabel(IFSRenderer* label, float anchorX, float anchorY, float centerX, float centerY,
                         const LabelHitInfo* hit) = 0;
    virtual I3DLabelNode* GetLabel(int index) = 0;
    virtual I3DLabelNode* GetSelectedLabel() = 0;
    virtual int GetSelectedLabelIndex() = 0;
    virtual int GetLabelCount() = 0;
    virtual void UnselectLabels() = 0;
    virtual void DeleteLabel(int index) = 0;
    virtual void DeleteAllLabels() = 0;
    virtual const std::vector<I3DLabelNode*>& GetLabels() = 0;
    virtual void SetViewTransform(SDMatrix* transform) = 0;
    virtual SDMatrix* GetViewTransform() = 0;
    // True when the model cannot be used.
    virtual bool IsInvalid() = 0;
};

// One label of the engine's scene.
class I3DLabelNode
{
public:
    virtual ~I3DLabelNode() {}
    virtual void GetAnchor(float& x, float& y) = 0;
    virtual void GetCenter(float& x, float& y) = 0;
    virtual bool GetHitInfo(IObject3D::LabelHitInfo& hit) = 0;
    virtual void SetShow(bool show) = 0;
    virtual bool GetShow() = 0;
    virtual IFSRenderer* GetRenderer() = 0;
    virtual void ContentChanged() = 0;
};

// Makes engine objects from model files; the caller owns what it returns.
class IObject3DPool
{
public:
    virtual ~IObject3DPool() {}
    virtual IObject3D* CreateObject3D(const COrvelFilePath& model, bool deferred, bool inWorkingFolder) = 0;
    virtual void StoreObject3D(IObject3D* object, const COrvelFilePath& destination) = 0;
};
