// The view of an image element: a picture from a file, or from the
// controller when the source is "#" and a resource name, stretched over the
// view; at half opacity while disabled. The model's flip is not applied.
#pragma once

#include "OvlWidgetView.h"

class OvlImageModel;
class SDImage;

class OvlImageView : public OvlWidgetView
{
public:
    OvlImageView();
    ~OvlImageView() override;

    using OvlWidgetView::Initialize;

    void RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area) override;

    // Loads the picture once; a view without a size of its own takes its
    // parent's.
    virtual void Initialize(const boost::shared_ptr<OvlImageModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    virtual boost::shared_ptr<OvlImageModel> GetImageModel() const;

    boost::shared_ptr<SDImage> GetImage() const;
    // No repaint.
    void SetImage(const boost::shared_ptr<SDImage>& image);

private:
    boost::shared_ptr<OvlImageModel> m_imageModel;
    boost::shared_ptr<SDImage> m_image;
};
