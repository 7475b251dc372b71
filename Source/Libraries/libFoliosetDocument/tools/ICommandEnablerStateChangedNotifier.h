// What the command enabler tells its one observer (the whiteboard view):
// that command states may have changed and should be read again.
#pragma once

class ICommandEnablerStateChangedNotifier
{
public:
    virtual ~ICommandEnablerStateChangedNotifier() {}

    virtual void OnNotifyCommandEnablerStateChanged() = 0;
};
