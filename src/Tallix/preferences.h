// Tallix::Preferences: the preferences that the runtime shares with the other
// response-system programs (key paths, value names, defaults), typed reads and
// writes over the registry-style preferences, and the few values computed
// from them.
#pragma once

#include "stringbuffer.h"

class COrvelFilePath;

namespace Tallix {
namespace Preferences {

// The preference domain handed to the registry-style functions.
extern const unsigned short* const File;
extern const unsigned short* const Path;
extern const unsigned short* const ClavernoPath;
extern const unsigned short* const SoftwareServicePath;

namespace Languages {
extern const unsigned short* const LanguageSetup;
extern const unsigned short* const LanguagesFolderKey;
// Product keys of the companion products below LanguageSetup.
extern const unsigned short* const FoliosetProductKey;
extern const unsigned short* const TallixProductKey;
} // namespace Languages

namespace Install {
extern const unsigned short* const Key;
extern const unsigned short* const Manager;
extern const unsigned short* const Clicker;
extern const unsigned short* const Tray;
extern const unsigned short* const SoftwareService;
extern const unsigned short* const HardwareService;
extern const unsigned short* const TallixPath;
extern const unsigned short* const TallixSetupToolPath;
extern const unsigned short* const TallixSupportPath;
} // namespace Install

namespace ClassList {
extern const unsigned short* const Key;
extern const unsigned short* const File1;
extern const unsigned short* const File2;
extern const unsigned short* const File3;
extern const unsigned short* const File4;
extern const unsigned short* const LastOpenedDir;
extern const unsigned short* const OpenFileArg;
} // namespace ClassList

namespace Settings {
extern const unsigned short* const Key;
extern const unsigned short* const AlertLogOn;
extern const unsigned short* const AlertLogOff;
extern const unsigned short* const AlertRaisedHand;
extern const unsigned short* const AlertClickerLowBattery;
extern const unsigned short* const AlertClickerPoorSignal;
extern const unsigned short* const PoorSignalStrength;
extern const unsigned short* const ExportResultsToCSVDefaults;

// The threshold is read from the preferences at most once per process.
extern int m_iPoorSignalStrength;
extern bool m_bPoorSignalStrengthSet;
int GetPoorSignalStrength();
} // namespace Settings

namespace SoftwareService {
extern const unsigned short* const Key;
extern const unsigned short* const NetworkName;
extern const unsigned short* const DefaultFeedback;
extern const unsigned short* const Logging;
extern const unsigned short* const HistoryFile;
extern const unsigned short* const TransactionLogFile;
extern const unsigned short* const DefaultHistoryFileName;
extern const unsigned short* const DefaultTransactionLogFileName;
extern const unsigned short* const Uri;
extern const unsigned short* const DefaultUri;
extern const unsigned short* const HttpPort;
extern const unsigned short* const HttpsPort;
extern const unsigned short* const BasePort;
extern const unsigned short* const BaseFilePort;
extern const unsigned short* const SecureBasePort;
extern const unsigned short* const DefaultBasePort;
extern const unsigned short* const DefaultBaseFilePort;
extern const unsigned short* const DefaultSecureBasePort;
extern const unsigned short* const Certificate;
extern const unsigned short* const PrivateKey;
extern const unsigned short* const DefaultCertificate;
extern const unsigned short* const DefaultPrivateKey;
extern const unsigned short* const AllowAnon;
extern const unsigned short* const CertificateFolder;
extern const unsigned short* const DefaultCertificateFolder;
extern const unsigned short* const TallixQNServerHost;
extern const unsigned short* const TallixQNServerPath;
extern const unsigned short* const TallixQNWebsite;
extern const unsigned short* const CurrentBasePort;
extern const unsigned short* const CurrentFilePort;
extern const unsigned short* const CurrentSecureBasePort;
extern const unsigned short* const PowerSaveGrace;
extern const unsigned short* const PoorSignalization;
extern const unsigned short* const TurnOffDelay;

const int DefaultHttpPort = 23456;
const int DefaultFileHttpPort = 23458;
const int DefaultHttpsPort = 23457;
const int DefaultPowerSaveGrace = 90;
const int DefaultPoorSignalization = 45;
const int DefaultTurnOffDelay = 10800;

// HTTP on the local machine at the port the running service announced.
StringBuffer GetUri();
COrvelFilePath GetLogFilePath();
// The same folder, with "(yyyy-mm-dd)" of today (UTC) after the base name.
COrvelFilePath GetNewLogFilePath(const COrvelFilePath& path);
} // namespace SoftwareService

namespace HardwareService {
extern const unsigned short* const Key;
extern const unsigned short* const BaudRate;
extern const unsigned short* const BackgroundActiveDuration;
extern const unsigned short* const BackgroundEnergyDuration;
extern const unsigned short* const BackgroundScanInterval;
extern const unsigned short* const ActiveDuration;
extern const unsigned short* const EnergyDuration;
extern const unsigned short* const ScanThresholdGoodPoor;
extern const unsigned short* const ScanThresholdExcellentGood;
extern const unsigned short* const ChannelAnalysis;
extern const unsigned short* const ChannelAnalysisFrequency;

const int DefaultBaudRate = 19200;
const int DefaultBackgroundActiveDuration = 7;
const int DefaultBackgroundEnergyDuration = 6;
const int DefaultBackgroundScanInterval = 7;
const int MaxQuestionsPerQuiz = 40;
const int DefaultActiveDuration = 6;
const int DefaultEnergyDuration = 5;
const int DefaultScanThresholdGoodPoor = 25;
const int DefaultScanThresholdExcellentGood = 1;
const int DefaultChannelAnalysis = 0;
const int DefaultChannelAnalysisFrequency = 5;

// 2 below the first threshold, 1 below the second, else 0; -1 for an empty
// reading or thresholds that are not exactly two numbers.
int GetRfChEdRating(const unsigned short* reading, const unsigned short* thresholds);
} // namespace HardwareService

namespace TallixTeacher {
extern const unsigned short* const Key;
extern const unsigned short* const BasicMode;
extern const unsigned short* const PageToOpen;
} // namespace TallixTeacher

namespace AttendanceCoordinator {
extern const unsigned short* const ConnectionInfo;
} // namespace AttendanceCoordinator

namespace FoliosetInstall {
extern const unsigned short* const Key;
extern const unsigned short* const Value;
extern const wchar_t* const File;
} // namespace FoliosetInstall

// userScope false is the machine-wide scope. Null texts count as empty.
int ReadIntegerValue(bool userScope, const unsigned short* domain, const unsigned short* keyPath,
                     const unsigned short* valueName, int defaultValue);
bool WriteIntegerValue(bool userScope, const unsigned short* domain, const unsigned short* keyPath,
                       const unsigned short* valueName, int value);
StringBuffer ReadStringValue(bool userScope, const unsigned short* domain, const unsigned short* keyPath,
                             const unsigned short* valueName, const unsigned short* defaultValue);
bool WriteStringValue(bool userScope, const unsigned short* domain, const unsigned short* keyPath,
                      const unsigned short* valueName, const unsigned short* value);

} // namespace Preferences
} // namespace Tallix
