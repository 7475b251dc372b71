// The entries of the web-page object's button bar: picture buttons with a
// hover and a pressed look, the separator, the set-home button (shown
// pressed while the page is the home page) and the stop/go/reload button.
// The object owns them in a map by key, lays them out and sets their flags;
// a button lowers its feedback countdown each time it is drawn, so a click
// stays visible for a few frames.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "SDTypes.h"

class SDGraphicsContext;
class SDImage;

class BrowserButton
{
public:
    // Takes the picture of that name from the application's image provider
    // when one is installed.
    BrowserButton(CAtlString const& name, int iconWidth, int iconHeight);
    virtual ~BrowserButton();

    // The area becomes the rectangle; the picture is centred in it at the
    // icon size (its own size when an icon size is 0 or less).
    virtual void setPosition(float x, float y, float width, float height);
    virtual void render(boost::shared_ptr<SDGraphicsContext> const& gc);

    void renderHoverState(boost::shared_ptr<SDGraphicsContext> const& gc);
    void renderSelectedState(boost::shared_ptr<SDGraphicsContext> const& gc);

    RectF Rect() const { return RectF(m_x, m_y, m_width, m_height); }
    RectF ImageRect() const { return RectF(m_imageX, m_imageY, m_imageWidth, m_imageHeight); }
    // Half-open: left and top edges in, right and bottom out.
    bool Contains(PointF point) const;

    boost::shared_ptr<SDImage> m_image;
    float m_x, m_y, m_width, m_height;
    float m_imageX, m_imageY, m_imageWidth, m_imageHeight;
    bool m_hover;
    CAtlString m_name;
    bool m_visible;
    bool m_pressed;
    // Frames of pressed look still to show.
    int m_feedbackCountdown;
    int m_iconWidth, m_iconHeight;

protected:
    // The drawing of render with the picture to show.
    void renderWith(boost::shared_ptr<SDGraphicsContext> const& gc, boost::shared_ptr<SDImage> const& picture);
};

class Seperator : public BrowserButton
{
public:
    Seperator();
    void setPosition(float x, float y, float width, float height) override;
    void render(boost::shared_ptr<SDGraphicsContext> const& gc) override;
};

class SetHomeBrowserButton : public BrowserButton
{
public:
    SetHomeBrowserButton(CAtlString const& name, int iconWidth, int iconHeight);
    // Disabled: drawn in the pressed look, its flags left alone.
    void render(boost::shared_ptr<SDGraphicsContext> const& gc) override;
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

private:
    bool m_enabled;
};

class StopGoBrowserButton : public BrowserButton
{
public:
    enum State { Go = 0, Stop = 1, Reload = 2 };

    // Made under the go picture's name, it takes the stop and reload
    // pictures and then bears the name "browserStopGo".
    StopGoBrowserButton(int iconWidth, int iconHeight);
    // The picture follows the state.
    void render(boost::shared_ptr<SDGraphicsContext> const& gc) override;

    boost::shared_ptr<SDImage> m_stopImage;
    boost::shared_ptr<SDImage> m_reloadImage;
    int m_state;
};
