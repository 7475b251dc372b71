// The caption's button that closes its tool window.
#pragma once

#include "ButtonBase.h"

class CCloseButton : public CButtonBase
{
    Q_OBJECT

public:
    // The caption slot places the button: 1 outermost, 2 next to it.
    explicit CCloseButton(int captionSlot);

    void DrawButton(const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect);
    int CaptionSlot() const { return m_captionSlot; }

public slots:
    void OnButtonClick() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Every click arrives twice (see the constructor); this pairs them.
    bool m_clickToggle = false;
    int m_captionSlot;
};
