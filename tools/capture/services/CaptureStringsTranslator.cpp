// The capture tool's translator over the string resources.
#include "CaptureStringsTranslator.h"

#include "CaptureTranslatorLoader.h"
#include "LinuxLanguageTools.h"
#include "ResourceManagerFactory.h"
#include "ResourceManagerLinux.h"
#include "utf8utils.h"
#include "orvelfileutils.h"

namespace capture
{

QStringsTranslator::QStringsTranslator(QObject* parent) : QTranslator(parent)
{
}

bool QStringsTranslator::load(const QString& locale, const QString& resourceName, const QString& languagesFolder,
                              const QString& /*unused1*/, const QString& /*unused2*/)
{
    const DWORD langID = static_cast<DWORD>(GetLangId(CAtlString(locale)));
    QString resourceFolder = languagesFolder;
    if (!languagesFolder.contains(QLatin1String("Languages"), Qt::CaseInsensitive))
        resourceFolder = languagesFolder + QStringLiteral("Languages/");

    const COrvelDirectoryPath folder(resourceFolder);
    if (!CResourceManagerFactory::Initialize(langID, folder, CAtlString(resourceName)))
        return false;
    // An untranslated product must not hide the texts behind an empty table.
    COrvelDirectoryPath localeFolder = folder;
    localeFolder.AddDirectoryToPath(CLanguageTools::GetLocaleName(langID));
    const COrvelFilePath strings = localeFolder.CreateFilePath(CAtlString(resourceName) + L".strings");
    return strings.FileExists() && strings.GetFileSize() > 0;
}

QString QStringsTranslator::translate(const char* /*context*/, const char* sourceText,
                                      const char* /*disambiguation*/, int /*n*/) const
{
    if (!sourceText)
        return QString();
    const CAtlString text = MakeWideStringFromUTF8String(CAtlStringA(sourceText));
    auto* manager = static_cast<CResourceManagerLinux*>(CResourceManagerFactory::GetResourceManager());
    CAtlString translation;
    if (manager->FindExactTranslation(text, translation))
        return translation;
    return text;
}

bool QStringsTranslator::isEmpty() const
{
    return false;
}

} // namespace capture
