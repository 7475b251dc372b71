#include "BoardToolsLauncher.h"

namespace {

CBoardToolsLauncher::Starter& starter()
{
    static CBoardToolsLauncher::Starter current;
    return current;
}

} // namespace

bool CBoardToolsLauncher::StartKeyboard(const wchar_t* keyboardLayout, bool wait)
{
    std::vector<std::wstring> arguments;
    if (keyboardLayout)
        arguments.push_back(keyboardLayout);
    return start(Keyboard, arguments, wait);
}

bool CBoardToolsLauncher::StartWelcomeCenter(bool wait)
{
    return start(WelcomeCenter, std::vector<std::wstring>(), wait);
}

bool CBoardToolsLauncher::StartLanguageSetup(const wchar_t* locale, bool wait)
{
    return start(LanguageSetup, std::vector<std::wstring>(1, locale ? locale : L""), wait);
}

void CBoardToolsLauncher::SetStarter(Starter newStarter)
{
    starter() = std::move(newStarter);
}

bool CBoardToolsLauncher::start(Tool tool, const std::vector<std::wstring>& arguments, bool wait)
{
    const Starter current = starter();
    return current ? current(tool, arguments, wait) : false;
}
