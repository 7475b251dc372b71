#include "HelpButton.h"

#include "AboutBoxUtil.h"
#include "BaseController.h"
#include "CommandToolModel.h"

#include <QIcon>

namespace
{

// The help number of a help button that has no model.
constexpr int kDefaultHelpNumber = 512;
// Without a model the button has the caption's size.
constexpr int kModellessIconSide = 26;
constexpr int kModellessButtonSide = 28;

} // namespace

CHelpButton::CHelpButton(CCommandToolModel* commandModel, CBaseController* baseController)
{
    if (commandModel)
    {
        m_helpNumber = commandModel->ToolID;
        CreateButton(commandModel, baseController, MakeResourceIcon(m_helpNumber));
    }
    else
    {
        m_helpNumber = kDefaultHelpNumber;
        controller = baseController;
        AdoptIcon(MakeResourceIcon(m_helpNumber));
        setIconSize(QSize(kModellessIconSide, kModellessIconSide));
        setFixedSize(kModellessButtonSide, kModellessButtonSide);
    }
    if (baseController)
        SetToolTip(QString(baseController->LoadStringFromID(m_helpNumber)));
}

QString CHelpButton::TopicForContext(int helpContext)
{
    switch (helpContext)
    {
    case 205:
        return QStringLiteral("FTVoduvadaViziv.htm");
    case 200:
        return QStringLiteral("KBOrvelKeyboard.htm");
    default:
        return QString();
    }
}

void CHelpButton::OnButtonClick()
{
    const QString topic = TopicForContext(controller ? controller->GetHelpContext() : -1);
    DisplayHelp(CAtlString(topic), 0, 0, CAtlString());
}
