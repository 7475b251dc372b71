// What the web engine asks of the application style before it draws a form
// control: the state the control is drawn in, which follows the web-page
// object's focus in the main program rather than the renderer's own
// widgets (they never have the real focus).
#pragma once

#include <QtPlugin>

class QStyleOption;

class IWebkitStyle
{
public:
    virtual ~IWebkitStyle() = default;
    virtual void initOption(QStyleOption* option) = 0;
};

#define IWebkitStyle_iid "com.orvel.Folioset.IWebkitStyle/1.0"
Q_DECLARE_INTERFACE(IWebkitStyle, IWebkitStyle_iid)
