// The button of a key tool, as tall as its panel level. For now it is sized
// from its model and hands its clicks to the controller.
#pragma once

#include "ButtonBase.h"
#include "KeyToolModel.h"

class CKeyButton : public CButtonBase
{
    Q_OBJECT

public:
    CKeyButton(CKeyToolModel* keyModel, CBaseController* baseController, int levelSize)
        : m_levelSize(levelSize)
    {
        CreateButton(keyModel, baseController, nullptr);
    }
    int LevelSize() const { return m_levelSize; }

private:
    int m_levelSize;
};
