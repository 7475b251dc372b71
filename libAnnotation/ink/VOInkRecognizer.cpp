/*
 * Runs handwriting recognition through an engine library opened at run time. Init binds the
 * library's functions, then builds an engine, a recognizer with its language resources, a
 * character set and an input object. AddStroke collects ink in that input, GetAnswers runs the
 * recognizer over it and turns the candidates into strings, and opening or closing a session
 * empties the input. The library handle and the bound functions are shared by the whole process
 * and counted, while the engine and its objects belong to one recognizer. Shutdown, which the
 * destructor also runs, releases the objects, then the engine, then the use of the library.
 */
#include "VOInkRecognizer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HWRCompatible.h"
#include "HWRManager.h"
#include "LinuxGUILangSettings.h"
#include "UTFUtils.h"
#include "utf8utils.h"

namespace MyScriptBinding {

// Null means no library is open. The function pointers below follow it: after a load or unload
// returns, either all are bound or all are null.
void* libraryHandle = nullptr;
voCreateEngineFunc voCreateEngine = nullptr;
voDestroyEngineFunc voDestroyEngine = nullptr;
voGetErrorFunc voGetError = nullptr;
voSetErrorFunc voSetError = nullptr;
voGetInterfaceFunc voGetInterface = nullptr;
voImplementsFunc voImplements = nullptr;
voIsCompatibleFunc voIsCompatible = nullptr;
voGetTypePropertyFunc voGetTypeProperty = nullptr;
voSetTypePropertyFunc voSetTypeProperty = nullptr;
voCreateObjectFunc voCreateObject = nullptr;
voCreateObjectExFunc voCreateObjectEx = nullptr;
voLoadObjectFunc voLoadObject = nullptr;
voMakeObjectFunc voMakeObject = nullptr;
voStoreObjectFunc voStoreObject = nullptr;
voAcquireObjectFunc voAcquireObject = nullptr;
voReleaseObjectFunc voReleaseObject = nullptr;
voIsSameFunc voIsSame = nullptr;
voGetTypeFunc voGetType = nullptr;
voGetPropertyFunc voGetProperty = nullptr;
voSetPropertyFunc voSetProperty = nullptr;

} // namespace MyScriptBinding

using namespace MyScriptBinding;

namespace {

const char kEngineLibrary[] = "libMyScriptEngine.so";
// Recognized only at the very start of a path; elsewhere it is kept as ordinary text.
const char kOrigin[] = "${origin}";
// Paths are built within this many bytes.
const size_t kMaxPath = 4095;
// The bytes a folder must leave for "/" and the library name.
const size_t kLibraryNameRoom = 22;
// Recognizer properties and the input's scale.
const int32_t kRecognizerPropertyValue = 5;
const float kInputScale = 0.0625f;

// Recognizers alive that use the library.
int libraryUseCount = 0;

// Ties an exported name to the pointer that receives its address, so that binding and clearing can
// loop over the same table.
struct Binding {
    const char* name;
    void** slot;
};

// Lets the address returned by dlsym, a void*, be stored into a typed function pointer. This
// relies on both kinds of pointer having the same size and form, as they do on systems with dlsym.
template <class F>
void** Slot(F& function)
{
    return reinterpret_cast<void**>(&function);
}

// A function pointer declared above needs a row here, or it stays null after a successful load.
// Each row is mandatory: one name the library does not export makes the whole load fail.
const Binding kBindings[] = {
    {"voCreateEngine", Slot(voCreateEngine)},       {"voDestroyEngine", Slot(voDestroyEngine)},
    {"voGetError", Slot(voGetError)},               {"voSetError", Slot(voSetError)},
    {"voGetInterface", Slot(voGetInterface)},       {"voImplements", Slot(voImplements)},
    {"voIsCompatible", Slot(voIsCompatible)},       {"voGetTypeProperty", Slot(voGetTypeProperty)},
    {"voSetTypeProperty", Slot(voSetTypeProperty)}, {"voCreateObject", Slot(voCreateObject)},
    {"voCreateObjectEx", Slot(voCreateObjectEx)},   {"voLoadObject", Slot(voLoadObject)},
    {"voMakeObject", Slot(voMakeObject)},           {"voStoreObject", Slot(voStoreObject)},
    {"voAcquireObject", Slot(voAcquireObject)},     {"voReleaseObject", Slot(voReleaseObject)},
    {"voIsSame", Slot(voIsSame)},                   {"voGetType", Slot(voGetType)},
    {"voGetProperty", Slot(voGetProperty)},         {"voSetProperty", Slot(voSetProperty)},
};

// Also used to undo a half-finished binding. The pointers are cleared because their addresses are
// no longer valid once the library is unmapped.
void CloseEngineLibrary()
{
    if (libraryHandle)
        dlclose(libraryHandle);
    libraryHandle = nullptr;
    for (const Binding& binding : kBindings)
        *binding.slot = nullptr;
    libraryUseCount = 0;
}

// The path with a leading "${origin}" replaced by the program's folder;
// false when the result would not fit the path limit.
bool ExpandPath(const char* path, std::string& expanded)
{
    // Nine characters, leaving out the terminator that sizeof counts.
    const size_t originLength = sizeof(kOrigin) - 1;
    if (std::strncmp(path, kOrigin, originLength) != 0) {
        expanded = path;
        return expanded.size() <= kMaxPath;
    }
    // readlink does not terminate its result, so the buffer has one byte more than the limit
    // passed to it.
    char program[kMaxPath + 1];
    const ssize_t length = readlink("/proc/self/exe", program, kMaxPath);
    if (length <= 0)
        return false;
    program[length] = '\0';
    // Cutting at the last slash leaves the folder without a trailing one: for the program
    // /opt/app/bin/tool, "${origin}/res/a" becomes /opt/app/bin/res/a. The text after the
    // placeholder must therefore bring its own slash.
    char* slash = std::strrchr(program, '/');
    if (slash)
        *slash = '\0';
    expanded = program;
    expanded += path + originLength;
    return expanded.size() <= kMaxPath;
}

struct NamedError {
    unsigned code;
    const char* name;
};

const NamedError kErrorNames[] = {
    {0x00000000, "NO_ERROR"},
    {0x01000000, "INVALID_ARGUMENT"},
    {0x01010000, "NO_SUCH_REFERENCE"},
    {0x01010001, "NO_SUCH_ENGINE"},
    {0x01010002, "NO_SUCH_OBJECT"},
    {0x01020000, "INVALID_VERSION"},
    {0x01020002, "INDEX_OUT_OF_BOUNDS"},
    {0x01020003, "INVALID_OBJECT"},
    {0x01020004, "INVALID_OPTION"},
    {0x01020005, "INVALID_SIZE"},
    {0x01020006, "NO_SUCH_ELEMENT"},
    {0x01030000, "INVALID_USER_BUFFER"},
    {0x01030001, "INVALID_CALLBACK"},
    {0x01040000, "NO_SUCH_TYPE"},
    {0x01040001, "TYPE_NOT_CONCRETE"},
    {0x01040002, "NO_SUCH_CONSTRUCTOR"},
    {0x01040003, "NO_SUCH_INTERFACE"},
    {0x01040004, "NO_SUCH_PROPERTY"},
    {0x01040005, "READ_ONLY_PROPERTY"},
    {0x01040006, "UNSUPPORTED_SERIALIZATION"},
    {0x01050000, "REGEX_SUBEXP_IMBALANCE"},
    {0x01050001, "REGEX_UNMATCHED_OPEN_SET"},
    {0x01050002, "REGEX_UNMATCHED_OPEN_REF"},
    {0x01050003, "REGEX_TRAILING_ESCAPE"},
    {0x01050004, "REGEX_INVALID_CHARACTER"},
    {0x01050005, "REGEX_INVALID_REFERENCE"},
    {0x01050006, "REGEX_UNMATCHED_CLOSE_SET"},
    {0x01050007, "REGEX_UNMATCHED_CLOSE_REF"},
    {0x01050008, "REGEX_UNESCAPED_OPERATOR"},
    {0x01050009, "INPUT_LIMIT_EXCEEDED"},
    {0x02000000, "INVALID_OPERATION"},
    {0x03000000, "INVALID_STATE"},
    {0x03010000, "LIMIT_EXCEEDED"},
    {0x03010001, "NOT_COMPILED"},
    {0x03010002, "MODIFICATION_ACCESS_DENIED"},
    {0x03010003, "UNMATCHED_INPUT_UNIT"},
    {0x03020000, "MISSING_ALPHABET_KNOWLEDGE"},
    {0x03020001, "MISSING_SOURCE"},
    {0x03020002, "CHAR_STROKE_LIMIT_EXCEEDED"},
    {0x04000000, "RUNTIME_ERROR"},
    {0x04000001, "OUT_OF_MEMORY"},
    {0x04000002, "IO_FAILURE"},
    {0x04000003, "PREMATURE_END_OF_DATA"},
    {0x04000004, "INTERNAL_ERROR"},
    {0x04000005, "CANCELED"},
};

// Frees with delete[], matching the new[] in ConvertWideStringToAnsiString.
typedef std::unique_ptr<char[]> NarrowText;

// Null for an empty text as well as for a failed conversion, so callers have one test for both.
NarrowText Narrow(const CAtlString& text)
{
    return NarrowText(CVOInkRecognizer::ConvertWideStringToAnsiString(text));
}

} // namespace

// Only exact codes match: 0x01010002 gives NO_SUCH_OBJECT, while 0x01010003 is not listed and
// gives the unknown text. The strings are constants and must not be freed.
const char* strMyScriptError(unsigned error)
{
    for (const NamedError& entry : kErrorNames) {
        if (entry.code == error)
            return entry.name;
    }
    return "<<UNKNOWN>>";
}

// The engine's read callback. With an element size of 1, fread returns a count of bytes, as
// voReadFunction requires; a short count means end of file or a read error.
size_t readFuncFILE(void* file, void* buffer, size_t count)
{
    return fread(buffer, 1, count, static_cast<FILE*>(file));
}

// Each call that returns true must be matched by one unloadMyScriptEngine. The folder matters only
// for the call that opens the library; later calls share what is open, whatever folder they name.
// After false nothing is counted or left bound.
bool loadMyScriptEngine(const char* folder)
{
    if (libraryHandle) {
        // Another recognizer has it open: share it.
        ++libraryUseCount;
        return true;
    }

    std::string path;
    if (!folder) {
        // Without a slash in the name, dlopen looks through the loader's own search path.
        path = kEngineLibrary;
    } else {
        // The room is checked before the name is added: a folder of 4073 bytes just passes, since
        // 4073 + 22 = 4095.
        if (!ExpandPath(folder, path) || path.size() + kLibraryNameRoom > kMaxPath)
            return false;
        if (path.empty() || path.back() != '/')
            path += '/';
        path += kEngineLibrary;
    }

    // RTLD_NOW resolves the library's undefined functions here, so a missing dependency fails the
    // load instead of a later call.
    libraryHandle = dlopen(path.c_str(), RTLD_NOW);
    if (!libraryHandle)
        return false;
    for (const Binding& binding : kBindings) {
        *binding.slot = dlsym(libraryHandle, binding.name);
        if (!*binding.slot) {
            CloseEngineLibrary();
            return false;
        }
    }
    libraryUseCount = 1;
    return true;
}

// With three users the count goes 3, 2, 1 and the third call closes the library. An engine must be
// destroyed before its use is given back, because the last call clears the function that destroys
// it.
void unloadMyScriptEngine()
{
    if (libraryUseCount > 1) {
        --libraryUseCount;
        return;
    }
    CloseEngineLibrary();
}

// Makes no engine call. The null members let Shutdown tell what Init got round to creating.
CVOInkRecognizer::CVOInkRecognizer()
    : m_voRecognizer(nullptr), m_voMainResource(nullptr), m_voResource2(nullptr), m_voResource3(nullptr),
      m_voResource4(nullptr), m_voCharset(nullptr), m_voInput(nullptr), m_voResult(nullptr),
      m_voCandidates(nullptr), m_voEngine(nullptr), m_bSupported(false), m_bLibraryInUse(false)
{
}

// After an explicit Shutdown this second run finds no engine, releases nothing and only logs a
// message.
CVOInkRecognizer::~CVOInkRecognizer()
{
    Shutdown();
}

// The caller owns the result and must free it with delete[]. Passing -1 as the length makes the
// sizes include the terminator: "abc" gives 4, and an empty text gives 1 and so returns null.
char* CVOInkRecognizer::ConvertWideStringToAnsiString(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return nullptr;
    char* narrow = new char[size];
    const int written = WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, size, nullptr, nullptr);
    if (written <= 0) {
        delete[] narrow;
        return nullptr;
    }
    narrow[size - 1] = '\0';
    return narrow;
}

// Call it directly after the engine call it checks, because the error is asked of the engine at
// this moment. Callers put the null test of an interface table into the same expression, so a
// missing table fails like a refused call.
HRESULT CVOInkRecognizer::Verify(bool ok)
{
    if (ok)
        return S_OK;
    if (m_voEngine && voGetError)
        fprintf(stderr, "myscript error: %s\n", strMyScriptError(voGetError(m_voEngine)));
    else
        fprintf(stderr, "myscript error: engine not initialized\n");
    return E_FAIL;
}

// The cast is unchecked: the number passed must be the one that belongs to the table type.
template <class Table>
const Table* CVOInkRecognizer::Interface(uint32_t id) const
{
    if (!m_voEngine || !voGetInterface)
        return nullptr;
    return static_cast<const Table*>(voGetInterface(m_voEngine, id));
}

// Returns a reference that the caller must release, or null after logging. The message shows the
// expanded path if there is one, otherwise the path as given.
voReference CVOInkRecognizer::LoadEngineObject(const char* path)
{
    std::string expanded;
    FILE* file = nullptr;
    if (ExpandPath(path, expanded))
        file = fopen(expanded.c_str(), "rb");
    if (!file) {
        fprintf(stderr, "error: cannot load the %s file \n", expanded.empty() ? path : expanded.c_str());
        return nullptr;
    }
    // The file travels as the user parameter and comes back as the first argument of readFuncFILE.
    voReference object = voLoadObject(m_voEngine, readFuncFILE, file);
    Verify(object != nullptr);
    fclose(file);
    return object;
}

HRESULT CVOInkRecognizer::Attach(voReference resource)
{
    const voIAttachTarget* target = Interface<voIAttachTarget>(VO_IFACE_ATTACH_TARGET);
    return Verify(target && target->attach(m_voEngine, m_voRecognizer, resource));
}

// The reference is stored in the member before it is attached, so Shutdown still releases it when
// attaching fails.
HRESULT CVOInkRecognizer::LoadResource(const CAtlString& path, voReference& member, bool attach)
{
    NarrowText narrow = Narrow(path);
    if (!narrow)
        return E_FAIL;
    member = LoadEngineObject(narrow.get());
    HRESULT hr = Verify(member != nullptr);
    if (SUCCEEDED(hr) && attach)
        hr = Attach(member);
    return hr;
}

// The order is fixed: the library provides the engine functions, the engine creates the objects,
// and the recognizer must exist before resources are attached to it. A failure returns at once and
// leaves what was made in the members for Shutdown to release. Call it once per object, since it
// overwrites those members without releasing them.
HRESULT CVOInkRecognizer::Init(long language)
{
    CHWRManager* manager = CHWRManager::GetInstance();
    CHWRCompatible* tables = manager ? manager->GetCompatible() : nullptr;
    if (!tables || !tables->IsValid() || !tables->IsLanguageTableValid())
        return E_FAIL;

    CAtlString folder;
    if (!manager->GetEngine(folder))
        return E_FAIL;
    NarrowText narrowFolder = Narrow(folder);
    if (!narrowFolder || !loadMyScriptEngine(narrowFolder.get())) {
        fprintf(stderr, "failed to load the MyScriptEngine library\n");
        return E_FAIL;
    }
    // Set before the engine is created, so Shutdown gives the library back even if voCreateEngine
    // fails.
    m_bLibraryInUse = true;

    m_voEngine = voCreateEngine();
    HRESULT hr = Verify(m_voEngine != nullptr);
    if (FAILED(hr))
        return hr;

    m_voRecognizer = voCreateObject(m_voEngine, VO_TYPE_RECOGNIZER);
    hr = Verify(m_voRecognizer != nullptr);
    if (FAILED(hr))
        return hr;

    const DWORD id = static_cast<DWORD>(language);
    // Kind 0 is the one resource that must have a name; without it Init fails.
    CAtlString path;
    if (!manager->GetResourceName(id, 0, path))
        return E_FAIL;
    hr = LoadResource(path, m_voMainResource, true);
    if (FAILED(hr))
        return hr;

    // These kinds may be missing, and one without a name is skipped. One that has a name but
    // cannot be loaded or attached still fails Init.
    const struct {
        int kind;
        voReference* member;
    } optional[] = {{2, &m_voResource2}, {3, &m_voResource3}, {4, &m_voResource4}};
    for (const auto& resource : optional) {
        if (!manager->GetResourceName(id, resource.kind, path))
            continue;
        hr = LoadResource(path, *resource.member, true);
        if (FAILED(hr))
            return hr;
    }

    // The character set is not attached to the recognizer; ReadLabel passes it along when it asks
    // for a label.
    if (!manager->GetCharSetName(id, path))
        return E_FAIL;
    hr = LoadResource(path, m_voCharset, false);
    if (FAILED(hr))
        return hr;

    const uint32_t properties[] = {VO_PROP_RECOGNIZER_1, VO_PROP_RECOGNIZER_2, VO_PROP_RECOGNIZER_3};
    for (uint32_t property : properties) {
        const int32_t value = kRecognizerPropertyValue;
        hr = Verify(voSetProperty(m_voEngine, m_voRecognizer, property, &value, sizeof value));
        if (FAILED(hr))
            return hr;
    }

    m_voInput = voCreateObject(m_voEngine, VO_TYPE_INPUT);
    hr = Verify(m_voInput != nullptr);
    if (FAILED(hr))
        return hr;

    const voIInput* input = Interface<voIInput>(VO_IFACE_INPUT);
    hr = Verify(input && input->setScale(m_voEngine, m_voInput, kInputScale));
    if (FAILED(hr))
        return hr;

    // An empty language list does not fail Init: the recognizer is then usable but reports
    // recognition as unsupported.
    m_bSupported = manager->GetRecoLanguageList(nullptr, true) > 0;
    return S_OK;
}

// A null reference counts as released. The member is cleared even after a refusal, so no reference
// is released twice.
HRESULT CVOInkRecognizer::ReleaseObject(voReference& object)
{
    if (!object)
        return S_OK;
    const bool released = voReleaseObject(m_voEngine, object);
    object = nullptr;
    return Verify(released);
}

// Returns a failure when there is no engine, even if there was nothing to do.
HRESULT CVOInkRecognizer::Shutdown()
{
    if (!m_voEngine) {
        HRESULT hr = Verify(false);
        // A failed start may still hold its use of the library.
        if (m_bLibraryInUse) {
            m_bLibraryInUse = false;
            unloadMyScriptEngine();
        }
        return hr;
    }

    // Everything is released even after a refusal: nothing outlives the
    // recognizer. The first refusal is reported.
    HRESULT result = S_OK;
    // Users come before what they use: the candidates before their result, and the recognizer
    // after the input and resources given to it.
    voReference* objects[] = {&m_voCandidates, &m_voResult,    &m_voInput,     &m_voCharset, &m_voMainResource,
                              &m_voResource2,  &m_voResource3, &m_voResource4, &m_voRecognizer};
    for (voReference* object : objects) {
        HRESULT hr = ReleaseObject(*object);
        if (SUCCEEDED(result))
            result = hr;
    }
    // The engine pointer is cleared only after this check, because Verify needs it to ask for the
    // error.
    HRESULT hr = Verify(voDestroyEngine(m_voEngine));
    if (SUCCEEDED(result))
        result = hr;
    m_voEngine = nullptr;
    m_bSupported = false;
    if (m_bLibraryInUse) {
        m_bLibraryInUse = false;
        unloadMyScriptEngine();
    }
    return result;
}

// Strokes pile up in the input until this is called; GetAnswers does not clear it.
HRESULT CVOInkRecognizer::ResetInput()
{
    if (!m_voEngine || !m_voInput)
        return Verify(false);
    const voIInput* input = Interface<voIInput>(VO_IFACE_INPUT);
    return Verify(input && input->clear(m_voEngine, m_voInput, nullptr));
}

// Both flags are ignored; a session is nothing more than an emptied input.
HRESULT CVOInkRecognizer::OpenSession(bool, bool)
{
    return ResetInput();
}

HRESULT CVOInkRecognizer::CloseSession()
{
    return ResetInput();
}

// The engine takes the coordinates as two separate arrays with a byte stride for each: the points
// (1,2) and (3,4) are passed as x = {1,3} and y = {2,4}.
HRESULT CVOInkRecognizer::AddStroke(const CAtlArray<PointF>& stroke)
{
    if (!m_voEngine)
        return Verify(false);
    const size_t count = stroke.GetCount();
    std::vector<float> x(count);
    std::vector<float> y(count);
    for (size_t i = 0; i < count; ++i) {
        x[i] = stroke[i].X;
        y[i] = stroke[i].Y;
    }
    const voIInput* input = Interface<voIInput>(VO_IFACE_INPUT);
    return Verify(input &&
                  input->addStroke(m_voEngine, m_voInput, x.data(), sizeof(float), y.data(), sizeof(float), count));
}

// Asks twice: the first call has no buffer and only reports the length, the second fills the
// bytes. Reads the candidate the iterator stands on and does not move it.
HRESULT CVOInkRecognizer::ReadLabel(CAtlString& label)
{
    const voICandidateIterator* iterator = Interface<voICandidateIterator>(VO_IFACE_CANDIDATE_ITERATOR);
    voString text = {nullptr, 0};
    HRESULT hr = Verify(iterator && iterator->getLabel(m_voEngine, m_voCandidates, m_voCharset, &text));
    if (FAILED(hr))
        return hr;
    // Kept apart because the second call may change byteCount. A length of 5 gives a buffer of 6
    // bytes, so the terminator lands at index 5 at most.
    const size_t length = text.byteCount;
    std::vector<char> bytes(length + 1, '\0');
    text.bytes = bytes.data();
    hr = Verify(iterator->getLabel(m_voEngine, m_voCandidates, m_voCharset, &text));
    if (FAILED(hr))
        return hr;
    // The engine may not claim more bytes than the buffer holds.
    bytes[text.byteCount < length ? text.byteCount : length] = '\0';
    label = MakeWideStringFromUTF8String(CAtlStringA(bytes.data()));
    return S_OK;
}

// Appends to the array without emptying it first. After a failure part way, the labels already
// read stay in it.
HRESULT CVOInkRecognizer::ReadCandidates(CAtlArray<CAtlString>& answers)
{
    const voIIterator* plain = Interface<voIIterator>(VO_IFACE_ITERATOR);
    HRESULT hr = Verify(plain != nullptr);
    if (FAILED(hr))
        return hr;
    // No candidates is a success with one empty string, so a successful call adds at least one
    // answer.
    if (plain->isAtEnd(m_voEngine, m_voCandidates)) {
        answers.Add(CAtlString());
        return S_OK;
    }
    const voICandidateIterator* iterator = Interface<voICandidateIterator>(VO_IFACE_CANDIDATE_ITERATOR);
    hr = Verify(iterator != nullptr);
    while (SUCCEEDED(hr) && !iterator->isAtEnd(m_voEngine, m_voCandidates)) {
        CAtlString label;
        hr = ReadLabel(label);
        if (SUCCEEDED(hr)) {
            answers.Add(label);
            // A refused step would leave the iterator where it is for ever.
            hr = Verify(iterator->next(m_voEngine, m_voCandidates));
        }
    }
    return hr;
}

// The second release is tried even if the first is refused; the first failure is the one returned.
HRESULT CVOInkRecognizer::ReleaseAnswerObjects()
{
    HRESULT hr = ReleaseObject(m_voCandidates);
    HRESULT resultReleased = ReleaseObject(m_voResult);
    return FAILED(hr) ? hr : resultReleased;
}

// Recognizes all the ink now in the input. The source has to be set before the run, and the run
// must finish before the result is fetched. A failure in either of the first two steps can return
// directly, as there is no result to release yet.
HRESULT CVOInkRecognizer::GetAnswers(CAtlArray<CAtlString>& answers)
{
    if (!m_voEngine)
        return Verify(false);

    const voIInputConsumer* consumer = Interface<voIInputConsumer>(VO_IFACE_INPUT_CONSUMER);
    HRESULT hr = Verify(consumer && consumer->setSource(m_voEngine, m_voRecognizer, m_voInput));
    if (FAILED(hr))
        return hr;
    const voIRunnable* runnable = Interface<voIRunnable>(VO_IFACE_RUNNABLE);
    hr = Verify(runnable && runnable->run(m_voEngine, m_voRecognizer, nullptr, nullptr));
    if (FAILED(hr))
        return hr;

    const voIResultProvider* provider = Interface<voIResultProvider>(VO_IFACE_RESULT_PROVIDER);
    // Held in members because ReadCandidates, ReadLabel and ReleaseAnswerObjects work on them
    // there.
    m_voResult = provider ? provider->getResult(m_voEngine, m_voRecognizer) : nullptr;
    hr = Verify(m_voResult != nullptr);
    if (SUCCEEDED(hr)) {
        const voICandidateSource* source = Interface<voICandidateSource>(VO_IFACE_CANDIDATE_SOURCE);
        m_voCandidates = source ? source->getCandidates(m_voEngine, m_voResult) : nullptr;
        hr = Verify(m_voCandidates != nullptr);
    }
    if (SUCCEEDED(hr))
        hr = ReadCandidates(answers);

    // The result and its iterator are given back on every path.
    HRESULT released = ReleaseAnswerObjects();
    // A failed recognition outranks a failed release. A refused release alone also gives a
    // failure, although the answers have been filled in.
    return FAILED(hr) ? hr : released;
}

bool CVOInkRecognizer::IsInkRecognitionSupported()
{
    return m_bSupported;
}

// The same flag as for support: false until Init has completed and again after Shutdown.
bool CVOInkRecognizer::IsInkRecognitionEnabled()
{
    return m_bSupported;
}

IORVELInkRecognizer* pInkRecognizer_G = nullptr;
unsigned long currentFSRecoLanguageID_G = 0;

// The caller owns the returned recognizer; null means it could not be started. Language 0 stands
// for the user's current interface language, and the first argument is ignored.
IORVELInkRecognizer* CreateMultiLanguageInkRecognizer(bool, unsigned long language)
{
    if (language == 0)
        language = CLinuxGUILangSettings::GetInstance()->GetCurrentUserLanguageID();
    CVOInkRecognizer* recognizer = new CVOInkRecognizer();
    if (recognizer->Init(static_cast<long>(language)) != S_OK) {
        // The destructor runs Shutdown, which releases whatever the failed Init had already
        // created.
        delete recognizer;
        return nullptr;
    }
    return recognizer;
}

IORVELInkRecognizer* CreateMultiLanguageInkRecognizer(bool unused)
{
    return CreateMultiLanguageInkRecognizer(unused, 0);
}
