// A picture button of the document camera's drawer: hover and pressed
// looks, a small mark on buttons that open a menu, and a tooltip that
// shows after the pointer has rested on the button for a second.
#pragma once

#include <functional>

#include "AtlString.h"
#include "DocCamButton.h"
#include "WinTypes.h"

class CDocCamDrawerButton : public CDocCamButton
{
public:
    // The millisecond tick count the tooltip delay is measured with.
    typedef std::function<DWORD()> TickSource;

    // The picture is the platform's document-camera graphic of the name;
    // a button that opens a menu (hasMore) also carries the "more" mark.
    CDocCamDrawerButton(CAtlString name, bool hasMore);
    ~CDocCamDrawerButton() override;

    void Render(boost::shared_ptr<SDGraphicsContext> const& gc) override;
    // A press clears the tooltip and starts two frames of pressed look; a
    // completed click on a menu button selects it.
    bool IsClicked(PointF point, bool down, bool& repaint) override;
    // The picture sits 6 inside the rounded hit area.
    void SetPosition(RectF const& rect) override;
    // Entering starts the tooltip's delay; leaving clears it.
    void SetHover(bool hover) override;
    // The drawer's area, moved in by 2 on each side.
    virtual void SetClippingArea(RectF const& rect);
    virtual void SetSelected(bool selected);
    // The translated tooltip text in a box standing above the point, kept
    // inside the clipping area.
    virtual void RenderToolTip(boost::shared_ptr<SDGraphicsContext> const& gc, PointF const& point);

    // The English tooltip key of a button name; empty for other names.
    static CAtlString ToolTipKey(const CAtlString& name);
    // Tests replace the clock; an empty source restores GetTickCount.
    static void SetTickSource(const TickSource& source);

    const CAtlString& Name() const { return m_name; }
    bool IsSelected() const { return m_bSelected; }
    DWORD ToolTipTime() const { return m_toolTipTime; }
    RectF ClippingArea() const { return m_clippingArea; }
    int PressHighlight() const { return m_pressHighlight; }

    // The tick count of the camera panel's clock (the tick source above).
    static DWORD Now();

private:

    boost::shared_ptr<SDImage> m_morePicture;
    bool m_bHasMore;
    bool m_bSelected;
    CAtlString m_name;
    DWORD m_toolTipTime;
    RectF m_clippingArea;
    int m_pressHighlight;
};
