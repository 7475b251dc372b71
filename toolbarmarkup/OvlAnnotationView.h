// The view of an annotation element: a page object built from the XML the
// model keeps (a tool preview on a button, for instance), drawn by itself.
// The view reaches to the object's right and bottom edges.
#pragma once

#include "OvlWidgetView.h"

#include "ComPtr.h"

class CAnnProp;
class IAnnotation4Base;
class OvlAnnotationModel;

class OvlAnnotationView : public OvlWidgetView
{
public:
    OvlAnnotationView();
    ~OvlAnnotationView() override;

    using OvlWidgetView::Initialize;

    void RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area) override;

    // XML that makes no object leaves the view empty, at its size.
    virtual void Initialize(const boost::shared_ptr<OvlAnnotationModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    virtual boost::shared_ptr<OvlAnnotationModel> GetAnnotationModel() const;
    // Nothing while there is no object.
    virtual void SetAnnotationProperty(const CAnnProp& property);
    // Shows the object's XML; nothing for an empty holder or an object that
    // cannot be written.
    virtual void SetAnnotation(const CComPtr<IAnnotation4Base>& annotation, bool force);
    // Stores the XML in the model and rebuilds the object, unless it is the
    // model's XML already and force is false.
    virtual void SetAnnotation(const CAtlString& xml, bool force);

    CComPtr<IAnnotation4Base> GetAnnotation() const;

private:
    // Builds the object from the model's XML; false when none is made.
    bool CreateAnnotationFromModel();
    void SizeToAnnotation();

    boost::shared_ptr<OvlAnnotationModel> m_annotationModel;
    CComPtr<IAnnotation4Base> m_annotation;
};
