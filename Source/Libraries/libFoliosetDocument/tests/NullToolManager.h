// A tool manager for tests that has nothing: every question gets a neutral
// answer. Fakes derive from it and answer what their test needs.
#pragma once

#include <map>

#include <boost/shared_ptr.hpp>

#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "IToolManager.h"

// A tool manager that has nothing: every question gets a neutral answer.
class CNullToolManager : public IToolManager
{
public:
    // A default-constructed Tool is an empty pointer, the answer given below wherever a tool
    // object is asked for, so the code under test must check it before use.
    typedef boost::shared_ptr<CDrawingTool> Tool;
    // The kind says selection while GetCurrentToolPtr gives no object. A test whose code reads the
    // kind and then uses the tool must override both.
    TOOL GetCurrentTool(POINTER_ID) override { return TOOL_SELECTION; }
    // Echoes the kind it is asked about, so a menu item keeps the kind it brought and no
    // remembered tool takes its place.
    TOOL GetLastToolUsedOnMenuItem(INPUT_ID, TOOL kind) override { return kind; }
    Tool GetCurrentToolPtr(POINTER_ID) override { return Tool(); }
    TOOL GetCurrentTool() override { return TOOL_SELECTION; }
    TOOL GetCursorTool() override { return TOOL_SELECTION; }
    bool GetToolStateForPointer(POINTER_ID) override { return false; }
    void DuplicateToolStreams(POINTER_ID, POINTER_ID) override {}
    void PutToolStateForPointer(POINTER_ID, bool) override {}
    // The tool is dropped: GetCachedToolForPointer stays empty and HasCacheToolForPointer stays
    // false after this call.
    void PutCachedToolForPointer(POINTER_ID, const Tool&) override {}
    bool HasCachedDrawingToolForPointer(const CAtlString&, POINTER_ID) override { return false; }
    void ClearCachedDrawingToolForPointer(POINTER_ID, bool) override {}
    void CacheDrawingToolForPointer(POINTER_ID) override {}
    Tool GetCachedDrawingToolForPointer(const CAtlString&, POINTER_ID) override { return Tool(); }
    void SetDrawingToolXmlForPointer(POINTER_ID, const CAtlString&) override {}
    // Fails without writing to the property, so the caller's object keeps what it held before the
    // call.
    HRESULT GetCurrentToolProperty(POINTER_ID, CAnnProp*) override { return E_UNEXPECTED; }
    HRESULT GetCurrentToolProperty(CAnnProp*) override { return E_UNEXPECTED; }
    Tool GetCachedToolForPointer(POINTER_ID) override { return Tool(); }
    bool HasCacheToolForPointer(POINTER_ID) override { return false; }
    void PutCurrentToolProperty(POINTER_ID, const CAnnProp&) override {}
    void PutPropertyForThisTool(TOOL, const CAnnProp&) override {}
    // Gives a null pointer. Code that goes on to draw with the prototype needs a fake that returns
    // a real one.
    CComPtr<IAnnotation4Base> CreateToolPrototype(POINTER_ID, const boost::shared_ptr<ITempFileManager>&) override
    {
        return CComPtr<IAnnotation4Base>();
    }
    CComPtr<IAnnotation4Base> CreateTextPrototype(const boost::shared_ptr<ITempFileManager>&) override
    {
        return CComPtr<IAnnotation4Base>();
    }
    // Has no effect on the getters: GetCurrentTool still answers TOOL_SELECTION afterwards. A fake
    // that follows tool changes must store the tool here and override the getters too.
    void PutCurrentTool(POINTER_ID, const Tool&, bool) override {}
    void PutToolForInput(const Tool&, INPUT_ID) override {}
    Tool CreateSelectionTool() override { return Tool(); }
    Tool CreatePresentationTool(unsigned long, int, int) override { return Tool(); }
    Tool CreateHilighterTool(int, unsigned long) override { return Tool(); }
    Tool CreatePenTool(unsigned long, int, int, int, bool, eSDDashStyle, eSDLineCap, eSDLineCap) override
    {
        return Tool();
    }
    Tool CreateEraserTool(int) override { return Tool(); }
    Tool CreateFancyPenTool(int, int, int, const CAtlStringA&, boost::shared_ptr<SDImage>) override { return Tool(); }
    Tool CreateShapeTool(unsigned long, int, unsigned long, int, const char*, eSDDashStyle) override { return Tool(); }
    Tool CreateConnectorTool(unsigned long, int, int, eSDDashStyle, eSDLineCap, eSDLineCap) override
    {
        return Tool();
    }
    Tool CreateCurvelineTool(unsigned long, int, int, eSDDashStyle, eSDLineCap, eSDLineCap) override
    {
        return Tool();
    }
    Tool CreateTextTool(const CFontInfo&, int) override { return Tool(); }
    Tool CreateShapeRecognitionTool(unsigned long, int, eSDDashStyle) override { return Tool(); }
    Tool CreateFillTool(unsigned long, int, SDBrushConfigure&, const CAtlStringA&) override { return Tool(); }
    // A fake that overrides one of the three CreateFillTool overloads hides the other two when
    // called on the fake's own type; calls through IToolManager still reach them. The same goes
    // for GetCurrentTool and CreateShapeTool.
    Tool CreateFillTool(unsigned long, int) override { return Tool(); }
    Tool CreateFillTool(unsigned long, int, SDBrushConfigure&) override { return Tool(); }
    Tool CreateShapeTool(CComPtr<IAnnotation4Base>&) override { return Tool(); }
    Tool CreateRegularPolygonTool(unsigned long, int, unsigned long, int, const char*, eSDDashStyle) override
    {
        return Tool();
    }
    Tool CreateIrregularPolygonTool(unsigned long, int, unsigned long, int, const char*, eSDDashStyle) override
    {
        return Tool();
    }
    void SetToolTextForLanguage(const CAtlMap<int, CAtlString>&, const CAtlString&) override {}
    HRESULT GetToolProperty(CAnnProp*, TOOL) override { return E_UNEXPECTED; }
    // Copies nothing and answers 1 for whatever directory it is given.
    int CopyTextureImageTo(const COrvelDirectoryPath&) override { return 1; }
    // Zero for every tool, also after SetUnmappedToolIndex, which keeps nothing.
    int GetUnmappedToolIndex(TOOL) const override { return 0; }
    void SetUnmappedToolIndex(TOOL, int) override {}
    // Both outputs are set to 0 although the answer is false, so a caller that reads them anyway
    // finds defined values.
    bool GetLastMouseEventInfo(POINTER_ID& pointer, INPUT_ID& input) override
    {
        pointer = 0;
        input = 0;
        return false;
    }
    INPUT_ID GetLastMouseEventInputID() override { return 0; }
    void SetLastMouseEventInfo(POINTER_ID, INPUT_ID) override {}
    // The last received ids are -1, unlike the 0 given for the last mouse event.
    POINTER_ID GetLastReceivedPointerID() override { return -1; }
    INPUT_ID GetLastReceivedInputID() override { return -1; }
    void UpdatePointerInputID(POINTER_ID, INPUT_ID, bool) override {}
    void EnablePointerReassignment(const PointerReassignmentMap&) override {}
    void DisablePointerReassignment() override {}
    // Answers false and leaves the pointer id as it came, so input goes on under its own pointer.
    // ReversePointerReassignment leaves the id alone too, which keeps the pair consistent.
    bool CheckForPointerReassignment(POINTER_ID&) override { return false; }
    void ReversePointerReassignment(POINTER_ID&) override {}
    void SetPointerContactState(POINTER_ID, OBSDK_CONTACT_STATE) override {}
    // Up for every pointer, even after SetPointerContactState reported another state.
    OBSDK_CONTACT_STATE GetPointerContactState(POINTER_ID) override { return OBSDK_CONTACT_UP; }
    // A new empty map on each call, so a lookup by pointer finds no entry.
    PointerContactStateMap GetPointerContactStateMap() override { return PointerContactStateMap(); }
    void SetAcceptableBoardInputModes(const std::map<int, int>&) override {}
    // Hands the modes back unfiltered, whatever SetAcceptableBoardInputModes was given: asked with
    // modes 3, it answers 3.
    int AcceptableBoardInputModes(int, int modes) override { return modes; }
    void SwitchMainTool(TOOL, POINTER_ID, INPUT_ID) override {}
    // The only yes-or-no question here answered with true; the others say false.
    bool IsToolForInputSupportedInTransparentMode(INPUT_ID) override { return true; }
};
