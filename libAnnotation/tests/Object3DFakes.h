// A recording stand-in for the outside 3D engine: an engine object that
// keeps its turn, labels and files, and a pool that makes such objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "Annotation3D.h"
#include "IGPURenderContext.h"
#include "IObject3D.h"
#include "Label.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"

// Answers 3D calls from plain public fields that a test sets beforehand, and keeps what it was
// asked so the test can read it afterwards. The pool copies its own settings into each object it
// makes. That object then owns the label nodes added to it, and a node in turn owns its renderer
// when that is a CLabel. The render context stands apart: it installs itself for as long as it
// lives and notes the objects passed to Render. No geometry is computed, so hit tests, angles and
// snapshots are whatever the fields hold.
class CFakeLabelNode : public I3DLabelNode
{
public:
    CFakeLabelNode(IFSRenderer* renderer, float ax, float ay, float cx, float cy, const IObject3D::LabelHitInfo* hit)
        : renderer(renderer), ax(ax), ay(ay), cx(cx), cy(cy), hasHit(hit != nullptr)
    {
        if (hit)
            this->hit = *hit;
    }
    // Deletes the renderer only if it is a CLabel. For any other renderer the cast gives null and
    // the delete does nothing, so that renderer stays with its owner. A CLabel handed to AddLabel
    // must therefore not be deleted elsewhere.
    ~CFakeLabelNode() override { delete dynamic_cast<CLabel*>(renderer); }
    void GetAnchor(float& x, float& y) override { x = ax, y = ay; }
    void GetCenter(float& x, float& y) override { x = cx, y = cy; }
    bool GetHitInfo(IObject3D::LabelHitInfo& out) override
    {
        // Written even when the node was made without hit data; the return value alone tells
        // whether the contents count.
        out = hit;
        return hasHit;
    }
    void SetShow(bool value) override { show = value; }
    bool GetShow() override { return show; }
    IFSRenderer* GetRenderer() override { return renderer; }
    void ContentChanged() override { ++changes; }

    IFSRenderer* renderer;
    float ax, ay, cx, cy;
    bool hasHit;
    IObject3D::LabelHitInfo hit;
    bool show = true;
    int changes = 0;
};

class CFakeObject3D : public IObject3D
{
public:
    ~CFakeObject3D() override
    {
        for (I3DLabelNode* node : nodes)
            delete node;
    }
    void ProcessMixedRealityInput(const double*) override {}
    void GetProjectedBounds(IGPURenderContext*, CRect&, PointF&, bool) override {}
    int GetActiveAxis() override { return 4; }
    void BeginAxisDrag(int axis, float, float) override { calls.push_back("drag " + std::to_string(axis)); }
    bool BeginAxisRotation(int) override { return true; }
    void DragAxis(int, float, float) override {}
    int EndAxisRotation(int axis, float, float) override
    {
        calls.push_back("end " + std::to_string(axis));
        return 0;
    }
    bool ResetRotation() override { return true; }
    void SetZoom(float, float) override {}
    int HitTestModel(float, float, HitTestInfo&) override { return modelHit; }
    // Keeps the point asked about, then gives the preset index and code whatever the point was.
    int HitTestLabel(float x, float y, int& index) override
    {
        lastLabelX = x, lastLabelY = y;
        index = labelIndex;
        return labelCode;
    }
    // The lists are filled even when pathsOk is false, so a caller can be tested for heeding the
    // result rather than the lists.
    bool GetPathList(std::vector<CAtlString>& f, std::vector<CAtlString>& n) override
    {
        f = folders, n = files;
        return pathsOk;
    }
    // The caller's array must have room for nine floats.
    void GetRotationMatrix(float* m) override { std::copy(matrix, matrix + 9, m); }
    void SetRotationMatrix(const float* m) override { std::copy(m, m + 9, matrix); }
    void ApplyRotationMatrix(bool) override {}
    bool IsLoaded() override { return loaded; }
    void SetVisible(bool) override {}
    void SetDisguised(bool) override {}
    void ResetView() override {}
    void SetAttachedToManipulative(bool a) override { attached = a; }
    bool IsAttachedToManipulative() override { return attached; }
    // The axis number is ignored and one angle serves them all: after setting axis 0 to 30,
    // reading axis 2 also gives 30. The second value always reads back as 0.
    bool GetAxisRotation(int, float& angle, float& value) override
    {
        angle = axisAngle, value = 0;
        return true;
    }
    void SetAxisRotation(int, float angle, float) override { axisAngle = angle; }
    bool GetFreeRotation(float&, float&, float&, float&) override { return false; }
    void SetFreeRotation(float, float, float, float) override {}
    void InitializeView() override {}
    void GetScale(float& x, float& y) override { x = y = 1; }
    void SetPositionAndScale(float, float, float, float, float, float, float, float) override {}
    bool IsInSceneExplorationMode() override { return false; }
    bool BeginSceneExploration() override { return true; }
    bool EndSceneExploration() override { return true; }
    bool MoveCamera(int, bool) override { return true; }
    bool BeginFreeCameraRotation(int, int) override { return true; }
    bool MoveFreeCameraRotation(int, int) override { return true; }
    // An empty path is reported as null, not as an empty string. The pointer is into modelPath and
    // lasts only until that string changes.
    const char* GetModelPath() override { return modelPath.empty() ? nullptr : modelPath.c_str(); }
    bool PlayPauseAnimation() override { return true; }
    bool ResetAnimation() override { return true; }
    bool IsAnimatable() override { return false; }
    // Returns the new label's index, which is its place in the list: the third label added gets 2.
    int AddLabel(IFSRenderer* r, float ax, float ay, float cx, float cy, const LabelHitInfo* hit) override
    {
        nodes.push_back(new CFakeLabelNode(r, ax, ay, cx, cy, hit));
        return int(nodes.size()) - 1;
    }
    I3DLabelNode* GetLabel(int i) override { return i >= 0 && i < int(nodes.size()) ? nodes[size_t(i)] : nullptr; }
    // With nothing selected the index is -1, which GetLabel's range check turns into null.
    I3DLabelNode* GetSelectedLabel() override { return GetLabel(selected); }
    int GetSelectedLabelIndex() override { return selected; }
    int GetLabelCount() override { return int(nodes.size()); }
    void UnselectLabels() override { selected = -1; }
    // The index must be in range, as it isn't checked here. Later labels move down one: deleting 1
    // from A, B, C leaves C at 1. The selected index is left as it was.
    void DeleteLabel(int i) override
    {
        delete nodes[size_t(i)];
        nodes.erase(nodes.begin() + i);
    }
    void DeleteAllLabels() override
    {
        while (!nodes.empty())
            DeleteLabel(0);
    }
    // This is the live list, not a copy, so adding or deleting labels invalidates iterators into
    // it.
    const std::vector<I3DLabelNode*>& GetLabels() override { return nodes; }
    void SetViewTransform(SDMatrix*) override {}
    SDMatrix* GetViewTransform() override { return nullptr; }
    bool IsInvalid() override { return invalid; }

    float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool loaded = true, attached = false, pathsOk = true, invalid = false;
    int modelHit = 2, labelCode = 1, labelIndex = -1, selected = -1;
    float lastLabelX = 0, lastLabelY = 0, axisAngle = 0;
    std::vector<CAtlString> folders, files;
    std::string modelPath;
    std::vector<I3DLabelNode*> nodes;
    std::vector<std::string> calls;
};

class CFakeObject3DPool : public IObject3DPool
{
public:
    IObject3D* CreateObject3D(const COrvelFilePath& model, bool deferred, bool) override
    {
        // Noted before the refusal, so a refused request is recorded too.
        requests.push_back(model.GetFilePathString());
        if (refuse)
            return nullptr;
        CFakeObject3D* made = new CFakeObject3D();
        // A deferred object starts out not loaded; a test sets loaded on it to play the end of
        // loading.
        made->loaded = !deferred;
        made->invalid = invalid;
        made->folders = folders;
        made->files = files;
        // Borrowed: the pool never deletes what it makes, so this is usable only while the
        // object's holder keeps it. A refused request leaves the previous object here.
        last = made;
        return made;
    }
    void StoreObject3D(IObject3D*, const COrvelFilePath& destination) override { stored = destination; }

    bool refuse = false, invalid = false;
    std::vector<CAtlString> folders, files;
    std::vector<CAtlString> requests;
    CFakeObject3D* last = nullptr;
    COrvelFilePath stored;
};

// A ready render context that records what it renders and hands out a
// chosen snapshot; it answers for every graphics context while it lives.
class CFakeGPURenderContext : public IGPURenderContext
{
public:
    CFakeGPURenderContext() { SDGraphicsContext::SetGPURenderContextForTesting(this); }
    // Installs null rather than the context that was there before, so two of these should not
    // overlap in lifetime.
    ~CFakeGPURenderContext() override { SDGraphicsContext::SetGPURenderContextForTesting(nullptr); }
    bool IsReady() override { return true; }
    bool IsBlocked() override { return blocked; }
    bool IsHandleDrawingSuppressed() override { return false; }
    boost::shared_ptr<SDGraphicsContext> GetOverlayContext(int) override
    {
        return boost::shared_ptr<SDGraphicsContext>();
    }
    void Render(IObject3D* object) override { rendered.push_back(object); }
    float GetZoom() override { return 1.0f; }
    // Without a snapshot this fails and clears the output. The call is not added to rendered,
    // which lists Render calls only.
    bool RenderToImage(IObject3D*, boost::shared_ptr<SDImage>& out) override
    {
        out = snapshot;
        return bool(snapshot);
    }

    bool blocked = false;
    boost::shared_ptr<SDImage> snapshot;
    std::vector<IObject3D*> rendered;
};

// A 3D model object read from the element text on the working folder.
inline CComPtr<CoAnnotation3D> LoadModel3D(ITempFileManager* folder, const std::string& text,
                                           HRESULT* result = nullptr)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    CComPtr<CoAnnotation3D> model;
    // Attach takes over the reference the new object starts with, without adding another.
    model.Attach(new CoAnnotation3D(folder));
    // The parsed document is local, so the element is valid only during this call. Text without an
    // element gives a null root here.
    const HRESULT hr = model->LoadFromXML(document.RootElement());
    if (result)
        *result = hr;
    // The model is returned even when loading failed, so a test of bad input must look at the
    // result.
    return model;
}
