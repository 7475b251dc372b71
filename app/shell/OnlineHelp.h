// Online help: the address of a help page on the help server, and opening it
// with the desktop's opener. The server's host is the setting
// FoliosetSettings::OnlineHelpHostKey.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"

#include <functional>

#include <QString>

CAtlString OnlineHelpUrl(CAtlString context, CAtlString project, CAtlString version, CAtlString language);
CAtlString OnlineHelpUrl(CAtlString context);
// The locale code of the user's interface language.
CAtlString OnlineHelpLanguage();

// Each opens the page with "xdg-open" without waiting and answers
// 0x80004005 whatever happens; callers ignore the result. When the opener
// cannot start, or ends reporting that it failed, the user is told why
// through the failure reporter.
HRESULT DisplayOnlineHelp(CAtlString context, CAtlString project, CAtlString version, CAtlString language);
HRESULT DisplayOnlineHelp(CAtlString context, CAtlString project, CAtlString version);
HRESULT DisplayOnlineHelp(CAtlString context, CAtlString project);
HRESULT DisplayOnlineHelp(CAtlString context);
HRESULT DisplayOnlineHelp();

// Tells the user that the help page at the address could not be opened, and
// why. By default a warning box over the active window; tests replace it.
// An empty function restores the default.
using OnlineHelpFailureReporter = std::function<void(const QString& reason, const QString& url)>;
void SetOnlineHelpFailureReporter(OnlineHelpFailureReporter reporter);
