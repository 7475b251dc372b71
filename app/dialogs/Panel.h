// The common base of the link dialog's tab pages: the dialog hands the
// current tab the object's existing link, asks it for the final link and the
// text to show, and enables OK as the tab says. GUI thread only.
#pragma once

#include <QWidget>

#include "AtlString.h"

class Panel : public QWidget
{
    Q_OBJECT

public:
    explicit Panel(QWidget* parent);
    ~Panel() override;

    // The text the link is to show.
    virtual CAtlString getTextToDisplay() = 0;
    // The link the tab makes of its input.
    virtual CAtlString getFinalHREF() = 0;
    // Shows an existing link in the tab.
    virtual void setInitialHREF(CAtlString href) = 0;

signals:
    // Sent whenever the tab's input becomes usable (true) or unusable (false).
    void enableOK(bool enabled);
};
