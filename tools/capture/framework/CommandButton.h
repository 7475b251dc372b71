// A button that hands its command number to the controller; with command
// 199 an application button that shows an icon file and names the program
// it starts.
#pragma once

#include "ButtonBase.h"

class CCommandToolModel;

class CCommandButton : public CButtonBase
{
    Q_OBJECT

public:
    explicit CCommandButton(CCommandToolModel* commandModel = nullptr,
                            CBaseController* baseController = nullptr);

    int CommandNumber() const { return m_commandNumber; }
    bool IsLauncher() const { return m_launcher; }
    QString ProgramPath() const { return m_programPath; }
    QString IconPath() const { return m_iconPath; }

public slots:
    void OnButtonClick() override;

private:
    int m_commandNumber = 0;
    bool m_launcher = false;
    QString m_programPath;
    QString m_iconPath;
};
