// The view of a text element: a line of text drawn by a text object of the
// object library, built from the model's text (as the controller shows it),
// font, size and colour. The view takes the size of the measured text.
#pragma once

#include "OvlWidgetView.h"

#include "ComPtr.h"

class IAnnotation4Base;
class OvlTextModel;

class OvlTextView : public OvlWidgetView
{
public:
    OvlTextView();
    ~OvlTextView() override;

    using OvlWidgetView::Initialize;

    void RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area) override;

    // Without a controller the view keeps no text object and draws nothing.
    virtual void Initialize(const boost::shared_ptr<OvlTextModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    virtual boost::shared_ptr<OvlTextModel> GetTextModel() const;

    // Measures the shown text, resizes the view and builds the text object.
    void ReloadAnnotationFromModel();
    // "#" and six hex digits: the text itself when it starts with "#", a
    // known colour name in any case, otherwise "#000000".
    static CAtlString ConvertColorStringToHexColorString(const CAtlString& text);
    // Changes model and view only when the text shown would change.
    void ChangeTextViewAndModel(const CAtlString& text);
    // "FILL" in any case sets the colour; every call rebuilds the text object.
    void SetAttribute(const CAtlString& name, const CAtlString& value);

    CAtlString GetShownText() const;
    CComPtr<IAnnotation4Base> GetAnnotation() const;

private:
    boost::shared_ptr<OvlTextModel> m_textModel;
    CComPtr<IAnnotation4Base> m_annotation;
    CAtlString m_shownText;
};
