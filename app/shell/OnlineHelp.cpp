/*
 * Builds the address of a help page from the host setting, the language and the caller's parts,
 * then hands it to the desktop's opener. The shorter overloads each fill in a default and pass on
 * to the longest, which does the work. A failure comes back through a callback and goes to the
 * replaceable reporter or, without one, to a message box.
 */
#include "OnlineHelp.h"

#include "DesktopInfo.h"
#include "FoliosetSettings.h"
#include "LinuxBoardSettingCache.h"
#include "LinuxLanguageTools.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>

namespace {

const wchar_t kProject[] = L"folioset";
const wchar_t kVersion[] = L"11_0_0";
const HRESULT kHelpResult = static_cast<HRESULT>(0x80004005);

CAtlString helpHost()
{
    // Read at every call, so a changed host applies to the next address.
    QSettings settings;
    return CAtlString(settings.value(FoliosetSettings::OnlineHelpHostKey, FoliosetSettings::OnlineHelpHostDefault)
                          .toString());
}

OnlineHelpFailureReporter& failureReporter()
{
    // Made on first use and returned by reference, so that the setter can assign to it.
    static OnlineHelpFailureReporter reporter;
    return reporter;
}

void reportFailure(const QString& reason, const QString& url)
{
    if (failureReporter()) {
        failureReporter()(reason, url);
        return;
    }
    // The two-argument arg fills both places in one pass, so a percent sign in the reason or the
    // address is not taken for a place marker.
    QMessageBox::warning(QApplication::activeWindow(), QApplication::translate("OnlineHelp", "Help"),
                         QApplication::translate("OnlineHelp", "The help could not be opened: %1\n\nIt is at %2")
                             .arg(reason, url));
}

} // namespace

void SetOnlineHelpFailureReporter(OnlineHelpFailureReporter reporter)
{
    failureReporter() = std::move(reporter);
}

CAtlString OnlineHelpLanguage()
{
    CORVELLanguageSettingsCache* cache = CORVELLanguageSettingsCache::GetInstance(CAtlString());
    // Without a cache the language ID is 0.
    return CLanguageTools::GetLocaleName(cache ? cache->GetCurrentUserLanguageID() : 0);
}

CAtlString OnlineHelpUrl(CAtlString context, CAtlString project, CAtlString version, CAtlString language)
{
    // Nothing is escaped: the server expects the parts as they are.
    CAtlString url = CAtlString(L"http://") + helpHost() + L"/redirect/";
    url += L"?lang=";
    url += language;
    url += L"&project=";
    url += project;
    url += L"&version=";
    url += version;
    url += L"&system=";
    url += L"linux";
    if (!context.IsEmpty()) {
        // Cuts the extension and all that follows it: "intro.htm#top" becomes "intro". A context
        // that begins with ".htm" is kept whole, as cutting it would leave nothing.
        const int htm = context.Find(L".htm");
        if (htm > 0)
            context.Delete(htm, context.GetLength() - htm);
        url += L"&context=";
        url += context;
    }
    return url;
}

CAtlString OnlineHelpUrl(CAtlString context)
{
    return OnlineHelpUrl(context, CAtlString(kProject), CAtlString(kVersion), OnlineHelpLanguage());
}

HRESULT DisplayOnlineHelp(CAtlString context, CAtlString project, CAtlString version, CAtlString language)
{
    // The callback may run after this function has returned, so it captures the address by value.
    const QString url = OnlineHelpUrl(context, project, version, language);
    // Runs on its own; it goes away when the opener ends.
    DesktopInfo::openWebAddress(url, [url](const QString& reason) { reportFailure(reason, url); });
    return kHelpResult;
}

HRESULT DisplayOnlineHelp(CAtlString context, CAtlString project, CAtlString version)
{
    return DisplayOnlineHelp(context, project, version, OnlineHelpLanguage());
}

HRESULT DisplayOnlineHelp(CAtlString context, CAtlString project)
{
    return DisplayOnlineHelp(context, project, CAtlString(kVersion));
}

HRESULT DisplayOnlineHelp(CAtlString context)
{
    return DisplayOnlineHelp(context, CAtlString(kProject));
}

HRESULT DisplayOnlineHelp()
{
    return DisplayOnlineHelp(CAtlString());
}
