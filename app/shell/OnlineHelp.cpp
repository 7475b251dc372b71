#include "OnlineHelp.h"

#include "FoliosetSettings.h"
#include "LinuxBoardSettingCache.h"
#include "LinuxLanguageTools.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>

namespace {

const wchar_t kProject[] = L"folioset";
const wchar_t kVersion[] = L"11_0_0";
const HRESULT kHelpResult = static_cast<HRESULT>(0x80004005);

CAtlString helpHost()
{
    QSettings settings;
    return CAtlString(settings.value(FoliosetSettings::OnlineHelpHostKey, FoliosetSettings::OnlineHelpHostDefault)
                          .toString());
}

OnlineHelpFailureReporter& failureReporter()
{
    static OnlineHelpFailureReporter reporter;
    return reporter;
}

void reportFailure(const QString& reason, const QString& url)
{
    if (failureReporter()) {
        failureReporter()(reason, url);
        return;
    }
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
    const QString url = OnlineHelpUrl(context, project, version, language);
    // Runs on its own; it goes away when the opener ends.
    auto* opener = new QProcess;
    QObject::connect(opener, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), opener,
                     [opener, url](int code, QProcess::ExitStatus status) {
                         // The opener answers 3 when it finds no program for web pages.
                         if (status != QProcess::NormalExit || code != 0)
                             reportFailure(code == 3 ? QApplication::translate("OnlineHelp", "no web browser was found.")
                                                     : QApplication::translate("OnlineHelp",
                                                                               "the web browser reported an error."),
                                           url);
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, url](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        reportFailure(QApplication::translate("OnlineHelp", "the program that opens web pages (xdg-open) is missing."),
                      url);
        opener->deleteLater();
    });
    opener->start(QStringLiteral("xdg-open"), QStringList() << url, QIODevice::ReadWrite);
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
