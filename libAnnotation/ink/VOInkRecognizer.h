// Handwriting recognition through the outside engine library, which is
// opened at run time from the engine folder of the handwriting manager. One
// recognizer serves one recognition language; the library is shared by all
// recognizers alive and unloaded when the last one goes.
#pragma once

#include "IORVELInkRecognizer.h"
#include "VOEngineBinding.h"

#include <cstdio>

class CVOInkRecognizer : public IORVELInkRecognizer
{
public:
    CVOInkRecognizer();
    ~CVOInkRecognizer() override;
    CVOInkRecognizer(const CVOInkRecognizer&) = delete;
    CVOInkRecognizer& operator=(const CVOInkRecognizer&) = delete;

    HRESULT OpenSession(bool a, bool b) override;
    HRESULT AddStroke(const CAtlArray<PointF>& stroke) override;
    HRESULT GetAnswers(CAtlArray<CAtlString>& answers) override;
    HRESULT CloseSession() override;
    bool IsInkRecognitionSupported() override;
    bool IsInkRecognitionEnabled() override;

    // Loads the library, makes the engine and the recognizer of the
    // language with its resources; objects made before a failure stay for
    // Shutdown.
    HRESULT Init(long language);
    HRESULT Shutdown();

    // A new narrow string in the current locale that the caller frees with
    // delete[]; null when the text converts to nothing.
    static char* ConvertWideStringToAnsiString(const wchar_t* text);

private:
    HRESULT Verify(bool ok);
    voReference LoadEngineObject(const char* path);
    HRESULT LoadResource(const CAtlString& path, voReference& member, bool attach);
    HRESULT Attach(voReference resource);
    HRESULT ResetInput();
    HRESULT ReadCandidates(CAtlArray<CAtlString>& answers);
    HRESULT ReadLabel(CAtlString& label);
    HRESULT ReleaseObject(voReference& object);
    HRESULT ReleaseAnswerObjects();
    template <class Table>
    const Table* Interface(uint32_t id) const;

    voReference m_voRecognizer;
    voReference m_voMainResource;
    voReference m_voResource2;
    voReference m_voResource3;
    voReference m_voResource4;
    voReference m_voCharset;
    voReference m_voInput;
    voReference m_voResult;
    voReference m_voCandidates;
    voEngine m_voEngine;
    bool m_bSupported;
    // This recognizer holds one use of the shared engine library.
    bool m_bLibraryInUse;
};

// The recognizer of a language (0: the user's interface language), or null
// when the engine or the language's resources are not available. The caller
// owns it.
IORVELInkRecognizer* CreateMultiLanguageInkRecognizer(bool unused, unsigned long language);
IORVELInkRecognizer* CreateMultiLanguageInkRecognizer(bool unused);

// The process-wide recognizer and its language, set once by the whiteboard
// view; the recognizer is null when no engine is installed, which is normal.
extern IORVELInkRecognizer* pInkRecognizer_G;
extern unsigned long currentFSRecoLanguageID_G;

// The process-wide binding of the engine library.
namespace MyScriptBinding {

extern void* libraryHandle;
extern voCreateEngineFunc voCreateEngine;
extern voDestroyEngineFunc voDestroyEngine;
extern voGetErrorFunc voGetError;
extern voSetErrorFunc voSetError;
extern voGetInterfaceFunc voGetInterface;
extern voImplementsFunc voImplements;
extern voIsCompatibleFunc voIsCompatible;
extern voGetTypePropertyFunc voGetTypeProperty;
extern voSetTypePropertyFunc voSetTypeProperty;
extern voCreateObjectFunc voCreateObject;
extern voCreateObjectExFunc voCreateObjectEx;
extern voLoadObjectFunc voLoadObject;
extern voMakeObjectFunc voMakeObject;
extern voStoreObjectFunc voStoreObject;
extern voAcquireObjectFunc voAcquireObject;
extern voReleaseObjectFunc voReleaseObject;
extern voIsSameFunc voIsSame;
extern voGetTypeFunc voGetType;
extern voGetPropertyFunc voGetProperty;
extern voSetPropertyFunc voSetProperty;

} // namespace MyScriptBinding

// Opens "libMyScriptEngine.so" in the folder (null: by the system's search;
// a leading "${origin}" stands for the program's folder) and binds its entry
// points; a library already open is shared and counted. False, with nothing
// kept, when it cannot be opened or lacks an entry point.
bool loadMyScriptEngine(const char* folder);
// Gives up one use; the last one closes the library and clears the binding.
void unloadMyScriptEngine();
// The name of an engine error code; "<<UNKNOWN>>" for others.
const char* strMyScriptError(unsigned error);
// Reads from a C file.
size_t readFuncFILE(void* file, void* buffer, size_t count);
