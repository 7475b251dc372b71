// A button that pops up a menu made from its menu model and turns the
// chosen entry into a command: the about boxes, rotating the toolbar, or
// a companion program.
#pragma once

#include "ButtonBase.h"

#include "AtlContainers.h"

class CMenuToolModel;
class QAction;
class QMenu;

class CMenuButton : public CButtonBase
{
    Q_OBJECT

public:
    CMenuButton(CMenuToolModel* menuModel, CBaseController* baseController, int iconNumber);
    ~CMenuButton() override;

    void CreateMenuFromModel(CMenuToolModel* menuModel);
    CMenuButton* SetButtonMenu(QMenu* menu)
    {
        m_menu = menu;
        return this;
    }
    QMenu* GetButtonMenu() const { return m_menu; }
    // The menu's actions in menu order, separators left out.
    CAtlArray<QAction*>* GetActionArray() const { return m_actions; }

public slots:
    void OnButtonClick() override;
    void OnMenuTriggered(QAction* action);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowAboutBox(const QString& windowTitle, const QString& appTitle, const QString& description);

    QMenu* m_menu = nullptr;
    CAtlArray<QAction*>* m_actions = nullptr;
    CBaseController* m_menuController;
    int m_iconNumber;
};
