// The process-wide tool manager: which tool every pointer and input of the
// mouse and the board draws with, tool changes reported to the board
// service, the tool factories, and which pointer and input were heard from
// last (including the ones behind the last mouse event).
#pragma once

#include <cstdint>
#include <map>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "OBSDKContactState.h"
#include "SDTypes.h"
#include "ToolTypes.h"
#include "WinTypes.h"

class CAnnProp;
class CAnnotationArray;
class CDrawingTool;
class CFontInfo;
class COrvelDirectoryPath;
class IAnnotation4Base;
class ITempFileManager;
class SDBrushConfigure;
class SDImage;

// Pointers ordered as unsigned numbers.
struct UnsignedPointerOrder {
    bool operator()(int32_t a, int32_t b) const { return static_cast<uint32_t>(a) < static_cast<uint32_t>(b); }
};

typedef std::map<POINTER_ID, OBSDK_CONTACT_STATE, UnsignedPointerOrder> PointerContactStateMap;
typedef std::map<POINTER_ID, POINTER_ID> PointerReassignmentMap;

class IToolManager
{
public:
    virtual ~IToolManager() {}

    // The kind of the pointer's tool; -1 means the pointer of the last mouse
    // event; a pointer without a tool answers 0 (selection).
    virtual TOOL GetCurrentTool(POINTER_ID pointer) = 0;
    virtual TOOL GetLastToolUsedOnMenuItem(INPUT_ID input, TOOL kind) = 0;
    // Never empty: a pointer without a tool gets a new selection tool.
    virtual boost::shared_ptr<CDrawingTool> GetCurrentToolPtr(POINTER_ID pointer) = 0;
    virtual TOOL GetCurrentTool() = 0;
    // The kind of the mouse's tool.
    virtual TOOL GetCursorTool() = 0;
    virtual bool GetToolStateForPointer(POINTER_ID pointer) = 0;
    // The first pointer shares the second one's tool.
    virtual void DuplicateToolStreams(POINTER_ID to, POINTER_ID from) = 0;
    virtual void PutToolStateForPointer(POINTER_ID pointer, bool state) = 0;
    virtual void PutCachedToolForPointer(POINTER_ID pointer, const boost::shared_ptr<CDrawingTool>& tool) = 0;
    virtual bool HasCachedDrawingToolForPointer(const CAtlString& xml, POINTER_ID pointer) = 0;
    virtual void ClearCachedDrawingToolForPointer(POINTER_ID pointer, bool remove) = 0;
    virtual void CacheDrawingToolForPointer(POINTER_ID pointer) = 0;
    virtual boost::shared_ptr<CDrawingTool> GetCachedDrawingToolForPointer(const CAtlString& xml,
                                                                           POINTER_ID pointer) = 0;
    virtual void SetDrawingToolXmlForPointer(POINTER_ID pointer, const CAtlString& xml) = 0;
    // E_UNEXPECTED when the pointer has no tool.
    virtual HRESULT GetCurrentToolProperty(POINTER_ID pointer, CAnnProp* property) = 0;
    virtual HRESULT GetCurrentToolProperty(CAnnProp* property) = 0;
    virtual boost::shared_ptr<CDrawingTool> GetCachedToolForPointer(POINTER_ID pointer) = 0;
    virtual bool HasCacheToolForPointer(POINTER_ID pointer) = 0;
    virtual void PutCurrentToolProperty(POINTER_ID pointer, const CAnnProp& property) = 0;
    virtual void PutPropertyForThisTool(TOOL kind, const CAnnProp& property) = 0;
    virtual CComPtr<IAnnotation4Base> CreateToolPrototype(POINTER_ID pointer,
                                                          const boost::shared_ptr<ITempFileManager>& folder) = 0;
    virtual CComPtr<IAnnotation4Base> CreateTextPrototype(const boost::shared_ptr<ITempFileManager>& folder) = 0;
    // -1 gives the tool to every pointer that has one.
    virtual void PutCurrentTool(POINTER_ID pointer, const boost::shared_ptr<CDrawingTool>& tool, bool notify) = 0;
    virtual void PutToolForInput(const boost::shared_ptr<CDrawingTool>& tool, INPUT_ID input) = 0;

    // Factories: each makes a new tool of one kind.
    virtual boost::shared_ptr<CDrawingTool> CreateSelectionTool() = 0;
    virtual boost::shared_ptr<CDrawingTool> CreatePresentationTool(unsigned long colour, int width,
                                                                   int fadeTime) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreateHilighterTool(int width, unsigned long colour) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreatePenTool(unsigned long colour, int width, int transparency,
                                                          int fadeTime, bool fadeEnabled, eSDDashStyle dashStyle,
                                                          eSDLineCap startCap, eSDLineCap endCap) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreateEraserTool(int width) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreateFancyPenTool(int width, int transparency, int penType,
                                                               const CAtlStringA& xml,
                                                               boost::shared_ptr<SDImage> image) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreateShapeTool(unsigned long lineColour, int width,
                                                            unsigned long fillColour, int transparency,
                                                            const char* xml, eSDDashStyle dashStyle) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreateConnectorTool(unsigned long colour, int width, int transparency,
                                                                eSDDashStyle dashStyle, eSDLineCap startCap,
                                                                eSDLineCap endCap) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreateCurvelineTool(unsigned long colour, int width, int transparency,
                                                                eSDDashStyle dashStyle, eSDLineCap startCap,
                                                                eSDLineCap endCap) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreateTextTool(const CFontInfo& font, int transparency) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreateShapeRecognitionTool(unsigned long colour, int width,
                                                                       eSDDashStyle dashStyle) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreateFillTool(unsigned long colour, int transparency,
                                                           SDBrushConfigure& brush, const CAtlStringA& xml) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreateFillTool(unsigned long colour, int transparency) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreateFillTool(unsigned long colour, int transparency,
                                                           SDBrushConfigure& brush) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreateShapeTool(CComPtr<IAnnotation4Base>& object) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreateRegularPolygonTool(unsigned long lineColour, int width,
                                                                     unsigned long fillColour, int transparency,
                                                                     const char* xml,
                                                                     eSDDashStyle dashStyle) = 0;
    virtual boost::shared_ptr<CDrawingTool> CreateIrregularPolygonTool(unsigned long lineColour, int width,
                                                                       unsigned long fillColour,
                                                                       int transparency, const char* xml,
                                                                       eSDDashStyle dashStyle) = 0;

    virtual void SetToolTextForLanguage(const CAtlMap<int, CAtlString>& texts, const CAtlString& language) = 0;
    // E_UNEXPECTED when there is no tool of the kind.
    virtual HRESULT GetToolProperty(CAnnProp* property, TOOL kind) = 0;
    virtual int CopyTextureImageTo(const COrvelDirectoryPath& folder) = 0;
    virtual int GetUnmappedToolIndex(TOOL kind) const = 0;
    virtual void SetUnmappedToolIndex(TOOL kind, int index) = 0;
    // The input last reported for the pointer; a pointer without one
    // answers its low byte with the undefined input type.
    virtual INPUT_ID GetInputID(POINTER_ID pointer)
    {
        return static_cast<INPUT_ID>((static_cast<uint32_t>(pointer) & 0xFFu) | (4u << 8));
    }
    // The pointer and input behind the last mouse event; they also become
    // the last received ones.
    virtual bool GetLastMouseEventInfo(POINTER_ID& pointer, INPUT_ID& input) = 0;
    virtual INPUT_ID GetLastMouseEventInputID() = 0;
    virtual void SetLastMouseEventInfo(POINTER_ID pointer, INPUT_ID input) = 0;
    // The pointer of the last pointer event received; -1 before any.
    virtual POINTER_ID GetLastReceivedPointerID() = 0;
    // The input of the last pointer event received; -1 before any.
    virtual INPUT_ID GetLastReceivedInputID() = 0;
    virtual void UpdatePointerInputID(POINTER_ID pointer, INPUT_ID input, bool remember) = 0;
    virtual void EnablePointerReassignment(const PointerReassignmentMap& table) = 0;
    virtual void DisablePointerReassignment() = 0;
    // Replaces a reassigned pointer by its target.
    virtual bool CheckForPointerReassignment(POINTER_ID& pointer) = 0;
    // When reassignment is on and some pointer was reassigned to this one,
    // replaces it by that source pointer; otherwise leaves it as it is.
    virtual void ReversePointerReassignment(POINTER_ID& pointer) = 0;
    virtual void SetPointerContactState(POINTER_ID pointer, OBSDK_CONTACT_STATE state) = 0;
    // Up for a pointer never set.
    virtual OBSDK_CONTACT_STATE GetPointerContactState(POINTER_ID pointer) = 0;
    virtual PointerContactStateMap GetPointerContactStateMap() = 0;
    virtual void SetAcceptableBoardInputModes(const std::map<int, int>& modes) = 0;
    // The modes the board accepts of those asked.
    virtual int AcceptableBoardInputModes(int board, int modes) = 0;
    // -1 for pointer or input takes the last ones heard from.
    virtual void SwitchMainTool(TOOL kind, POINTER_ID pointer, INPUT_ID input) = 0;
    virtual bool IsToolForInputSupportedInTransparentMode(INPUT_ID input) = 0;
};

// The one tool manager, published by the view that makes it; empty until
// then.
extern boost::shared_ptr<IToolManager> pGlobalToolManager;
