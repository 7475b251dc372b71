// The button of an annotation drawing tool (pen, highlighter, shape): its
// tooltip and icon follow the tool's number and object, and its presses,
// releases and double or right clicks go to the controller, which decides
// which tool looks pressed.
#pragma once

#include "ButtonBase.h"
#include "DrawToolModel.h"

class QContextMenuEvent;

class CAnnotToolButton : public CButtonBase
{
    Q_OBJECT

public:
    CAnnotToolButton(CDrawToolModel* drawModel, CBaseController* baseController);

    // The number the icon was made from: pens and highlighters share 111.
    int IconNumber() const { return m_iconNumber; }
    // The number of a tool: a highlighter's object counts as 327.
    static int ToolNumberFor(CDrawToolModel* drawModel);
    // The icon a tool number shows: 0 for the shapes painted in full.
    static int IconNumberFor(int toolNumber);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // The tool's object; null without a model or object.
    IAnnotation4Base* ToolAnnotation() const;

private:
    int m_iconNumber;
};
