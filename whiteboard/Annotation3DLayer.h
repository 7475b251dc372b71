// The layer of 3D objects. No page puts one in its chain; what the other
// layers use are its class-level operations (hit tests that let 3D objects
// take pen input, the disguise toggle, handle drags and turning the other
// models of a selection). They need no instance, and without a usable GPU
// context they fall back to the page model's plain answers.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "ComPtr.h"
#include "IAnnotation3D.h"
#include "PageLayer.h"

class INotePageSelection;

// Whether mixed-reality labels may take dropped objects; nothing in the
// program provides one, so label drops stay off unless one is attached.
class IMixedRealityActivation
{
public:
    virtual ~IMixedRealityActivation() {}
    virtual bool IsActive() = 0;
};

class CAnnotation3DLayer : public CPageLayer
{
public:
    enum Action3DType { Action3DRotate = 0, Action3DScale = 1 };

    CAnnotation3DLayer(IWhiteboardPageLayerHost* host, const boost::shared_ptr<CPageLayer>& next);
    ~CAnnotation3DLayer() override;

    // The instance last constructed and not yet destroyed; null when none.
    static CAnnotation3DLayer* Get();
    static void AttachMixedRealityActivationToAnnotation3DLayer(IMixedRealityActivation* activation);

    // The object under a contact; with a GPU context a model under it takes
    // the contact first, and a model hit off its own parts answers none.
    static CComPtr<IAnnotation4Base> OnSingleContactEvent(const Context& context, IWhiteboardPageLayerHost* host,
                                                          const PointF& point, unsigned long long flags,
                                                          IAnnotation3D::InputState state, HITTEST* hit);
    // Passes a contact to the selected models; nothing without a GPU context.
    static void OnSingleContactEvent(const Context& context, IWhiteboardPageLayerHost* host,
                                     IAnnotation3D::InputState state, const PointF& point,
                                     boost::shared_ptr<INotePageSelection>& selection);
    // Flips the object's disguise and repaints the page; false without a
    // host or an object.
    static bool CheckForDisguiseAction(CComPtr<IAnnotation4Base>& object, IWhiteboardPageLayerHost* host);
    // A rotate or scale handle drag may begin on a model; a rotation also
    // starts on the other selected objects. False unless the object is a model.
    static bool CheckFor3DActionBegin(Action3DType type, CAtlArray<ANNOTATION_ID>& selected,
                                      CComPtr<IAnnotation4Base>& object, const PointF& point,
                                      IWhiteboardPageLayerHost* host);
    static bool On3DActionBegin(Action3DType type, CComPtr<IAnnotation4Base>& object,
                                CComPtr<IAnnotation4Base>& handleObject, const PointF& point, float zoom);
    // The other selected models turn with the object.
    static void Process3DRotationForMultiSelection(CComPtr<IAnnotation4Base>& object,
                                                   boost::shared_ptr<INotePageSelection>& selection);

    // A model's label under the dragged objects takes the drag.
    HRESULT OnAnnotationsDragOver(WhiteboardPage::Contact const& contact,
                                  WhiteboardPageLayers::DraggingInfo const& info) override;
    // With an active mixed-reality activation, a single plain object dropped
    // on a model's label becomes that label's content.
    HRESULT OnAnnotationsDragDropped(WhiteboardPage::Contact const& contact,
                                     WhiteboardPageLayers::DraggingInfo const& info,
                                     DRAGANDDROPACTION& action) override;

    bool Took3DInput() const { return m_took3DInput; }

private:
    // The foreground model with a label at the point, and the label.
    CComPtr<IAnnotation3D> LabelAt(float x, float y, int& label);

    static CAnnotation3DLayer* pSelfPtr_G;
    static IMixedRealityActivation* _pMixedRealityActivation;

    bool m_took3DInput;
    CComPtr<IAnnotation4Base> m_heldObject;
};
