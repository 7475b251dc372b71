// Starts the suite's companion programs (on-screen keyboard, welcome
// program, language set-up). The way of starting them plugs in through
// SetStarter; until one is set nothing starts and the calls answer false.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CBoardToolsLauncher
{
public:
    enum Tool
    {
        Keyboard,
        WelcomeCenter,
        LanguageSetup
    };
    typedef std::function<bool(Tool tool, const std::vector<std::wstring>& arguments, bool wait)> Starter;

    CBoardToolsLauncher() {}

    // keyboardLayout may be null.
    bool StartKeyboard(const wchar_t* keyboardLayout, bool wait);
    bool StartWelcomeCenter(bool wait);
    bool StartLanguageSetup(const wchar_t* locale, bool wait);

    static void SetStarter(Starter starter);

private:
    bool start(Tool tool, const std::vector<std::wstring>& arguments, bool wait);
};
