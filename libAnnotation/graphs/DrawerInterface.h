// The row of round buttons in the drawer below a 2D graph: grid lines,
// coordinates, line of best fit, numbers, labels, a stretchable gap, zoom in,
// zoom out and pan. Each component has a rectangle relative to the drawer's
// origin, an image from the platform services and a state.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "SDTypes.h"

class SDGraphicsContext;
class SDImage;

class ComponentInfo
{
public:
    enum State : int32_t { Enabled = 0, Disabled = 1, Active = 2 };

    virtual ~ComponentInfo() {}
    // Draws the image into the rectangle moved by the origin.
    virtual void render(const boost::shared_ptr<SDGraphicsContext>& context, PointF origin);

    static boost::shared_ptr<ComponentInfo> createCustomButtonComponentInfo(
        const RectF& rect, const boost::shared_ptr<SDImage>& image, const boost::shared_ptr<SDImage>& disabledImage);
    static boost::shared_ptr<ComponentInfo> createCustomToggleButtonComponentInfo(
        const RectF& rect, const boost::shared_ptr<SDImage>& image, const boost::shared_ptr<SDImage>& secondImage);
    static boost::shared_ptr<ComponentInfo> createSpacerButtonComponentInfo(const RectF& rect);

    RectF rect;
    boost::shared_ptr<SDImage> image;
    int32_t state = Enabled;
};

// The gap before the zoom buttons; it draws nothing.
class SpacerButtonComponentInfo : public ComponentInfo
{
public:
    void render(const boost::shared_ptr<SDGraphicsContext>& context, PointF origin) override;
};

class CustomButtonComponentInfo : public ComponentInfo
{
public:
    void render(const boost::shared_ptr<SDGraphicsContext>& context, PointF origin) override;
    virtual void renderActive(const boost::shared_ptr<SDGraphicsContext>& context);
    // The enabled look at half strength, with the disabled image.
    virtual void renderDisabled(const boost::shared_ptr<SDGraphicsContext>& context);
    // A non-null image replaces the button's own.
    virtual void renderEnabled(const boost::shared_ptr<SDGraphicsContext>& context,
                               const boost::shared_ptr<SDImage>& image);

    RectF drawRect;
    boost::shared_ptr<SDImage> disabledImage;
};

// A button whose "disabled" state is its second look at full strength.
class CustomToggleButtonComponentInfo : public CustomButtonComponentInfo
{
public:
    void renderDisabled(const boost::shared_ptr<SDGraphicsContext>& context) override;
};

class DrawerInterface
{
public:
    enum DrawerComponent : int32_t {
        GridlinesButton = 0,
        CoordinatesButton = 1,
        LineBestFitButton = 2,
        ShowNumbersButton = 3,
        HideLabelsButton = 4,
        SpacerComponent = 5,
        PlusButton = 6,
        MinusButton = 7,
        PanButton = 8
    };
    static const int kComponentCount = 9;
    // The spacer is this much narrower than the drawer.
    static constexpr float kSpacerInset = 284.0f;

    // Makes the nine components with their images and first states.
    void initComponents();
    // Active or enabled, unless the component is disabled.
    void setActive(DrawerComponent component, bool on);
    // Stretches the spacer to the drawer width and places the components in
    // key order from x 6 at y 11.
    void layout(float drawerWidth);
    // The key of the component under a point relative to the drawer's
    // origin, or -1.
    int componentAt(PointF point) const;

    boost::shared_ptr<ComponentInfo> component(int key) const;
    int32_t state(int key) const;
    void setState(int key, int32_t state);

    CAtlMap<DrawerComponent, boost::shared_ptr<ComponentInfo>> m_components;
};
