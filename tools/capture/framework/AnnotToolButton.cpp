/*
 * Derives a drawing tool button's tooltip and icon from the tool's number and forwards its mouse
 * events to the controller. The number is settled once in the constructor, so nothing here follows
 * a later change of the model's tool object.
 */
#include "AnnotToolButton.h"

#include "BaseController.h"

#include "AnnotationTypes.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

namespace
{

// Highlighter tools go by this number whatever their own.
constexpr int kHighlighterToolNumber = 327;
constexpr int kPenIcon = 111;

} // namespace

CAnnotToolButton::CAnnotToolButton(CDrawToolModel* drawModel, CBaseController* baseController)
{
    const int toolNumber = ToolNumberFor(drawModel);
    if (baseController)
        SetToolTip(QString(baseController->LoadStringFromID(toolNumber)));
    // The tooltip uses the tool's number while the icon may be shared: tool 115 shows string 115
    // with icon 111, a highlighter string 327 with icon 111.
    m_iconNumber = IconNumberFor(toolNumber);
    CreateButton(drawModel, baseController, MakeResourceIcon(m_iconNumber));
    setCheckable(true);
}

int CAnnotToolButton::ToolNumberFor(CDrawToolModel* drawModel)
{
    if (!drawModel)
        return 0;
    IAnnotation4Base* object = drawModel->GetAnnotation();
    if (object && object->GetAnnotationType() == ANNOTATION_HILIGHTER)
        return kHighlighterToolNumber;
    return static_cast<int>(drawModel->ToolID);
}

int CAnnotToolButton::IconNumberFor(int toolNumber)
{
    switch (toolNumber)
    {
    case 115:
    case kHighlighterToolNumber:
        return kPenIcon;
    case 501:
    case 502:
    case 503:
    case 505:
        return 0;
    default:
        return toolNumber;
    }
}

IAnnotation4Base* CAnnotToolButton::ToolAnnotation() const
{
    // The unchecked cast relies on the constructor handing CreateButton a CDrawToolModel.
    auto* drawModel = static_cast<CDrawToolModel*>(model);
    return drawModel ? drawModel->GetAnnotation() : nullptr;
}

// None of the handlers passes the event on: the button never emits
// clicked() and its pressed look is the controller's to keep.
void CAnnotToolButton::mousePressEvent(QMouseEvent* event)
{
    ShowLeftPress(event);
}

void CAnnotToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!ShowLeftRelease(event))
        return;
    if (controller)
        controller->OnAnnotToolClick(this);
}

void CAnnotToolButton::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt delivers the first click's press and release before this event, so that click may just
    // have switched from this tool to the default; the controller's handler selects this button
    // again either way.
    if (controller)
        controller->OnAnnotToolDblClick(this);
}

void CAnnotToolButton::contextMenuEvent(QContextMenuEvent*)
{
    if (controller)
        controller->OnAnnotToolDblClick(this);
}
