// A tool manager that writes down each tool maker called and its
// arguments (the tools are still made by the real makers), and a fixture
// that publishes it as the process-wide tool manager.
#pragma once

#include <QDir>
#include <sstream>
#include <string>
#include <vector>

#include "BoardToTool.h"
#include "ToolManagerTestSupport.h"
#include "brushconfig.h"

// Each maker overridden here notes its call first and then forwards the same arguments to the
// base, so the line is there even when the base makes no tool, and callers get the real tool. The
// using declarations keep the base's other overloads of those four names visible, which the
// overrides would otherwise hide.
class CRecordingToolManager : public CToolManager
{
public:
    using CToolManager::CToolManager;
    using CToolManager::CreateFillTool;
    using CToolManager::CreateIrregularPolygonTool;
    using CToolManager::CreateRegularPolygonTool;
    using CToolManager::CreateShapeTool;

    boost::shared_ptr<CDrawingTool> CreateSelectionTool() override
    {
        Note("Selection()");
        return CToolManager::CreateSelectionTool();
    }
    boost::shared_ptr<CDrawingTool> CreatePresentationTool(unsigned long colour, int width, int fade) override
    {
        Note("Presentation(" + Hex(colour) + "," + N(width) + "," + N(fade) + ")");
        return CToolManager::CreatePresentationTool(colour, width, fade);
    }
    boost::shared_ptr<CDrawingTool> CreateHilighterTool(int width, unsigned long colour) override
    {
        Note("Hilighter(" + N(width) + "," + Hex(colour) + ")");
        return CToolManager::CreateHilighterTool(width, colour);
    }
    boost::shared_ptr<CDrawingTool> CreatePenTool(unsigned long colour, int width, int alpha, int fade, bool fadeOn,
                                                  eSDDashStyle dash, eSDLineCap start, eSDLineCap end) override
    {
        // Numbers are decimal, the colour is hex and flags are 0 or 1. Colour 0xff, width 3, alpha
        // 255, fade 0 with fading on, and dash and caps of value 0 read "Pen(ff,3,255,0,1,0,0,0)".
        Note("Pen(" + Hex(colour) + "," + N(width) + "," + N(alpha) + "," + N(fade) + "," + N(fadeOn) + "," +
             N(dash) + "," + N(start) + "," + N(end) + ")");
        return CToolManager::CreatePenTool(colour, width, alpha, fade, fadeOn, dash, start, end);
    }
    boost::shared_ptr<CDrawingTool> CreateEraserTool(int width) override
    {
        Note("Eraser(" + N(width) + ")");
        return CToolManager::CreateEraserTool(width);
    }
    boost::shared_ptr<CDrawingTool> CreateFancyPenTool(int width, int alpha, int type, const CAtlStringA& xml,
                                                       boost::shared_ptr<SDImage> image) override
    {
        // The image is noted only as given (1) or not (0), since the shared pointer is turned to
        // bool before it is written.
        Note("FancyPen(" + N(width) + "," + N(alpha) + "," + N(type) + "," + Xml(xml) + "," + N(bool(image)) + ")");
        return CToolManager::CreateFancyPenTool(width, alpha, type, xml, image);
    }
    boost::shared_ptr<CDrawingTool> CreateShapeTool(unsigned long line, int width, unsigned long fill, int alpha,
                                                    const char* xml, eSDDashStyle dash) override
    {
        Note("Shape(" + Hex(line) + "," + N(width) + "," + Hex(fill) + "," + N(alpha) + "," + Xml(xml) + "," +
             N(dash) + ")");
        return CToolManager::CreateShapeTool(line, width, fill, alpha, xml, dash);
    }
    boost::shared_ptr<CDrawingTool> CreateConnectorTool(unsigned long colour, int width, int alpha, eSDDashStyle dash,
                                                        eSDLineCap start, eSDLineCap end) override
    {
        Note("Connector(" + Hex(colour) + "," + N(width) + "," + N(alpha) + "," + N(dash) + "," + N(start) + "," +
             N(end) + ")");
        return CToolManager::CreateConnectorTool(colour, width, alpha, dash, start, end);
    }
    boost::shared_ptr<CDrawingTool> CreateCurvelineTool(unsigned long colour, int width, int alpha, eSDDashStyle dash,
                                                        eSDLineCap start, eSDLineCap end) override
    {
        Note("Curveline(" + Hex(colour) + "," + N(width) + "," + N(alpha) + "," + N(dash) + "," + N(start) + "," +
             N(end) + ")");
        return CToolManager::CreateCurvelineTool(colour, width, alpha, dash, start, end);
    }
    boost::shared_ptr<CDrawingTool> CreateShapeRecognitionTool(unsigned long colour, int width,
                                                               eSDDashStyle dash) override
    {
        Note("ShapeRecognition(" + Hex(colour) + "," + N(width) + "," + N(dash) + ")");
        return CToolManager::CreateShapeRecognitionTool(colour, width, dash);
    }
    boost::shared_ptr<CDrawingTool> CreateFillTool(unsigned long colour, int alpha, SDBrushConfigure& fill) override
    {
        // Copied before forwarding, because the base maker gets the brush by non-const reference
        // and could change it. The noted line tells only the brush kind, so a test that needs the
        // other settings looks here.
        lastFill = fill;
        Note("Fill(" + Hex(colour) + "," + N(alpha) + ",kind " + N(fill.m_eBrushType) + ")");
        return CToolManager::CreateFillTool(colour, alpha, fill);
    }
    boost::shared_ptr<CDrawingTool> CreateShapeTool(CComPtr<IAnnotation4Base>& object) override
    {
        // Has a name of its own in the log, so a shape made from an existing object can be told
        // from one made from separate values.
        Note("ShapeFromObject(" + N(bool(object)) + ")");
        return CToolManager::CreateShapeTool(object);
    }
    boost::shared_ptr<CDrawingTool> CreateRegularPolygonTool(unsigned long line, int width, unsigned long fill,
                                                             int alpha, const char* xml, eSDDashStyle dash) override
    {
        Note("RegularPolygon(" + Hex(line) + "," + N(width) + "," + Hex(fill) + "," + N(alpha) + "," + Xml(xml) +
             "," + N(dash) + ")");
        return CToolManager::CreateRegularPolygonTool(line, width, fill, alpha, xml, dash);
    }
    boost::shared_ptr<CDrawingTool> CreateIrregularPolygonTool(unsigned long line, int width, unsigned long fill,
                                                               int alpha, const char* xml, eSDDashStyle dash) override
    {
        Note("IrregularPolygon(" + Hex(line) + "," + N(width) + "," + Hex(fill) + "," + N(alpha) + "," + Xml(xml) +
             "," + N(dash) + ")");
        return CToolManager::CreateIrregularPolygonTool(line, width, fill, alpha, xml, dash);
    }
    boost::shared_ptr<CDrawingTool> CreateRegularPolygonTool(CComPtr<IAnnotation4Base>& object) override
    {
        Note("RegularPolygonFromObject(" + N(bool(object)) + ")");
        return CToolManager::CreateRegularPolygonTool(object);
    }
    boost::shared_ptr<CDrawingTool> CreateIrregularPolygonTool(CComPtr<IAnnotation4Base>& object) override
    {
        Note("IrregularPolygonFromObject(" + N(bool(object)) + ")");
        return CToolManager::CreateIrregularPolygonTool(object);
    }
    boost::shared_ptr<CDrawingTool> CreateTextToolFromAnn(IAnnotation4Base* object) override
    {
        // Compared with null first, so that a bool and not a pointer reaches N, whose cast to a
        // number would not compile for a pointer.
        Note("TextFromObject(" + N(object != nullptr) + ")");
        return CToolManager::CreateTextToolFromAnn(object);
    }
    boost::shared_ptr<CDrawingTool> CreateEquationTool() override
    {
        Note("Equation()");
        return CToolManager::CreateEquationTool();
    }
    boost::shared_ptr<CDrawingTool> CreateCalligraphicTool(unsigned long colour, int width, int alpha) override
    {
        Note("Calligraphic(" + Hex(colour) + "," + N(width) + "," + N(alpha) + ")");
        return CToolManager::CreateCalligraphicTool(colour, width, alpha);
    }

    // The calls since the last take, one a line.
    std::string Take()
    {
        // Joins the calls with newlines and none at the end: two calls give
        // "Eraser(15)\nSelection()", no calls give an empty string. The list is emptied, so a
        // second take in a row gives an empty string.
        std::string all;
        for (const std::string& call : calls)
            all += (all.empty() ? "" : "\n") + call;
        calls.clear();
        return all;
    }

    // In the order the makers were entered; Note adds to it and Take empties it.
    std::vector<std::string> calls;
    // The brush of the latest CreateFillTool call. Take does not reset it, so after a read that
    // made no fill tool it still holds the one before.
    SDBrushConfigure lastFill;

private:
    // The cast lets enums, bools and integers share one format: true prints as 1, and a value of a
    // character type prints as its number and not as the character.
    template <class T>
    static std::string N(T value)
    {
        std::ostringstream out;
        out << static_cast<long long>(value);
        return out.str();
    }
    // Lower case, with neither prefix nor leading zeros: 0x00FF00 gives "ff00" and 0 gives "0".
    // Expected strings in tests have to be written that way.
    static std::string Hex(unsigned long value)
    {
        std::ostringstream out;
        out << std::hex << value;
        return out.str();
    }
    // Element XML is only marked as given or not: its exact text is the
    // element reader's.
    static std::string Xml(const char* xml) { return xml && *xml ? "xml" : "-"; }
    // Goes on to the overload for plain pointers, so an empty string is marked "-" just as a null
    // pointer is.
    static std::string Xml(const CAtlStringA& xml) { return Xml(xml.GetString()); }
    void Note(const std::string& call) { calls.push_back(call); }
};

// Puts a recording manager in place of the one the base fixture works with, and turns a piece of
// tool XML into the list of maker calls it caused. A test calls Read, compares the returned text,
// and looks at info and result for what the converter gave back.
class BoardToToolFixture : public ToolManagerFixture
{
protected:
    void SetUp() override
    {
        // Comes first, so that the manager and the two global pointers set below are the last ones
        // written.
        ToolManagerFixture::SetUp();
        CDefaultToolSettings::EraserImages erasers;
        for (int i = 0; i < 3; ++i)
            erasers.Add(boost::shared_ptr<SDBitmap>(new SDBitmap(20, 20)));
        boost::shared_ptr<SDImage> none;
        CAtlMap<int, CAtlString> texts;
        const COrvelFilePath toolbox(CAtlString(folder.filePath("tools/settings.xml").toStdWString().c_str()));
        // The settings path lies in this directory, so it is made before the manager is given the
        // path.
        QDir(folder.path()).mkpath("tools");
        recorder.reset(new CRecordingToolManager(toolbox, texts, CAtlString(L"en"), none, none, none, none, none,
                                                 erasers, none, none));
        // The same object under the base's member: Read hands it to the converter as manager,
        // while recorder gives access to the noted calls.
        manager = recorder;
        // Both global pointers are set, so a tool made through either of them is noted as well as
        // one made through the manager passed in.
        pGlobalToolManager = manager;
        pGlobalToolManager_G = manager;
        // Drops whatever was noted during set-up, so that the first take holds the test's own
        // calls.
        recorder->calls.clear();
    }

    void TearDown() override
    {
        // Gives up this fixture's typed reference before the base cleans up; otherwise the
        // recorder would live on past the base's tear-down.
        recorder.reset();
        ToolManagerFixture::TearDown();
    }

    // The calls that reading the change made.
    std::string Read(const wchar_t* xml, POINTER_ID pointer = 2)
    {
        // A new converter for each read, so nothing one kept from an earlier XML can affect the
        // next.
        CBoardToTool converter(nullptr, manager);
        // Emptied as well, so that a tool found in info afterwards came from this read and not
        // from one before.
        info = CreatedToolInfo_t();
        // Makers the test called itself since the last read are left out of the returned text.
        recorder->calls.clear();
        // The code is kept in a member because the return value is taken by the call list; a test
        // of a failing read checks both.
        result = converter.CreateToolFromXml(pointer, xml, info);
        return recorder->Take();
    }

    boost::shared_ptr<CRecordingToolManager> recorder;
    CreatedToolInfo_t info;
    long result = 0;
};
