// What a hosted view tree sees of its host: a view at the top of the tree,
// with the fixed id "NativeWindow", that repaints, takes the triggers
// addressed to it and holds the root view.
#pragma once

#include "OvlWidgetView.h"

class IOvlNativeWindow : public OvlWidgetView
{
public:
    static const CAtlString NATIVEWND_ID_STRING;

    ~IOvlNativeWindow() override;

    using OvlWidgetView::Initialize;

    CAtlString GetId() const override;
    void Invalidate(const RectF& rect) override = 0;
    void OnInternalTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                           const boost::shared_ptr<OvlEvent>& event) override = 0;

    // The tree's chain of parents must already end at this host.
    virtual void Initialize(const boost::shared_ptr<OvlWidgetView>& rootView) = 0;
};
