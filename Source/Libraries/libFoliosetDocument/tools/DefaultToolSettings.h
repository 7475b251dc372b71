// The tool sets that the tool menus offer: a list of ready-made tools for
// most kinds and one tool for the others. The lists are what the user
// customises; they are read from the toolbox file at start and written back
// to it after each change, and a list the file leaves too short gets its
// built-in defaults.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "ConnectorTool.h"
#include "CalligraphicTool.h"
#include "CurvelineTool.h"
#include "EquationTool.h"
#include "EraserTool.h"
#include "FancyPenTool.h"
#include "FillTool.h"
#include "HilighterTool.h"
#include "IrregularPolygonTool.h"
#include "MeasurementTool.h"
#include "PenTool.h"
#include "PresentationTool.h"
#include "RegularPolygonTool.h"
#include "SelectionTool.h"
#include "ShapeRecognitionTool.h"
#include "ShapeTool.h"
#include "TextTool.h"
#include "orvelfileutils.h"

class IORVELXMLWriter;
class SDBitmap;
class SDImage;
class TiXmlElement;

// Empty tools that stand for "no such tool".
extern const boost::shared_ptr<CSelectionTool> NULL_SELECTION_TOOL;
extern const boost::shared_ptr<CPresentationTool> NULL_PRESENTATION_TOOL;
extern const boost::shared_ptr<CFillTool> NULL_FILL_TOOL;

class CDefaultToolSettings
{
public:
    typedef CAtlArray<boost::shared_ptr<SDBitmap>> EraserImages;

    // The toolbox file; the menu images of the pen, creative pen,
    // calligraphic pen, highlighter and presentation pen; the thin, medium
    // and thick eraser images; the menu images of the fill tool and the
    // shape-recognition pen. Builds every tool set and reads the file.
    CDefaultToolSettings(const COrvelFilePath& toolboxFile, const boost::shared_ptr<SDImage>& penImage,
                         const boost::shared_ptr<SDImage>& fancyPenImage,
                         const boost::shared_ptr<SDImage>& calligraphicImage,
                         const boost::shared_ptr<SDImage>& hilighterImage,
                         const boost::shared_ptr<SDImage>& presentationImage, const EraserImages& eraserImages,
                         const boost::shared_ptr<SDImage>& fillImage,
                         const boost::shared_ptr<SDImage>& shapeRecognitionImage);
    // Writes nothing.
    ~CDefaultToolSettings();
    CDefaultToolSettings(const CDefaultToolSettings&) = delete;
    CDefaultToolSettings& operator=(const CDefaultToolSettings&) = delete;

    // The length of the kind's list; 1 for the single tools; 0 otherwise.
    unsigned GetNumberOfTools(TOOL kind) const;
    bool HasCustomizeOption(TOOL kind) const;
    // What a menu entry hands out: mostly a copy; an index beyond a list
    // means its first entry.
    boost::shared_ptr<CDrawingTool> GetToolCopy(TOOL kind, unsigned index);
    boost::shared_ptr<CDrawingTool> GetHilighterToolCopy(unsigned index);
    boost::shared_ptr<CDrawingTool> GetCurvelineToolCopy(unsigned index);
    // The stored tool itself; empty beyond the list.
    boost::shared_ptr<CDrawingTool> GetTool(TOOL kind, unsigned index);
    // The tool at that menu position takes its settings from the object.
    void ModifyTool(TOOL kind, unsigned index, IAnnotation4Base* object);

    HRESULT SaveToolboxFile();
    HRESULT LoadToolBoxFile();
    HRESULT ParseFile();
    HRESULT LoadToolCategory(TiXmlElement* menu);
    HRESULT LoadBrushImage(TiXmlElement* texture);
    HRESULT LoadShapesFromNode(TiXmlElement* items);
    HRESULT LoadConnectorsFromNode(TiXmlElement* items);
    HRESULT LoadCurvelinesFromNode(TiXmlElement* items);
    HRESULT LoadPensFromNode(TiXmlElement* items);
    HRESULT LoadCalligraphicFromNode(TiXmlElement* items);
    HRESULT LoadFancyPenFromNode(TiXmlElement* items);
    HRESULT LoadPresentationToolFromNode(TiXmlElement* items);
    HRESULT LoadHilightersFromNode(TiXmlElement* items);
    HRESULT LoadFontsFromNode(TiXmlElement* items);
    HRESULT LoadRegularPolygonsFromNode(TiXmlElement* items);
    HRESULT LoadIrregularPolygonsFromNode(TiXmlElement* items);

    // A writer on a new file at the toolbox path (see the source).
    HRESULT GetToolBoxWriter(IORVELXMLWriter** writer);
    void HandleShapeToolTextureImages(CComPtr<IORVELXMLWriter>& writer);
    // Copies the texture pictures the file listed into a document's
    // pictures folder, once; returns 1.
    int CopyTextureImageTo(const COrvelDirectoryPath& folder);
    void ReloadTextureImage(const COrvelDirectoryPath& folder);

    // The built-in tool sets; each list builder empties its list first.
    void CreateDefaultPens();
    void CreateDefaultHilighters();
    void CreateDefaultCalligraphic();
    void CreateDefaultFancyPens();
    void CreateDefaultConnectors();
    void CreateDefaultCurvelines();
    void CreateDefaultShapes();
    void CreateDefaultRegularPolygonTools();
    void CreateDefaultIrregularPolygonTools();
    void CreateDefaultErasers();
    void CreateDefaultFonts();
    void CreateDefaultPresentation();
    void CreateDefaultShapeRecognitionTool();
    void CreateDefaultEquation();
    void CreateDefaultMathTool();

    // Lets go of every tool but the polygon lists; returns 1.
    int DeleteAllTools();
    // Every tool set back to its defaults, written to the file.
    HRESULT RestoreDefaultTools();

    const COrvelFilePath& GetToolboxFilePath() const { return m_toolboxFile; }
    bool IsLoaded() const { return m_loaded; }
    bool IsUsingTemporaryFile() const { return m_temporaryFile; }
    const CAtlArray<CAtlString>& GetTextureNames() const { return m_textureNames; }

private:
    // The path data of a regular polygon of n corners in a 20 by 20 box.
    static CAtlStringA RegularPolygonPath(int corners);
    // Writes one "Menu" of tools through their prototypes.
    template <class List>
    void WriteMenu(IORVELXMLWriter* writer, const char* title, const List& tools);
    // The file text is written next to the toolbox file and then renamed
    // over it, so that a failed write never leaves a broken file behind.
    HRESULT WriteToolboxText(const CAtlStringA& text);

    CAtlArray<boost::shared_ptr<CConnectorTool>> m_connectors;
    CAtlArray<boost::shared_ptr<CCurvelineTool>> m_curvelines;
    CAtlArray<boost::shared_ptr<CHilighterTool>> m_hilighters;
    CAtlArray<boost::shared_ptr<CPenTool>> m_pens;
    CAtlArray<boost::shared_ptr<CCalligraphicTool>> m_calligraphics;
    CAtlArray<boost::shared_ptr<CShapeTool>> m_shapes;
    CAtlArray<boost::shared_ptr<CTextTool>> m_fonts;
    CAtlArray<boost::shared_ptr<CFancyPenTool>> m_fancyPens;
    CAtlArray<boost::shared_ptr<CEraserTool>> m_erasers;
    boost::shared_ptr<CSelectionTool> m_selectionTool;
    boost::shared_ptr<CPresentationTool> m_presentationTool;
    boost::shared_ptr<CFillTool> m_fillTool;
    boost::shared_ptr<CShapeRecognitionTool> m_shapeRecognitionTool;
    boost::shared_ptr<CEquationTool> m_equationTool;
    CAtlArray<boost::shared_ptr<CMeasurementTool>> m_measurementTools;
    CAtlArray<boost::shared_ptr<CRegularPolygonTool>> m_regularPolygons;
    CAtlArray<boost::shared_ptr<CIrregularPolygonTool>> m_irregularPolygons;
    COrvelFilePath m_toolboxFile;
    boost::shared_ptr<SDImage> m_penImage;
    boost::shared_ptr<SDImage> m_fancyPenImage;
    boost::shared_ptr<SDImage> m_calligraphicImage;
    boost::shared_ptr<SDImage> m_hilighterImage;
    boost::shared_ptr<SDImage> m_presentationImage;
    boost::shared_ptr<SDImage> m_fillImage;
    boost::shared_ptr<SDImage> m_shapeRecognitionImage;
    EraserImages m_eraserImages;
    bool m_loaded;
    bool m_temporaryFile;
    CAtlArray<CAtlString> m_textureNames;
};
