// The controls of the document-camera object's drawer: the widget
// interface and the plain picture button. The object lays the widgets out,
// routes pointer moves and presses to them and draws them.
#pragma once

#include <boost/shared_ptr.hpp>

#include "SDTypes.h"

class SDGraphicsContext;
class SDImage;

class IDocCamWidget
{
public:
    virtual ~IDocCamWidget() {}
    virtual void Render(boost::shared_ptr<SDGraphicsContext> const& gc) = 0;
};

class CDocCamButton : public IDocCamWidget
{
public:
    // A new button is disabled until its owner enables it.
    explicit CDocCamButton(boost::shared_ptr<SDImage> const& picture = boost::shared_ptr<SDImage>());
    ~CDocCamButton() override;

    // The picture, faded (transparency 180) while disabled.
    void Render(boost::shared_ptr<SDGraphicsContext> const& gc) override;
    // Half-open: left and top edges in, right and bottom out.
    virtual bool IsHit(PointF point);
    // Whether the event completes a click: a release on the button after a
    // press on it. repaint is set in every case.
    virtual bool IsClicked(PointF point, bool down, bool& repaint);
    // The hit area; the picture's corner is rounded to whole pixels.
    virtual void SetPosition(RectF const& rect);
    virtual void SetDepressed(bool depressed);
    virtual void SetDisabled(bool disabled);
    virtual void SetHover(bool hover);

    bool IsDepressed() const { return m_bDepressed; }
    bool IsDisabled() const { return m_bDisabled; }
    bool IsHovered() const { return m_bHover; }
    RectF HitRect() const { return m_hitRect; }
    RectF PictureRect() const { return m_pictureRect; }

protected:
    // The picture into the rectangle, faded while disabled.
    void DrawPicture(boost::shared_ptr<SDGraphicsContext> const& gc, boost::shared_ptr<SDImage> const& picture,
                     RectF const& rect);

    boost::shared_ptr<SDImage> m_picture;
    RectF m_pictureRect;
    RectF m_hitRect;
    bool m_bDepressed;
    bool m_bDisabled;
    bool m_bHover;
};
