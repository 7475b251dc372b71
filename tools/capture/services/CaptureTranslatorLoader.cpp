// The capture tool's translator loading.
#include "CaptureTranslatorLoader.h"

#include "CaptureStringsTranslator.h"
#include "LinuxBoardSettingCache.h"
#include "LinuxLanguageTools.h"
#include "Preference.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSettings>

namespace capture
{

const char* const kFoliosetInstallKey = "Orvel Technologies/Folioset Software/Install Information/FoliosetExePath";
const char* const kBoardDriversInstallKey = "Orvel Technologies/Orvel Board Drivers/Install Information/Drivers Directory";
const char* const kBoardSoftwareProduct = "Telmaro";

namespace
{

const char kOrganisation[] = "Orvel Technologies";
const char kLanguageTool[] = "Dudorivo Vevir";

// The install-path store's folder for the key; empty when it has none.
void GetInstallPath(const QString& key, QString& path)
{
    QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, QLatin1String(kOrganisation), QString());
    settings.beginGroup(QStringLiteral("Software"));
    path = settings.value(key).toString();
    settings.endGroup();
}

// The locale code chosen for the product: the override locale when one is
// set, else the language the user chose in the language set-up, else the
// system's.
void GetLangCodeInLanguageSetup(const QString& productKey, QString& code)
{
    const QString overridden = ::OVLocale::GetOverrideLocale();
    if (!overridden.isEmpty())
    {
        code = overridden;
        return;
    }
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kOrganisation),
                       QLatin1String(kLanguageTool));
    settings.beginGroup(productKey);
    bool ok = false;
    int id = settings.value(QStringLiteral("LanguageId")).toString().toInt(&ok, 16);
    if (!ok)
        id = 0;
    settings.endGroup();
    if (id != 0)
        code = CLanguageTools::GetLocaleName(static_cast<DWORD>(id));
    else
        ::OVLocale::GetSystemLocale(code);
}

int LoadMainProductTranslator(CAtlString product)
{
    if (product.IsEmpty())
        product = L"Folioset";
    QString folder;
    GetInstallPath(QLatin1String(kFoliosetInstallKey), folder);
    if (product == L"Folioset")
        folder += QStringLiteral("/bin/Folioset/resources/Languages/");
    else
        folder += QStringLiteral("/Languages/");
    QString code;
    GetLangCodeInLanguageSetup(QStringLiteral("Folioset"), code);
    return OVLocale::InstallTranslator(code, product, folder) ? 1 : 0;
}

int LoadBoardSoftwareTranslator(CAtlString product)
{
    if (product.IsEmpty())
        product = kBoardSoftwareProduct;
    QString folder;
    GetInstallPath(QLatin1String(kBoardDriversInstallKey), folder);
    folder += QStringLiteral("/Languages/");
    QString code;
    GetLangCodeInLanguageSetup(QStringLiteral("Orvel Board"), code);
    return OVLocale::InstallTranslator(code, product, folder) ? 1 : 0;
}

QStringsTranslator& TheTranslator()
{
    // Installed once and kept for the life of the process.
    static QStringsTranslator translator;
    return translator;
}

} // namespace

int LoadTranslator(eOrvelAppGroup group, QApplication& /*application*/, CAtlString product)
{
    switch (static_cast<int>(group))
    {
    case eFoliosetToolApps:
        return LoadMainProductTranslator(product);
    case eOrvelBoardApps:
        return LoadBoardSoftwareTranslator(product);
    default:
        return 0;
    }
}

int GetLangId(CAtlString code)
{
    const QString id = ::OVLocale::GetAttributeFromLanguagesXML(code, QStringLiteral("Code"), QStringLiteral("ID"));
    return AsciiHexToLangID(CAtlString(id));
}

int AsciiHexToLangID(const wchar_t* text)
{
    int value = 0;
    for (const wchar_t* c = text; c && *c; ++c)
    {
        int digit;
        if (*c >= L'0' && *c <= L'9')
            digit = *c - L'0';
        else if (*c >= L'A' && *c <= L'F')
            digit = *c - L'A' + 10;
        else if (*c >= L'a' && *c <= L'f')
            digit = *c - L'a' + 10;
        else
            break;
        // Unsigned arithmetic: an overlong text wraps instead of overflowing.
        value = static_cast<int>(static_cast<unsigned>(value) * 16u + static_cast<unsigned>(digit));
    }
    return value;
}

bool OVLocale::InstallTranslator(const QString& locale, const QString& product, const QString& folder)
{
    if (product.isEmpty())
        return false;
    QStringsTranslator& translator = TheTranslator();
    if (!translator.load(locale, product, folder, QString(), QString()))
        return false;
    QCoreApplication::installTranslator(&translator);
    return true;
}

int OVLocale::LoadExplicitTranslator(const QString& application, const QString& /*unused*/, const QString& product,
                                     QApplication& /*app*/)
{
    QString folder;
    if (!GetPathForApp(folder, application, QStringLiteral("LanguagesFolder")))
        return 0;
    const QString code =
        CORVELLanguageSettingsCache::GetInstance(CAtlString())->GetCurrentUserLanguageLocaleCode();
    if (InstallTranslator(code, product, folder))
    {
        const bool rightToLeft =
            ::OVLocale::GetAttributeFromLanguagesXML(code, QStringLiteral("Code"), QStringLiteral("RightToLeft"))
            == QLatin1String("1");
        QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        return 1;
    }
    if (code.startsWith(QLatin1String("en")))
    {
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        return 1;
    }
    return 0;
}

QString OVLocale::GetCurrentLocaleDirName(const QString& /*unused*/)
{
    QString locale;
    ::OVLocale::GetSystemLocale(locale);
    return locale;
}

bool OVLocale::GetPathForApp(QString& out, const QString& application, const QString& valueName)
{
    out = GetPreferenceString(PREFERENCE_SCOPE_SYSTEM, CAtlString(application), CAtlString(valueName), CAtlString(),
                              nullptr);
    if (out.isEmpty())
        out = GetPreferenceString(PREFERENCE_SCOPE_USER, CAtlString(application), CAtlString(valueName),
                                  CAtlString(), nullptr);
    return !out.isEmpty();
}

} // namespace capture
