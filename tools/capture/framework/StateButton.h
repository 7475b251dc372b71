// The button of a state tool: it switches the board's mouse state through
// the controller and shows a second icon while its state is on.
#pragma once

#include "ButtonBase.h"
#include "StateToolModel.h"

class CStateButton : public CButtonBase
{
    Q_OBJECT

public:
    CStateButton(CStateToolModel* stateModel, CBaseController* baseController);
    // Only the number: no icon, size or connections.
    explicit CStateButton(int stateNumber);

    int StateNumber() const { return m_stateNumber; }

public slots:
    void OnButtonClick() override {}
    // The on or off icon; on also tells the controller the mouse state.
    void OnButtonToggle(bool checked) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_stateNumber;
};
