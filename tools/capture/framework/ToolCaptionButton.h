// The caption's small icon button that opens the caption's menu below it,
// or above it where the desktop ends.
#pragma once

#include "ButtonBase.h"

class QMenu;

class CToolCaptionButton : public CButtonBase
{
    Q_OBJECT

public:
    // The menu is not owned; the icon, when given, is shown.
    CToolCaptionButton(QMenu* menu, QIcon* icon);

    // Where the menu opens: below the button's lower-left corner, or above
    // the button when the menu would pass the desktop's bottom.
    QPoint MenuPosition() const;

public slots:
    void OnButtonClick() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMenu* m_menu;
};
