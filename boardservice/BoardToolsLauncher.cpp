/*
 * Finds, starts and talks to the programs that belong to the board software. The installed checks
 * and the start methods build a path from a folder in the system preferences, or from a fallback
 * folder, and a fixed program name. The starts then meet in LaunchExecutable, which splits the
 * argument text, hands a document to the desktop or skips a program that already runs, and passes
 * the rest to StartProcess. Running programs are reached through their windows: a Find method
 * looks one up by class name, and other methods post or send it a message. The only state shared
 * between launcher objects is the replaceable starter.
 */
#include "BoardToolsLauncher.h"

#include "IPCChannel.h"
#include "RunningProcesses.h"

#include "AppPathUtils.h"
#include "Preference.h"
#include "WinBase.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace {

// Preference keys, used by SystemPreference. The drivers key is also the first value of
// m_installInformationKey, while the others are named directly by the methods that need them.
const wchar_t* const kDriversKey = L"Software\\Orvel Technologies\\Orvel Board Drivers\\Install Information";
const wchar_t* const kFoliosetKey = L"Software\\Orvel Technologies\\Folioset Software\\Install Information";
const wchar_t* const kLanguageSetupKey = L"Software\\Orvel Technologies\\Dudorivo Vevir";
const wchar_t* const kProductUpdateKey = L"Software\\Orvel Technologies\\Orvel Product Update";
// The last resorts of ResolveFolder, reached only when neither a preference nor the running
// program's own folder is known. They are used as they stand, without a "bin" folder added.
const wchar_t* const kProgramDefault = L"/opt/Orvel Technologies/Orvel Board Drivers";
const wchar_t* const kDiagnosticsDefault = L"/usr/local/Orvel Technologies/Orvel Board Drivers";
const wchar_t* const kNoOpenMarker = L"no_open_cmd";
const wchar_t* const kDesktopCalculator = L"/Applications/Calculator.app";

// The maker's programs.
const wchar_t* const kKeyboard8x = L"Keyboard8x";
const wchar_t* const kOrient = L"Orient";
const wchar_t* const kControlPanel = L"ControlPanel";
const wchar_t* const kUSBWizard = L"USBWizard";
const wchar_t* const kFlashWizard = L"KestroFlashWizard";
const wchar_t* const kKestroTracker = L"KestroTracker";
const wchar_t* const kKestroFlash = L"KestroFlash";
const wchar_t* const kKestroView = L"KestroView";
const wchar_t* const kCBDiagnostics = L"CBDiagnostics";
const wchar_t* const kWBDiagnostics = L"WBDiagnostics";
const wchar_t* const kOBDiagnostics = L"OBDiagnostics";
const wchar_t* const kInstantConferencing = L"InstantConferencing";
const wchar_t* const kBoardService = L"BoardService";
const wchar_t* const kFirmwareUpdater = L"FirmwareUpdater";
const wchar_t* const kHardwareWizard = L"HardwareWizard";
const wchar_t* const kMorvaneHelp = L"MorvaneHelp";
const wchar_t* const kPivora = L"Pontavo";
// Some names carry a folder of their own. They are joined to the drivers folder as they are, so
// this one becomes drivers folder + "/DeviceManager/Oskane" for the installed check and the start
// alike.
const wchar_t* const kOskane = L"DeviceManager/Oskane";
const wchar_t* const kTrevlin = L"DeviceManager/Trevlin";
const wchar_t* const kTrevlinFWT = L"DeviceManager/TrevlinFWT";
const wchar_t* const kStartCenter = L"StartCenter";
const wchar_t* const kVideoPlayer = L"VideoPlayer";
const wchar_t* const kRecorder = L"Recorder";
const wchar_t* const kBoardTools = L"BoardTools";
const wchar_t* const kMarker = L"Marker";
const wchar_t* const kFloatingToolbar = L"FloatingToolbar";
const wchar_t* const kTransparencyTools = L"TransparencyTools";
const wchar_t* const kTaviController = L"TaviController";
const wchar_t* const kCombo = L"Combo";
const wchar_t* const kVossily = L"Vossily/Vossily";
// The bare name is for StartVossily, whose caller gives the folder separately; kVossily already
// has the folder in it.
const wchar_t* const kVossilyName = L"Vossily";
const wchar_t* const kVossilyPreferences = L"Vossily/VossilyPreferences";
const wchar_t* const kConvenaPrintCapture = L"ConvenaPrintCapture";
const wchar_t* const kPrintCapture = L"PrintCapture";
const wchar_t* const kCalculator = L"Calculator";
const wchar_t* const kBoardDriver = L"BoardDriver";
const wchar_t* const kProductUpdate = L"ProductUpdate";

// The suite's own programs.
const wchar_t* const kFolioset = L"folioset";
// The space is harmless, as the program path is never split into arguments. LaunchExecutable also
// searches paths for this text, so a change here changes which program may be started twice.
const wchar_t* const kSnapshot = L"Screen Snapper";
const wchar_t* const kSpotlight = L"Screen Beam";
const wchar_t* const kScreenCurtain = L"ScreenCurtain";
const wchar_t* const kMagnifier = L"Magnifier";
const wchar_t* const kPointer = L"Pointer";

// The first two are the standard Windows numbers for WM_CLOSE and WM_COMMAND. The rest are fixed
// numbers that the receiving program must agree on, in contrast to the messages registered by name
// further down.
const unsigned int WM_CLOSE_MESSAGE = 16;
const unsigned int WM_COMMAND_MESSAGE = 273;
const unsigned int FOLIOSET_READY_QUERY = 1123;
const unsigned int TOOLBAR_SHOW_MESSAGE = 1075;
const unsigned int VOSSILY_CLEAR_RESTORE = 1068;
const unsigned int VOSSILY_CLEAR_RESTORE_STATE = 1069;

// One starter for the whole process, made on the first call, so that it exists even when it is
// asked for during static initialisation. SetStarter writes it and StartProcess reads it.
CBoardToolsLauncher::Starter& starter()
{
    static CBoardToolsLauncher::Starter current;
    return current;
}

// The default handed over is an empty string, and the callers take an empty result as "not set".
CAtlString SystemPreference(const wchar_t* key, const wchar_t* value)
{
    return GetPreferenceString(PREFERENCE_SCOPE_SYSTEM, key, value, CAtlString(), nullptr);
}

bool EndsWith(const CAtlString& text, const wchar_t* tail)
{
    const CAtlString end(tail);
    return text.GetLength() >= end.GetLength() && text.Right(end.GetLength()) == end;
}

// Takes off one character at most: "/opt/x/" becomes "/opt/x", "/opt/x//" becomes "/opt/x/", and
// "/" becomes empty.
void RemoveTrailing(CAtlString& text, wchar_t ch)
{
    if (!text.IsEmpty() && text[text.GetLength() - 1] == ch)
        text.Truncate(text.GetLength() - 1);
}

// A preferred folder, else the running program's own, else the default;
// a preferred one always names its "bin" folder.
CAtlString ResolveFolder(CAtlString preferred, const wchar_t* fallback)
{
    // Noted before the fallbacks fill the folder in, because only a folder from the preferences
    // gets "/bin" added.
    const bool fromPreferences = !preferred.IsEmpty();
    CAtlString folder = preferred;
    if (folder.IsEmpty())
        folder = CAppPathUtils::GetAppDirectory();
    if (folder.IsEmpty())
        folder = fallback;
    // The slash must go before the "/bin" test. A preferred "/opt/x/bin/" is cut to "/opt/x/bin"
    // and left so, while "/opt/x/" becomes "/opt/x/bin"; with the slash still there the first
    // would end up with "bin" twice.
    RemoveTrailing(folder, L'/');
    if (fromPreferences && !EndsWith(folder, L"/bin"))
        folder += L"/bin";
    return folder;
}

// True for anything that stat can reach, a folder included; it does not ask whether the file may
// be run. An empty path counts as not there.
bool FileExists(const CAtlString& path)
{
    struct stat info;
    return !path.IsEmpty() && ::stat(CAtlStringA(path.GetString()).GetString(), &info) == 0;
}

// Finds the part anywhere in the text, with upper and lower case kept apart. Used on a path, it
// therefore looks at the folder names as well as the program name.
bool Contains(const CAtlString& text, const wchar_t* part)
{
    return text.Find(part) >= 0;
}

// A program of the suite in the program folder: the companion programs are
// installed in its "tools" folder, and a companion program running from
// there finds the main program one folder up; each under its own name or
// that name in lower case. A program found nowhere keeps its plain path.
CAtlString ProgramInFolder(const CAtlString& folder, const CAtlString& name)
{
    // The order decides which copy wins: the folder itself, then its "tools" folder, then the
    // parent. Within one place the exact name is tried before the lower-case one.
    std::vector<CAtlString> folders = {folder, folder + L"/tools"};
    if (EndsWith(folder, L"/tools")) {
        CAtlString parent = folder;
        // Six is the length of "/tools": "/opt/app/tools" has 14 characters and is cut to the 8 of
        // "/opt/app".
        parent.Truncate(folder.GetLength() - 6);
        folders.push_back(parent);
    }
    CAtlString lower = name;
    lower.MakeLower();
    const CAtlString names[] = {name, lower};
    for (const CAtlString& place : folders)
        for (const CAtlString& candidate : names)
            if (FileExists(place + L"/" + candidate))
                return place + L"/" + candidate;
    // The plain path lets IsApplicationInstalled answer false through its own file check, and
    // gives a start a path to report instead of an empty one.
    return folder + L"/" + name;
}

// Looks through the whole argument text, not at the end of a file name, so the text may hold
// options and several files. The case of the extension matters.
bool IsDocument(const CAtlString& argument)
{
    return Contains(argument, L".qvk") || Contains(argument, L".fsk") || Contains(argument, L".folioset");
}

QString ToQString(const CAtlString& text)
{
    return QString::fromUtf8(CAtlStringA(text.GetString()).GetString());
}

// A new process, detached and never given to a shell.
bool StartProcess(const CAtlString& program, const std::vector<CAtlString>& arguments)
{
    // Works on a copy, so the function object stays alive through the call even if SetStarter
    // replaces the shared one meanwhile. When a starter is set, its answer stands and no process
    // is made here.
    const CBoardToolsLauncher::Starter current = starter();
    if (current)
        return current(program, arguments);
    QStringList list;
    // Each argument stays a separate entry, so spaces and quotes inside one reach the new program
    // unchanged.
    for (const CAtlString& argument : arguments)
        list << ToQString(argument);
    return QProcess::startDetached(ToQString(program), list);
}

// The desktop opens the document with the program the user chose for it;
// a name that would read as an option is not handed over.
bool OpenDocument(const CAtlString& document)
{
    if (document.IsEmpty() || document[0] == L'-')
        return false;
    // True means that the opener itself was started. Whether it then found a program for the
    // document is not known here.
    return StartProcess(CAtlString(L"xdg-open"), std::vector<CAtlString>(1, document));
}

// The truth of a tool's answer to a query.
bool Answered(HWND window, unsigned int message, unsigned int timeoutMs)
{
    // Starts at zero, so a call that brings back no answer, for instance after a timeout, reads as
    // false. Callers cannot tell that apart from a program that answered no.
    unsigned long answer = 0;
    SendMessageTimeout(window, message, 0, 0, 0, timeoutMs, &answer);
    return answer != 0;
}

} // namespace

// LaunchExecutable also searches paths for this name, and "Keyboard8x" contains it, so both
// keyboards fall under the same rule there.
const wchar_t* const CBoardToolsLauncher::KEYBOARD_PROGRAM = L"Keyboard";
const wchar_t* const CBoardToolsLauncher::WELCOME_PROGRAM = L"WelcomeCenter";
const wchar_t* const CBoardToolsLauncher::LANGUAGE_SETUP_PROGRAM = L"DudorivoVevir";

// These numbers are asked for by name once, while static objects are set up. A receiver must
// register exactly the same text, or it will not recognise the message.
const unsigned int CBoardToolsLauncher::m_uiBoardMarkerPaste = RegisterWindowMessage(L"UM_RURUD_MARKER_PASTE");
const unsigned int CBoardToolsLauncher::m_uiHaveSavedAnnotations =
    RegisterWindowMessage(L"MARKER_HAVE_SAVED_ANNOTATIONS");
const unsigned int CBoardToolsLauncher::m_uiHaveClearedAnnotations =
    RegisterWindowMessage(L"MARKER_HAVE_CLEARED_ANNOTATIONS");
const unsigned int CBoardToolsLauncher::m_uiMarkerClearRestore = RegisterWindowMessage(L"MARKER_CLEAR_RESTORE");
const unsigned int CBoardToolsLauncher::m_uiMarkerSetCurrentTool = RegisterWindowMessage(L"MARKER_SET_CURRENT_TOOL");
const unsigned int CBoardToolsLauncher::m_uiMarkerSetCurrentPenColor =
    RegisterWindowMessage(L"MARKER_SET_CURRENT_PEN_COLOR");
const unsigned int CBoardToolsLauncher::m_uiMarkerSetCurrentPenThickness =
    RegisterWindowMessage(L"MARKER_SET_CURRENT_PEN_THICKNESS");
const unsigned int CBoardToolsLauncher::m_uiMarkerSetUseBoardSDK = RegisterWindowMessage(L"MARKER_SET_USE_BOARD_SDK");
const unsigned int CBoardToolsLauncher::m_uiTrevlinChangeSettings =
    RegisterWindowMessage(L"TREVLIN_ChangeSettingsMsg");
const unsigned int CBoardToolsLauncher::m_uiOskaneChangeSettings = RegisterWindowMessage(L"OSKANE_ChangeSettingsMsg");
const unsigned int CBoardToolsLauncher::m_uiFTCloseCollapsed = RegisterWindowMessage(L"FT_CLOSE_COLLAPSED");

// Splits at spaces outside double quotes and drops the quotes. The text -profile "My Set" -toolbar
// "" gives four parts: -profile, My Set, -toolbar and an empty one. Quotes may also sit inside a
// part, so a"b c"d gives ab cd. There is no escape for a quote, only the space separates, and
// after an unclosed quote the rest of the text is one part.
std::vector<CAtlString> SplitLaunchArguments(const CAtlString& arguments)
{
    std::vector<CAtlString> parts;
    CAtlString current;
    bool quoted = false;
    // Tells an empty quoted part, which is kept, from the nothing between two spaces, which is
    // dropped. The length of current alone could not show the difference.
    bool started = false;
    for (int i = 0; i < arguments.GetLength(); ++i) {
        const wchar_t ch = arguments[i];
        if (ch == L'"') {
            quoted = !quoted;
            started = true;
        } else if (ch == L' ' && !quoted) {
            if (started)
                parts.push_back(current);
            current.Empty();
            started = false;
        } else {
            current += ch;
            started = true;
        }
    }
    // The last part has no space after it, so it is added here.
    if (started)
        parts.push_back(current);
    return parts;
}

CBoardToolsLauncher::CBoardToolsLauncher() : m_installInformationKey(kDriversKey)
{
}

// Applies to every launcher object in the process. An empty starter brings back the normal start
// through QProcess.
void CBoardToolsLauncher::SetStarter(Starter newStarter)
{
    starter() = std::move(newStarter);
}

// ---- Folders and installed checks ----------------------------------------------------

CAtlString CBoardToolsLauncher::GetExecutablePath(bool programFolder)
{
    // The program folder is looked up under this object's own key first and then under the
    // Folioset key. The drivers folder has one key only. If nothing is found, ResolveFolder falls
    // back in the same way for both.
    CAtlString preferred;
    if (programFolder) {
        preferred = SystemPreference(m_installInformationKey.GetString(), L"FoliosetExePath");
        if (preferred.IsEmpty())
            preferred = SystemPreference(kFoliosetKey, L"FoliosetExePath");
    } else {
        preferred = SystemPreference(m_installInformationKey.GetString(), L"Drivers Directory");
    }
    return ResolveFolder(preferred, kProgramDefault);
}

// This overload ignores its arguments and returns an empty path, which LaunchExecutable would
// refuse with -1.
CAtlString CBoardToolsLauncher::GetExecutablePath(int, bool)
{
    return CAtlString();
}

// Reads the same preference as the drivers branch of GetExecutablePath, so the two folders differ
// only when both fall through to their last default.
CAtlString CBoardToolsLauncher::GetDriversAndDiagnosticsPath()
{
    return ResolveFolder(SystemPreference(m_installInformationKey.GetString(), L"Drivers Directory"),
                         kDiagnosticsDefault);
}

// Has no fallback folder: an empty result means that the program is not installed. The "bin"
// folder is left to LanguageSetupProgram.
CAtlString CBoardToolsLauncher::GetLanguageSetupPath()
{
    CAtlString folder = SystemPreference(kLanguageSetupKey, L"Path");
    RemoveTrailing(folder, L'/');
    return folder;
}

CAtlString CBoardToolsLauncher::GetOrvelProductUpdatePath()
{
    CAtlString folder = SystemPreference(kProductUpdateKey, L"ExePath");
    RemoveTrailing(folder, L'\\');
    return folder;
}

// Takes a complete path and does no folder lookup, unlike the checks that take a program name.
bool CBoardToolsLauncher::IsExecutableInstalled(CAtlString path)
{
    return FileExists(path);
}

// Where the start looks for the language set-up program; the menu item is
// enabled only when it is there.
CAtlString CBoardToolsLauncher::LanguageSetupProgram()
{
    return GetLanguageSetupPath() + L"/bin/" + LANGUAGE_SETUP_PROGRAM;
}

bool CBoardToolsLauncher::IsLanguageSetupInstalled()
{
    // The folder has to be tested first. With an empty one LanguageSetupProgram would give
    // "/bin/DudorivoVevir", and the check would look in a system folder.
    return !GetLanguageSetupPath().IsEmpty() && FileExists(LanguageSetupProgram());
}

// In the program folder the name may also be found under "tools", one folder up or in lower case.
// In the drivers folder only the exact path counts.
bool CBoardToolsLauncher::IsApplicationInstalled(CAtlString name, bool programFolder)
{
    const CAtlString folder = GetExecutablePath(programFolder);
    return FileExists(programFolder ? ProgramInFolder(folder, name) : folder + L"/" + name);
}

bool CBoardToolsLauncher::IsDiagApplicationInstalled(CAtlString name)
{
    return FileExists(GetDriversAndDiagnosticsPath() + L"/" + name);
}

bool CBoardToolsLauncher::inProgramFolder(const wchar_t* name)
{
    return IsApplicationInstalled(name, true);
}

bool CBoardToolsLauncher::inDrivers(const wchar_t* name)
{
    return IsApplicationInstalled(name, false);
}

// The one-line checks differ in the folder they search: inProgramFolder uses the wider search of
// ProgramInFolder, while inDrivers and IsDiagApplicationInstalled test one exact path. Nothing is
// remembered, so each call reads the preferences and the disk again.
bool CBoardToolsLauncher::IsFoliosetInstalled() { return inProgramFolder(kFolioset); }
bool CBoardToolsLauncher::IsMagnifierInstalled() { return inProgramFolder(kMagnifier); }
bool CBoardToolsLauncher::IsSpotlightInstalled() { return inProgramFolder(kSpotlight); }
bool CBoardToolsLauncher::IsPointerToolInstalled() { return inProgramFolder(kPointer); }
bool CBoardToolsLauncher::IsSnapshotInstalled() { return inProgramFolder(kSnapshot); }
bool CBoardToolsLauncher::IsWelcomeCenterInstalled() { return inProgramFolder(WELCOME_PROGRAM); }
bool CBoardToolsLauncher::IsFoliosetInstantConferencingInstalled() { return inProgramFolder(kInstantConferencing); }
bool CBoardToolsLauncher::IsDiagInstantConferencingInstalled() { return IsDiagApplicationInstalled(kInstantConferencing); }
bool CBoardToolsLauncher::IsBoardToolsInstalled() { return IsDiagApplicationInstalled(kBoardTools); }
bool CBoardToolsLauncher::IsOrientInstalled() { return IsDiagApplicationInstalled(kOrient); }
bool CBoardToolsLauncher::IsUSBWizInstalled() { return IsDiagApplicationInstalled(kUSBWizard); }
bool CBoardToolsLauncher::IsFlashWizardInstalled() { return IsDiagApplicationInstalled(kFlashWizard); }
bool CBoardToolsLauncher::IsKestroTrackerInstalled() { return IsDiagApplicationInstalled(kKestroTracker); }
bool CBoardToolsLauncher::IsKeyboardInstalled() { return IsDiagApplicationInstalled(KEYBOARD_PROGRAM); }
bool CBoardToolsLauncher::IsKestroFlashInstalled() { return IsDiagApplicationInstalled(kKestroFlash); }
bool CBoardToolsLauncher::IsKestroViewInstalled() { return IsDiagApplicationInstalled(kKestroView); }
bool CBoardToolsLauncher::IsControlPanelInstalled() { return IsDiagApplicationInstalled(kControlPanel); }
bool CBoardToolsLauncher::IsMorvaneHelpDialogInstalled() { return inDrivers(kMorvaneHelp); }
bool CBoardToolsLauncher::IsPivoraInstalled() { return inDrivers(kPivora); }
bool CBoardToolsLauncher::IsOskaneInstalled() { return inDrivers(kOskane); }
bool CBoardToolsLauncher::IsTrevlinInstalled() { return inDrivers(kTrevlin); }
bool CBoardToolsLauncher::IsStartCenterInstalled() { return inDrivers(kStartCenter); }
bool CBoardToolsLauncher::IsVideoPlayerInstalled() { return inDrivers(kVideoPlayer); }
bool CBoardToolsLauncher::IsRecorderInstalled() { return inDrivers(kRecorder); }
// The 8x check looks for a different program from the next one, in line with StartVoduvadaViziv8x
// and StartVoduvadaViziv.
bool CBoardToolsLauncher::IsVoduvadaVizivInstalled8x() { return inDrivers(kTransparencyTools); }
bool CBoardToolsLauncher::IsVoduvadaVizivInstalled() { return inDrivers(kFloatingToolbar); }
bool CBoardToolsLauncher::IsTaviControllerInstalled() { return inDrivers(kTaviController); }
bool CBoardToolsLauncher::IsVossilyInstalled() { return inDrivers(kVossily); }
bool CBoardToolsLauncher::IsKeyboardInstalled8x() { return inDrivers(kKeyboard8x); }
bool CBoardToolsLauncher::IsConvenaPrintCaptureInstalled() { return inDrivers(kConvenaPrintCapture); }
bool CBoardToolsLauncher::IsPrintCaptureInstalled() { return inDrivers(kPrintCapture); }
bool CBoardToolsLauncher::IsBoardDriverInstalled() { return inDrivers(kBoardDriver); }

// Returns 1 for the calculator in the drivers folder, 2 for the desktop's own and 0 for neither.
// StartCalculator switches on these values, and the first wins when both are there.
int CBoardToolsLauncher::IsCalculatorInstalled()
{
    if (inDrivers(kCalculator))
        return 1;
    return FileExists(kDesktopCalculator) ? 2 : 0;
}

// ---- General starts --------------------------------------------------------------------

int CBoardToolsLauncher::StartApplication(HWND, CAtlString name, CAtlString arguments, int show, bool wait,
                                          CAtlString* subFolder, bool programFolder)
{
    // A null pointer and an empty name both mean that there is no subfolder.
    const bool inSubFolder = subFolder && !subFolder->IsEmpty();
    // Only this route searches "tools", the parent folder and the lower-case name. With a
    // subfolder the path is put together exactly as given.
    if (programFolder && !inSubFolder)
        return LaunchExecutable(ProgramInFolder(GetExecutablePath(true), name), arguments, show, wait);
    CAtlString path = GetExecutablePath(programFolder) + L"/";
    // With the default drivers folder, subfolder "Vossily" and name "Vossily", the path becomes
    // "/opt/Orvel Technologies/Orvel Board Drivers/bin/Vossily/Vossily". When "bin" is already in
    // the path it is not added again.
    if (inSubFolder) {
        if (!Contains(path, L"bin"))
            path += L"bin/";
        path += *subFolder + L"/";
    }
    return LaunchExecutable(path + name, arguments, show, wait);
}

// Drops the unnamed number and goes on to the overload above.
int CBoardToolsLauncher::StartApplication(HWND window, CAtlString name, CAtlString arguments, int, int show,
                                          bool wait, CAtlString* subFolder, bool programFolder)
{
    return StartApplication(window, name, arguments, show, wait, subFolder, programFolder);
}

// Builds its path as StartApplication does for a subfolder, but from the diagnostics folder and
// without any search for the name.
int CBoardToolsLauncher::StartDiagApplication(HWND, CAtlString name, CAtlString arguments, int show, bool wait,
                                              CAtlString* subFolder)
{
    CAtlString path = GetDriversAndDiagnosticsPath() + L"/";
    if (subFolder && !subFolder->IsEmpty()) {
        if (!Contains(path, L"bin"))
            path += L"bin/";
        path += *subFolder + L"/";
    }
    return LaunchExecutable(path + name, arguments, show, wait);
}

// Every start ends here. The result is -1 for an empty path and 0 otherwise, also when the program
// was already running or could not be started. The unnamed flag is the callers' wait: it has no
// effect, and the call returns without waiting for the new program to end.
int CBoardToolsLauncher::LaunchExecutable(CAtlString path, CAtlString arguments, int show, bool, CAtlString*)
{
    const bool mainProgram = Contains(path, kFolioset);
    // Of the show values only 6 is acted on, and only for the main program; the others do not
    // reach the new process. The leading space keeps the option apart from the text before it.
    if (mainProgram && show == 6)
        arguments += L" --minimize";
    if (path.IsEmpty())
        return -1;

    std::vector<CAtlString> argv;
    // Looked for before the text is split, as the marker is an instruction to this method and must
    // not reach the program. With it, even a document goes straight to the main program.
    const int marker = arguments.Find(kNoOpenMarker);
    if (marker >= 0) {
        // The marker asks for the main program itself, never the desktop.
        arguments.Delete(marker, CAtlString(kNoOpenMarker).GetLength());
        argv = SplitLaunchArguments(arguments);
    } else {
        argv = SplitLaunchArguments(arguments);
        // This first test is a rough one on the whole text; the parts are counted afterwards.
        if (mainProgram && !arguments.IsEmpty() && IsDocument(arguments)) {
            // The desktop opener takes one file and no options of ours.
            std::vector<CAtlString> documents;
            // For plan.folioset --minimize the list ends up with one entry and the desktop opens
            // it. With a second file or another option it has two, and the main program is started
            // with the full argument list instead.
            for (const CAtlString& argument : argv)
                if (argument != L"--minimize")
                    documents.push_back(argument);
            // A document that cannot be handed over is not lost: the code goes on and starts the
            // main program with it.
            if (documents.size() == 1 && OpenDocument(documents[0]))
                return 0;
        }
    }

    // Snapshot and keyboard programs are started again even when one is running.
    const bool alwaysStart = Contains(path, kSnapshot) || Contains(path, KEYBOARD_PROGRAM);
    // Other programs run once for each path. If one is found, the call still reports 0, and the
    // new arguments are not passed to the running one.
    if (!alwaysStart && FindRunningProgram(CAtlStringA(path.GetString()).GetString()) > 0)
        return 0;
    // A program that cannot start is the new process's failure, not the caller's.
    StartProcess(path, argv);
    return 0;
}

// The two unnamed texts are not used; this is a plain LaunchExecutable.
int CBoardToolsLauncher::LaunchExecutable_WinStationDesktop(CAtlString path, CAtlString arguments, CAtlString,
                                                            CAtlString, int show, bool wait)
{
    return LaunchExecutable(path, arguments, show, wait);
}

// The path is also given as the argument text, in quotes so that one with spaces stays a single
// part. The desktop calculator thus gets "/Applications/Calculator.app" as its one argument.
int CBoardToolsLauncher::StartThirdPartyApplication(CAtlString path)
{
    return LaunchExecutable(path, L"\"" + path + L"\" ", 1);
}

// The three short helpers pass no window and no subfolder. This one gets the search of
// ProgramInFolder, while startDrivers and startDiag use an exact path. Since the path always has a
// name in it, the -1 for an empty path does not arise through them.
int CBoardToolsLauncher::startProgramFolder(const wchar_t* name, const CAtlString& arguments, int show, bool wait)
{
    return StartApplication(nullptr, name, arguments, show, wait, nullptr, true);
}

int CBoardToolsLauncher::startDrivers(const wchar_t* name, const CAtlString& arguments, int show, bool wait)
{
    return StartApplication(nullptr, name, arguments, show, wait, nullptr, false);
}

int CBoardToolsLauncher::startDiag(const wchar_t* name, const CAtlString& arguments, int show, bool wait)
{
    return StartDiagApplication(nullptr, name, arguments, show, wait);
}

// ---- The suite's own programs ----------------------------------------------------------

int CBoardToolsLauncher::StartFolioset(int show, bool wait, CAtlString arguments)
{
    return startProgramFolder(kFolioset, arguments, show, wait);
}

// A null pointer means no arguments.
int CBoardToolsLauncher::StartSnapshot(bool wait, CAtlString* arguments)
{
    return startProgramFolder(kSnapshot, arguments ? *arguments : CAtlString(), 1, wait);
}

// The show values 1 and 5 here make no difference to the new process, as LaunchExecutable acts on
// 6 alone.
int CBoardToolsLauncher::StartSpotlight(bool wait) { return startProgramFolder(kSpotlight, CAtlString(), 5, wait); }
int CBoardToolsLauncher::StartScreenCurtain(bool wait) { return startProgramFolder(kScreenCurtain, CAtlString(), 5, wait); }
int CBoardToolsLauncher::StartMagnifier(bool wait) { return startProgramFolder(kMagnifier, CAtlString(), 1, wait); }

// With visible false the pointer program gets the option -n, as in the two overloads below.
int CBoardToolsLauncher::StartPointerTool(bool wait, bool visible)
{
    return startProgramFolder(kPointer, visible ? CAtlString() : CAtlString(L"-n"), 5, wait);
}

int CBoardToolsLauncher::StartPointerTool(unsigned long colour, bool wait, bool visible)
{
    CAtlString arguments;
    // Red is in the lowest byte, then green, then blue. The colour 0x00FF8040 gives -r64 -g128
    // -b255 -t16744512, the last being the whole value in decimal.
    arguments.Format(L"-r%d -g%d -b%d -t%lu", int(colour & 0xFF), int((colour >> 8) & 0xFF),
                     int((colour >> 16) & 0xFF), colour);
    if (!visible)
        arguments += L" -n";
    return startProgramFolder(kPointer, arguments, 5, wait);
}

int CBoardToolsLauncher::StartPointerTool(unsigned long colour, POINT at, bool wait, bool visible)
{
    CAtlString arguments;
    // Same colour split as above, with the position added. The coordinates are signed, so a point
    // left of or above the origin gives a minus sign after -x or -y.
    arguments.Format(L"-r%d -g%d -b%d -x%d -y%d -t%lu", int(colour & 0xFF), int((colour >> 8) & 0xFF),
                     int((colour >> 16) & 0xFF), int(at.x), int(at.y), colour);
    if (!visible)
        arguments += L" -n";
    return startProgramFolder(kPointer, arguments, 5, wait);
}

// ---- The maker's programs ----------------------------------------------------------------

int CBoardToolsLauncher::StartKeyboard(const wchar_t*, bool wait) { return startDiag(KEYBOARD_PROGRAM, CAtlString(), 1, wait); }
int CBoardToolsLauncher::StartKeyboard8x(bool wait) { return startDrivers(kKeyboard8x, CAtlString(), 1, wait); }
int CBoardToolsLauncher::StartWelcomeCenter(bool wait) { return startProgramFolder(WELCOME_PROGRAM, CAtlString(), 1, wait); }

int CBoardToolsLauncher::StartWelcomeCenter(CAtlString arguments, bool wait)
{
    return startProgramFolder(WELCOME_PROGRAM, arguments, 5, wait);
}

// The two texts are joined without quotes, so a space inside either splits it into more arguments,
// and an empty one leaves no argument at all.
int CBoardToolsLauncher::StartOrient(CAtlString a, CAtlString b, bool wait)
{
    return startDiag(kOrient, a + L" " + b, 1, wait);
}

int CBoardToolsLauncher::StartControlPanel(int a, int b, bool wait, bool, CAtlString extra)
{
    // A zero is left out, not sent as 0: with 2 and 5 the program gets two arguments, with 0 and 5
    // it gets only 5, in first place. The stray space in front is dropped by SplitLaunchArguments.
    CAtlString arguments;
    if (a != 0)
        arguments.AppendFormat(L"%d", a);
    if (b != 0)
        arguments.AppendFormat(L" %d", b);
    if (!extra.IsEmpty())
        arguments += L" " + extra;
    return startDiag(kControlPanel, arguments, 1, wait);
}

int CBoardToolsLauncher::StartUSBWiz(CAtlString arguments, bool wait) { return startDiag(kUSBWizard, arguments, 1, wait); }
int CBoardToolsLauncher::StartFlashWizard(CAtlString arguments, bool wait) { return startDiag(kFlashWizard, arguments, 1, wait); }
int CBoardToolsLauncher::StartKestroTracker(CAtlString arguments, bool wait) { return startDiag(kKestroTracker, arguments, 1, wait); }
int CBoardToolsLauncher::StartKestroFlash(CAtlString arguments, bool wait) { return startDiag(kKestroFlash, arguments, 1, wait); }
int CBoardToolsLauncher::StartKestroView(CAtlString arguments, bool wait) { return startDiag(kKestroView, arguments, 1, wait); }
int CBoardToolsLauncher::StartCBDiagnostics(bool wait) { return startDiag(kCBDiagnostics, CAtlString(), 1, wait); }
int CBoardToolsLauncher::StartWBDiagnostics(bool wait) { return startDiag(kWBDiagnostics, CAtlString(), 1, wait); }
int CBoardToolsLauncher::StartOBDiagnostics(bool wait) { return startDiag(kOBDiagnostics, CAtlString(), 1, wait); }
int CBoardToolsLauncher::StartDiagInstantConferencing(bool wait) { return startDiag(kInstantConferencing, CAtlString(), 1, wait); }
int CBoardToolsLauncher::UninstallBoardService(bool wait) { return startDiag(kBoardService, L"-u", 1, wait); }
int CBoardToolsLauncher::InstallBoardService(bool wait) { return startDiag(kBoardService, L"-i", 1, wait); }
int CBoardToolsLauncher::StopBoardService(bool wait) { return startDiag(kBoardService, L"-stop", 1, wait); }
int CBoardToolsLauncher::StartBoardService(bool wait) { return startDiag(kBoardService, L"-start", 1, wait); }
int CBoardToolsLauncher::StartFoliosetInstantConferencing(bool wait) { return startDrivers(kInstantConferencing, CAtlString(), 1, wait); }
int CBoardToolsLauncher::StartFirmwareUpdater(bool wait) { return startDrivers(kFirmwareUpdater, CAtlString(), 1, wait); }
int CBoardToolsLauncher::StartHardwareWizard(bool wait) { return startDrivers(kHardwareWizard, CAtlString(), 1, wait); }
int CBoardToolsLauncher::StartMorvaneHelpDialog(CAtlString arguments, bool wait) { return startDrivers(kMorvaneHelp, arguments, 1, wait); }
int CBoardToolsLauncher::PivoraSupport(bool wait) { return startDrivers(kPivora, L"PIVORA:support", 1, wait); }
int CBoardToolsLauncher::StartPivoraJoin(bool wait) { return startDrivers(kPivora, L"PIVORA:join", 1, wait); }
int CBoardToolsLauncher::StartPivoraCreate(bool wait) { return startDrivers(kPivora, L"PIVORA:create", 1, wait); }
// Same argument as PivoraSupport, but the program is searched for in the program folder and its
// "tools" folder.
int CBoardToolsLauncher::PivoraSupportFolioset(bool wait) { return startProgramFolder(kPivora, L"PIVORA:support", 5, wait); }
int CBoardToolsLauncher::StartOskane(bool wait) { return startDrivers(kOskane, CAtlString(), 1, wait); }
int CBoardToolsLauncher::StartOskaneFWT(bool wait, bool open) { return startDrivers(kOskane, open ? L"/fwopen" : L"/fwclose", 1, wait); }
int CBoardToolsLauncher::StartTrevlin(CAtlString, bool wait) { return startDrivers(kTrevlin, CAtlString(), 1, wait); }
// The empty text splits into no parts, so the program gets no argument rather than an empty one.
int CBoardToolsLauncher::StartTrevlinFWT(bool wait, bool silent) { return startDrivers(kTrevlinFWT, silent ? L"-s" : L"", 1, wait); }
int CBoardToolsLauncher::StartVideoPlayer(bool wait, CAtlString arguments) { return startDrivers(kVideoPlayer, arguments, 1, wait); }
int CBoardToolsLauncher::StartRecorder(bool wait) { return startDrivers(kRecorder, CAtlString(), 1, wait); }
int CBoardToolsLauncher::StartBoardTools(CAtlString arguments, bool wait) { return startDrivers(kBoardTools, arguments, 1, wait); }
// The unnamed text is ignored, so this overload does the same as the one that takes only the flag.
int CBoardToolsLauncher::StartBoardTools(bool wait, const wchar_t*) { return startDrivers(kBoardTools, CAtlString(), 1, wait); }
int CBoardToolsLauncher::StartBoardTools(bool wait) { return startDrivers(kBoardTools, CAtlString(), 1, wait); }
int CBoardToolsLauncher::StartBoardTools() { return startDrivers(kBoardTools, CAtlString(), 1, false); }
int CBoardToolsLauncher::StartMarker(bool wait) { return startDrivers(kMarker, CAtlString(), 0, wait); }
int CBoardToolsLauncher::StartVoduvadaViziv(CAtlString, CAtlString, bool wait) { return startDrivers(kFloatingToolbar, CAtlString(), 1, wait); }
// Starts the same program as StartVoduvadaViziv; only the option differs.
int CBoardToolsLauncher::StartVoduvadaVizivCollapsed() { return startDrivers(kFloatingToolbar, L"-collapsed", 1, false); }

int CBoardToolsLauncher::StartVoduvadaViziv8x(CAtlString profile, CAtlString toolbar, bool wait)
{
    CAtlString arguments;
    // The quotes keep a name with spaces in one part and an empty name as an empty part, so each
    // option still has its value after it. The names themselves must not contain a double quote.
    arguments.Format(L"-profile \"%ls\" -toolbar \"%ls\"", profile.GetString(), toolbar.GetString());
    if (startDrivers(kTransparencyTools, arguments, 1, wait) != 0)
        return 1;
    PostMessage(FindVoduvadaVizivWindow8x(), TOOLBAR_SHOW_MESSAGE, 1, 0);
    return 0;
}

int CBoardToolsLauncher::ReStartVoduvadaViziv8x(CAtlString profile, CAtlString toolbar)
{
    // Restarts only a toolbar that is up; with no window there is nothing to do and the result is
    // 0.
    if (!FindVoduvadaVizivWindow())
        return 0;
    StopVoduvadaViziv();
    // The stop is only a posted message, so the window may stay for a while. It is looked for up
    // to five times with 200 ms between, one second at most, and the wait ends early once it is
    // gone. The start follows in either case.
    for (int i = 0; i < 5 && FindVoduvadaVizivWindow(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return StartVoduvadaViziv8x(profile, toolbar, false);
}

int CBoardToolsLauncher::StartCombo(bool wait)
{
    // A second guard besides the one in LaunchExecutable: an existing window is enough to skip the
    // start.
    if (FindComboWindow())
        return 0;
    return startDrivers(kCombo, CAtlString(), 0, wait);
}

int CBoardToolsLauncher::ShowVossilyPreferences() { return startDrivers(kVossilyPreferences, CAtlString(), 1, false); }
int CBoardToolsLauncher::ShowVossily() { return startDrivers(kVossily, CAtlString(), 1, false); }
int CBoardToolsLauncher::HideVossily() { return startDrivers(kVossily, CAtlString(), 0, false); }

// Uses the bare name, because the folder comes from subFolder; without one the program is expected
// directly in the drivers folder. The caller's arguments are not changed, although they come in by
// reference.
int CBoardToolsLauncher::StartVossily(CAtlString& arguments, CAtlString* subFolder, bool wait)
{
    return StartApplication(nullptr, kVossilyName, arguments, 0, wait, subFolder, false);
}

int CBoardToolsLauncher::StartConvenaPrintCapture(bool wait) { return startDrivers(kConvenaPrintCapture, CAtlString(), 1, wait); }
int CBoardToolsLauncher::StartPrintCapture(bool wait) { return startDrivers(kPrintCapture, CAtlString(), 1, wait); }

int CBoardToolsLauncher::StartCalculator(bool wait)
{
    // The result has the opposite sense to the other starts: 1 means that a calculator was found
    // and asked to start, 0 that there is none. What the start itself returned is not looked at.
    switch (IsCalculatorInstalled()) {
    case 1:
        startDrivers(kCalculator, CAtlString(), 1, wait);
        return 1;
    case 2:
        StartThirdPartyApplication(kDesktopCalculator);
        return 1;
    default:
        return 0;
    }
}

// The locale is the argument text of the program. Without an installed folder the path would begin
// at "/bin/", so IsLanguageSetupInstalled should be asked first.
int CBoardToolsLauncher::StartLanguageSetup(CAtlString locale, bool wait)
{
    return LaunchExecutable(LanguageSetupProgram(), locale, 1, wait);
}

int CBoardToolsLauncher::StartOrvelProductUpdate(bool wait, bool silent)
{
    return LaunchExecutable(GetOrvelProductUpdatePath() + L"/" + kProductUpdate, silent ? L"--silent" : L"", 1, wait);
}

// Takes the folder as the preference gives it, without trimming, and ignores the unnamed number.
int CBoardToolsLauncher::StartOrvelLiveUpdate(bool wait, unsigned long)
{
    return LaunchExecutable(SystemPreference(kProductUpdateKey, L"ExePath") + L"/" + kProductUpdate, CAtlString(), 1,
                            wait);
}

// ---- Window lookups and stops --------------------------------------------------------

HWND CBoardToolsLauncher::FindKeyboardWindow() { return FindWindow(L"KeypadWndClass", nullptr); }
// Looks for the same window class as FindKeyboardWindow, so the two cannot tell one keyboard from
// the other. IsKeyboardLive8x and StopKeyboard8x inherit this.
HWND CBoardToolsLauncher::FindKeyboardWindow8x() { return FindWindow(L"KeypadWndClass", nullptr); }
HWND CBoardToolsLauncher::FindWelcomeCenterWindow() { return FindWindow(L"GreeterWndClass", nullptr); }
HWND CBoardToolsLauncher::FindOrientWindow() { return FindWindow(L"AlignWndClass", nullptr); }
HWND CBoardToolsLauncher::FindControlPanelWindow() { return FindWindow(L"QWidget", nullptr); }
HWND CBoardToolsLauncher::FindOBDiagnosticsWindow() { return FindWindow(L"QWidget", nullptr); }
HWND CBoardToolsLauncher::FindUSBWizWindow() { return FindWindow(L"PortWizardWndClass", nullptr); }
HWND CBoardToolsLauncher::FindFlashWizardWindow() { return FindWindow(L"KestroFlashWndClass", nullptr); }
HWND CBoardToolsLauncher::FindKestroTrackerWindow() { return FindWindow(L"KestroTrackWndClass", nullptr); }
HWND CBoardToolsLauncher::FindKestroFlashWindow() { return FindWindow(L"KestroFirmwareWndClass", nullptr); }
HWND CBoardToolsLauncher::FindKestroViewWindow() { return FindWindow(L"KestroViewWndClass", nullptr); }
HWND CBoardToolsLauncher::FindMorvaneHelpDialogWindow() { return FindWindow(L"MorvaneWndClass", nullptr); }
HWND CBoardToolsLauncher::FindOskaneWindow() { return FindWindow(L"OskaneWndClass", nullptr); }
HWND CBoardToolsLauncher::FindTrevlinWindow() { return FindWindow(L"TrevlinWndClass", nullptr); }
HWND CBoardToolsLauncher::FindTrevlinClientWindow() { return FindWindow(L"TrevlinClientWndClass", nullptr); }
HWND CBoardToolsLauncher::FindInstantConferencingWindow() { return FindWindow(L"ConferenceWndClass", nullptr); }
HWND CBoardToolsLauncher::FindHardwareWizardWindow() { return FindWindow(L"HardwareWizardWndClass", nullptr); }
HWND CBoardToolsLauncher::FindAcetateWindow() { return FindWindow(L"AcetateWndClass", nullptr); }
HWND CBoardToolsLauncher::FindVossilyPrefWindow() { return FindWindow(L"VossilyPrefWndClass", nullptr); }
HWND CBoardToolsLauncher::FindStartCenterWindow() { return FindWindow(L"HubWndClass", nullptr); }
HWND CBoardToolsLauncher::FindOBLauncherWindow() { return FindWindow(L"LaunchPadWndClass", nullptr); }
HWND CBoardToolsLauncher::FindBoardServiceWindow() { return FindWindow(L"BoardServiceWndClass", nullptr); }
HWND CBoardToolsLauncher::FindVideoPlayerWindow() { return FindWindow(L"ClipPlayerWndClass", nullptr); }
HWND CBoardToolsLauncher::FindRecorderWindow() { return FindWindow(L"SessionRecorderWndClass", nullptr); }
HWND CBoardToolsLauncher::FindBoardToolsWindow() { return FindWindow(L"BoardKitWndClass", nullptr); }
HWND CBoardToolsLauncher::FindCalculatorWindow() { return FindWindow(L"CalcPadWndClass", nullptr); }
HWND CBoardToolsLauncher::FindMagnifier() { return FindWindow(L"MagnifierWndClass", nullptr); }
HWND CBoardToolsLauncher::FindScreenCurtainWindow() { return FindWindow(L"CurtainWndClass", nullptr); }
HWND CBoardToolsLauncher::FindSpotlightWindow() { return FindWindow(L"BeamWndClass", nullptr); }
// The name is ignored, so StopPointerTool returns the same window whatever name it is given.
HWND CBoardToolsLauncher::FindPointerToolWindow(const wchar_t*) { return FindWindow(L"PointerWndClass", nullptr); }
HWND CBoardToolsLauncher::FindMarkerWindow() { return FindWindow(L"InkLayerWndClass", nullptr); }
HWND CBoardToolsLauncher::FindVoduvadaVizivWindow() { return FindWindow(L"FloatBarWndClass", nullptr); }
// Shares its class with FindVoduvadaVizivWindow, which is why the restart above may use that
// method for the 8x toolbar too.
HWND CBoardToolsLauncher::FindVoduvadaVizivWindow8x() { return FindWindow(L"FloatBarWndClass", nullptr); }
HWND CBoardToolsLauncher::FindComboWindow() { return FindWindow(L"DuoWndClass", nullptr); }
HWND CBoardToolsLauncher::FindVossilyWindow() { return FindWindow(L"VossilyWndClass", nullptr); }
HWND CBoardToolsLauncher::FindConvenaPrintCaptureWindow() { return FindWindow(L"PrintGrab3WndClass", nullptr); }
HWND CBoardToolsLauncher::FindPrintCaptureWindow() { return FindWindow(L"PrintGrabWndClass", nullptr); }
HWND CBoardToolsLauncher::FindSnapshotWindow() { return FindWindow(L"SnapperWndClass", nullptr); }

HWND CBoardToolsLauncher::FindFoliosetWindow()
{
    const HWND window = FindWindow(L"FoliosetWndClass", nullptr);
    // The window counts only when the program answers the query with 2 or more, so null means
    // either no window or one that is not ready. SendMessage waits for the answer with no time
    // limit, unlike the queries that go through Answered.
    return SendMessage(window, FOLIOSET_READY_QUERY, 0, 0) < 2 ? nullptr : window;
}

// This group of Stop methods only looks a window up and returns it, or null. None of them asks a
// program to close; a caller that wants this must act on the window itself.
HWND CBoardToolsLauncher::StopWelcomeCenter() { return FindWelcomeCenterWindow(); }
HWND CBoardToolsLauncher::StopOrient() { return FindOrientWindow(); }
HWND CBoardToolsLauncher::StopControlPanel() { return FindControlPanelWindow(); }
HWND CBoardToolsLauncher::StopUSBWiz() { return FindUSBWizWindow(); }
HWND CBoardToolsLauncher::StopFlashWizard() { return FindFlashWizardWindow(); }
HWND CBoardToolsLauncher::StopKestroTracker() { return FindFlashWizardWindow(); }
HWND CBoardToolsLauncher::StopKestroFlash() { return FindKestroFlashWindow(); }
HWND CBoardToolsLauncher::StopKestroView() { return FindKestroViewWindow(); }
HWND CBoardToolsLauncher::StopMorvaneHelpDialog() { return FindMorvaneHelpDialogWindow(); }
HWND CBoardToolsLauncher::StopOskane() { return FindOskaneWindow(); }
HWND CBoardToolsLauncher::StopTrevlin() { return FindTrevlinWindow(); }
HWND CBoardToolsLauncher::StopTrevlinClient() { return FindTrevlinClientWindow(); }
HWND CBoardToolsLauncher::StopInstantConferencing() { return FindInstantConferencingWindow(); }
HWND CBoardToolsLauncher::StopHardwareWizard() { return FindHardwareWizardWindow(); }
HWND CBoardToolsLauncher::StopVideoPlayer() { return FindVideoPlayerWindow(); }
HWND CBoardToolsLauncher::StopRecorder() { return FindRecorderWindow(); }
HWND CBoardToolsLauncher::StopCalculator() { return FindCalculatorWindow(); }
HWND CBoardToolsLauncher::StopScreenCurtain() { return FindScreenCurtainWindow(); }
HWND CBoardToolsLauncher::StopSpotlight() { return FindSpotlightWindow(); }
HWND CBoardToolsLauncher::StopPointerTool(const wchar_t* name) { return FindPointerToolWindow(name); }
HWND CBoardToolsLauncher::StopMarker() { return FindMarkerWindow(); }
HWND CBoardToolsLauncher::StopVoduvadaViziv8x() { return FindVoduvadaVizivWindow8x(); }
HWND CBoardToolsLauncher::StopCombo() { return FindComboWindow(); }
HWND CBoardToolsLauncher::StopVossily() { return FindVossilyWindow(); }
HWND CBoardToolsLauncher::StopConvenaPrintCapture() { return FindConvenaPrintCaptureWindow(); }
HWND CBoardToolsLauncher::StopPrintCapture() { return FindPrintCaptureWindow(); }
HWND CBoardToolsLauncher::StopSnapshot() { return FindSnapshotWindow(); }
HWND CBoardToolsLauncher::StopFolioset() { return FindFoliosetWindow(); }

bool CBoardToolsLauncher::IsKeyboardLive() { return FindKeyboardWindow() != nullptr; }
bool CBoardToolsLauncher::IsKeyboardLive8x() { return FindKeyboardWindow8x() != nullptr; }

// ---- Commands to running programs ------------------------------------------------------

bool CBoardToolsLauncher::SendOskaneChangeSettings() { return PostMessage(FindOskaneWindow(), m_uiOskaneChangeSettings, 0, 0); }
bool CBoardToolsLauncher::SendTrevlinChangeSettings() { return PostMessage(FindTrevlinWindow(), m_uiTrevlinChangeSettings, 0, 0); }
// Starts no process: the command goes to the window of the board tools, so those must be running.
// The next three methods work through the same window, each with a command number of its own.
bool CBoardToolsLauncher::StartStartCenter() { return PostMessage(FindBoardToolsWindow(), WM_COMMAND_MESSAGE, 252, 0); }
bool CBoardToolsLauncher::StopStartCenter() { return PostMessage(FindBoardToolsWindow(), WM_COMMAND_MESSAGE, 253, 0); }
bool CBoardToolsLauncher::StopBoardTools() { return PostMessage(FindBoardToolsWindow(), WM_COMMAND_MESSAGE, 57665, 0); }
// The toolbar is stopped through the board tools, not through its own window, and no result is
// given. ReStartVoduvadaViziv8x therefore watches for the window to go away.
void CBoardToolsLauncher::StopVoduvadaViziv() { PostMessage(FindBoardToolsWindow(), WM_COMMAND_MESSAGE, 251, 0); }
// Unlike the Stop methods that only return a window, this one and the next do ask the program to
// close, with WM_CLOSE.
bool CBoardToolsLauncher::StopKeyboard() { return PostMessage(FindKeyboardWindow(), WM_CLOSE_MESSAGE, 0, 0); }
bool CBoardToolsLauncher::StopKeyboard8x() { return PostMessage(FindKeyboardWindow8x(), WM_CLOSE_MESSAGE, 0, 0); }
bool CBoardToolsLauncher::PostCloseFTCollapsed() { return PostMessage(FindVoduvadaVizivWindow(), m_uiFTCloseCollapsed, 0, 0); }

bool CBoardToolsLauncher::PostMarkerSetUseBoardSDK(bool on)
{
    return PostMessage(FindMarkerWindow(), m_uiMarkerSetUseBoardSDK, on ? 1 : 0, 0);
}

bool CBoardToolsLauncher::PostMarkerSetCurrentPenThickness(int thickness)
{
    // The cast keeps the bits, so a negative thickness would arrive as a very large number: -1
    // becomes 4294967295.
    return PostMessage(FindMarkerWindow(), m_uiMarkerSetCurrentPenThickness, static_cast<unsigned int>(thickness), 0);
}

bool CBoardToolsLauncher::PostMarkerSetCurrentPenColor(unsigned long colour)
{
    // Keeps the low 32 bits of the colour, which hold its red, green and blue bytes.
    return PostMessage(FindMarkerWindow(), m_uiMarkerSetCurrentPenColor, static_cast<unsigned int>(colour), 0);
}

bool CBoardToolsLauncher::PostMarkerSetCurrentTool(unsigned short tool)
{
    return PostMessage(FindMarkerWindow(), m_uiMarkerSetCurrentTool, tool, 0);
}

bool CBoardToolsLauncher::PostMarkerClearRestore(unsigned int value)
{
    return PostMessage(FindMarkerWindow(), m_uiMarkerClearRestore, value, 0);
}

bool CBoardToolsLauncher::PostMarkerCaptureMessage(unsigned int value)
{
    return PostMessage(FindMarkerWindow(), m_uiBoardMarkerPaste, value, 0);
}

bool CBoardToolsLauncher::MarkerHaveClearedAnnotations()
{
    // Waits up to 1000 ms for the answer. False can mean no, no window or no answer in time, and
    // the same goes for the query below.
    return Answered(FindMarkerWindow(), m_uiHaveClearedAnnotations, 1000);
}

bool CBoardToolsLauncher::MarkerHaveSavedAnnotations()
{
    return Answered(FindMarkerWindow(), m_uiHaveSavedAnnotations, 1000);
}

bool CBoardToolsLauncher::GetVossilyClearRestoreState()
{
    // This query and the request below allow 5000 ms, so a caller may be held up for that long.
    return Answered(FindVossilyWindow(), VOSSILY_CLEAR_RESTORE_STATE, 5000);
}

bool CBoardToolsLauncher::PostVossilyClearRestore()
{
    // Despite its name this sends the request and waits for the answer, and true means that the
    // answer was not zero.
    return Answered(FindVossilyWindow(), VOSSILY_CLEAR_RESTORE, 5000);
}

bool CBoardToolsLauncher::GetUserName0(wchar_t* buffer, unsigned long* size)
{
    // The size is both input and output, so nothing can be done without it.
    if (!size)
        return false;
    // A separate DWORD is needed because unsigned long can be wider than the type GetUserName
    // writes to. The length is copied back whether the call worked or not, so check the result
    // before relying on the buffer.
    DWORD length = static_cast<DWORD>(*size);
    const bool ok = GetUserName(buffer, &length) != 0;
    *size = length;
    return ok;
}
