#include "preferences.h"

#include "format.h"
#include "tags.h"

#include "Preference.h"
#include "orvelfileutils.h"

namespace Tallix {
namespace Preferences {

const unsigned short* const File = U16(u"Tallix");
const unsigned short* const Path = U16(u"Software\\Orvel Technologies\\Tallix");
const unsigned short* const ClavernoPath = U16(u"Software\\Orvel Technologies\\Claverno");
const unsigned short* const SoftwareServicePath = U16(u"Software\\Orvel Technologies\\Tallix\\SoftwareService");

namespace Languages {
const unsigned short* const LanguageSetup = U16(u"Software\\Orvel Technologies\\Dudorivo Vevir");
const unsigned short* const LanguagesFolderKey = U16(u"LanguagesFolder");
const unsigned short* const FoliosetProductKey = U16(u"Folioset");
const unsigned short* const TallixProductKey = U16(u"Tallix");
} // namespace Languages

namespace Install {
const unsigned short* const Key = U16(u"Install Information");
const unsigned short* const Manager = U16(u"ManagerPath");
const unsigned short* const Clicker = U16(u"ClickerPath");
const unsigned short* const Tray = U16(u"TrayPath");
const unsigned short* const SoftwareService = U16(u"SoftwareServicePath");
const unsigned short* const HardwareService = U16(u"HardwareServicePath");
const unsigned short* const TallixPath = U16(u"TallixPath");
const unsigned short* const TallixSetupToolPath = U16(u"SetupToolPath");
const unsigned short* const TallixSupportPath = U16(u"TallixSupportPath");
} // namespace Install

namespace ClassList {
const unsigned short* const Key = U16(u"Class List");
const unsigned short* const File1 = U16(u"RecentFile1");
const unsigned short* const File2 = U16(u"RecentFile2");
const unsigned short* const File3 = U16(u"RecentFile3");
const unsigned short* const File4 = U16(u"RecentFile4");
const unsigned short* const LastOpenedDir = U16(u"LastOpenedDir");
const unsigned short* const OpenFileArg = U16(u"OpenFileArg");
} // namespace ClassList

namespace Settings {
const unsigned short* const Key = U16(u"Settings");
const unsigned short* const AlertLogOn = U16(u"AlertLogOn");
const unsigned short* const AlertLogOff = U16(u"AlertLogOff");
const unsigned short* const AlertRaisedHand = U16(u"AlertRaisedHand");
const unsigned short* const AlertClickerLowBattery = U16(u"AlertClickerLowBattery");
const unsigned short* const AlertClickerPoorSignal = U16(u"AlertClickerPoorSignal");
const unsigned short* const PoorSignalStrength = U16(u"PoorSignalStrength");
const unsigned short* const ExportResultsToCSVDefaults = U16(u"ExportResultsToCSVDefaults");

int m_iPoorSignalStrength = 5;
bool m_bPoorSignalStrengthSet = false;
} // namespace Settings

namespace SoftwareService {
const unsigned short* const Key = U16(u"SoftwareService");
const unsigned short* const NetworkName = U16(u"NetworkName");
const unsigned short* const DefaultFeedback = U16(u"DefaultFeedback");
const unsigned short* const Logging = U16(u"Logging");
const unsigned short* const HistoryFile = U16(u"HistoryFile");
const unsigned short* const TransactionLogFile = U16(u"TransactionLogFile");
const unsigned short* const DefaultHistoryFileName = U16(u"TallixSoftwareService.history.xml");
const unsigned short* const DefaultTransactionLogFileName = U16(u"TallixSoftwareServiceTransactions.log");
const unsigned short* const Uri = U16(u"Uri");
const unsigned short* const DefaultUri = U16(u"http://localhost:23456");
const unsigned short* const HttpPort = U16(u"HttpPort");
const unsigned short* const HttpsPort = U16(u"HttpsPort");
const unsigned short* const BasePort = U16(u"BasePort");
const unsigned short* const BaseFilePort = U16(u"FilePort");
const unsigned short* const SecureBasePort = U16(u"SecureBasePort");
const unsigned short* const DefaultBasePort = U16(u"23456");
const unsigned short* const DefaultBaseFilePort = U16(u"23458");
const unsigned short* const DefaultSecureBasePort = U16(u"23457");
const unsigned short* const Certificate = U16(u"Certificate");
const unsigned short* const PrivateKey = U16(u"PrivateKey");
const unsigned short* const DefaultCertificate = U16(u"dh");
const unsigned short* const DefaultPrivateKey = U16(u"");
const unsigned short* const AllowAnon = U16(u"AllowAnon");
const unsigned short* const CertificateFolder = U16(u"CertificateFolder");
const unsigned short* const DefaultCertificateFolder = U16(u"");
const unsigned short* const TallixQNServerHost = U16(u"TallixQNServerHost");
const unsigned short* const TallixQNServerPath = U16(u"TallixQNServerPath");
const unsigned short* const TallixQNWebsite = U16(u"TallixQNWebsite");
const unsigned short* const CurrentBasePort = U16(u"CurrentBasePort");
const unsigned short* const CurrentFilePort = U16(u"CurrentFilePort");
const unsigned short* const CurrentSecureBasePort = U16(u"CurrentSecureBasePort");
const unsigned short* const PowerSaveGrace = U16(u"PowerSaveGrace");
const unsigned short* const PoorSignalization = U16(u"PoorSignalization");
const unsigned short* const TurnOffDelay = U16(u"TurnOffDelay");
} // namespace SoftwareService

namespace HardwareService {
const unsigned short* const Key = U16(u"HardwareService");
const unsigned short* const BaudRate = U16(u"BaudRate");
const unsigned short* const BackgroundActiveDuration = U16(u"BackgroundActiveDuration");
const unsigned short* const BackgroundEnergyDuration = U16(u"BackgroundEnergyDuration");
const unsigned short* const BackgroundScanInterval = U16(u"BackgroundScanInterval");
const unsigned short* const ActiveDuration = U16(u"ActiveDuration");
const unsigned short* const EnergyDuration = U16(u"EnergyDuration");
const unsigned short* const ScanThresholdGoodPoor = U16(u"ScanThresholdGoodPoor");
const unsigned short* const ScanThresholdExcellentGood = U16(u"ScanThresholdExcellentGood");
const unsigned short* const ChannelAnalysis = U16(u"ChannelAnalysis");
const unsigned short* const ChannelAnalysisFrequency = U16(u"ChannelAnalysisFrequency");
} // namespace HardwareService

namespace TallixTeacher {
const unsigned short* const Key = U16(u"TallixTeacher");
const unsigned short* const BasicMode = U16(u"BasicMode");
const unsigned short* const PageToOpen = U16(u"PageToOpen");
} // namespace TallixTeacher

namespace AttendanceCoordinator {
const unsigned short* const ConnectionInfo = U16(u"ConnectionInfo");
} // namespace AttendanceCoordinator

namespace FoliosetInstall {
const unsigned short* const Key = U16(u"Software\\Orvel Technologies\\Folioset Software\\Install Information");
const unsigned short* const Value = U16(u"FoliosetExePath");
const wchar_t* const File = L"com.orveltech.folioset";
} // namespace FoliosetInstall

namespace {

CAtlString Wide(const unsigned short* text)
{
    return StringBuffer(text).CreateCAtlString();
}

int Scope(bool userScope)
{
    return userScope ? PREFERENCE_SCOPE_USER : PREFERENCE_SCOPE_SYSTEM;
}

StringBuffer Joined(const unsigned short* first, const unsigned short* second)
{
    StringBuffer key(first);
    key.append(u'\\');
    key.append(StringBuffer(second));
    return StringBuffer(static_cast<const icu::UnicodeString&>(key));
}

} // namespace

int ReadIntegerValue(bool userScope, const unsigned short* domain, const unsigned short* keyPath,
                     const unsigned short* valueName, int defaultValue)
{
    unsigned long status = 0;
    return GetPreferenceInt(Scope(userScope), Wide(keyPath), Wide(valueName), defaultValue, &status,
                            Wide(domain));
}

bool WriteIntegerValue(bool userScope, const unsigned short* domain, const unsigned short* keyPath,
                       const unsigned short* valueName, int value)
{
    return WritePreferenceInt(Scope(userScope), Wide(keyPath), Wide(valueName), value, Wide(domain)) ==
           PREFERENCE_OK;
}

StringBuffer ReadStringValue(bool userScope, const unsigned short* domain, const unsigned short* keyPath,
                             const unsigned short* valueName, const unsigned short* defaultValue)
{
    unsigned long status = 0;
    return StringBuffer(GetPreferenceString(Scope(userScope), Wide(keyPath), Wide(valueName),
                                            Wide(defaultValue), &status, Wide(domain)));
}

bool WriteStringValue(bool userScope, const unsigned short* domain, const unsigned short* keyPath,
                      const unsigned short* valueName, const unsigned short* value)
{
    return WritePreferenceString(Scope(userScope), Wide(keyPath), Wide(valueName), Wide(value), Wide(domain)) ==
           PREFERENCE_OK;
}

namespace Settings {

int GetPoorSignalStrength()
{
    if (m_bPoorSignalStrengthSet)
        return m_iPoorSignalStrength;
    const int value =
        ReadIntegerValue(false, File, Joined(Path, Key), PoorSignalStrength, -1);
    if (value != -1)
        m_iPoorSignalStrength = value;
    m_bPoorSignalStrengthSet = true;
    return m_iPoorSignalStrength;
}

} // namespace Settings

namespace SoftwareService {

StringBuffer GetUri()
{
    const int port = ReadIntegerValue(true, File, SoftwareServicePath, CurrentBasePort, DefaultHttpPort);
    StringBuffer uri("http://localhost:");
    uri.append(FormatInteger(port, FormattingStyles::Default));
    return StringBuffer(static_cast<const icu::UnicodeString&>(uri));
}

COrvelFilePath GetLogFilePath()
{
    StringBuffer folder = ReadStringValue(false, File, Joined(Path, Install::Key), Install::TallixPath, nullptr);
    folder.append(u'/');
    folder.append(StringBuffer(DefaultHistoryFileName));
    const StringBuffer fallback(static_cast<const icu::UnicodeString&>(folder));
    const StringBuffer file = ReadStringValue(false, File, Path, HistoryFile, fallback);
    return COrvelFilePath(file.CreateCAtlString());
}

COrvelFilePath GetNewLogFilePath(const COrvelFilePath& path)
{
    const CAtlString date = StringBuffer(CurrentTimestamp(0, 0).tempSubString(0, 10)).CreateCAtlString();
    const CAtlString whole = path.GetFilePathString();
    CAtlString result;
    // A bare file name stays in the current folder rather than moving to "/".
    if (whole.Find(L'/') >= 0)
        result = path.GetDirectoryPath().GetDirectoryPathString() + L"/";
    result += path.GetBaseFileName() + L"(" + date + L")" + path.GetFileExtension();
    return COrvelFilePath(result);
}

} // namespace SoftwareService

namespace HardwareService {

int GetRfChEdRating(const unsigned short* reading, const unsigned short* thresholds)
{
    if (IsEmptyString(reading))
        return -1;
    StringList pieces;
    Tokenize(thresholds, pieces, U16(u" "));
    if (pieces.Count != 2)
        return -1;
    const int value = ParseInteger(reading);
    if (value < ParseInteger(pieces[0]))
        return 2;
    if (value < ParseInteger(pieces[1]))
        return 1;
    return 0;
}

} // namespace HardwareService

} // namespace Preferences
} // namespace Tallix
