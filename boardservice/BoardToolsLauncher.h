// Starts the programs that accompany the whiteboard software, checks
// whether they are installed, and talks to running ones through the
// window-message channel. Callers make one on the stack, call one
// operation and drop it; it keeps no state between calls.
#pragma once

#include "AtlGeometry.h"
#include "AtlString.h"
#include "IPCEventInterface.h"
#include "WinTypes.h"

#include <functional>
#include <vector>

class CBoardToolsLauncher
{
public:
    // Replaces the start of a new process (tests): the program file and its
    // arguments, already split. Answers whether the process was created.
    typedef std::function<bool(const CAtlString& program, const std::vector<CAtlString>& arguments)> Starter;

    // The executable names of the maker's programs, one per role, relative
    // to the folder their entries start them from.
    static const wchar_t* const KEYBOARD_PROGRAM;
    static const wchar_t* const WELCOME_PROGRAM;
    static const wchar_t* const LANGUAGE_SETUP_PROGRAM;

    static const unsigned int m_uiBoardMarkerPaste;
    static const unsigned int m_uiHaveSavedAnnotations;
    static const unsigned int m_uiHaveClearedAnnotations;
    static const unsigned int m_uiMarkerClearRestore;
    static const unsigned int m_uiMarkerSetCurrentTool;
    static const unsigned int m_uiMarkerSetCurrentPenColor;
    static const unsigned int m_uiMarkerSetCurrentPenThickness;
    static const unsigned int m_uiMarkerSetUseBoardSDK;
    static const unsigned int m_uiTrevlinChangeSettings;
    static const unsigned int m_uiOskaneChangeSettings;
    static const unsigned int m_uiFTCloseCollapsed;

    CBoardToolsLauncher();
    virtual ~CBoardToolsLauncher() {}

    // An empty starter brings back the real process start.
    static void SetStarter(Starter starter);

    // ---- Folders and installed checks ------------------------------------------
    CAtlString GetExecutablePath(bool programFolder);
    CAtlString GetExecutablePath(int installType, bool programFolder);
    CAtlString GetDriversAndDiagnosticsPath();
    CAtlString GetLanguageSetupPath();
    CAtlString LanguageSetupProgram();
    CAtlString GetOrvelProductUpdatePath();

    bool IsExecutableInstalled(CAtlString path);
    bool IsApplicationInstalled(CAtlString name, bool programFolder);
    bool IsDiagApplicationInstalled(CAtlString name);

    bool IsFoliosetInstalled();
    bool IsMagnifierInstalled();
    bool IsSpotlightInstalled();
    bool IsPointerToolInstalled();
    bool IsSnapshotInstalled();
    bool IsWelcomeCenterInstalled();
    bool IsFoliosetInstantConferencingInstalled();
    bool IsDiagInstantConferencingInstalled();
    bool IsBoardToolsInstalled();
    bool IsOrientInstalled();
    bool IsUSBWizInstalled();
    bool IsFlashWizardInstalled();
    bool IsKestroTrackerInstalled();
    bool IsKeyboardInstalled();
    bool IsKestroFlashInstalled();
    bool IsKestroViewInstalled();
    bool IsControlPanelInstalled();
    // Whether the language set-up program is in its folder.
    bool IsLanguageSetupInstalled();
    bool IsMorvaneHelpDialogInstalled();
    bool IsPivoraInstalled();
    bool IsOskaneInstalled();
    bool IsTrevlinInstalled();
    bool IsStartCenterInstalled();
    bool IsVideoPlayerInstalled();
    bool IsRecorderInstalled();
    bool IsVoduvadaVizivInstalled8x();
    bool IsVoduvadaVizivInstalled();
    bool IsTaviControllerInstalled();
    bool IsVossilyInstalled();
    bool IsKeyboardInstalled8x();
    bool IsConvenaPrintCaptureInstalled();
    bool IsPrintCaptureInstalled();
    bool IsBoardDriverInstalled();
    // 1: the calculator of the drivers folder; 2: the desktop's; 0: none.
    int IsCalculatorInstalled();

    // ---- General starts ------------------------------------------------------------
    // 0 once the program was started, found running or given its document;
    // -1 for an empty program path.
    int StartApplication(HWND window, CAtlString name, CAtlString arguments, int show, bool wait,
                         CAtlString* subFolder = nullptr, bool programFolder = false);
    int StartApplication(HWND window, CAtlString name, CAtlString arguments, int installType, int show, bool wait,
                         CAtlString* subFolder = nullptr, bool programFolder = false);
    int StartDiagApplication(HWND window, CAtlString name, CAtlString arguments, int show, bool wait,
                             CAtlString* subFolder = nullptr);
    int LaunchExecutable(CAtlString path, CAtlString arguments, int show, bool wait = false,
                         CAtlString* subFolder = nullptr);
    int LaunchExecutable_WinStationDesktop(CAtlString path, CAtlString arguments, CAtlString desktop,
                                           CAtlString station, int show, bool wait);
    int StartThirdPartyApplication(CAtlString path);

    // ---- The suite's own programs --------------------------------------------------
    int StartFolioset(int show, bool wait, CAtlString arguments);
    int StartSnapshot(bool wait, CAtlString* arguments);
    int StartSpotlight(bool wait);
    int StartScreenCurtain(bool wait);
    int StartMagnifier(bool wait);
    int StartPointerTool(bool wait, bool visible);
    int StartPointerTool(unsigned long colour, bool wait, bool visible);
    int StartPointerTool(unsigned long colour, POINT at, bool wait, bool visible);

    // ---- The maker's programs ------------------------------------------------------
    int StartKeyboard(const wchar_t* unused, bool wait);
    int StartKeyboard8x(bool wait);
    int StartWelcomeCenter(bool wait);
    int StartWelcomeCenter(CAtlString arguments, bool wait);
    int StartOrient(CAtlString a, CAtlString b, bool wait);
    int StartControlPanel(int a, int b, bool wait, bool unused, CAtlString extra);
    int StartUSBWiz(CAtlString arguments, bool wait);
    int StartFlashWizard(CAtlString arguments, bool wait);
    int StartKestroTracker(CAtlString arguments, bool wait);
    int StartKestroFlash(CAtlString arguments, bool wait);
    int StartKestroView(CAtlString arguments, bool wait);
    int StartCBDiagnostics(bool wait);
    int StartWBDiagnostics(bool wait);
    int StartOBDiagnostics(bool wait);
    int StartDiagInstantConferencing(bool wait);
    int UninstallBoardService(bool wait);
    int InstallBoardService(bool wait);
    int StopBoardService(bool wait);
    int StartBoardService(bool wait);
    int StartFoliosetInstantConferencing(bool wait);
    int StartFirmwareUpdater(bool wait);
    int StartHardwareWizard(bool wait);
    int StartMorvaneHelpDialog(CAtlString arguments, bool wait);
    int PivoraSupport(bool wait);
    int StartPivoraJoin(bool wait);
    int StartPivoraCreate(bool wait);
    int PivoraSupportFolioset(bool wait);
    int StartOskane(bool wait);
    int StartOskaneFWT(bool wait, bool open);
    int StartTrevlin(CAtlString unused, bool wait);
    int StartTrevlinFWT(bool wait, bool silent);
    int StartVideoPlayer(bool wait, CAtlString arguments);
    int StartRecorder(bool wait);
    int StartBoardTools(CAtlString arguments, bool wait);
    int StartBoardTools(bool wait, const wchar_t* unused);
    int StartBoardTools(bool wait);
    int StartBoardTools();
    int StartMarker(bool wait);
    int StartVoduvadaViziv(CAtlString unused1, CAtlString unused2, bool wait);
    int StartVoduvadaVizivCollapsed();
    // 0 after asking the started toolbar to show; 1 when it could not start.
    int StartVoduvadaViziv8x(CAtlString profile, CAtlString toolbar, bool wait);
    int ReStartVoduvadaViziv8x(CAtlString profile, CAtlString toolbar);
    int StartCombo(bool wait);
    int ShowVossilyPreferences();
    int ShowVossily();
    int HideVossily();
    int StartVossily(CAtlString& arguments, CAtlString* subFolder, bool wait);
    int StartConvenaPrintCapture(bool wait);
    int StartPrintCapture(bool wait);
    // 1 when a calculator was started, 0 when there is none.
    int StartCalculator(bool wait);
    int StartLanguageSetup(CAtlString locale, bool wait);
    int StartOrvelProductUpdate(bool wait, bool silent);
    int StartOrvelLiveUpdate(bool wait, unsigned long unused);

    // ---- Window lookups and stops --------------------------------------------------
    HWND FindKeyboardWindow();
    HWND FindKeyboardWindow8x();
    HWND FindWelcomeCenterWindow();
    HWND FindOrientWindow();
    HWND FindControlPanelWindow();
    HWND FindOBDiagnosticsWindow();
    HWND FindUSBWizWindow();
    HWND FindFlashWizardWindow();
    HWND FindKestroTrackerWindow();
    HWND FindKestroFlashWindow();
    HWND FindKestroViewWindow();
    HWND FindMorvaneHelpDialogWindow();
    HWND FindOskaneWindow();
    HWND FindTrevlinWindow();
    HWND FindTrevlinClientWindow();
    HWND FindInstantConferencingWindow();
    HWND FindHardwareWizardWindow();
    HWND FindAcetateWindow();
    HWND FindVossilyPrefWindow();
    HWND FindStartCenterWindow();
    HWND FindOBLauncherWindow();
    HWND FindBoardServiceWindow();
    HWND FindVideoPlayerWindow();
    HWND FindRecorderWindow();
    HWND FindBoardToolsWindow();
    HWND FindCalculatorWindow();
    HWND FindMagnifier();
    HWND FindScreenCurtainWindow();
    HWND FindSpotlightWindow();
    HWND FindPointerToolWindow(const wchar_t* unused = nullptr);
    HWND FindMarkerWindow();
    HWND FindVoduvadaVizivWindow();
    HWND FindVoduvadaVizivWindow8x();
    HWND FindComboWindow();
    HWND FindVossilyWindow();
    HWND FindConvenaPrintCaptureWindow();
    HWND FindPrintCaptureWindow();
    HWND FindSnapshotWindow();
    // Null unless the main program answers that it is ready.
    HWND FindFoliosetWindow();

    HWND StopWelcomeCenter();
    HWND StopOrient();
    HWND StopControlPanel();
    HWND StopUSBWiz();
    HWND StopFlashWizard();
    HWND StopKestroTracker();
    HWND StopKestroFlash();
    HWND StopKestroView();
    HWND StopMorvaneHelpDialog();
    HWND StopOskane();
    HWND StopTrevlin();
    HWND StopTrevlinClient();
    HWND StopInstantConferencing();
    HWND StopHardwareWizard();
    HWND StopVideoPlayer();
    HWND StopRecorder();
    HWND StopCalculator();
    HWND StopScreenCurtain();
    HWND StopSpotlight();
    HWND StopPointerTool(const wchar_t* unused = nullptr);
    HWND StopMarker();
    HWND StopVoduvadaViziv8x();
    HWND StopCombo();
    HWND StopVossily();
    HWND StopConvenaPrintCapture();
    HWND StopPrintCapture();
    HWND StopSnapshot();
    HWND StopFolioset();

    bool IsKeyboardLive();
    bool IsKeyboardLive8x();

    // ---- Commands to running programs (false: the program is not running) ---------
    bool SendOskaneChangeSettings();
    bool SendTrevlinChangeSettings();
    bool StartStartCenter();
    bool StopStartCenter();
    bool StopBoardTools();
    void StopVoduvadaViziv();
    bool StopKeyboard();
    bool StopKeyboard8x();
    bool PostCloseFTCollapsed();
    bool PostMarkerSetUseBoardSDK(bool on);
    bool PostMarkerSetCurrentPenThickness(int thickness);
    bool PostMarkerSetCurrentPenColor(unsigned long colour);
    bool PostMarkerSetCurrentTool(unsigned short tool);
    bool PostMarkerClearRestore(unsigned int value);
    bool PostMarkerCaptureMessage(unsigned int value);
    // These wait for an answer that never comes here: always false.
    bool MarkerHaveClearedAnnotations();
    bool MarkerHaveSavedAnnotations();
    bool GetVossilyClearRestoreState();
    bool PostVossilyClearRestore();

    // ---- Nothing to do here ----------------------------------------------------------
    void StopApplication(HWND) {}
    void StopMagnifier() {}
    void StopConvena() {}
    void StopTopBar() {}
    void ReinstallUVCDrivers() {}
    void StartUVCFilterInstaller() {}
    int IsArdenoInstalled() { return 0; }
    int IsArdenoRunning() { return 0; }
    HWND FindWhiteboardWindow() { return nullptr; }
    int GetConvenaModeSetting(CAtlString) { return 0; }
    int IsConvenaBasicRunning() { return 0; }
    int IsConvenaMultiRunning() { return 0; }
    int IsConvenaRunning() { return 0; }
    int IsFolioset11Installed() { return 0; }
    int StartFolioset11(int, bool) { return 0; }
    int StartConvena(int, bool, CAtlString) { return 0; }
    HWND FindConvenaWindow() { return nullptr; }
    int ReStartVoduvadaViziv(CAtlString, CAtlString) { return 0; }
    HWND FindTopBarWindow() { return nullptr; }
    HWND FindTopBarCollaborateWindow() { return nullptr; }
    int StartTopBar(bool) { return 1; }
    int StartTopBar(CAtlString, bool) { return 1; }
    void GetConvenaSoftwareVersion(int&, int&) {}
    CAtlString GetConvenaInstallKey() { return CAtlString(); }
    CAtlString GetConvenaVersion() { return CAtlString(); }
    CAtlString GetObjectName(void*) { return CAtlString(); }
    static unsigned long KeyboardLauncherThread8x(void*) { return 0; }
    static unsigned long AppLauncherThread(void*) { return 0; }
    bool GetUserName0(wchar_t* buffer, unsigned long* size);

private:
    int startProgramFolder(const wchar_t* name, const CAtlString& arguments, int show, bool wait);
    int startDrivers(const wchar_t* name, const CAtlString& arguments, int show, bool wait);
    int startDiag(const wchar_t* name, const CAtlString& arguments, int show, bool wait);
    bool inProgramFolder(const wchar_t* name);
    bool inDrivers(const wchar_t* name);

    CAtlString m_installInformationKey;
};

// The argument string of a start split at blanks; a stretch in double
// quotes is one argument without its quotes.
std::vector<CAtlString> SplitLaunchArguments(const CAtlString& arguments);
