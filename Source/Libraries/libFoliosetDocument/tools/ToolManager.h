// The one tool manager of the process: the current tool of every pointer
// and input, tool changes from menus, the properties panel and the board,
// tool reports to the board service through its observer, the tool
// factories, the tools that the board-tool converter sets aside, and the
// pointer and input of the last pointer event.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "DefaultToolSettings.h"
#include "DrawingTempTool.h"
#include "IToolManager.h"
#include "PenToIDMap.h"
#include "ToolState.h"

class ICurrentToolChangedNotifier;

// The tools of pointers and inputs live in m_ToolState, which in turn asks for the last pointer
// and input through the global pGlobalToolManager, not through a reference to its owner. That
// global therefore has to name this object before tools are set or asked for. While it is null,
// CToolState takes -1 as the mouse, pointer 0, and a tool set for pointer 5 is not remembered for
// any input.
class CToolManager : public IToolManager
{
public:
    // Kind first, input second, as the key of the maps below. The menu item map in CToolState has
    // its pair the other way round, input first, so a key made for one does not fit the other.
    typedef std::pair<TOOL, INPUT_ID> KindAndInput;

    // Reads the toolbox file, asks once for the last mouse event and then
    // loads the thresholds of the pointer records.
    CToolManager(const COrvelFilePath& toolboxFile, const CAtlMap<int, CAtlString>& toolTexts,
                 const CAtlString& language, const boost::shared_ptr<SDImage>& penImage,
                 const boost::shared_ptr<SDImage>& fancyPenImage,
                 const boost::shared_ptr<SDImage>& calligraphicImage,
                 const boost::shared_ptr<SDImage>& hilighterImage,
                 const boost::shared_ptr<SDImage>& presentationImage,
                 const CDefaultToolSettings::EraserImages& eraserImages,
                 const boost::shared_ptr<SDImage>& fillImage,
                 const boost::shared_ptr<SDImage>& shapeRecognitionImage);
    ~CToolManager() override;
    // Not copyable: a second manager would have its own last pointer and input, while its tool
    // state would still read those of the global one.
    CToolManager(const CToolManager&) = delete;
    CToolManager& operator=(const CToolManager&) = delete;

    // --- IToolManager --------------------------------------------------------
    TOOL GetCurrentTool(POINTER_ID pointer) override;
    // CToolState files tools under menu items, so for TOOL_PEN the result can be TOOL_HILIGHTER
    // when that was the input's last choice on the pen item. With nothing filed it answers the
    // kind that was asked for.
    TOOL GetLastToolUsedOnMenuItem(INPUT_ID input, TOOL kind) override;
    // In CToolState a pointer with no tool of its own is looked up once more under the pointer it
    // was reassigned from, and the answer is NULL_DRAWING_TOOL when that fails too.
    boost::shared_ptr<CDrawingTool> GetCurrentToolPtr(POINTER_ID pointer) override;
    TOOL GetCurrentTool() override;
    TOOL GetCursorTool() override;
    // CToolState answers false for a pointer whose state was never set, and takes -1 as the mouse.
    bool GetToolStateForPointer(POINTER_ID pointer) override;
    // The destination comes first here, but second in CopyToolToOtherPointer and
    // CToolState::PerformPointerReassignment. Both arguments have the same type, so the compiler
    // does not notice a swap.
    void DuplicateToolStreams(POINTER_ID to, POINTER_ID from) override;
    // Reading and writing differ for -1 in CToolState: a read looks at pointer 0 alone, a write
    // reaches each pointer that has a current tool.
    void PutToolStateForPointer(POINTER_ID pointer, bool state) override;
    // The parked tool is separate from the tool kept for reported XML: CToolState holds them in
    // two maps, and clearing the one leaves the other. For -1 it overwrites the parked tools that
    // exist already and adds no new ones.
    void PutCachedToolForPointer(POINTER_ID pointer, const boost::shared_ptr<CDrawingTool>& tool) override;
    // A match needs both the pointer's entry and the same XML text; an entry whose tool has been
    // let go counts as having none.
    bool HasCachedDrawingToolForPointer(const CAtlString& xml, POINTER_ID pointer) override;
    // With remove false, CToolState keeps the XML, so CacheDrawingToolForPointer can fill the
    // entry again. With remove true the XML goes too, and a new one has to be set before a tool
    // can be kept.
    void ClearCachedDrawingToolForPointer(POINTER_ID pointer, bool remove) override;
    // Set the XML first: CToolState keeps a tool only for a pointer that already has an XML entry,
    // and otherwise does nothing.
    void CacheDrawingToolForPointer(POINTER_ID pointer) override;
    boost::shared_ptr<CDrawingTool> GetCachedDrawingToolForPointer(const CAtlString& xml,
                                                                   POINTER_ID pointer) override;
    void SetDrawingToolXmlForPointer(POINTER_ID pointer, const CAtlString& xml) override;
    HRESULT GetCurrentToolProperty(POINTER_ID pointer, CAnnProp* property) override;
    HRESULT GetCurrentToolProperty(CAnnProp* property) override;
    boost::shared_ptr<CDrawingTool> GetCachedToolForPointer(POINTER_ID pointer) override;
    bool HasCacheToolForPointer(POINTER_ID pointer) override;
    void PutCurrentToolProperty(POINTER_ID pointer, const CAnnProp& property) override;
    void PutPropertyForThisTool(TOOL kind, const CAnnProp& property) override;
    CComPtr<IAnnotation4Base> CreateToolPrototype(POINTER_ID pointer,
                                                  const boost::shared_ptr<ITempFileManager>& folder) override;
    CComPtr<IAnnotation4Base> CreateTextPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    // CToolState::SetTool ignores a null tool, so a current tool there is replaced by another one
    // and not cleared with null.
    void PutCurrentTool(POINTER_ID pointer, const boost::shared_ptr<CDrawingTool>& tool, bool notify) override;
    void PutToolForInput(const boost::shared_ptr<CDrawingTool>& tool, INPUT_ID input) override;

    boost::shared_ptr<CDrawingTool> CreateSelectionTool() override;
    boost::shared_ptr<CDrawingTool> CreatePresentationTool(unsigned long colour, int width, int fadeTime) override;
    boost::shared_ptr<CDrawingTool> CreateHilighterTool(int width, unsigned long colour) override;
    boost::shared_ptr<CDrawingTool> CreatePenTool(unsigned long colour, int width, int transparency, int fadeTime,
                                                  bool fadeEnabled, eSDDashStyle dashStyle, eSDLineCap startCap,
                                                  eSDLineCap endCap) override;
    boost::shared_ptr<CDrawingTool> CreateEraserTool(int width) override;
    boost::shared_ptr<CDrawingTool> CreateFancyPenTool(int width, int transparency, int penType,
                                                       const CAtlStringA& xml,
                                                       boost::shared_ptr<SDImage> image) override;
    boost::shared_ptr<CDrawingTool> CreateShapeTool(unsigned long lineColour, int width, unsigned long fillColour,
                                                    int transparency, const char* xml,
                                                    eSDDashStyle dashStyle) override;
    boost::shared_ptr<CDrawingTool> CreateConnectorTool(unsigned long colour, int width, int transparency,
                                                        eSDDashStyle dashStyle, eSDLineCap startCap,
                                                        eSDLineCap endCap) override;
    boost::shared_ptr<CDrawingTool> CreateCurvelineTool(unsigned long colour, int width, int transparency,
                                                        eSDDashStyle dashStyle, eSDLineCap startCap,
                                                        eSDLineCap endCap) override;
    boost::shared_ptr<CDrawingTool> CreateTextTool(const CFontInfo& font, int transparency) override;
    boost::shared_ptr<CDrawingTool> CreateShapeRecognitionTool(unsigned long colour, int width,
                                                               eSDDashStyle dashStyle) override;
    // The brush is a non-const reference, so a caller should not count on getting it back
    // unchanged.
    boost::shared_ptr<CDrawingTool> CreateFillTool(unsigned long colour, int transparency, SDBrushConfigure& brush,
                                                   const CAtlStringA& xml) override;
    boost::shared_ptr<CDrawingTool> CreateFillTool(unsigned long colour, int transparency) override;
    boost::shared_ptr<CDrawingTool> CreateFillTool(unsigned long colour, int transparency,
                                                   SDBrushConfigure& brush) override;
    boost::shared_ptr<CDrawingTool> CreateShapeTool(CComPtr<IAnnotation4Base>& object) override;
    boost::shared_ptr<CDrawingTool> CreateRegularPolygonTool(unsigned long lineColour, int width,
                                                             unsigned long fillColour, int transparency,
                                                             const char* xml, eSDDashStyle dashStyle) override;
    boost::shared_ptr<CDrawingTool> CreateIrregularPolygonTool(unsigned long lineColour, int width,
                                                               unsigned long fillColour, int transparency,
                                                               const char* xml, eSDDashStyle dashStyle) override;

    void SetToolTextForLanguage(const CAtlMap<int, CAtlString>& texts, const CAtlString& language) override;
    HRESULT GetToolProperty(CAnnProp* property, TOOL kind) override;
    int CopyTextureImageTo(const COrvelDirectoryPath& folder) override;
    int GetUnmappedToolIndex(TOOL kind) const override;
    void SetUnmappedToolIndex(TOOL kind, int index) override;
    INPUT_ID GetInputID(POINTER_ID pointer) override;
    bool GetLastMouseEventInfo(POINTER_ID& pointer, INPUT_ID& input) override;
    INPUT_ID GetLastMouseEventInputID() override;
    void SetLastMouseEventInfo(POINTER_ID pointer, INPUT_ID input) override;
    // CToolState calls this to resolve the pointer -1 and to decide whether a newly set tool is
    // remembered for the input as well. It reads -1 as no pointer heard from yet.
    POINTER_ID GetLastReceivedPointerID() override { return m_LastReceivedPointer; }
    // Names the input under which CToolState::SetTool files the tool, so it has to belong to the
    // same event as the last received pointer.
    INPUT_ID GetLastReceivedInputID() override { return m_LastReceivedInput; }
    void UpdatePointerInputID(POINTER_ID pointer, INPUT_ID input, bool remember) override;
    void EnablePointerReassignment(const PointerReassignmentMap& table) override;
    void DisablePointerReassignment() override;
    bool CheckForPointerReassignment(POINTER_ID& pointer) override;
    // Rewrites the pointer in place. CToolState::GetTool relies on this to find the tool of a
    // pointer that has none of its own, and treats an unchanged id as one that was not reassigned,
    // apart from masking it to its low byte.
    void ReversePointerReassignment(POINTER_ID& pointer) override;
    void SetPointerContactState(POINTER_ID pointer, OBSDK_CONTACT_STATE state) override;
    OBSDK_CONTACT_STATE GetPointerContactState(POINTER_ID pointer) override;
    // Returned by value: the caller gets a snapshot that it can walk freely, and later contact
    // changes do not show in it.
    PointerContactStateMap GetPointerContactStateMap() override;
    void SetAcceptableBoardInputModes(const std::map<int, int>& modes) override;
    int AcceptableBoardInputModes(int board, int modes) override;
    void SwitchMainTool(TOOL kind, POINTER_ID pointer, INPUT_ID input) override;
    bool IsToolForInputSupportedInTransparentMode(INPUT_ID input) override;

    // --- The rest ------------------------------------------------------------
    void SetObservers(ICurrentToolChangedNotifier* observer) { m_pObserver = observer; }
    // The kind of the input's tool, 0 when it has none.
    TOOL GetCurrentToolOfInput(INPUT_ID input);
    // CToolState has a tool for an input only after one was set for the pointer heard from last,
    // and gives a null pointer for other inputs.
    boost::shared_ptr<CDrawingTool> GetCurrentToolPtrOfInput(INPUT_ID input);
    // The tool of the kind that the input draws with; made from the first
    // tool of the kind's set the first time.
    boost::shared_ptr<CDrawingTool> GetCurrentTool(TOOL kind, INPUT_ID input);
    void PutCurrentToolProperty(const CAnnProp& property);
    bool SendToolChangeToOBSDK(POINTER_ID pointer, INPUT_ID input, const boost::shared_ptr<CDrawingTool>& tool,
                               bool flag);
    void OnToolSelectedFromMenu(TOOL kind, int index);
    void UpdateCurrentSelectedToolIndex(TOOL kind, unsigned index);
    unsigned GetCurrentSelectedToolIndex(TOOL kind, INPUT_ID input);
    void GetCopyOfToolsForMenu(TOOL kind, CAtlArray<boost::shared_ptr<CDrawingTool>>& tools);
    void SetCustomizedTools(TOOL kind, CAnnotationArray& objects);
    void CopyToolToOtherPointer(boost::shared_ptr<CDrawingTool> tool, POINTER_ID pointer);
    // Source first, then destination, unlike DuplicateToolStreams. The overload above takes the
    // tool itself instead of the pointer to copy from.
    void CopyToolToOtherPointer(POINTER_ID from, POINTER_ID to);
    bool IsSameAsCurrentTool(POINTER_ID pointer, boost::shared_ptr<CDrawingTool> tool);
    CAtlString GetCurrentToolName();
    // A tool of the kind in the object's style for the pointer of the last
    // mouse event.
    void UpdateCurrentTool(TOOL kind, CComPtr<IAnnotation4Base> object, int index);

    // Whether a fill this manager sent the board had the picture file at
    // that path (compared as the file's canonical path): the board may hand
    // the program's own pictures back.
    bool SentTexturePicture(const CAtlString& path);

    // The board-tool converter's bookkeeping.
    bool IsMetaContactTool() const { return m_bMetaContactTool; }
    // The setters of these flags change their own flag and nothing else, so a caller that leaves
    // one mode for another has to reset the old flag itself.
    void SetIsMetaContactTool(bool value) { m_bMetaContactTool = value; }
    bool IsMetaSoftwareTool() const { return m_bMetaSoftwareTool; }
    void SetIsMetaSoftwareTool(bool value) { m_bMetaSoftwareTool = value; }
    bool IsEraserFromMetaContactTool(POINTER_ID pointer) const;
    // One flag and one pointer byte hold this for the whole manager, so there is room for a single
    // such eraser at a time, not for one per pointer.
    void SetIsEraserFromMetaContactTool(bool value, POINTER_ID pointer);
    bool IsExtraSelectionToolMsg() const { return m_bExtraSelectionToolMsg; }
    void SetExtraSelectionToolMsg(bool value) { m_bExtraSelectionToolMsg = value; }
    bool IsSelectionToolFromBoard() const { return m_bSelectionToolFromBoard; }
    void SetIsSelectionToolFromBoard(bool value) { m_bSelectionToolFromBoard = value; }
    POINTER_ID GetMetaContactToolPointer(bool lowByteOnly) const;
    // Stores the whole id, replacing the previous one; the getter's argument chooses whether only
    // the low byte is wanted.
    void SetMetaContactToolPointer(POINTER_ID pointer) { m_MetaContactToolPointer = pointer; }
    unsigned long GetMetaContactToolColor(POINTER_ID pointer) const;
    // One colour serves the whole manager: the setter takes no pointer although the getter does,
    // and the last call wins.
    void SetMetaContactToolColor(unsigned long colour) { m_MetaContactToolColor = colour; }
    // True while WhileHandlingMenuToolChange runs its call, so code reached from inside that call
    // can tell a menu change from other tool changes.
    bool IsHandlingMenuToolChange() const { return m_bHandlingMenuToolChange; }
    void SetIsMetaFoliosetTool(bool value);
    void InitMetaContactTool();
    // This slot and the saved eraser, saved floating and duplicated slots share the tool object
    // with whoever else holds it. A change made to the tool through one pointer is seen through
    // the others, so duplicate it first where that matters.
    boost::shared_ptr<CDrawingTool> GetOneBufferedTool() const { return m_BufferedTool; }
    // Putting a null pointer empties the slot and gives up this share of the tool. The four slots
    // are independent of each other and of the pointers.
    void PutOneBufferedTool(boost::shared_ptr<CDrawingTool> tool) { m_BufferedTool = tool; }
    void PutOneBufferedTool(POINTER_ID pointer);
    boost::shared_ptr<CDrawingTool> GetSavedEraserTool() const { return m_SavedEraserTool; }
    void PutSavedEraserTool(boost::shared_ptr<CDrawingTool> tool) { m_SavedEraserTool = tool; }
    boost::shared_ptr<CDrawingTool> GetSavedFloatingTool() const { return m_SavedFloatingTool; }
    void PutSavedFloatingTool(boost::shared_ptr<CDrawingTool> tool) { m_SavedFloatingTool = tool; }
    boost::shared_ptr<CDrawingTool> GetDuplicatedBufferedTool() const { return m_DuplicatedBufferedTool; }
    void PutDuplicatedBufferedTool(boost::shared_ptr<CDrawingTool> tool) { m_DuplicatedBufferedTool = tool; }
    boost::shared_ptr<CDrawingTool> GetLastTool(POINTER_ID pointer, unsigned long colour) const;
    boost::shared_ptr<CDrawingTool> GetLastToolByPointerID(POINTER_ID pointer) const;
    void PutLastTool(boost::shared_ptr<CDrawingTool> tool, POINTER_ID pointer, unsigned long colour);
    void PutLastTool(POINTER_ID pointer, unsigned long colour);
    bool SetLastToolColor(POINTER_ID pointer, unsigned long colour);
    bool GetLastToolColor(POINTER_ID pointer, unsigned long& colour) const;
    // Selected tools are kept under the colour 0xFFFFFFFE whatever is given.
    boost::shared_ptr<CDrawingTool> GetSelectedToolForPointer(POINTER_ID pointer, unsigned long colour) const;
    void PutSelectedToolForPointer(boost::shared_ptr<CDrawingTool> tool, POINTER_ID pointer, unsigned long colour);
    void PutSelectedToolForPointer(POINTER_ID pointer, unsigned long colour);

    // Virtual like the interface's makers, so that a test can watch them.
    virtual boost::shared_ptr<CDrawingTool> CreateRegularPolygonTool(CComPtr<IAnnotation4Base>& object);
    virtual boost::shared_ptr<CDrawingTool> CreateIrregularPolygonTool(CComPtr<IAnnotation4Base>& object);
    virtual boost::shared_ptr<CDrawingTool> CreateTextToolFromAnn(IAnnotation4Base* object);
    virtual boost::shared_ptr<CDrawingTool> CreateEquationTool();
    virtual boost::shared_ptr<CDrawingTool> CreateCalligraphicTool(unsigned long colour, int width, int transparency);

    // Hands out the live settings, valid as long as the manager is; changes made through the
    // reference take effect in the manager directly.
    CDefaultToolSettings& GetToolSettings() { return m_ToolSettings; }
    // Changes made directly on the tool state bypass the manager: CToolState itself takes no lock
    // and tells no observer.
    CToolState& GetToolState() { return m_ToolState; }
    CPenToIDMap& GetPenMap() { return m_PenMap; }

    // The process-wide board input modes (board number to a mask of the
    // accepted input types).
    static const std::map<int, int>& AcceptableBoardInputModesMap();

private:
    // Remembered tools are looked up by pointer and colour together, so one pointer can have
    // several entries that differ in colour.
    typedef CAtlArray<boost::shared_ptr<CDrawingTempTool>> TempTools;

    // Sets the handling-menu-tool-change flag around the call, under the lock.
    template <class Call>
    void WhileHandlingMenuToolChange(Call call);
    void NotifyObserver(TOOL kind, POINTER_ID pointer);
    // Keeps the canonical path of a fill tool's picture as it goes to the board.
    void NoteTexturePictureSent(const boost::shared_ptr<CDrawingTool>& tool);
    // Static, with the list as an argument, so that m_LastTools and m_SelectedTools can share one
    // search and one way of storing.
    static boost::shared_ptr<CDrawingTool> FindTempTool(const TempTools& tools, POINTER_ID pointer,
                                                        unsigned long colour);
    static void PutTempTool(TempTools& tools, const boost::shared_ptr<CDrawingTool>& tool, POINTER_ID pointer,
                            unsigned long colour);

    CDefaultToolSettings m_ToolSettings;
    // The index is kept per kind and input, so two inputs can have different entries of the same
    // kind's menu selected.
    std::map<KindAndInput, unsigned> m_SelectedMenuIndex;
    CToolState m_ToolState;
    // Not owned. Like the flags and ids below it has no initializer here, so the constructor has
    // to give it a value; the same goes for a new field of a plain type.
    ICurrentToolChangedNotifier* m_pObserver;
    CAtlMap<int, CAtlString> m_ToolTexts;
    CAtlString m_Language;
    // Keyed by kind alone, so unlike m_SelectedMenuIndex it is common to all inputs.
    CAtlMap<TOOL, int> m_UnmappedToolIndex;
    // These pictures are shared with the caller of the constructor and stay alive at least as long
    // as the manager. The eraser and fill pictures, also given there, have no field among them.
    boost::shared_ptr<SDImage> m_PenImage;
    boost::shared_ptr<SDImage> m_FancyPenImage;
    boost::shared_ptr<SDImage> m_CalligraphicImage;
    boost::shared_ptr<SDImage> m_HilighterImage;
    boost::shared_ptr<SDImage> m_PresentationImage;
    boost::shared_ptr<SDImage> m_ShapeRecognitionImage;
    // An input can have one tool here for each kind, and gets its old pen back after using an
    // eraser. The input's tool in CToolState is a single one, whatever its kind.
    std::map<KindAndInput, boost::shared_ptr<CDrawingTool>> m_CurrentToolOfKind;
    TempTools m_LastTools;
    boost::shared_ptr<CDrawingTool> m_BufferedTool;
    boost::shared_ptr<CDrawingTool> m_SavedEraserTool;
    boost::shared_ptr<CDrawingTool> m_SavedFloatingTool;
    boost::shared_ptr<CDrawingTool> m_DuplicatedBufferedTool;
    // Kept apart from m_LastTools though of the same type, so that an entry for a pointer in one
    // list does not replace its entry in the other.
    TempTools m_SelectedTools;
    bool m_bMetaContactTool;
    bool m_bMetaSoftwareTool;
    bool m_bEraserFromMetaContactTool;
    // Goes with the flag above: the flag alone does not say which pointer the eraser belongs to.
    int32_t m_EraserPointerByte;
    bool m_bExtraSelectionToolMsg;
    POINTER_ID m_MetaContactToolPointer;
    unsigned long m_MetaContactToolColor;
    bool m_bSelectionToolFromBoard;
    bool m_bHandlingMenuToolChange;
    // Recursive, because a call run under the lock may come back into the manager on the same
    // thread and lock again; a plain mutex would deadlock there.
    boost::recursive_mutex m_ToolLock;
    // The pictures of the fills sent to the board, by canonical path.
    std::set<std::wstring> m_SentTexturePictures;
    CPenToIDMap m_PenMap;
    std::map<POINTER_ID, INPUT_ID, UnsignedPointerOrder> m_InputOfPointer;
    // Change this together with m_LastReceivedInput. CToolState::SetTool compares its pointer with
    // this one and then files the tool under that input, so a stale input would be given a tool
    // that belongs to another.
    POINTER_ID m_LastReceivedPointer;
    INPUT_ID m_LastReceivedInput;
    PointerContactStateMap m_ContactStates;
    bool m_bPointerReassignment;
    std::map<POINTER_ID, POINTER_ID, UnsignedPointerOrder> m_Reassignment;
};

// The tool manager as the view publishes it; the same object as
// pGlobalToolManager.
extern boost::shared_ptr<CToolManager> pGlobalToolManager_G;
