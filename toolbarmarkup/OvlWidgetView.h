// Base of every view of an Ovl model tree: shares its model, knows its parent
// view and controller, places itself in the parent through a view transform,
// hit-tests, fires its model's triggers on input and routes them upwards.
#pragma once

#include "AtlString.h"
#include "SDTypes.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

class OvlController;
class OvlDndDropEvent;
class OvlEvent;
class OvlMouseEvent;
class OvlObjectModel;
class OvlTrigger;
class OvlWidgetModel;
class SDGraphicsContext;
class SDMatrix;

// Colours shared by the panel backgrounds and the skins, as 0xAARRGGBB.
const uint32_t CLR_WHITE = 0xFFFFFFFF;
const uint32_t CLR_BLACK = 0xFF000000;
const uint32_t CLR_ARDENO_LIGHT = 0xFFF5F5F5;
const uint32_t CLR_ARDENO_SHADOW = 0xFFA0A5AA;
const uint32_t CLR_ARDENO_DARKSHADOW = 0xFF3C3C3C;
const uint32_t CLR_ARDENO_FT_BORDER = 0xFF545454;

class OvlWidgetView
{
public:
    OvlWidgetView();
    OvlWidgetView(const OvlWidgetView&) = delete;
    OvlWidgetView& operator=(const OvlWidgetView&) = delete;

    // Refused (the view stays unbound) without a controller, a model or
    // the model's trigger list.
    virtual void Initialize(const boost::shared_ptr<OvlWidgetModel>& model,
                            const boost::shared_ptr<OvlController>& controller,
                            OvlWidgetView* parent);
    virtual ~OvlWidgetView();
    virtual boost::shared_ptr<OvlWidgetModel> GetWidgetModel() const;
    // Not owning; never cleared, also when the view leaves its panel.
    virtual OvlWidgetView* Parent() const;
    virtual void SetParent(OvlWidgetView* parent);
    // The nearest ancestor (never the view itself) with exactly this id.
    virtual OvlWidgetView* GetParentWithId(const CAtlString& id) const;
    virtual CAtlString GetId() const;
    virtual bool IsId(const CAtlString& id) const;
    virtual CAtlString GetStyle() const;
    virtual bool IsEnabled() const;
    virtual void SetEnabled(bool enabled);
    virtual bool HasHoverFocus() const;
    virtual void SetHoverFocus(bool hover);
    virtual float GetModelX() const;
    virtual float GetModelY() const;
    virtual RectF GetModelRect() const;
    // In the parent's coordinates.
    virtual RectF GetViewRect() const;
    virtual float GetViewX() const;
    virtual float GetViewY() const;
    virtual PointF GetViewLocation() const;
    virtual void SetViewLocation(float x, float y);
    virtual void SetViewRect(float x, float y, float width, float height);
    // Maps a local point in place up to the top of the parent chain.
    virtual void GetScreenCoordinates(float& x, float& y) const;
    virtual float GetHeight() const;
    virtual float GetWidth() const;
    virtual SizeF GetSize() const;
    virtual void SetWidth(float width);
    virtual void SetHeight(float height);
    virtual void SetSize(float width, float height);
    // The model's rectangle; the view location stays.
    virtual void SetRect(float x, float y, float width, float height);
    virtual SizeF GetPreferredSize() const;
    // Overlap with the local bounds by more than FLT_EPSILON both ways.
    virtual bool HitTestWidgetAgainstRectangle(const RectF* rect) const;
    virtual bool IsHit(float x, float y) const;
    virtual void OnMouseDown(const boost::shared_ptr<OvlMouseEvent>& event);
    virtual void OnMouseUp(const boost::shared_ptr<OvlMouseEvent>& event);
    virtual void OnMouseMove(const boost::shared_ptr<OvlMouseEvent>& event);
    virtual void OnMouseEnter(const boost::shared_ptr<OvlMouseEvent>& event);
    virtual void OnMouseExit(const boost::shared_ptr<OvlMouseEvent>& event);
    virtual void OnDragEnter(float x, float y, const boost::shared_ptr<OvlObjectModel>& dragged);
    virtual void OnDragMove(float x, float y, const boost::shared_ptr<OvlObjectModel>& dragged);
    virtual void OnDragLeave();
    virtual void OnDrop(float x, float y, const boost::shared_ptr<OvlObjectModel>& dragged);
    virtual void OnDrop(const boost::shared_ptr<OvlDndDropEvent>& event);
    virtual void OnDndFinish(const boost::shared_ptr<OvlEvent>& event);
    // A local rectangle; passed up the parent chain to the host window.
    virtual void Invalidate(const RectF& rect);
    virtual void InvalidateWidget();
    // Draws nothing here.
    virtual void RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area);
    virtual void SetScale(float sx, float sy);
    // Application targets go to the controller, a matching id is handled
    // here, anything else climbs to the parent; the top hands it to its
    // own controller.
    virtual void PassTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                             const boost::shared_ptr<OvlEvent>& event);
    // Hands the trigger to the controller.
    virtual void OnInternalTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                                   const boost::shared_ptr<OvlEvent>& event);

    // The matrices themselves, not copies.
    boost::shared_ptr<SDMatrix> ViewTransform() const;
    boost::shared_ptr<SDMatrix> ViewTransformInvert() const;
    boost::shared_ptr<OvlController> GetController() const;

    // The view of the model, bound; empty for an empty model and for models
    // that have no view class.
    static boost::shared_ptr<OvlWidgetView> CreateOvlView(const boost::shared_ptr<OvlWidgetModel>& model,
                                                          const boost::shared_ptr<OvlController>& controller,
                                                          OvlWidgetView* parent);

protected:
    // Fires every trigger of the model whose type bit (1 << type) is in the
    // mask, re-reading the list before each step; accept marks the event
    // used after each fired trigger.
    void FireTriggers(uint32_t typeMask, const boost::shared_ptr<OvlEvent>& event, bool accept);
    // The mouse entry points need a controller, a model, its triggers and an event.
    bool CanFireMouse(const boost::shared_ptr<OvlMouseEvent>& event) const;

private:
    void UpdateInverse();

    boost::shared_ptr<OvlWidgetModel> m_model;
    OvlWidgetView* m_parent;
    float m_viewX;
    float m_viewY;
    boost::shared_ptr<SDMatrix> m_viewTransform;
    boost::shared_ptr<SDMatrix> m_viewTransformInvert;
    boost::shared_ptr<OvlController> m_controller;
    bool m_hoverFocus;
};
