// Lookups in languages.xml and the system's interface language.
#include "LinuxLanguageTools.h"

#include "FileManipulator.h"
#include "OVLocale.h"
#include "orvelfileutils.h"
#include "Preference.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QString>
#include <QStringList>

#include "TiXmlCondenseWhiteSpaceScope.h"

#include <tinyxml.h>

#include <cstdio>
#include <memory>

namespace
{

QByteArray Utf8(const CAtlString& text)
{
    return QString(text).toUtf8();
}

// A null pointer, which TinyXML returns for an absent attribute, becomes an empty text.
CAtlString FromUtf8(const char* text)
{
    return CAtlString(QString::fromUtf8(text ? text : ""));
}

// Success guarantees a root element, so callers may use RootElement() without a check. An empty
// path, a failed read, a parse error and a document without elements all give false.
bool LoadLanguagesXML(const CAtlString& path, TiXmlDocument& document)
{
    CAtlStringA text;
    if (path.IsEmpty() || FAILED(CFileManipulator::ReadAsciiFileIntoAsciiString(COrvelFilePath(path), text, nullptr)))
        return false;
    document.Parse(text, nullptr, TIXML_ENCODING_UTF8);
    return !document.Error() && document.RootElement() != nullptr;
}

// Pads to at least four upper-case digits: 1036 becomes "040C" and 9 becomes "0009". Lookups
// compare this as text, ignoring case but not padding, so the ID attributes must be written in the
// same form to be found.
CAtlString HexID(DWORD langID)
{
    CAtlString text;
    text.Format(L"%.4X", langID);
    return text;
}

// Leaves the value untouched on failure, so the caller's initial value serves as the default.
// Parsing stops at the first character that is not a hexadecimal digit and ignores the rest.
bool ReadHexAttribute(const TiXmlElement* element, const char* name, DWORD& value)
{
    const char* text = element->Attribute(name);
    unsigned int parsed = 0;
    if (!text || sscanf(text, "%x", &parsed) != 1)
        return false;
    value = parsed;
    return true;
}

// The code goes into the path as it is, so it must have passed IsPlainLocaleCode first.
CAtlString MarkerFile(const CAtlString& folder, const CAtlString& code)
{
    CAtlString path;
    path.Format(L"%s\\Languages\\", static_cast<const wchar_t*>(folder));
    path += code;
    path += L".xml";
    return COrvelFilePath(path).GetFilePathString();
}

struct ICULocale
{
    DWORD langID;
    const wchar_t* locale;
};

// Searched from the top, and the first row with the id wins. Ids without a row take the Code
// attribute of languages.xml instead.
const ICULocale kICULocales[] = {
    {9, L"en_US"},      {4105, L"en_US"},      {1033, L"en_US"},      {1025, L"ar_SA"},
    {1069, L"eu_ES"},   {1027, L"ca_ES"},      {2052, L"zh_Hans_CN"}, {1028, L"zh_Hant_TW"},
    {1029, L"cs_CZ"},   {1030, L"da_DK"},      {1043, L"nl_NL"},      {1031, L"de_DE"},
    {4105, L"en_US"},   {2057, L"en_GB"},      {1061, L"et_EE"},      {1035, L"fi_FI"},
    {1036, L"fr_FR"},   {1110, L"gl_ES"},      {1038, L"hu_HU"},      {2108, L"ga_IE"},
    {1040, L"it_IT"},   {1041, L"ja_JP"},      {1042, L"ko_KR"},      {1063, L"lt_LT"},
    {1044, L"nb_NO"},   {1046, L"pt_BR"},      {2070, L"pt_PT"},      {1048, L"ro_RO"},
    {3082, L"es_ES"},   {1053, L"sv_SE"},      {1055, L"tr_TR"},      {1049, L"ru_RU"},
    {1058, L"uk_UA"},   {1106, L"cy_GB"},      {145, L"en_US"},       {1032, L"el_GR"},
    {1045, L"pl_PL"},   {13, L"he_IL"},        {1081, L"hi_IN"},      {1065, L"fa_IR"},
    {2058, L"es_MX"},   {63, L"kk_KZ"},        {15, L"is_IS"},        {62, L"ms"},
    {65, L"sw"},        {1060, L"sl_SI"},      {1153, L"en_US"},      {28, L"sq_AL"},
    {47, L"mk_MK"},     {16442, L"ca_ES"},     {1062, L"lv_LV"},      {27, L"sk_SK"},
    {26, L"hr_HR"},
};

// Serves both as the answer when no system language can be determined and as the id of the English
// entry that heads the list of installed languages.
const DWORD kDefaultLanguageID = 4105;

} // namespace

// A static inside the function is built on first use, so the path is ready even for a call made
// while other globals are still being initialised. The result is a reference because the two
// setters write through it.
CAtlString& CLanguageTools::GetOverridePath()
{
    static CAtlString overridePath;
    return overridePath;
}

void CLanguageTools::OverrideLanguagesXMLPath(const CAtlString& folder)
{
    GetOverridePath() = folder;
}

void CLanguageTools::ResetOverrideLanguagesXMLPath()
{
    GetOverridePath().Empty();
}

CAtlString CLanguageTools::GetMasterLanguagesXMLFile()
{
    // An override is final: the file is not checked for here, and the install locations are not
    // tried if it is missing. The lookup then fails when the file is loaded.
    if (!GetOverridePath().IsEmpty())
        return GetOverridePath() + L"/languages.xml";

    struct Source
    {
        const wchar_t* key;
        const wchar_t* value;
    } const sources[] = {
        {L"Software\\Orvel Technologies\\Dudorivo Vevir", L"Path"},
        {L"Software\\Orvel Technologies\\Folioset Software\\Install Information", L"FoliosetExePath"},
        {L"Software\\Orvel Technologies\\Orvel Board Drivers\\Install Information", L"Drivers Directory"},
    };
    // Tried in order, and the first location whose file exists wins.
    for (const Source& source : sources)
    {
        unsigned long status = 0;
        CAtlString folder = GetPreferenceString(0, source.key, source.value, CAtlString(), &status);
        COrvelFilePath candidate(folder + L"/Languages/languages.xml");
        if (candidate.FileExists())
            return candidate.GetFilePathString();
    }
    return CAtlString();
}

bool CLanguageTools::FindAttributeInLanguagesXML(const CAtlString& key, const CAtlString& keyAttribute,
                                                 const CAtlString& wantedAttribute, CAtlString& value)
{
    // Only the installed file is read, never one that happens to lie in the
    // working folder.
    TiXmlDocument document;
    // The file is located, read and parsed again on each lookup, so a changed file or override
    // takes effect at once, but a loop of lookups pays for the parsing each time.
    if (!LoadLanguagesXML(GetMasterLanguagesXMLFile(), document))
        return false;

    const QByteArray keyName = Utf8(keyAttribute);
    const QByteArray wantedName = Utf8(wantedAttribute);
    bool found = false;
    for (const TiXmlElement* entry = document.RootElement()->FirstChildElement(); entry;
         entry = entry->NextSiblingElement())
    {
        const char* keyValue = entry->Attribute(keyName.constData());
        // An entry without the key attribute compares as an empty text, so it can match only an
        // empty key.
        if (FromUtf8(keyValue).CompareNoCase(key) != 0)
            continue;
        // A matching entry that lacks the wanted attribute still counts as found and gives an
        // empty value.
        value = FromUtf8(entry->Attribute(wantedName.constData()));
        found = true;  // the last matching entry wins
    }
    return found;
}

CAtlString CLanguageTools::GetAttributeFromLanguagesXML(const CAtlString& key, const CAtlString& keyAttribute,
                                                        const CAtlString& wantedAttribute)
{
    CAtlString value;
    // The key comes back only when no entry matched. A match without the wanted attribute gives an
    // empty text, so callers can meet either case.
    if (!FindAttributeInLanguagesXML(key, keyAttribute, wantedAttribute, value))
        return key;
    return value;
}

CAtlString CLanguageTools::GetAttributeFromLanguagesXML(DWORD langID, const CAtlString& wantedAttribute)
{
    return GetAttributeFromLanguagesXML(HexID(langID), L"ID", wantedAttribute);
}

CAtlString CLanguageTools::GetLocaleName(DWORD langID)
{
    return GetAttributeFromLanguagesXML(langID, L"Code");
}

CAtlString CLanguageTools::GetLangDescription(DWORD langID, bool native)
{
    return GetAttributeFromLanguagesXML(langID, native ? L"NativeName" : L"EnglishName");
}

// Despite the name, the result is the ID attribute, a hexadecimal text, of the entry with this
// locale code. GetLangId turns it into a number.
CAtlString CLanguageTools::GetLangCode(const CAtlString& code)
{
    return GetAttributeFromLanguagesXML(code, L"Code", L"ID");
}

DWORD CLanguageTools::GetLangId(const CAtlString& code)
{
    // An unlisted code comes back as itself: the "%.4X" text of an id stored
    // before languages.xml was in reach ("040C") reads as that id.
    return AsciiHexToLangID(GetLangCode(code));
}

// Works digit by digit: "040C" runs through 0, 4 and 64 to 1036. One character that is not a
// hexadecimal digit makes the whole result 0, so a "0x" prefix is not accepted. An empty text also
// gives 0, and digits beyond the width of a DWORD push out the leading ones.
DWORD CLanguageTools::AsciiHexToLangID(const CAtlString& text)
{
    DWORD value = 0;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const wchar_t c = text[i];
        DWORD digit;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else
            return 0;
        value = value * 16 + digit;
    }
    return value;
}

CAtlString CLanguageTools::GetLocaleID4ICU(DWORD langID)
{
    for (const ICULocale& row : kICULocales)
        if (row.langID == langID)
            return CAtlString(row.locale);
    // The fallback is a lookup in languages.xml, so an id known to neither comes back as
    // hexadecimal text rather than as a locale.
    return GetLocaleName(langID);
}

// Settles the language in steps: the choice stored for the product, else the desktop's or system's
// locale translated through languages.xml, else the default id. The result is at least 1, so
// callers can keep 0 for "not set".
DWORD CLanguageTools::GetSystemLanguageID()
{
    const QString application = QCoreApplication::applicationName();
    // Either the project name or one of two application names selects the Folioset settings. Any
    // other program uses those of Orvel Board.
    const bool folioset = OVLocale::GetProjectName() == QLatin1String("Folioset")
                          || application == QLatin1String("Orvel Folioset")
                          || application == QLatin1String("folioset");
    const CAtlString product = folioset ? L"Folioset" : L"Orvel Board";

    QString candidate;
    unsigned long status = 0;
    const CAtlString stored = GetPreferenceStringFromLanguageSetup(1, product, L"LanguageId", CAtlString(), &status);
    // A stored choice is already a hexadecimal id and skips the lookup in languages.xml. If it
    // turns out not to be a number, the default applies and the system's locale is not consulted.
    if (!stored.IsEmpty())
    {
        candidate = stored;
    }
    else
    {
        QString code;
        if (qEnvironmentVariableIsSet("KDE_FULL_SESSION"))
        {
            QSettings kde(QDir::homePath() + QStringLiteral("/.kde/share/config/kdeglobals"),
                          QSettings::NativeFormat);
            const QString languages = kde.value(QStringLiteral("Locale/Language")).toString();
            // The setting lists languages in order of preference, separated by colons: "fr:en_US"
            // gives "fr". When it is empty the code stays empty and the default id is used, since
            // the other branch is not tried in a KDE session.
            if (!languages.isEmpty())
                code = languages.split(QLatin1Char(':')).first();
        }
        else
        {
            OVLocale::GetSystemLocale(code);
        }
        CAtlString id;
        // Uses the lookup that reports a miss, not the one that returns its key. An unlisted "de"
        // handed back as itself would be read below as the hexadecimal number 222.
        if (!code.isEmpty() && FindAttributeInLanguagesXML(CAtlString(code), L"Code", L"ID", id))
            candidate = id;
    }

    bool ok = false;
    // An empty candidate, text that is not hexadecimal and a number too large for an int all clear
    // ok, which leads to the default.
    const int langID = candidate.toInt(&ok, 16);
    return ok && langID >= 1 ? static_cast<DWORD>(langID) : kDefaultLanguageID;
}

// Appends one record per usable entry of the folder's languages.xml and does not empty the list
// first. A missing or unreadable file, a parse error or a null list adds nothing, and the caller
// is not told which it was.
void CLanguageTools::GetORVELLanguageList(const CAtlString& folder, CAtlArray<LANG_INFO>* languages)
{
    CAtlString path;
    path.Format(L"%s\\Languages\\", static_cast<const wchar_t*>(folder));
    path += L"languages.xml";
    COrvelFilePath file(path);
    if (!file.FileExists())
        return;

    CAtlStringA text;
    if (FAILED(CFileManipulator::ReadAsciiFileIntoAsciiString(file, text, nullptr)))
        return;
    TiXmlDocument document;
    {
        // TinyXML keeps its white-space mode in one process-wide setting, so the block limits the
        // scope object's life to this parse.
        TiXmlCondenseWhiteSpaceScope condense(true);
        document.Parse(text, nullptr, TIXML_ENCODING_UTF8);
    }
    const TiXmlElement* root = document.RootElement();
    if (document.Error() || !root || !languages)
        return;

    for (const TiXmlElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement())
    {
        DWORD langID = 0;
        // A missing or unreadable ID leaves the 0 from above, and such entries are skipped.
        ReadHexAttribute(entry, "ID", langID);
        if (langID == 0)
            continue;
        LANG_INFO info;
        info.langID = langID;
        info.code = FromUtf8(entry->Attribute("Code"));
        // The code is checked before the marker path is built from it, and the order of the two
        // conditions ensures that. A code with separators or dots is listed as not installed,
        // without a look at the disk.
        info.installed = IsPlainLocaleCode(info.code)
                         && COrvelFilePath(MarkerFile(folder, info.code)).FileExists();
        // The name comes from the master languages.xml, not from the entry at hand, so an id that
        // the master file lacks is shown as its hexadecimal text. Each call parses that file
        // again.
        info.name = GetLangDescription(langID, true);
        languages->Add(info);
    }
}

// Replaces the list's contents with English followed by the entries whose marker file exists, in
// file order. English needs no marker, so the count returned is at least 1, even when the folder
// has no languages.xml. A null list gives -1.
int CLanguageTools::GetInstalledLanguages(const CAtlString& folder, CAtlArray<LANG_INFO>* languages)
{
    if (!languages)
        return -1;
    CAtlArray<LANG_INFO> all;
    GetORVELLanguageList(folder, &all);

    languages->RemoveAll();
    LANG_INFO english;
    english.langID = kDefaultLanguageID;
    english.installed = true;
    english.name = L"English(US)";
    english.code = L"en_US";
    languages->Add(english);
    for (size_t i = 0; i < all.GetCount(); ++i)
        if (all[i].installed)
            languages->Add(all[i]);
    return static_cast<int>(languages->GetCount());
}

// Tests explicit ASCII ranges, so accented letters fail whatever the process locale. An empty code
// is refused as well, since it would name a file called just ".xml".
bool CLanguageTools::IsPlainLocaleCode(const CAtlString& code)
{
    if (code.IsEmpty())
        return false;
    for (int i = 0; i < code.GetLength(); ++i)
    {
        const wchar_t c = code[i];
        const bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')
                           || c == L'_' || c == L'-';
        if (!plain)
            return false;
    }
    return true;
}

// Switches the application and organisation names for the length of one read and then puts them
// back. Both names are process-wide, so no other thread should read settings or names meanwhile.
CAtlString GetPreferenceStringFromLanguageSetup(int scope, const CAtlString& keyPath,
                                                const CAtlString& valueName,
                                                const CAtlString& defaultValue, unsigned long* status)
{
    const QString savedApplication = QCoreApplication::applicationName();
    const QString savedOrganisation = QCoreApplication::organizationName();
    QCoreApplication::setApplicationName(QStringLiteral("Dudorivo Vevir"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvel Technologies"));
    // The value is read into a local so that the names can be restored before returning.
    CAtlString value = GetPreferenceString(scope, keyPath, valueName, defaultValue, status);
    QCoreApplication::setApplicationName(savedApplication);
    QCoreApplication::setOrganizationName(savedOrganisation);
    return value;
}
