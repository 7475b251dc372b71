/*
 * Turns the build information into Qt strings and composes the online help address, which
 * DisplayHelp hands to the desktop.
 */
#include "AboutBoxUtil.h"

#include "BuildVersion.h"

#include <QDesktopServices>
#include <QSettings>
#include <QUrl>

const char* const ONLINE_HELP_HOST_KEY = "OnlineHelpHost";
const char* const ONLINE_HELP_HOST_DEFAULT = "help.orveltech.com";

QString CAboutBoxUtil::getBuildDate()
{
    return QString::fromLatin1(buildDate());
}

QString CAboutBoxUtil::getBuildVersionNumber()
{
    return QString::fromLatin1(buildVersionNumber());
}

QString HelpAddress(const CAtlString& topic)
{
    QSettings settings;
    // The default host applies only when the setting is absent. The setting is read on each call,
    // so a change takes effect with the next help request.
    QString host = settings.value(QLatin1String(ONLINE_HELP_HOST_KEY), QLatin1String(ONLINE_HELP_HOST_DEFAULT)).toString();
    QString address = QStringLiteral("http") + QStringLiteral("://") + host + QStringLiteral("/") +
                      QString(GetLanguage()) + QStringLiteral("/") + QStringLiteral("linux") + QStringLiteral("/help/") +
                      QStringLiteral("folioset") + QStringLiteral("/") + QStringLiteral("11_0_0") + QStringLiteral("/") +
                      QStringLiteral("index.htm");
    // A topic becomes the fragment of the index page, so the topic pens adds #pens; an empty topic
    // leaves the address without one.
    if (!topic.IsEmpty())
        address += QStringLiteral("#") + QString(topic);
    return address;
}

bool DisplayHelp(CAtlString topic, unsigned int, int, CAtlString)
{
    return QDesktopServices::openUrl(QUrl(HelpAddress(topic)));
}

CAtlString GetLanguage()
{
    return CAtlString(L"english");
}

bool DisplayFoliosetTutorial(unsigned long, unsigned int)
{
    return true;
}
