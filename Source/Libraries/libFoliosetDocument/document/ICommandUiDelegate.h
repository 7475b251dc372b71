// The user-interface side of a command: asks its questions. Commands look
// for the narrower question interfaces they need by a dynamic cast.
#pragma once

class ICommandUiDelegate
{
public:
    virtual ~ICommandUiDelegate() {}
};
