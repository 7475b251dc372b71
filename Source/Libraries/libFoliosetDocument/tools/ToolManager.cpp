/*
 * Tracks which drawing tool each pointer and input uses and carries tool changes between menu,
 * board and observer. A change usually starts by asking for the last mouse event, takes a tool
 * from the settings or the per-kind table and offers it as XML to the observer; only if the
 * observer declines is it put into the local tool state and announced. m_LastReceivedPointer and
 * m_LastReceivedInput are shared by many methods, and merely querying the last event updates them.
 * Further methods move pointers to other numbers and remember tools chosen on the board.
 */
#include "ToolManager.h"

#include <QFileInfo>

#include <memory>

#include "AnnotationArray.h"
#include "FillTool.h"
#include "FontInfoProp.h"
#include "ICurrentToolChangedNotifier.h"
#include "PointerInputEventInfo.h"
#include "TextSpans.h"

boost::shared_ptr<CToolManager> pGlobalToolManager_G;

namespace {

// Stands in m_SelectedMenuIndex for a tool that has been changed away from its menu entry. A menu
// index of -1 converted to unsigned gives the same value.
const unsigned kNoMenuEntry = 0xFFFFFFFFu;

// A function-local static exists from its first use on, so it does not depend on the order in
// which globals are set up. All managers share this one table.
std::map<int, int>& BoardInputModes()
{
    static std::map<int, int> modes;
    return modes;
}

// Replaces the low byte, where an input carries its pointer, and keeps the rest: input 0x203 with
// pointer 0x15 becomes 0x215.
INPUT_ID WithPointerByte(INPUT_ID input, POINTER_ID pointer)
{
    return static_cast<INPUT_ID>((static_cast<uint32_t>(input) & 0xFFFFFF00u) |
                                 (static_cast<uint32_t>(pointer) & 0xFFu));
}

// Builds an input for a pointer whose real one is unknown, with 4 in the second byte: pointer 5
// gives 0x405.
INPUT_ID UndefinedInput(POINTER_ID pointer)
{
    return static_cast<INPUT_ID>((static_cast<uint32_t>(pointer) & 0xFFu) | (4u << 8));
}

// No tool counts as the selection tool, in line with GetCurrentToolPtr, but without creating one.
TOOL KindOf(const boost::shared_ptr<CDrawingTool>& tool)
{
    return tool ? tool->GetCurrentToolType() : TOOL_SELECTION;
}

} // namespace

const std::map<int, int>& CToolManager::AcceptableBoardInputModesMap()
{
    return BoardInputModes();
}

CToolManager::CToolManager(const COrvelFilePath& toolboxFile, const CAtlMap<int, CAtlString>& toolTexts,
                           const CAtlString& language, const boost::shared_ptr<SDImage>& penImage,
                           const boost::shared_ptr<SDImage>& fancyPenImage,
                           const boost::shared_ptr<SDImage>& calligraphicImage,
                           const boost::shared_ptr<SDImage>& hilighterImage,
                           const boost::shared_ptr<SDImage>& presentationImage,
                           const CDefaultToolSettings::EraserImages& eraserImages,
                           const boost::shared_ptr<SDImage>& fillImage,
                           const boost::shared_ptr<SDImage>& shapeRecognitionImage)
    : m_ToolSettings(toolboxFile, penImage, fancyPenImage, calligraphicImage, hilighterImage, presentationImage,
                     eraserImages, fillImage, shapeRecognitionImage),
      m_pObserver(nullptr), m_PenImage(penImage), m_FancyPenImage(fancyPenImage),
      m_CalligraphicImage(calligraphicImage), m_HilighterImage(hilighterImage),
      m_PresentationImage(presentationImage), m_ShapeRecognitionImage(shapeRecognitionImage),
      m_bMetaContactTool(false), m_bMetaSoftwareTool(false), m_bEraserFromMetaContactTool(false),
      m_EraserPointerByte(-1), m_bExtraSelectionToolMsg(false), m_MetaContactToolPointer(0),
      m_MetaContactToolColor(0), m_bSelectionToolFromBoard(false), m_bHandlingMenuToolChange(false),
      m_LastReceivedPointer(0), m_LastReceivedInput(0), m_bPointerReassignment(false)
{
    SetToolTextForLanguage(toolTexts, language);
    // Pointer 0 is entered with input 0 from the start; without the entry GetInputID(0) would
    // answer the undefined input 0x400.
    m_InputOfPointer[0] = 0;
    POINTER_ID pointer = -1;
    INPUT_ID input = -1;
    // The answers are dropped; the call matters because it sets the last received pointer and
    // input.
    GetLastMouseEventInfo(pointer, input);
    PointerInputEventInfoConstants::Init();
}

CToolManager::~CToolManager() = default;

// Runs a change with the menu flag raised and lowers it afterwards. The lock is held throughout,
// and because it is recursive the observer may call back into locking methods on the same thread.
template <class Call>
void CToolManager::WhileHandlingMenuToolChange(Call call)
{
    boost::recursive_mutex::scoped_lock lock(m_ToolLock);
    m_bHandlingMenuToolChange = true;
    call();
    m_bHandlingMenuToolChange = false;
}

void CToolManager::NotifyObserver(TOOL kind, POINTER_ID pointer)
{
    if (m_pObserver != nullptr)
        m_pObserver->OnNotifyCurrentToolChanged(kind, pointer);
}

// --- The tool of a pointer or an input ------------------------------------------

boost::shared_ptr<CDrawingTool> CToolManager::GetCurrentToolPtr(POINTER_ID pointer)
{
    // Callers never get null from here: a pointer without a tool yields a new selection tool,
    // which is not stored, so the tool state stays empty for that pointer.
    boost::shared_ptr<CDrawingTool> tool = m_ToolState.GetTool(pointer);
    return tool ? tool : CreateSelectionTool();
}

boost::shared_ptr<CDrawingTool> CToolManager::GetCurrentToolPtrOfInput(INPUT_ID input)
{
    boost::shared_ptr<CDrawingTool> tool = m_ToolState.GetToolOfInput(input);
    return tool ? tool : CreateSelectionTool();
}

TOOL CToolManager::GetCurrentTool(POINTER_ID pointer)
{
    // For -1 the question is answered through the last mouse event's input instead of a pointer,
    // which also updates the last received pair.
    if (pointer == -1)
        return KindOf(GetCurrentToolPtrOfInput(GetLastMouseEventInputID()));
    return KindOf(GetCurrentToolPtr(pointer));
}

TOOL CToolManager::GetCurrentToolOfInput(INPUT_ID input)
{
    return KindOf(m_ToolState.GetToolOfInput(input));
}

TOOL CToolManager::GetCurrentTool()
{
    return GetCurrentTool(m_LastReceivedPointer);
}

TOOL CToolManager::GetCursorTool()
{
    return GetCurrentToolOfInput(0);
}

TOOL CToolManager::GetLastToolUsedOnMenuItem(INPUT_ID input, TOOL kind)
{
    return m_ToolState.GetLastToolUsedOnMenuItem(input, kind);
}

// Keeps one working tool for each pair of kind and input. The first request copies menu entry 0
// and notes index 0; later ones return the same object, so settings changed on it last until
// another tool of that kind is put in its place. A null answer from the settings is kept as well.
boost::shared_ptr<CDrawingTool> CToolManager::GetCurrentTool(TOOL kind, INPUT_ID input)
{
    const KindAndInput key(kind, input);
    auto found = m_CurrentToolOfKind.find(key);
    if (found != m_CurrentToolOfKind.end())
        return found->second;
    boost::shared_ptr<CDrawingTool> tool = m_ToolSettings.GetToolCopy(kind, 0);
    m_CurrentToolOfKind[key] = tool;
    m_SelectedMenuIndex[key] = 0;
    return tool;
}

// --- Forwarders to the tool state -------------------------------------------------

bool CToolManager::GetToolStateForPointer(POINTER_ID pointer)
{
    return m_ToolState.GetToolState(pointer);
}

void CToolManager::DuplicateToolStreams(POINTER_ID to, POINTER_ID from)
{
    // A source without a tool passes on a selection tool rather than nothing. The usual path
    // through PutCurrentTool also updates the per-kind table and tells the observer.
    PutCurrentTool(to, GetCurrentToolPtr(from), true);
}

void CToolManager::PutToolStateForPointer(POINTER_ID pointer, bool state)
{
    m_ToolState.SetToolState(pointer, state);
}

void CToolManager::PutCachedToolForPointer(POINTER_ID pointer, const boost::shared_ptr<CDrawingTool>& tool)
{
    m_ToolState.SetCachedTool(pointer, tool);
}

bool CToolManager::HasCachedDrawingToolForPointer(const CAtlString& xml, POINTER_ID pointer)
{
    return m_ToolState.HasCachedDrawingTool(xml, pointer);
}

void CToolManager::ClearCachedDrawingToolForPointer(POINTER_ID pointer, bool remove)
{
    m_ToolState.ClearCachedDrawingTool(pointer, remove);
}

void CToolManager::CacheDrawingToolForPointer(POINTER_ID pointer)
{
    m_ToolState.CacheDrawingTool(pointer);
}

boost::shared_ptr<CDrawingTool> CToolManager::GetCachedDrawingToolForPointer(const CAtlString& xml,
                                                                           POINTER_ID pointer)
{
    return m_ToolState.GetCachedDrawingTool(xml, pointer);
}

void CToolManager::SetDrawingToolXmlForPointer(POINTER_ID pointer, const CAtlString& xml)
{
    m_ToolState.SetDrawingToolXml(pointer, xml);
}

boost::shared_ptr<CDrawingTool> CToolManager::GetCachedToolForPointer(POINTER_ID pointer)
{
    return m_ToolState.GetCachedTool(pointer);
}

bool CToolManager::HasCacheToolForPointer(POINTER_ID pointer)
{
    return m_ToolState.GetCachedTool(pointer) != nullptr;
}

// --- Settings of tools ------------------------------------------------------------

HRESULT CToolManager::GetCurrentToolProperty(POINTER_ID pointer, CAnnProp* property)
{
    // No selection tool is substituted here, so E_UNEXPECTED tells a pointer without a tool apart
    // from a tool that does not know the property.
    boost::shared_ptr<CDrawingTool> tool = m_ToolState.GetTool(pointer);
    return tool ? tool->GetProperty(property) : E_UNEXPECTED;
}

HRESULT CToolManager::GetCurrentToolProperty(CAnnProp* property)
{
    return GetCurrentToolProperty(m_LastReceivedPointer, property);
}

HRESULT CToolManager::GetToolProperty(CAnnProp* property, TOOL kind)
{
    // Asks the working tool of the kind, not the one a pointer holds now; that tool is created if
    // this is its first use.
    boost::shared_ptr<CDrawingTool> tool = GetCurrentTool(kind, GetLastMouseEventInputID());
    return tool ? tool->GetProperty(property) : E_UNEXPECTED;
}

void CToolManager::PutCurrentToolProperty(POINTER_ID pointer, const CAnnProp& property)
{
    boost::shared_ptr<CDrawingTool> tool = m_ToolState.GetTool(pointer);
    // Settings never reach the tool while the pointer's input is the board's eraser end.
    if (!tool || InputTypeOf(GetInputID(pointer)) == INPUT_TYPE_ERASER)
        return;
    // The clone serves as the question: it has the class and number the tool expects, and the
    // answer overwrites its value so the two can be compared.
    std::unique_ptr<CAnnProp> current(property.Clone());
    if (tool->GetProperty(current.get()) != S_OK) {
        // A tool that cannot answer for the property is left alone, but the observer still hears
        // its kind.
        NotifyObserver(tool->GetCurrentToolType(), pointer);
        return;
    }
    // An equal value ends here, so repeated settings cause neither traffic nor a lost menu
    // selection.
    if (current->IsEqual(property))
        return;
    tool->PutProperty(property);
    const TOOL kind = tool->GetCurrentToolType();
    INPUT_ID input = -1;
    GetLastMouseEventInfo(pointer, input);
    // The tool now differs from the entry it was copied from, so no menu entry counts as selected
    // any more.
    m_SelectedMenuIndex[KindAndInput(kind, input)] = kNoMenuEntry;
    // The observer is told here only when it did not take the change over itself. The flag is
    // cleared first, under the lock, so this does not pass for a choice from the menu.
    if (!SendToolChangeToOBSDK(pointer, GetInputID(pointer), tool, true) && m_pObserver != nullptr) {
        boost::recursive_mutex::scoped_lock lock(m_ToolLock);
        m_bHandlingMenuToolChange = false;
        m_pObserver->OnNotifyCurrentToolChanged(GetCurrentTool(POINTER_ID(0)), pointer);
    }
}

void CToolManager::PutCurrentToolProperty(const CAnnProp& property)
{
    PutCurrentToolProperty(m_LastReceivedPointer, property);
}

void CToolManager::PutPropertyForThisTool(TOOL kind, const CAnnProp& property)
{
    boost::shared_ptr<CDrawingTool> tool = GetCurrentTool(kind, GetLastMouseEventInputID());
    if (!tool)
        return;
    std::unique_ptr<CAnnProp> current(property.Clone());
    tool->GetProperty(current.get());
    // A tool that leaves the cloned record untouched also looks equal, so a property it does not
    // know stops here.
    if (current->IsEqual(property))
        return;
    tool->PutProperty(property);
    // The reference stays bound to the map's entry, so the old index can be saved before it is
    // overwritten. Only the first departure from a menu entry is announced: index 2 turns into
    // kNoMenuEntry with a notice, and the next change finds kNoMenuEntry and is silent.
    unsigned& index = m_SelectedMenuIndex[KindAndInput(kind, GetLastMouseEventInputID())];
    const unsigned before = index;
    index = kNoMenuEntry;
    if (before != kNoMenuEntry && m_pObserver != nullptr) {
        boost::recursive_mutex::scoped_lock lock(m_ToolLock);
        m_bHandlingMenuToolChange = false;
        m_pObserver->OnNotifyCurrentToolChanged(kind, m_LastReceivedPointer);
    }
}

CComPtr<IAnnotation4Base> CToolManager::CreateToolPrototype(POINTER_ID pointer,
                                                            const boost::shared_ptr<ITempFileManager>& folder)
{
    boost::shared_ptr<CDrawingTool> tool = m_ToolState.GetTool(pointer);
    return tool ? tool->CreateToolPrototype(folder) : CComPtr<IAnnotation4Base>();
}

CComPtr<IAnnotation4Base> CToolManager::CreateTextPrototype(const boost::shared_ptr<ITempFileManager>& folder)
{
    // Uses the working text tool of the last input, so it does not matter which tool the pointer
    // holds.
    boost::shared_ptr<CDrawingTool> tool = GetCurrentTool(TOOL_TEXT, GetLastMouseEventInputID());
    return tool ? tool->CreateToolPrototype(folder) : CComPtr<IAnnotation4Base>();
}

// --- Changing tools ---------------------------------------------------------------

void CToolManager::PutCurrentTool(POINTER_ID pointer, const boost::shared_ptr<CDrawingTool>& tool, bool notify)
{
    if (!tool)
        return;
    // The tool also becomes the working tool of its kind, filed under the last received input, so
    // a later switch back to this kind finds it.
    m_CurrentToolOfKind[KindAndInput(tool->GetCurrentToolType(), m_LastReceivedInput)] = tool;
    CAtlArray<POINTER_ID> pointers;
    // Pointer -1 means every pointer the tool state knows. If those are 5, 7 and 9, all three
    // receive the tool but just one notice goes out, for 5.
    if (pointer == -1)
        m_ToolState.GetPointerIDs(pointers);
    else
        pointers.Add(pointer);
    for (size_t i = 0; i < pointers.GetCount(); ++i)
        m_ToolState.SetTool(tool, pointers[i]);
    if (notify && m_pObserver != nullptr && pointers.GetCount() > 0)
        m_pObserver->OnNotifyCurrentToolChanged(GetCurrentTool(pointers[0]), pointers[0]);
}

void CToolManager::PutToolForInput(const boost::shared_ptr<CDrawingTool>& tool, INPUT_ID input)
{
    // The pointer is taken from the input's low byte, so 0x207 belongs to pointer 7, except that
    // inputs of type 0 belong to pointer 0.
    const POINTER_ID pointer =
        InputTypeOf(input) == 0 ? 0 : static_cast<POINTER_ID>(static_cast<uint32_t>(input) & 0xFFu);
    // Nothing is set locally when the observer took the change over. Without an observer the send
    // returns false, and the second test ends the method.
    if (SendToolChangeToOBSDK(pointer, input, tool, false) || m_pObserver == nullptr)
        return;
    m_ToolState.SetTool(tool, pointer);
    WhileHandlingMenuToolChange([&] { m_pObserver->OnNotifyCurrentToolChanged(KindOf(tool), pointer); });
}

void CToolManager::SwitchMainTool(TOOL kind, POINTER_ID pointer, INPUT_ID input)
{
    // Fills in whichever half is missing: both from the last event, the pointer from the last
    // received one, or the input from the pointer's entry. A call with pointer 5 and input -1
    // therefore uses the input noted for 5.
    if (pointer == -1 && input == -1)
        GetLastMouseEventInfo(pointer, input);
    else if (pointer == -1)
        pointer = m_LastReceivedPointer;
    else if (input == -1)
        input = GetInputID(pointer);
    boost::shared_ptr<CDrawingTool> tool = GetCurrentTool(kind, input);
    // The change is sent first; the local state is written only if the observer is there and
    // declined it.
    if (!tool || SendToolChangeToOBSDK(pointer, input, tool, true) || m_pObserver == nullptr)
        return;
    m_ToolState.SetTool(tool, pointer);
    // The observer hears the mouse's kind, as the view has always expected.
    WhileHandlingMenuToolChange(
        [&] { m_pObserver->OnNotifyCurrentToolChanged(GetCurrentTool(POINTER_ID(0)), pointer); });
}

void CToolManager::OnToolSelectedFromMenu(TOOL kind, int index)
{
    POINTER_ID pointer = -1;
    INPUT_ID input = -1;
    // This has to run before the index is stored: it sets m_LastReceivedInput, under which
    // UpdateCurrentSelectedToolIndex files the index and from which the next lookup reads it.
    GetLastMouseEventInfo(pointer, input);
    UpdateCurrentSelectedToolIndex(kind, static_cast<unsigned>(index));
    // A negative index is stored as kNoMenuEntry, and the tool comes from the kind's unmapped
    // index instead. Index 3 is stored and read back as 3.
    const unsigned used = index < 0 ? static_cast<unsigned>(GetUnmappedToolIndex(kind))
                                    : GetCurrentSelectedToolIndex(kind, input);
    boost::shared_ptr<CDrawingTool> tool = m_ToolSettings.GetToolCopy(kind, used);
    if (!tool || SendToolChangeToOBSDK(pointer, input, tool, true))
        return;
    // Reached only when the change was not taken over; the flag is raised so the notice sent by
    // PutCurrentTool counts as part of a menu choice.
    WhileHandlingMenuToolChange([&] { PutCurrentTool(pointer, tool, true); });
}

// True means the caller has nothing left to do, false that it has to apply the change itself. True
// therefore also covers a missing tool and a tool refused for the eraser end, and no observer
// gives false.
bool CToolManager::SendToolChangeToOBSDK(POINTER_ID pointer, INPUT_ID input,
                                         const boost::shared_ptr<CDrawingTool>& tool, bool flag)
{
    if (m_pObserver == nullptr)
        return false;
    if (!tool)
        return true;
    // Making the report can also renew the tool's stored XML, as the selection tool does, so it is
    // not a pure query.
    const CAtlStringA xml = tool->CreateXmlForToolChanges();
    // The board's eraser end only ever takes erasers.
    if (InputTypeOf(input) == INPUT_TYPE_ERASER && xml.Find("eraser_tool") < 0) {
        // The refused change is answered with the kind the pointer still has.
        m_pObserver->OnNotifyCurrentToolChanged(GetCurrentTool(pointer), pointer);
        return true;
    }
    // The picture is noted before the XML goes out, so it is already on the list while the
    // observer handles the change.
    NoteTexturePictureSent(tool);
    return m_pObserver->sendToolChangeToOBSDK(pointer, input, xml, flag);
}

namespace {

// Both noting and looking up pass through here, so that different spellings of one path match:
// without links involved, "/a/b/../p.png" and "/a/p.png" both become "/a/p.png". A missing file or
// a directory gives an empty string.
QString CanonicalPicture(const CAtlString& path)
{
    if (path.IsEmpty())
        return QString();
    const QString canonical = QFileInfo(QString::fromStdWString(path.GetString())).canonicalFilePath();
    return !canonical.isEmpty() && QFileInfo(canonical).isFile() ? canonical : QString();
}

} // namespace

void CToolManager::NoteTexturePictureSent(const boost::shared_ptr<CDrawingTool>& tool)
{
    // The cast gives null for a null tool as well as for other kinds, so only fill tools with a
    // texture go further.
    const boost::shared_ptr<CFillTool> fill = boost::dynamic_pointer_cast<CFillTool>(tool);
    if (!fill || fill->GetBrush().GetActiveBrushType() != SDBrushTypeTextureFill)
        return;
    const QString picture = CanonicalPicture(fill->GetBrush().m_TextureBrush.GetPathToTempFile().GetFilePathString());
    if (picture.isEmpty())
        return;
    // The lock is taken after the file system has been asked and covers just the insertion.
    boost::recursive_mutex::scoped_lock lock(m_ToolLock);
    m_SentTexturePictures.insert(picture.toStdWString());
}

bool CToolManager::SentTexturePicture(const CAtlString& path)
{
    // A picture deleted since it was sent has no canonical path any more and is answered with
    // false.
    const QString picture = CanonicalPicture(path);
    boost::recursive_mutex::scoped_lock lock(m_ToolLock);
    return !picture.isEmpty() && m_SentTexturePictures.count(picture.toStdWString()) > 0;
}

void CToolManager::UpdateCurrentSelectedToolIndex(TOOL kind, unsigned index)
{
    // The input is not a parameter: the index goes under the last received one, so that value has
    // to be current when this is called.
    m_SelectedMenuIndex[KindAndInput(kind, m_LastReceivedInput)] = index;
}

unsigned CToolManager::GetCurrentSelectedToolIndex(TOOL kind, INPUT_ID input)
{
    auto found = m_SelectedMenuIndex.find(KindAndInput(kind, input));
    if (found != m_SelectedMenuIndex.end())
        return found->second;
    // The lookup leaves a mark: an unknown pair is entered with index 0, the same start that
    // GetCurrentTool gives it.
    m_SelectedMenuIndex[KindAndInput(kind, input)] = 0;
    return 0;
}

void CToolManager::GetCopyOfToolsForMenu(TOOL kind, CAtlArray<boost::shared_ptr<CDrawingTool>>& tools)
{
    // The copies are appended; whatever the array already holds stays in front.
    const unsigned count = m_ToolSettings.GetNumberOfTools(kind);
    for (unsigned i = 0; i < count; ++i)
        tools.Add(m_ToolSettings.GetToolCopy(kind, i));
}

void CToolManager::SetCustomizedTools(TOOL kind, CAnnotationArray& objects)
{
    // Position decides: three objects change entries 0, 1 and 2 of the kind. The toolbox file is
    // written once, after all of them.
    for (size_t i = 0; i < objects.GetCount(); ++i)
        m_ToolSettings.ModifyTool(kind, static_cast<unsigned>(i), objects[i]);
    m_ToolSettings.SaveToolboxFile();
}

void CToolManager::CopyToolToOtherPointer(boost::shared_ptr<CDrawingTool> tool, POINTER_ID pointer)
{
    // Only the tool state changes; unlike PutCurrentTool this neither updates the per-kind table
    // nor tells the observer.
    m_ToolState.SetTool(tool, pointer);
}

void CToolManager::CopyToolToOtherPointer(POINTER_ID from, POINTER_ID to)
{
    m_ToolState.SetTool(m_ToolState.GetTool(from), to);
}

bool CToolManager::IsSameAsCurrentTool(POINTER_ID pointer, boost::shared_ptr<CDrawingTool> tool)
{
    boost::shared_ptr<CDrawingTool> current = m_ToolState.GetTool(pointer);
    // A pointer without a tool matches nothing, not even a selection tool.
    return current && current->IsSameTool(tool.get());
}

CAtlString CToolManager::GetCurrentToolName()
{
    boost::shared_ptr<CDrawingTool> tool = m_ToolState.GetTool(m_LastReceivedPointer);
    CAtlString text;
    // The text stays empty when the pointer has no tool or the table has no entry for its kind.
    if (tool)
        m_ToolTexts.Lookup(static_cast<int>(tool->GetCurrentToolType()), text);
    return text;
}

void CToolManager::SetToolTextForLanguage(const CAtlMap<int, CAtlString>& texts, const CAtlString& language)
{
    // The old table is emptied first, so a kind missing from the new texts does not keep its name
    // in the former language.
    m_ToolTexts.RemoveAll();
    POSITION position = texts.GetStartPosition();
    while (position != nullptr) {
        int kind = 0;
        CAtlString text;
        texts.GetNextAssoc(position, kind, text);
        m_ToolTexts.SetAt(kind, text);
    }
    m_Language = language;
}

int CToolManager::CopyTextureImageTo(const COrvelDirectoryPath& folder)
{
    return m_ToolSettings.CopyTextureImageTo(folder);
}

int CToolManager::GetUnmappedToolIndex(TOOL kind) const
{
    int index = 0;
    return m_UnmappedToolIndex.Lookup(kind, index) ? index : 0;
}

void CToolManager::SetUnmappedToolIndex(TOOL kind, int index)
{
    m_UnmappedToolIndex.SetAt(kind, index);
}

bool CToolManager::IsToolForInputSupportedInTransparentMode(INPUT_ID input)
{
    // An input without a tool counts as selection and is therefore supported.
    const TOOL kind = GetCurrentToolOfInput(input);
    return kind != TOOL_TEXT && kind != TOOL_PRESENTATION && kind != TOOL_EQUATION;
}

// --- A tool from an object's style -------------------------------------------------

void CToolManager::UpdateCurrentTool(TOOL kind, CComPtr<IAnnotation4Base> object, int index)
{
    if (object == nullptr)
        return;
    POINTER_ID pointer = -1;
    INPUT_ID input = -1;
    GetLastMouseEventInfo(pointer, input);

    auto readColor = [&](PROPERTYID id, COLORREF fallback) {
        CColorProp record(id, 0xFFFFFFFEu);
        return object->GetProperty(&record) < 0 ? fallback : record.m_value;
    };
    auto readLong = [&](PROPERTYID id, LONG probe, LONG fallback) {
        CLongProp record(id, probe);
        return object->GetProperty(&record) < 0 ? fallback : record.m_value;
    };
    const COLORREF colour = readColor(PROPID_LINECOLOR, 0);
    const COLORREF fillColour = readColor(PROPID_FILLCOLOR, 0xFFFFFF);
    const LONG width = readLong(PROPID_LINETHICKNESS, 3, 1);
    CLineCapProp start(TOOLPROP_LINESTART, static_cast<eSDLineCap>(255));
    CLineCapProp end(TOOLPROP_LINEEND, static_cast<eSDLineCap>(255));
    // The two caps are taken together or not at all: if the end cap cannot be read, the start cap
    // that was read is dropped too and both become 2.
    const bool capsRead = object->GetProperty(&start) >= 0 && object->GetProperty(&end) >= 0;
    const eSDLineCap startCap = capsRead ? start.m_value : static_cast<eSDLineCap>(2);
    const eSDLineCap endCap = capsRead ? end.m_value : static_cast<eSDLineCap>(2);
    CDashStyleProp dash(TOOLPROP_DASHSTYLE, static_cast<eSDDashStyle>(5));
    const eSDDashStyle dashStyle = object->GetProperty(&dash) < 0 ? static_cast<eSDDashStyle>(0) : dash.m_value;
    const LONG transparency = readLong(PROPID_TRANSPARENCY, 0, 255);
    CFontInfoProp fontRecord(TOOLPROP_FONT, CFontInfo());
    const CFontInfo font = object->GetProperty(&fontRecord) < 0 ? CFontInfo() : fontRecord.m_value;
    const LONG fadeTime = readLong(TOOLPROP_FADETIME, 0, 6);
    // The starting value false remains if the call succeeds without an answer; a failing call
    // means that fading is on.
    CBoolProp fadeRecord(TOOLPROP_FADEENABLE, false);
    const bool fadeEnabled = object->GetProperty(&fadeRecord) < 0 ? true : fadeRecord.m_value;

    boost::shared_ptr<CDrawingTool> tool;
    switch (kind) {
    case TOOL_PEN:
        tool = CreatePenTool(colour, width, transparency, fadeTime, fadeEnabled, dashStyle, startCap, endCap);
        break;
    case TOOL_CALLIGRAPHIC:
        tool = CreateCalligraphicTool(colour, width, transparency);
        break;
    case TOOL_HILIGHTER:
        tool = CreateHilighterTool(width, colour);
        break;
    case TOOL_TEXT:
        tool = CreateTextTool(font, transparency);
        break;
    case TOOL_STRAIGHTLINE:
        tool = CreateConnectorTool(colour, width, transparency, dashStyle, startCap, endCap);
        break;
    case TOOL_CURVELINE:
        tool = CreateCurvelineTool(colour, width, transparency, dashStyle, startCap, endCap);
        break;
    case TOOL_SHAPE:
    case TOOL_REGULARPOLYGON:
    case TOOL_IRREGULARPOLYGON: {
        const unsigned count = m_ToolSettings.GetNumberOfTools(kind);
        // Index -1 names no entry to take an outline from, so the current tool stays. Any other
        // index outside the list falls back to entry 0: with four entries, 9 and -2 both use the
        // first.
        if (index == -1 || count == 0)
            return;
        const unsigned at = static_cast<unsigned>(index) < count ? static_cast<unsigned>(index) : 0;
        // Both polygon kinds derive from the shape tool, so one cast covers all three kinds. A
        // stored tool of another class gives null and leaves the current tool in place.
        CShapeTool* stored = dynamic_cast<CShapeTool*>(m_ToolSettings.GetTool(kind, at).get());
        boost::shared_ptr<CShapeTool> copy = stored ? stored->CreateCopy() : boost::shared_ptr<CShapeTool>();
        if (!copy)
            return;
        // Only the outline comes from the menu entry; colours, width, transparency and dash style
        // are those read from the object.
        const CAtlStringA xml = copy->GetShapeXML();
        if (kind == TOOL_SHAPE)
            tool = CreateShapeTool(colour, width, fillColour, transparency, xml, dashStyle);
        else if (kind == TOOL_REGULARPOLYGON)
            tool = CreateRegularPolygonTool(colour, width, fillColour, transparency, xml, dashStyle);
        else
            tool = CreateIrregularPolygonTool(colour, width, fillColour, transparency, xml, dashStyle);
        break;
    }
    case TOOL_FILL:
        tool = CreateFillTool(fillColour, transparency);
        break;
    case TOOL_SHAPERECOGNITION:
        // The recognition pen takes the object's fill colour.
        tool = CreateShapeRecognitionTool(fillColour, width, dashStyle);
        break;
    case TOOL_PRESENTATION:
        tool = CreatePresentationTool(colour, width, fadeTime);
        break;
    case TOOL_EQUATION:
        tool = CreateEquationTool();
        break;
    // Kinds without a case, selection among them, leave the current tool as it is.
    default:
        return;
    }
    // The tool goes to the pointer of the last mouse event and is not offered to the observer as
    // XML first.
    PutCurrentTool(pointer, tool, true);
}

// --- Factories --------------------------------------------------------------------

boost::shared_ptr<CDrawingTool> CToolManager::CreateSelectionTool()
{
    return boost::shared_ptr<CDrawingTool>(new CSelectionTool());
}

boost::shared_ptr<CDrawingTool> CToolManager::CreatePresentationTool(unsigned long colour, int width, int fadeTime)
{
    return boost::shared_ptr<CDrawingTool>(new CPresentationTool(colour, width, fadeTime));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateHilighterTool(int width, unsigned long colour)
{
    // The arguments change places here: the factory takes the width first, the tool the colour.
    return boost::shared_ptr<CDrawingTool>(new CHilighterTool(colour, width, m_HilighterImage));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreatePenTool(unsigned long colour, int width, int transparency,
                                                            int fadeTime, bool fadeEnabled, eSDDashStyle dashStyle,
                                                            eSDLineCap startCap, eSDLineCap endCap)
{
    // The dash style moves behind the two caps in the tool's constructor, so the order differs
    // from this method's parameters.
    return boost::shared_ptr<CDrawingTool>(
        new CPenTool(colour, width, transparency, fadeTime, fadeEnabled, startCap, endCap, dashStyle, m_PenImage));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateEraserTool(int width)
{
    return boost::shared_ptr<CDrawingTool>(new CEraserTool(boost::shared_ptr<SDBitmap>(), width, CAtlStringA()));
}

// The unnamed third number is accepted and ignored.
boost::shared_ptr<CDrawingTool> CToolManager::CreateFancyPenTool(int width, int transparency, int,
                                                                 const CAtlStringA& xml,
                                                                 boost::shared_ptr<SDImage> image)
{
    return boost::shared_ptr<CDrawingTool>(new CFancyPenTool(xml, width, transparency, image));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateShapeTool(unsigned long lineColour, int width,
                                                              unsigned long fillColour, int transparency,
                                                              const char* xml, eSDDashStyle dashStyle)
{
    // A null xml becomes an empty string before it reaches the tool; the polygon factories do the
    // same.
    return boost::shared_ptr<CDrawingTool>(
        new CShapeTool(lineColour, width, fillColour, transparency, CAtlStringA(xml ? xml : ""), dashStyle));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateConnectorTool(unsigned long colour, int width,
                                                                  int transparency, eSDDashStyle dashStyle,
                                                                  eSDLineCap startCap, eSDLineCap endCap)
{
    return boost::shared_ptr<CDrawingTool>(
        new CConnectorTool(colour, width, transparency, dashStyle, startCap, endCap));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateCurvelineTool(unsigned long colour, int width,
                                                                  int transparency, eSDDashStyle dashStyle,
                                                                  eSDLineCap startCap, eSDLineCap endCap)
{
    return boost::shared_ptr<CDrawingTool>(
        new CCurvelineTool(colour, width, transparency, dashStyle, startCap, endCap));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateTextTool(const CFontInfo& font, int transparency)
{
    // The tool starts without a prototype and with empty XML, unlike one made by
    // CreateTextToolFromAnn, which stores its prototype at once.
    return boost::shared_ptr<CDrawingTool>(new CTextTool(font, transparency, CAtlStringA()));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateShapeRecognitionTool(unsigned long colour, int width,
                                                                         eSDDashStyle dashStyle)
{
    return boost::shared_ptr<CDrawingTool>(
        new CShapeRecognitionTool(colour, width, dashStyle, m_ShapeRecognitionImage));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateFillTool(unsigned long colour, int transparency,
                                                             SDBrushConfigure& brush, const CAtlStringA& xml)
{
    return boost::shared_ptr<CDrawingTool>(new CFillTool(colour, transparency, brush, xml));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateFillTool(unsigned long colour, int transparency)
{
    return boost::shared_ptr<CDrawingTool>(new CFillTool(colour, transparency, CAtlStringA()));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateFillTool(unsigned long colour, int transparency,
                                                             SDBrushConfigure& brush)
{
    return boost::shared_ptr<CDrawingTool>(new CFillTool(colour, transparency, brush, CAtlStringA()));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateShapeTool(CComPtr<IAnnotation4Base>& object)
{
    // The raw pointer is passed on without taking a reference; the caller's smart pointer keeps
    // the object alive during the call.
    return boost::shared_ptr<CDrawingTool>(new CShapeTool(object.p));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateRegularPolygonTool(unsigned long lineColour, int width,
                                                                       unsigned long fillColour, int transparency,
                                                                       const char* xml, eSDDashStyle dashStyle)
{
    return boost::shared_ptr<CDrawingTool>(new CRegularPolygonTool(lineColour, width, fillColour, transparency,
                                                                   CAtlStringA(xml ? xml : ""), dashStyle));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateIrregularPolygonTool(unsigned long lineColour, int width,
                                                                         unsigned long fillColour,
                                                                         int transparency, const char* xml,
                                                                         eSDDashStyle dashStyle)
{
    return boost::shared_ptr<CDrawingTool>(new CIrregularPolygonTool(lineColour, width, fillColour, transparency,
                                                                     CAtlStringA(xml ? xml : ""), dashStyle));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateRegularPolygonTool(CComPtr<IAnnotation4Base>& object)
{
    return boost::shared_ptr<CDrawingTool>(new CRegularPolygonTool(object.p));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateIrregularPolygonTool(CComPtr<IAnnotation4Base>& object)
{
    return boost::shared_ptr<CDrawingTool>(new CIrregularPolygonTool(object.p));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateTextToolFromAnn(IAnnotation4Base* object)
{
    return boost::shared_ptr<CDrawingTool>(new CTextTool(object));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateEquationTool()
{
    return boost::shared_ptr<CDrawingTool>(new CEquationTool(CAtlStringA()));
}

boost::shared_ptr<CDrawingTool> CToolManager::CreateCalligraphicTool(unsigned long colour, int width,
                                                                     int transparency)
{
    return boost::shared_ptr<CDrawingTool>(new CCalligraphicTool(colour, width, transparency, m_CalligraphicImage));
}

// --- Inputs of pointers ------------------------------------------------------------

void CToolManager::UpdatePointerInputID(POINTER_ID pointer, INPUT_ID input, bool remember)
{
    // The pointer's entry is written only on request, so a mere query moves the last received pair
    // but leaves the table alone.
    if (remember)
        m_InputOfPointer[pointer] = input;
    m_LastReceivedPointer = pointer;
    m_LastReceivedInput = input;
}

INPUT_ID CToolManager::GetInputID(POINTER_ID pointer)
{
    auto found = m_InputOfPointer.find(pointer);
    // The made-up input for an unknown pointer is not stored: pointer 7 gives 0x407 until a real
    // input is noted.
    return found != m_InputOfPointer.end() ? found->second : UndefinedInput(pointer);
}

// Compares this program's own event record with the one from the board service and answers with
// the more recent. False means that neither query succeeded; pointer and input are filled in even
// then.
bool CToolManager::GetLastMouseEventInfo(POINTER_ID& pointer, INPUT_ID& input)
{
    const long long now = PointerInputEventRecords::Now();
    const int32_t size = sizeof(PointerInputEventInfo);
    PointerInputEventInfo own = {size, -1, -1, -1, -1};
    const bool ownOk = QueryUpdateFoliosetPointerInputEventInfo(false, own, now);
    // The size field doubles as a check: a record of another size is treated as having no pointer
    // and no input.
    POINTER_ID answerPointer = own.size == size ? own.pointer : -1;
    INPUT_ID answerInput = own.size == size ? own.input : -1;
    bool result = ownOk;

    PointerInputEventInfo board = {size, -1, -1, -1, -1};
    if (QueryOrvelBoardServicePointerInputEventInfo(board, now)) {
        // A moved pointer also needs its new number in the input's low byte, or the two halves
        // would name different pointers.
        if (CheckForPointerReassignment(board.pointer))
            board.input = WithPointerByte(board.input, board.pointer);
        // The newer event wins; an equal age goes to the board.
        const bool ownWins = ownOk && (own.size != board.size || (own.age >= 0 && own.age < board.age));
        // Own age 20 against board age 50 keeps the own event, 50 against 50 takes the board's,
        // and a negative own age counts as unknown and yields to the board. Records of different
        // sizes cannot be compared by age, so the own one is kept.
        if (!ownWins) {
            answerPointer = board.size == size ? board.pointer : -1;
            answerInput = board.size == size ? board.input : -1;
            // The winning board event is written into the own record, where later own queries can
            // find it.
            QueryUpdateFoliosetPointerInputEventInfo(true, board, now);
            PointerInputEventInfo reread = {size, -1, -1, -1, -1};
            QueryUpdateFoliosetPointerInputEventInfo(false, reread, now);
            result = true;
        }
    }
    // If one half is missing, both become 0, so a real pointer is never combined with a missing
    // input or the other way round.
    if (answerPointer == -1 || answerInput == -1) {
        answerPointer = 0;
        answerInput = 0;
    }
    pointer = answerPointer;
    input = answerInput;
    // This is the side effect that other methods rely on for the last received pair.
    UpdatePointerInputID(pointer, input, false);
    return result;
}

INPUT_ID CToolManager::GetLastMouseEventInputID()
{
    POINTER_ID pointer = -1;
    INPUT_ID input = -1;
    GetLastMouseEventInfo(pointer, input);
    return input;
}

void CToolManager::SetLastMouseEventInfo(POINTER_ID pointer, INPUT_ID input)
{
    // The input is remembered for the pointer, and the event then goes into the shared record, so
    // a following GetLastMouseEventInfo can find it there.
    UpdatePointerInputID(pointer, input, true);
    PointerInputEventInfo record = {static_cast<int32_t>(sizeof(PointerInputEventInfo)), pointer, input, -1,
                                    static_cast<long long>(PointerInputEventRecords::Now())};
    QueryUpdateFoliosetPointerInputEventInfo(true, record, PointerInputEventRecords::Now());
}

// --- Pointer reassignment ------------------------------------------------------------

void CToolManager::EnablePointerReassignment(const PointerReassignmentMap& table)
{
    // An earlier table is undone first, so reassignments never pile up; an empty table therefore
    // just switches them off.
    DisablePointerReassignment();
    if (table.empty())
        return;
    m_bPointerReassignment = true;
    // The copy fixes the order of work by unsigned pointer number, so the result does not depend
    // on the order inside the table passed in.
    const std::map<POINTER_ID, POINTER_ID, UnsignedPointerOrder> ordered(table.begin(), table.end());
    for (const auto& pair : ordered) {
        const POINTER_ID source = pair.first;
        const POINTER_ID target = pair.second;
        INPUT_ID input = -1;
        auto found = m_InputOfPointer.find(source);
        if (found != m_InputOfPointer.end()) {
            input = found->second;
            m_InputOfPointer.erase(found);
        }
        // If the source is the pointer last received, its known input is replaced by an undefined
        // one. With target 9, m_LastReceivedInput becomes 0x400 and the table entry made below
        // 0x409; for another source, input 0x205 turns into 0x209.
        if (source == m_LastReceivedPointer) {
            input = UndefinedInput(0);
            m_LastReceivedPointer = target;
            m_LastReceivedInput = input;
        }
        input = WithPointerByte(input, target);
        m_Reassignment[source] = target;
        m_InputOfPointer[target] = input;
        // The tool state moves along with the input, so the target goes on with what the source
        // had.
        m_ToolState.PerformPointerReassignment(source, target);
    }
}

void CToolManager::DisablePointerReassignment()
{
    if (!m_bPointerReassignment)
        return;
    m_bPointerReassignment = false;
    for (const auto& pair : m_Reassignment) {
        const POINTER_ID source = pair.first;
        const POINTER_ID target = pair.second;
        INPUT_ID input = -1;
        auto found = m_InputOfPointer.find(target);
        if (found != m_InputOfPointer.end()) {
            input = found->second;
            m_InputOfPointer.erase(found);
        }
        // Undoing 5 to 9 with input 0x209: if 9 was received last, the last pair becomes 5 and
        // 0x209 while the table notes 0x405 for 5; otherwise the table gets 0x205.
        if (target == m_LastReceivedPointer) {
            m_LastReceivedPointer = source;
            m_LastReceivedInput = input;
            input = UndefinedInput(source);
        } else {
            input = WithPointerByte(input, source);
        }
        m_InputOfPointer[source] = input;
        m_ToolState.PerformPointerReassignment(target, source);
    }
    // Cleared only after the loop, which still walks through the map.
    m_Reassignment.clear();
}

// Returns true only when the number was replaced, which tells GetLastMouseEventInfo whether the
// input's low byte needs adjusting.
bool CToolManager::CheckForPointerReassignment(POINTER_ID& pointer)
{
    if (!m_bPointerReassignment)
        return false;
    auto found = m_Reassignment.find(pointer);
    if (found == m_Reassignment.end())
        return false;
    pointer = found->second;
    return true;
}

void CToolManager::ReversePointerReassignment(POINTER_ID& pointer)
{
    if (!m_bPointerReassignment)
        return;
    // The map is keyed by source, so a target has to be searched for among the values. If several
    // sources share it, the first in the map's order is given; an unknown target stays unchanged.
    for (const auto& pair : m_Reassignment)
        if (pair.second == pointer) {
            pointer = pair.first;
            return;
        }
}

// --- Contacts and boards -----------------------------------------------------------------

void CToolManager::SetPointerContactState(POINTER_ID pointer, OBSDK_CONTACT_STATE state)
{
    m_ContactStates[pointer] = state;
}

OBSDK_CONTACT_STATE CToolManager::GetPointerContactState(POINTER_ID pointer)
{
    auto found = m_ContactStates.find(pointer);
    // A pointer that has never reported a contact counts as up.
    return found != m_ContactStates.end() ? found->second : OBSDK_CONTACT_UP;
}

PointerContactStateMap CToolManager::GetPointerContactStateMap()
{
    return m_ContactStates;
}

void CToolManager::SetAcceptableBoardInputModes(const std::map<int, int>& modes)
{
    // The whole table is replaced, for every manager, since it belongs to the program and not to
    // one object.
    BoardInputModes() = modes;
}

int CToolManager::AcceptableBoardInputModes(int board, int modes)
{
    auto found = BoardInputModes().find(board);
    // A listed board keeps only the bits it accepts: 7 & 5 leaves 5. A board that is not listed
    // keeps all modes asked for.
    return found != BoardInputModes().end() ? (modes & found->second) : modes;
}

// --- Tools chosen on the board ----------------------------------------------------------

bool CToolManager::IsEraserFromMetaContactTool(POINTER_ID pointer) const
{
    // Only one pointer byte is remembered, so the flag speaks for that pointer alone: after
    // setting it for 0x105, pointer 5 gets the flag and pointer 6 gets false. The initial -1
    // equals no byte.
    return static_cast<int32_t>(static_cast<uint32_t>(pointer) & 0xFFu) == m_EraserPointerByte
               ? m_bEraserFromMetaContactTool
               : false;
}

void CToolManager::SetIsEraserFromMetaContactTool(bool value, POINTER_ID pointer)
{
    // Setting the flag for another pointer replaces the earlier pointer as well, whatever its flag
    // was.
    m_bEraserFromMetaContactTool = value;
    m_EraserPointerByte = static_cast<int32_t>(static_cast<uint32_t>(pointer) & 0xFFu);
}

POINTER_ID CToolManager::GetMetaContactToolPointer(bool lowByteOnly) const
{
    // With lowByteOnly a stored pointer 0x105 is answered as 5.
    return lowByteOnly ? static_cast<POINTER_ID>(static_cast<uint32_t>(m_MetaContactToolPointer) & 0xFFu)
                       : m_MetaContactToolPointer;
}

unsigned long CToolManager::GetMetaContactToolColor(POINTER_ID pointer) const
{
    // The exclusive or leaves zeros in the low byte exactly when both numbers agree there, so
    // 0x105 and 5 count as one pointer. Others are told that there is no colour.
    const bool same = ((static_cast<uint32_t>(pointer) ^ static_cast<uint32_t>(m_MetaContactToolPointer)) & 0xFFu) == 0;
    return same ? m_MetaContactToolColor : static_cast<unsigned long>(TOOL_NO_COLOR);
}

void CToolManager::SetIsMetaFoliosetTool(bool value)
{
    boost::recursive_mutex::scoped_lock lock(m_ToolLock);
    // This is the flag that menu changes raise too. The lock makes the call wait while another
    // thread is in the middle of such a change.
    m_bHandlingMenuToolChange = value;
}

// Returns to the state before any tool was chosen on the board. The remembered eraser byte may
// stay, because with the flag off every pointer is answered with false.
void CToolManager::InitMetaContactTool()
{
    m_LastTools.RemoveAll();
    m_SelectedTools.RemoveAll();
    m_BufferedTool.reset();
    m_SavedEraserTool.reset();
    m_SavedFloatingTool.reset();
    m_DuplicatedBufferedTool.reset();
    m_bEraserFromMetaContactTool = false;
    m_MetaContactToolPointer = 0;
    m_MetaContactToolColor = TOOL_NO_COLOR;
    m_bMetaContactTool = false;
    m_bMetaSoftwareTool = false;
    m_bExtraSelectionToolMsg = false;
    m_bSelectionToolFromBoard = false;
}

void CToolManager::PutOneBufferedTool(POINTER_ID pointer)
{
    // The inner call gives the kind of the pointer's tool, the outer one the working tool of that
    // kind for the last input; this need not be the object the pointer itself holds.
    m_BufferedTool = GetCurrentTool(GetCurrentTool(pointer), GetLastMouseEventInputID());
}

// The first entry that accepts both pointer and colour decides; with none, the null tool is
// returned and not a selection tool.
boost::shared_ptr<CDrawingTool> CToolManager::FindTempTool(const TempTools& tools, POINTER_ID pointer,
                                                           unsigned long colour)
{
    for (size_t i = 0; i < tools.GetCount(); ++i)
        if (tools[i]->isTempToolForCurrentTool(pointer, colour))
            return tools[i]->GetTempTool(pointer, colour);
    return NULL_DRAWING_TOOL;
}

void CToolManager::PutTempTool(TempTools& tools, const boost::shared_ptr<CDrawingTool>& tool, POINTER_ID pointer,
                               unsigned long colour)
{
    // A matching entry is updated in place and a new one is added only when none matches, so
    // repeated calls for the same pair do not lengthen the list.
    for (size_t i = 0; i < tools.GetCount(); ++i)
        if (tools[i]->isTempToolForCurrentTool(pointer, colour)) {
            tools[i]->PutTempTool(tool, pointer, colour);
            return;
        }
    tools.Add(boost::shared_ptr<CDrawingTempTool>(new CDrawingTempTool(tool, pointer, colour)));
}

boost::shared_ptr<CDrawingTool> CToolManager::GetLastTool(POINTER_ID pointer, unsigned long colour) const
{
    return FindTempTool(m_LastTools, pointer, colour);
}

// Ignores the colour: entries are asked in order, and the first that has a tool for the pointer
// answers.
boost::shared_ptr<CDrawingTool> CToolManager::GetLastToolByPointerID(POINTER_ID pointer) const
{
    for (size_t i = 0; i < m_LastTools.GetCount(); ++i) {
        boost::shared_ptr<CDrawingTool> tool = m_LastTools[i]->GetTempToolByPointerID(pointer);
        if (tool)
            return tool;
    }
    return NULL_DRAWING_TOOL;
}

void CToolManager::PutLastTool(boost::shared_ptr<CDrawingTool> tool, POINTER_ID pointer, unsigned long colour)
{
    PutTempTool(m_LastTools, tool, pointer, colour);
}

void CToolManager::PutLastTool(POINTER_ID pointer, unsigned long colour)
{
    // Takes the working tool of the pointer's current kind, found in the same way as in
    // PutOneBufferedTool.
    PutLastTool(GetCurrentTool(GetCurrentTool(pointer), GetLastMouseEventInputID()), pointer, colour);
}

bool CToolManager::SetLastToolColor(POINTER_ID pointer, unsigned long colour)
{
    // Only the pointer's first entry gets the new colour, even if it has further entries under
    // other colours.
    for (size_t i = 0; i < m_LastTools.GetCount(); ++i)
        if (m_LastTools[i]->GetToolPointerID() == pointer) {
            m_LastTools[i]->SetToolColor(colour);
            return true;
        }
    return false;
}

bool CToolManager::GetLastToolColor(POINTER_ID pointer, unsigned long& colour) const
{
    for (size_t i = 0; i < m_LastTools.GetCount(); ++i)
        if (m_LastTools[i]->GetToolPointerID() == pointer) {
            colour = m_LastTools[i]->GetToolColor();
            return true;
        }
    // On false the caller's colour keeps its former value.
    return false;
}

boost::shared_ptr<CDrawingTool> CToolManager::GetSelectedToolForPointer(POINTER_ID pointer, unsigned long) const
{
    // The colour argument is ignored and TOOL_NO_COLOR is used instead. The matching Put method
    // files tools under the same value, and the two have to agree or nothing would be found.
    return FindTempTool(m_SelectedTools, pointer, TOOL_NO_COLOR);
}

void CToolManager::PutSelectedToolForPointer(boost::shared_ptr<CDrawingTool> tool, POINTER_ID pointer,
                                             unsigned long)
{
    PutTempTool(m_SelectedTools, tool, pointer, TOOL_NO_COLOR);
}

void CToolManager::PutSelectedToolForPointer(POINTER_ID pointer, unsigned long colour)
{
    // The colour is handed on, but the overload called here drops it.
    PutSelectedToolForPointer(GetCurrentTool(GetCurrentTool(pointer), GetLastMouseEventInputID()), pointer,
                              colour);
}
