// A button that opens the online help on the topic of the controller's
// help context.
#pragma once

#include "ButtonBase.h"

class CCommandToolModel;

class CHelpButton : public CButtonBase
{
    Q_OBJECT

public:
    CHelpButton(CCommandToolModel* commandModel, CBaseController* baseController);

    int HelpNumber() const { return m_helpNumber; }
    // The help page's topic for a help context; empty for the index page.
    static QString TopicForContext(int helpContext);

public slots:
    void OnButtonClick() override;

private:
    int m_helpNumber = 512;
};
