/*
 * Keeps the application's default drawing tools, one list per kind plus a few single tools, and
 * reads and writes them as an XML toolbox file. Construction parses the file, fills lists that
 * come out too short with built-in defaults, and writes the file anew when it could not be read.
 * Callers then fetch tools by kind and menu position, or change them from an annotation. Equation,
 * eraser and measurement tools have no menu in the file and come from the defaults. Saving builds
 * the whole text in memory first; if its folder refuses the file, m_toolboxFile moves to a
 * temporary one.
 */
#include "DefaultToolSettings.h"

#include <cstdio>
#include <tinyxml.h>

#include "AnnotationArray.h"
#include "AtomicFileReplace.h"
#include "BrushProperties.h"
#include "FileManipulator.h"
#include "ScopedCNumericLocale.h"
#include "WinBase.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

// Empty pointers that DeleteAllTools assigns to let go of the single tools.
const boost::shared_ptr<CSelectionTool> NULL_SELECTION_TOOL;
const boost::shared_ptr<CPresentationTool> NULL_PRESENTATION_TOOL;
const boost::shared_ptr<CFillTool> NULL_FILL_TOOL;

namespace {

// Fills of any other brush type are passed over when pictures are copied or reattached.
const eSDBrushType kTexture = static_cast<eSDBrushType>(1);

// The file attribute value that leaves a file writable.
const DWORD kNormalFileAttributes = 128;

// Entry index within a list; beyond the list means the first entry.
template <class List>
size_t EntryIndex(const List& list, unsigned index)
{
    return index < list.GetCount() ? index : 0;
}

// A copy of the list entry, or no tool for an empty list.
template <class List>
boost::shared_ptr<CDrawingTool> CopyOf(const List& list, unsigned index)
{
    // EntryIndex answers 0 for an empty list as well, so emptiness has to be ruled out before the
    // list is indexed.
    if (list.GetCount() == 0)
        return NULL_DRAWING_TOOL;
    return list[EntryIndex(list, index)]->CreateCopy();
}

// The stored tool itself, not a copy: what the caller changes in it changes the default. Unlike
// CopyOf, an index beyond the list gives no tool instead of the first entry.
template <class List>
boost::shared_ptr<CDrawingTool> StoredAt(const List& list, unsigned index)
{
    if (index >= list.GetCount())
        return NO_TOOL;
    return list[index];
}

template <class List>
void Modify(List& list, unsigned index, IAnnotation4Base* object)
{
    // An empty list has no first entry to fall back on, so the change is dropped. Otherwise an
    // index beyond the list changes entry 0: with 4 entries, index 9 updates the first.
    if (list.GetCount() == 0)
        return;
    list[EntryIndex(list, index)]->UpdateFromPrototype(object);
}

// The fill of a shape tool when it is a texture fill.
bool TextureFillOf(CDrawingTool* tool, SDBrushConfigure& fill)
{
    CBrushProperties brush(TOOLPROP_BRUSH);
    // The value is looked at only after GetProperty succeeded; when the answer is false, fill is
    // left as the caller passed it.
    if (FAILED(tool->GetProperty(&brush)) || brush.m_value.GetActiveBrushType() != kTexture)
        return false;
    fill = brush.m_value;
    return true;
}

// Makes the objects of a "MenuItems" element; the working folder is none.
HRESULT LoadItems(TiXmlElement* items, CAnnotationArray& objects)
{
    // Numbers are read under the C locale for as long as this object lives. With a decimal comma
    // in force, the C library would stop at the point in "0.5" and yield 0.
    CScopedCNumericLocale numbers;
    return CXMLAnnotationHelper::LoadSubAnnotationsFromNode(objects, items, nullptr);
}

// Appends a tool made from every object of the accepted type (any type for
// ANNOTATION_NONE) to the list; the list is not emptied first.
template <class List, class Make>
HRESULT LoadInto(TiXmlElement* items, List& list, ANNOTATION_TYPE accepted, Make make)
{
    // The objects go into an array of their own first, so a failed load leaves the list as it was.
    CAnnotationArray objects;
    HRESULT result = LoadItems(items, objects);
    if (FAILED(result))
        return result;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        // Null objects and objects of another type are skipped without an error, so the list may
        // grow by fewer entries than the element holds.
        if (object == nullptr)
            continue;
        if (accepted != ANNOTATION_NONE && object->GetAnnotationType() != accepted)
            continue;
        list.Add(make(object));
    }
    return S_OK;
}

} // namespace

CDefaultToolSettings::CDefaultToolSettings(const COrvelFilePath& toolboxFile,
                                           const boost::shared_ptr<SDImage>& penImage,
                                           const boost::shared_ptr<SDImage>& fancyPenImage,
                                           const boost::shared_ptr<SDImage>& calligraphicImage,
                                           const boost::shared_ptr<SDImage>& hilighterImage,
                                           const boost::shared_ptr<SDImage>& presentationImage,
                                           const EraserImages& eraserImages,
                                           const boost::shared_ptr<SDImage>& fillImage,
                                           const boost::shared_ptr<SDImage>& shapeRecognitionImage)
    : m_toolboxFile(toolboxFile), m_penImage(penImage), m_fancyPenImage(fancyPenImage),
      m_calligraphicImage(calligraphicImage), m_hilighterImage(hilighterImage),
      m_presentationImage(presentationImage), m_fillImage(fillImage),
      m_shapeRecognitionImage(shapeRecognitionImage), m_loaded(false), m_temporaryFile(false)
{
    m_textureNames.RemoveAll();
    m_selectionTool.reset(new CSelectionTool);
    m_selectionTool->CreateXmlForToolChanges();
    m_fillTool.reset(new CFillTool(CAtlStringA()));
    // The eraser pictures have to be in place before LoadToolBoxFile, which creates the default
    // erasers.
    for (size_t i = 0; i < eraserImages.GetCount(); ++i)
        m_eraserImages.Add(eraserImages[i]);
    CreateDefaultShapeRecognitionTool();
    // Has to come before the load: LoadToolBoxFile may save, and a save that ends in a temporary
    // file sets this flag to true.
    m_temporaryFile = false;
    m_loaded = true;
    // This fails only when the file could not be read and the defaults could not be saved either.
    // The tools are in memory even then.
    if (FAILED(LoadToolBoxFile()))
        m_loaded = false;
}

CDefaultToolSettings::~CDefaultToolSettings()
{
    DeleteAllTools();
    m_textureNames.RemoveAll();
    // The stand-in file is ours alone; left behind, one more would pile up in
    // the temp folder at every start.
    if (m_temporaryFile)
        CFileManipulator::DeleteFile(m_toolboxFile);
}

// ---------------------------------------------------------------------------
// Menu positions

unsigned CDefaultToolSettings::GetNumberOfTools(TOOL kind) const
{
    // The count is also the limit GetTool checks its index against. Single tools count as 1 even
    // while their pointer is empty. Pens do not include the hilighters, nor straight lines the
    // curves, although GetToolCopy runs on from one list into the other.
    switch (kind) {
    case TOOL_SELECTION:
    case TOOL_FILL:
    case TOOL_SHAPERECOGNITION:
    case TOOL_PRESENTATION:
    case TOOL_EQUATION:
        return 1;
    case TOOL_PEN:
        return static_cast<unsigned>(m_pens.GetCount());
    case TOOL_CALLIGRAPHIC:
        return static_cast<unsigned>(m_calligraphics.GetCount());
    case TOOL_HILIGHTER:
        return static_cast<unsigned>(m_hilighters.GetCount());
    case TOOL_FANCYPEN:
        return static_cast<unsigned>(m_fancyPens.GetCount());
    case TOOL_TEXT:
        return static_cast<unsigned>(m_fonts.GetCount());
    case TOOL_STRAIGHTLINE:
        return static_cast<unsigned>(m_connectors.GetCount());
    case TOOL_CURVELINE:
        return static_cast<unsigned>(m_curvelines.GetCount());
    case TOOL_SHAPE:
        return static_cast<unsigned>(m_shapes.GetCount());
    case TOOL_REGULARPOLYGON:
        return static_cast<unsigned>(m_regularPolygons.GetCount());
    case TOOL_IRREGULARPOLYGON:
        return static_cast<unsigned>(m_irregularPolygons.GetCount());
    case TOOL_ERASER:
        return static_cast<unsigned>(m_erasers.GetCount());
    case TOOL_MEASUREMENT:
        return static_cast<unsigned>(m_measurementTools.GetCount());
    default:
        return 0;
    }
}

bool CDefaultToolSettings::HasCustomizeOption(TOOL kind) const
{
    switch (kind) {
    case TOOL_PEN:
    case TOOL_CALLIGRAPHIC:
    case TOOL_HILIGHTER:
    case TOOL_TEXT:
    case TOOL_STRAIGHTLINE:
    case TOOL_CURVELINE:
    case TOOL_SHAPE:
        return true;
    default:
        return false;
    }
}

boost::shared_ptr<CDrawingTool> CDefaultToolSettings::GetHilighterToolCopy(unsigned index)
{
    return CopyOf(m_hilighters, index);
}

boost::shared_ptr<CDrawingTool> CDefaultToolSettings::GetCurvelineToolCopy(unsigned index)
{
    return CopyOf(m_curvelines, index);
}

// Gives the tool at a menu position. Kinds kept in lists, and the equation tool, are handed out as
// copies; the selection, fill, shape recognition and presentation tools are the shared stored
// objects, so changes to those reach the defaults.
boost::shared_ptr<CDrawingTool> CDefaultToolSettings::GetToolCopy(TOOL kind, unsigned index)
{
    switch (kind) {
    case TOOL_SELECTION:
        return m_selectionTool;
    case TOOL_PEN: {
        // The pen menu runs through three groups: pens, hilighters, then shape recognition. With 6
        // pens and 2 hilighters, index 5 is the last pen, index 7 gives 7 - 6 = 1, the second
        // hilighter, and index 8 or more gives shape recognition.
        const unsigned pens = static_cast<unsigned>(m_pens.GetCount());
        const unsigned hilighters = static_cast<unsigned>(m_hilighters.GetCount());
        if (index < pens)
            return CopyOf(m_pens, index);
        if (index < pens + hilighters)
            return GetHilighterToolCopy(index - pens);
        return m_shapeRecognitionTool;
    }
    case TOOL_CALLIGRAPHIC:
        return CopyOf(m_calligraphics, index);
    case TOOL_HILIGHTER:
        return GetHilighterToolCopy(index);
    case TOOL_FANCYPEN:
        return CopyOf(m_fancyPens, index);
    case TOOL_TEXT:
        return CopyOf(m_fonts, index);
    case TOOL_STRAIGHTLINE: {
        // Curves follow the straight lines in one numbering. With 8 lines and 2 curves, index 9 is
        // curve 1; index 10 becomes 2, which is beyond the curves and so falls back to the first
        // curve.
        const unsigned lines = static_cast<unsigned>(m_connectors.GetCount());
        if (index < lines)
            return CopyOf(m_connectors, index);
        return GetCurvelineToolCopy(index - lines);
    }
    case TOOL_CURVELINE:
        return GetCurvelineToolCopy(index);
    case TOOL_SHAPE:
        return CopyOf(m_shapes, index);
    case TOOL_REGULARPOLYGON:
        return CopyOf(m_regularPolygons, index);
    case TOOL_IRREGULARPOLYGON:
        return CopyOf(m_irregularPolygons, index);
    case TOOL_ERASER:
        return CopyOf(m_erasers, index);
    case TOOL_MEASUREMENT:
        return CopyOf(m_measurementTools, index);
    case TOOL_FILL:
        return m_fillTool;
    case TOOL_SHAPERECOGNITION:
        return m_shapeRecognitionTool;
    case TOOL_PRESENTATION:
        return m_presentationTool;
    case TOOL_EQUATION:
        // Copied through the pointer, which is empty after DeleteAllTools until the default
        // equation tool is made again.
        return m_equationTool ? m_equationTool->CreateCopy() : NULL_DRAWING_TOOL;
    default:
        return NULL_DRAWING_TOOL;
    }
}

boost::shared_ptr<CDrawingTool> CDefaultToolSettings::GetTool(TOOL kind, unsigned index)
{
    // The index counts within one kind only. With 6 pens, TOOL_PEN and index 6 give no tool here,
    // while GetToolCopy would go on to the first hilighter.
    if (index >= GetNumberOfTools(kind))
        return NO_TOOL;
    switch (kind) {
    case TOOL_PEN:
        return StoredAt(m_pens, index);
    case TOOL_CALLIGRAPHIC:
        return StoredAt(m_calligraphics, index);
    case TOOL_HILIGHTER:
        return StoredAt(m_hilighters, index);
    case TOOL_FANCYPEN:
        return StoredAt(m_fancyPens, index);
    case TOOL_TEXT:
        return StoredAt(m_fonts, index);
    case TOOL_STRAIGHTLINE:
        return StoredAt(m_connectors, index);
    case TOOL_CURVELINE:
        return StoredAt(m_curvelines, index);
    case TOOL_SHAPE:
        return StoredAt(m_shapes, index);
    case TOOL_REGULARPOLYGON:
        return StoredAt(m_regularPolygons, index);
    case TOOL_IRREGULARPOLYGON:
        return StoredAt(m_irregularPolygons, index);
    case TOOL_ERASER:
        return StoredAt(m_erasers, index);
    case TOOL_MEASUREMENT:
        return StoredAt(m_measurementTools, index);
    case TOOL_FILL:
        return m_fillTool;
    case TOOL_SHAPERECOGNITION:
        return m_shapeRecognitionTool;
    case TOOL_EQUATION:
        return m_equationTool;
    default:
        return NO_TOOL;
    }
}

void CDefaultToolSettings::ModifyTool(TOOL kind, unsigned index, IAnnotation4Base* object)
{
    switch (kind) {
    case TOOL_PEN: {
        // Pen positions run on into the hilighters as in GetToolCopy: with 6 pens, index 7 changes
        // hilighter 1. The subtraction is reached only when index is at least pens, so the
        // unsigned value cannot wrap.
        const unsigned pens = static_cast<unsigned>(m_pens.GetCount());
        if (index < pens)
            Modify(m_pens, index, object);
        else
            Modify(m_hilighters, index - pens, object);
        break;
    }
    case TOOL_STRAIGHTLINE: {
        // The same numbering as in GetToolCopy, so that a change lands on the tool the menu
        // showed: with 8 lines, index 8 is curve 0.
        const unsigned lines = static_cast<unsigned>(m_connectors.GetCount());
        if (index < lines)
            Modify(m_connectors, index, object);
        else
            Modify(m_curvelines, index - lines, object);
        break;
    }
    case TOOL_CALLIGRAPHIC:
        Modify(m_calligraphics, index, object);
        break;
    case TOOL_HILIGHTER:
        Modify(m_hilighters, index, object);
        break;
    case TOOL_FANCYPEN:
        Modify(m_fancyPens, index, object);
        break;
    case TOOL_TEXT:
        Modify(m_fonts, index, object);
        break;
    case TOOL_CURVELINE:
        Modify(m_curvelines, index, object);
        break;
    case TOOL_SHAPE:
        Modify(m_shapes, index, object);
        break;
    case TOOL_REGULARPOLYGON:
        Modify(m_regularPolygons, index, object);
        break;
    case TOOL_IRREGULARPOLYGON:
        Modify(m_irregularPolygons, index, object);
        break;
    case TOOL_ERASER:
        Modify(m_erasers, index, object);
        break;
    case TOOL_PRESENTATION:
        // A missing presentation tool is not created here; the change is simply dropped.
        if (m_presentationTool)
            m_presentationTool->UpdateFromPrototype(object);
        break;
    case TOOL_EQUATION:
        if (m_equationTool)
            m_equationTool->UpdateFromPrototype(object);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Reading the toolbox file

HRESULT CDefaultToolSettings::LoadToolBoxFile()
{
    // The result is kept for the end instead of being returned at once, because the defaults below
    // are needed most when the file could not be read.
    const HRESULT parsed = ParseFile();
    CreateDefaultEquation();

    // Each list is judged by its length alone, after parsing: a file with 5 pens brings in the
    // default pens, one with 6 does not. Erasers and measurement tools have no loader in
    // LoadToolCategory, so parsing adds nothing to their lists.
    if (m_pens.GetCount() < 6)
        CreateDefaultPens();
    if (m_calligraphics.GetCount() < 4)
        CreateDefaultCalligraphic();
    if (m_hilighters.GetCount() < 2)
        CreateDefaultHilighters();
    if (m_erasers.GetCount() < 3)
        CreateDefaultErasers();
    if (m_connectors.GetCount() < 8)
        CreateDefaultConnectors();
    if (m_curvelines.GetCount() < 2)
        CreateDefaultCurvelines();
    if (m_fancyPens.GetCount() < 4)
        CreateDefaultFancyPens();
    if (m_shapes.GetCount() < 22)
        CreateDefaultShapes();
    if (m_fonts.GetCount() < 5)
        CreateDefaultFonts();
    if (m_measurementTools.GetCount() < 4)
        CreateDefaultMathTool();
    if (m_regularPolygons.GetCount() < 13)
        CreateDefaultRegularPolygonTools();
    if (m_irregularPolygons.GetCount() < 3)
        CreateDefaultIrregularPolygonTools();
    // Empty unless the file held exactly one usable pen for it; see LoadPresentationToolFromNode.
    if (!m_presentationTool)
        CreateDefaultPresentation();

    // A file that was read but lacked tools is not rewritten here; the added defaults reach it
    // with the next save.
    if (SUCCEEDED(parsed))
        return S_OK;
    const HRESULT saved = SaveToolboxFile();
    // Success codes above zero are folded into S_OK; zero and the negative failure codes pass
    // through unchanged.
    return saved <= 0 ? saved : S_OK;
}

HRESULT CDefaultToolSettings::ParseFile()
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    HRESULT result;
    {
        // The block limits the C locale to reading the document; LoadItems sets it again for
        // itself when it converts the objects.
        CScopedCNumericLocale numbers;
        result = TiXmlHelper::InitializeTiXmlDocumentFromFile(document, m_toolboxFile);
    }
    // Whatever went wrong, the caller sees one code, and LoadToolBoxFile answers it by writing a
    // new file.
    if (FAILED(result))
        return E_INVALIDARG;
    // Cleared only once the document has been read, so a failed read keeps the earlier names and a
    // repeated one does not add to them.
    m_textureNames.RemoveAll();
    TiXmlElement* root = document->FirstChildElement();
    // A document without a root element counts as read: the lists get their defaults, but the file
    // is not replaced.
    if (root == nullptr)
        return S_OK;
    // SaveToolboxFile puts texture elements before, between and after menus, so they are looked up
    // by name among all children of the root. The results of both loops are dropped: one bad menu
    // does not keep the others from loading.
    for (TiXmlElement* texture = root->FirstChildElement("texture"); texture != nullptr;
         texture = texture->NextSiblingElement("texture"))
        LoadBrushImage(texture);
    for (TiXmlElement* menu = root->FirstChildElement("Menu"); menu != nullptr;
         menu = menu->NextSiblingElement("Menu"))
        LoadToolCategory(menu);
    return S_OK;
}

HRESULT CDefaultToolSettings::LoadBrushImage(TiXmlElement* texture)
{
    if (texture == nullptr)
        return E_FAIL;
    const char* image = texture->Attribute("image");
    // The attribute is UTF-8 in the XML, while the names are kept as wide strings for the file
    // paths built later in CopyTextureImageTo.
    if (image != nullptr)
        m_textureNames.Add(MakeWideStringFromUTF8String(CAtlStringA(image)));
    return S_OK;
}

HRESULT CDefaultToolSettings::LoadToolCategory(TiXmlElement* menu)
{
    if (menu == nullptr)
        return E_FAIL;
    CAtlStringA title;
    if (TiXmlElement* titleElement = CXMLElementReader::GetNamedChildNode(menu, "title"))
        CXMLElementReader::GetElementValue(titleElement, title);
    TiXmlElement* items = CXMLElementReader::GetNamedChildNode(menu, "MenuItems");
    // A menu without items is no error; its list stays short and LoadToolBoxFile fills it.
    if (items == nullptr)
        return S_OK;

    typedef HRESULT (CDefaultToolSettings::*Loader)(TiXmlElement*);
    // Maps a menu's title to the member function that loads it. The titles have to match those
    // SaveToolboxFile passes to WriteMenu, apart from case; a list saved under a title missing
    // here would not be read back.
    static const struct {
        const char* title;
        Loader load;
    } kCategories[] = {{"shapes", &CDefaultToolSettings::LoadShapesFromNode},
                       {"connectors", &CDefaultToolSettings::LoadConnectorsFromNode},
                       {"curve", &CDefaultToolSettings::LoadCurvelinesFromNode},
                       {"pens", &CDefaultToolSettings::LoadPensFromNode},
                       {"calligraphic", &CDefaultToolSettings::LoadCalligraphicFromNode},
                       {"fancypen", &CDefaultToolSettings::LoadFancyPenFromNode},
                       {"presentation", &CDefaultToolSettings::LoadPresentationToolFromNode},
                       {"hilighters", &CDefaultToolSettings::LoadHilightersFromNode},
                       {"fonts2", &CDefaultToolSettings::LoadFontsFromNode},
                       {"regular polygons", &CDefaultToolSettings::LoadRegularPolygonsFromNode},
                       {"irregular polygons", &CDefaultToolSettings::LoadIrregularPolygonsFromNode}};
    for (const auto& category : kCategories) {
        if (title.CompareNoCase(category.title) != 0)
            continue;
        const HRESULT result = (this->*category.load)(items);
        return FAILED(result) ? result : S_OK;
    }
    // An unknown or missing title is passed over, so a file with extra menus still loads.
    return S_OK;
}

HRESULT CDefaultToolSettings::LoadShapesFromNode(TiXmlElement* items)
{
    // ANNOTATION_NONE turns the type check off, since shape tools are made from objects of various
    // types.
    return LoadInto(items, m_shapes, ANNOTATION_NONE, [](IAnnotation4Base* object) {
        return boost::shared_ptr<CShapeTool>(new CShapeTool(object));
    });
}

HRESULT CDefaultToolSettings::LoadConnectorsFromNode(TiXmlElement* items)
{
    // Anything but a straight line in this menu is left out; curves have a menu and a list of
    // their own.
    return LoadInto(items, m_connectors, ANNOTATION_STRAIGHTLINE, [](IAnnotation4Base* object) {
        return boost::shared_ptr<CConnectorTool>(new CConnectorTool(object));
    });
}

HRESULT CDefaultToolSettings::LoadCurvelinesFromNode(TiXmlElement* items)
{
    return LoadInto(items, m_curvelines, ANNOTATION_CURVELINE, [](IAnnotation4Base* object) {
        return boost::shared_ptr<CCurvelineTool>(new CCurvelineTool(object));
    });
}

HRESULT CDefaultToolSettings::LoadPensFromNode(TiXmlElement* items)
{
    // The picture is not part of the saved object, so it is taken from this instance. LoadInto
    // calls the lambda before it returns, so the captured this stays valid.
    return LoadInto(items, m_pens, ANNOTATION_PEN, [this](IAnnotation4Base* object) {
        return boost::shared_ptr<CPenTool>(new CPenTool(object, m_penImage));
    });
}

HRESULT CDefaultToolSettings::LoadCalligraphicFromNode(TiXmlElement* items)
{
    return LoadInto(items, m_calligraphics, ANNOTATION_CALLIGRAPHIC, [this](IAnnotation4Base* object) {
        return boost::shared_ptr<CCalligraphicTool>(new CCalligraphicTool(object, m_calligraphicImage));
    });
}

HRESULT CDefaultToolSettings::LoadFancyPenFromNode(TiXmlElement* items)
{
    return LoadInto(items, m_fancyPens, ANNOTATION_FANCYPEN, [this](IAnnotation4Base* object) {
        return boost::shared_ptr<CFancyPenTool>(new CFancyPenTool(object, m_fancyPenImage));
    });
}

HRESULT CDefaultToolSettings::LoadHilightersFromNode(TiXmlElement* items)
{
    return LoadInto(items, m_hilighters, ANNOTATION_HILIGHTER, [this](IAnnotation4Base* object) {
        return boost::shared_ptr<CHilighterTool>(new CHilighterTool(object, m_hilighterImage));
    });
}

HRESULT CDefaultToolSettings::LoadFontsFromNode(TiXmlElement* items)
{
    return LoadInto(items, m_fonts, ANNOTATION_TEXT, [](IAnnotation4Base* object) {
        return boost::shared_ptr<CTextTool>(new CTextTool(object));
    });
}

HRESULT CDefaultToolSettings::LoadRegularPolygonsFromNode(TiXmlElement* items)
{
    return LoadInto(items, m_regularPolygons, ANNOTATION_NONE, [](IAnnotation4Base* object) {
        return boost::shared_ptr<CRegularPolygonTool>(new CRegularPolygonTool(object));
    });
}

HRESULT CDefaultToolSettings::LoadIrregularPolygonsFromNode(TiXmlElement* items)
{
    return LoadInto(items, m_irregularPolygons, ANNOTATION_NONE, [](IAnnotation4Base* object) {
        return boost::shared_ptr<CIrregularPolygonTool>(new CIrregularPolygonTool(object));
    });
}

HRESULT CDefaultToolSettings::LoadPresentationToolFromNode(TiXmlElement* items)
{
    // There is one presentation tool, not a list, so LoadInto does not fit and the objects are
    // checked here.
    CAnnotationArray objects;
    HRESULT result = LoadItems(items, objects);
    if (FAILED(result))
        return result;
    // Exactly one object is accepted, and it has to be a pen. With none, with two or with another
    // type, the present tool stays, and LoadToolBoxFile makes the default if there is none. The
    // order of the tests keeps a null object from being asked for its type.
    if (objects.GetCount() == 1 && objects[0] != nullptr && objects[0]->GetAnnotationType() == ANNOTATION_PEN)
        m_presentationTool.reset(new CPresentationTool(objects[0]));
    return S_OK;
}

// ---------------------------------------------------------------------------
// Writing the toolbox file

template <class List>
void CDefaultToolSettings::WriteMenu(IORVELXMLWriter* writer, const char* title, const List& tools)
{
    // An empty list still gives a complete menu with an empty "MenuItems" element, which loads
    // back as no tools.
    writer->startElement("Menu");
    writer->WriteSimpleTextElement("title", title);
    writer->startElement("MenuItems");
    for (size_t i = 0; i < tools.GetCount(); ++i) {
        if (!tools[i])
            continue;
        // What is saved is an annotation made from the tool, the same form the loaders build tools
        // from. A tool that yields none is left out, so the tools behind it move up one position
        // at the next load.
        CComPtr<IAnnotation4Base> prototype = tools[i]->CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
        if (prototype)
            prototype->SaveToXML(XSAVE(0), writer, 0);
    }
    writer->endElement("MenuItems");
    writer->endElement("Menu");
}

HRESULT CDefaultToolSettings::SaveToolboxFile()
{
    IORVELXMLWriter* raw = nullptr;
    HRESULT result = GetToolBoxWriter(&raw);
    if (FAILED(result))
        return result;
    CComPtr<IORVELXMLWriter> writer;
    // Attach takes over the reference the factory handed out without adding one, so every return
    // below releases the writer.
    writer.Attach(raw);

    // Held until the function returns, so that numbers are written with a decimal point, as
    // LoadItems expects to read them.
    CScopedCNumericLocale numbers;
    result = writer->OutputXMLHeader();
    if (FAILED(result))
        return result;
    writer->startElement("qvm");
    HandleShapeToolTextureImages(writer);
    WriteMenu(writer, "shapes", m_shapes);
    WriteMenu(writer, "connectors", m_connectors);
    WriteMenu(writer, "curve", m_curvelines);
    WriteMenu(writer, "pens", m_pens);
    WriteMenu(writer, "calligraphic", m_calligraphics);
    WriteMenu(writer, "fancypen", m_fancyPens);
    // WriteMenu takes a list, so the single tool is wrapped in one. An empty pointer is skipped
    // there and leaves an empty menu.
    CAtlArray<boost::shared_ptr<CPresentationTool>> presentation;
    presentation.Add(m_presentationTool);
    WriteMenu(writer, "presentation", presentation);
    WriteMenu(writer, "hilighters", m_hilighters);
    WriteMenu(writer, "fonts2", m_fonts);
    HandleShapeToolTextureImages(writer);
    WriteMenu(writer, "regular polygons", m_regularPolygons);
    HandleShapeToolTextureImages(writer);
    WriteMenu(writer, "irregular polygons", m_irregularPolygons);
    // A failed write makes every later one fail, so the last tells all.
    result = writer->endElement("qvm");
    if (FAILED(result))
        return result;
    // The file is touched only here, after the text is complete; a failure above leaves the old
    // file alone.
    return WriteToolboxText(writer->get_output());
}

HRESULT CDefaultToolSettings::GetToolBoxWriter(IORVELXMLWriter** writer)
{
    if (writer == nullptr)
        return E_POINTER;
    // The text is collected first and then put in place as a whole.
    return IORVELXMLWriter::CreateORVELXMLWriterOnString(writer);
}

namespace {

// The target is either the old file or the new one, never a part of either.
bool ReplaceFile(const COrvelFilePath& target, const CAtlStringA& text)
{
    // The text is made of single-byte units, so GetLength is its size in bytes.
    return AtomicFileReplace::WriteFile(target.GetFilePathStringA_UTF8().GetString(), text.GetString(),
                                        static_cast<size_t>(text.GetLength()));
}

} // namespace

// Tries the toolbox file as it is, then once more with its attributes reset, and at last a
// temporary file.
HRESULT CDefaultToolSettings::WriteToolboxText(const CAtlStringA& text)
{
    if (ReplaceFile(m_toolboxFile, text))
        return S_OK;
    // A read-only file can refuse to be replaced. The result of the call is not looked at, because
    // the second attempt shows whether it helped.
    SetFileAttributes(m_toolboxFile.GetFilePathString().GetString(), kNormalFileAttributes);
    if (ReplaceFile(m_toolboxFile, text))
        return S_OK;
    // The folder cannot take the file: a temporary file stands in for the
    // rest of the process.
    const COrvelFilePath temporary = COrvelFilePath::CreateTempFileName(CAtlString(L".xml"), CAtlString(L"ToolsMenu"));
    // From here on later saves and the picture folder follow the new path, and the flag tells the
    // destructor to delete the file.
    m_toolboxFile = temporary;
    m_temporaryFile = true;
    return ReplaceFile(m_toolboxFile, text) ? S_OK : E_FAIL;
}

// Copies the picture of every texture-filled shape beside the toolbox file and writes a "texture"
// element naming it. The writer has to be inside the root element, since ParseFile looks for these
// elements directly below it.
void CDefaultToolSettings::HandleShapeToolTextureImages(CComPtr<IORVELXMLWriter>& writer)
{
    if (!writer || m_shapes.GetCount() == 0)
        return;
    const COrvelDirectoryPath folder = m_toolboxFile.GetDirectoryPath();
    for (size_t i = 0; i < m_shapes.GetCount(); ++i) {
        SDBrushConfigure fill;
        if (!m_shapes[i] || !TextureFillOf(m_shapes[i].get(), fill))
            continue;
        const COrvelFilePath image = fill.m_TextureBrush.GetPathToTempFile();
        // Without its picture a shape gets no element, so the file does not name a texture that
        // was not there to copy.
        if (!image.FileExists())
            continue;
        // An existing picture of that name is kept as it is.
        CFileManipulator::CopyFileTo(image, folder.CreateFilePath(image.GetFileName()), true);
        writer->startElement("texture");
        // Only the file name is written, without a folder: CopyTextureImageTo ignores names that
        // contain a path.
        writer->WriteTextAttributeW("image", image.GetFileName().GetString());
        writer->endElement("texture");
    }
}

int CDefaultToolSettings::CopyTextureImageTo(const COrvelDirectoryPath& folder)
{
    const COrvelDirectoryPath source = m_toolboxFile.GetDirectoryPath();
    for (size_t i = 0; i < m_textureNames.GetCount(); ++i) {
        // Only a plain file name may name a picture beside the toolbox file.
        const CAtlString name = COrvelFilePath(m_textureNames[i]).GetFileName();
        // A name such as "sub\wood.png" comes back from GetFileName as "wood.png", differs from
        // the stored one and is skipped, as is an empty name.
        if (name.IsEmpty() || name != m_textureNames[i])
            continue;
        CFileManipulator::CopyFileTo(source.CreateFilePath(name), folder.CreateFilePath(name), true);
    }
    // Copying comes first, because the shapes are now pointed at the pictures in the new folder.
    if (m_textureNames.GetCount() > 0)
        ReloadTextureImage(folder);
    // The names are used up: a second call copies nothing and leaves the shapes as they are, until
    // ParseFile collects names again.
    m_textureNames.RemoveAll();
    return 1;
}

void CDefaultToolSettings::ReloadTextureImage(const COrvelDirectoryPath& folder)
{
    for (size_t i = 0; i < m_shapes.GetCount(); ++i) {
        SDBrushConfigure fill;
        if (!m_shapes[i] || !TextureFillOf(m_shapes[i].get(), fill))
            continue;
        fill.m_TextureBrush.ReAttachTextureImage(folder);
        // fill is a local value, so the reattached texture has to be put back into the tool.
        m_shapes[i]->PutProperty(CBrushProperties(TOOLPROP_BRUSH, fill));
    }
}

// Lets go of this object's references; a tool that a caller still holds through a shared pointer
// lives on.
int CDefaultToolSettings::DeleteAllTools()
{
    m_selectionTool = NULL_SELECTION_TOOL;
    m_fillTool = NULL_FILL_TOOL;
    m_presentationTool = NULL_PRESENTATION_TOOL;
    m_shapeRecognitionTool.reset();
    m_equationTool.reset();
    m_measurementTools.RemoveAll();
    m_connectors.RemoveAll();
    m_curvelines.RemoveAll();
    m_hilighters.RemoveAll();
    m_pens.RemoveAll();
    m_fancyPens.RemoveAll();
    m_calligraphics.RemoveAll();
    m_shapes.RemoveAll();
    m_fonts.RemoveAll();
    m_erasers.RemoveAll();
    // The eraser pictures go too, which is why RestoreDefaultTools sets them aside before it calls
    // this.
    m_eraserImages.RemoveAll();
    return 1;
}

HRESULT CDefaultToolSettings::RestoreDefaultTools()
{
    // The eraser pictures outlive the tools here: the erasers are rebuilt
    // from them.
    EraserImages images;
    for (size_t i = 0; i < m_eraserImages.GetCount(); ++i)
        images.Add(m_eraserImages[i]);
    DeleteAllTools();
    // The pictures have to be back before CreateDefaultErasers runs below.
    for (size_t i = 0; i < images.GetCount(); ++i)
        m_eraserImages.Add(images[i]);

    CreateDefaultConnectors();
    CreateDefaultCurvelines();
    CreateDefaultErasers();
    CreateDefaultFancyPens();
    CreateDefaultFonts();
    CreateDefaultHilighters();
    CreateDefaultPens();
    CreateDefaultCalligraphic();
    CreateDefaultShapes();
    CreateDefaultRegularPolygonTools();
    CreateDefaultIrregularPolygonTools();
    CreateDefaultPresentation();
    CreateDefaultEquation();
    CreateDefaultMathTool();
    // The selection and fill tools are set up as in the constructor, since DeleteAllTools dropped
    // them.
    m_selectionTool.reset(new CSelectionTool);
    m_selectionTool->CreateXmlForToolChanges();
    m_fillTool.reset(new CFillTool(CAtlStringA()));
    CreateDefaultShapeRecognitionTool();
    // The result tells only whether saving worked; the defaults are already in use in memory, even
    // after a failure.
    return SaveToolboxFile();
}
