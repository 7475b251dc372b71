/*
 * Type codes become new page objects through registered maker functions. Three function-local
 * stores hold the makers: a map for ordinary kinds, a map for the three tools whose makers take a
 * flag, and one slot for the table. Registration, lookup and creation route a code by the same
 * tests, so each code has one home. The Create functions take over the single reference a maker
 * returns and give an empty pointer while no maker is registered. FindFSLinkType stands apart and
 * uses none of this state.
 */
#include "AnnotationFactory.h"

#include <map>

#include "IAnnotation4List.h"
#include "ITempFileManager.h"

namespace {

std::map<int32_t, CAnnotationFactory::Maker>& Makers()
{
    // Built on the first call, so a registration works however early it runs and does not depend
    // on the order in which units initialise their globals.
    static std::map<int32_t, CAnnotationFactory::Maker> makers;
    return makers;
}

std::map<int32_t, CAnnotationFactory::ToolMaker>& ToolMakers()
{
    static std::map<int32_t, CAnnotationFactory::ToolMaker> makers;
    return makers;
}

CAnnotationFactory::TableMaker& TableMakerSlot()
{
    static CAnnotationFactory::TableMaker maker;
    return maker;
}

// RegisterKind refuses these codes and Make sends them to MakeTool, so a tool code left out here
// would be looked up in the wrong map.
bool IsToolCode(ANNOTATION_TYPE code)
{
    return code == ANNOTATION_PROTRACTOR || code == ANNOTATION_RULER || code == ANNOTATION_GEODREIECK;
}

CComPtr<IAnnotation4Base> Hold(IAnnotation4Base* object)
{
    CComPtr<IAnnotation4Base> held;
    // Attach adopts the reference the maker handed over. Assigning the pointer would add a second
    // one, and the object would outlive its last user. Null stays an empty pointer.
    held.Attach(object);
    return held;
}

} // namespace

bool CAnnotationFactory::HasFactoryEntry(ANNOTATION_TYPE code)
{
    switch (code) {
    case ANNOTATION_TEXT:
    case ANNOTATION_PEN:
    case ANNOTATION_SHAPE:
    case ANNOTATION_STRAIGHTLINE:
    case ANNOTATION_COLLECTION:
    case ANNOTATION_RASTERIMAGE:
    case ANNOTATION_METAFILE:
    case ANNOTATION_FLASH:
    case ANNOTATION_HILIGHTER:
    case ANNOTATION_FANCYPEN:
    case ANNOTATION_VIDEO:
    case ANNOTATION_FLASHPANEL:
    case ANNOTATION_QUESTIONCHOICE:
    case ANNOTATION_QUESTION:
    case ANNOTATION_TABLE:
    case ANNOTATION_DOWNLOADIMAGE:
    case ANNOTATION_LEARNINGOBJECT:
    case ANNOTATION_DOCUMENTSCANNER:
    case ANNOTATION_MULTIPLECHOICE:
    case ANNOTATION_SHORTANSWER_NUMERIC:
    case ANNOTATION_SHORTANSWER:
    case ANNOTATION_JUNIORQUESTIONCHOICE:
    case ANNOTATION_PROTRACTOR:
    case ANNOTATION_RULER:
    case ANNOTATION_COMPASS:
    case ANNOTATION_CURVELINE:
    case ANNOTATION_GEODREIECK:
    case ANNOTATION_CALLIGRAPHIC:
    case ANNOTATION_URL:
    case ANNOTATION_WIDGET:
        return true;
    default:
        return false;
    }
}

bool CAnnotationFactory::RegisterKind(ANNOTATION_TYPE code, const Maker& maker)
{
    // An empty maker is refused so that an entry found in the map can be called without a further
    // test. The ruler code passes HasFactoryEntry but is turned away here as a tool.
    if (!HasFactoryEntry(code) || IsToolCode(code) || code == ANNOTATION_TABLE || !maker)
        return false;
    // A second registration of the same code replaces its maker.
    Makers()[code] = maker;
    return true;
}

bool CAnnotationFactory::RegisterToolKind(ANNOTATION_TYPE code, const ToolMaker& maker)
{
    if (!IsToolCode(code) || !maker)
        return false;
    ToolMakers()[code] = maker;
    return true;
}

void CAnnotationFactory::RegisterTableKind(const TableMaker& maker)
{
    // Unlike the maps, the slot accepts an empty maker, which leaves the table unregistered.
    TableMakerSlot() = maker;
}

void CAnnotationFactory::UnregisterKind(ANNOTATION_TYPE code)
{
    // Erasing an absent key does nothing, so the code need not be sorted into its map first.
    Makers().erase(code);
    ToolMakers().erase(code);
    if (code == ANNOTATION_TABLE)
        TableMakerSlot().clear();
}

bool CAnnotationFactory::IsKindRegistered(ANNOTATION_TYPE code)
{
    if (code == ANNOTATION_TABLE)
        return !TableMakerSlot().empty();
    if (IsToolCode(code))
        return ToolMakers().count(code) != 0;
    return Makers().count(code) != 0;
}

IAnnotation4Base* CAnnotationFactory::Make(ANNOTATION_TYPE code, ITempFileManager* manager)
{
    // A bare code carries neither size nor flag, so the table starts with 2 rows and 2 columns,
    // and the tools below get true.
    if (code == ANNOTATION_TABLE)
        return MakeTable(manager, 2, 2);
    if (IsToolCode(code))
        return MakeTool(code, manager, true);
    // find leaves the map alone, while operator[] would insert an empty maker and make
    // IsKindRegistered answer true.
    auto found = Makers().find(code);
    if (found == Makers().end())
        return nullptr;
    return found->second(manager);
}

IAnnotation4Base* CAnnotationFactory::MakeTool(ANNOTATION_TYPE code, ITempFileManager* manager, bool flag)
{
    auto found = ToolMakers().find(code);
    if (found == ToolMakers().end())
        return nullptr;
    return found->second(manager, flag);
}

IAnnotation4Base* CAnnotationFactory::MakeTable(ITempFileManager* manager, unsigned rows, unsigned columns)
{
    const TableMaker& maker = TableMakerSlot();
    if (!maker)
        return nullptr;
    return maker(manager, rows, columns);
}

// ---------------------------------------------------------------------------

CComPtr<IAnnotation4Base> CreateAnnotationObject(ANNOTATION_TYPE code, ITempFileManager* manager)
{
    return Hold(CAnnotationFactory::Make(code, manager));
}

CComPtr<IAnnotation4List> CreateCollectionObject(ITempFileManager* manager)
{
    CComPtr<IAnnotation4Base> group = CreateAnnotationObject(ANNOTATION_COLLECTION, manager);
    // The query takes a reference of its own and group releases its one on return, so the caller
    // ends with exactly one. An empty group gives an empty result.
    return CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List>(group.p);
}

CComPtr<IAnnotation4Base> CreateHtmlAnnotation(const boost::shared_ptr<ITempFileManager>& manager)
{
    return CreateAnnotationObject(ANNOTATION_WIDGET, manager.get());
}

CComPtr<IAnnotation4Base> CreateUrlAnnotation(const boost::shared_ptr<ITempFileManager>& manager)
{
    return CreateAnnotationObject(ANNOTATION_URL, manager.get());
}

CComPtr<IAnnotation4Base> CreateCompassAnnotation(const boost::shared_ptr<ITempFileManager>& manager)
{
    return CreateAnnotationObject(ANNOTATION_COMPASS, manager.get());
}

CComPtr<IAnnotation4Base> CreateRulerAnnotation(const boost::shared_ptr<ITempFileManager>& manager, bool flag)
{
    return Hold(CAnnotationFactory::MakeTool(ANNOTATION_RULER, manager.get(), flag));
}

CComPtr<IAnnotation4Base> CreateGeodreieckAnnotation(const boost::shared_ptr<ITempFileManager>& manager,
                                                     bool flag)
{
    return Hold(CAnnotationFactory::MakeTool(ANNOTATION_GEODREIECK, manager.get(), flag));
}

CComPtr<IAnnotation4Base> CreateProtractorAnnotation(const boost::shared_ptr<ITempFileManager>& manager,
                                                     bool flag)
{
    return Hold(CAnnotationFactory::MakeTool(ANNOTATION_PROTRACTOR, manager.get(), flag));
}

CComPtr<IAnnotation4Base> CreateTableAnnotation(const boost::shared_ptr<ITempFileManager>& manager,
                                                unsigned rows, unsigned columns)
{
    return Hold(CAnnotationFactory::MakeTable(manager.get(), rows, columns));
}

CComPtr<IAnnotation4Base> CreateGraphTableAnnotation(const boost::shared_ptr<ITempFileManager>&, unsigned,
                                                     unsigned)
{
    return CComPtr<IAnnotation4Base>();
}

// ---------------------------------------------------------------------------

HRESULT FindFSLinkType(CAtlString text, tagLINK_TYPE& type)
{
    if (text.IsEmpty())
        return S_FALSE;

    static const wchar_t* const kWebPrefixes[] = {L"http://",     L"https://", L"ftp://",     L"mailto:",
                                                  L"gopher://",   L"nntp://",  L"prospero://", L"telnet://",
                                                  L"news:",       L"wais://"};
    // Only this copy is lower-cased: web and file prefixes match in any case, the page commands
    // further down do not.
    CAtlString lower(text);
    lower.MakeLower();
    for (const wchar_t* prefix : kWebPrefixes) {
        // Zero means the text starts with the prefix: "see mailto:" has it at position 4 and so is
        // not recognised.
        if (lower.Find(prefix) == 0) {
            type = LINK_TYPE_URL;
            return S_OK;
        }
    }
    if (lower.Find(L"file://") == 0) {
        type = LINK_TYPE_FILE;
        return S_OK;
    }

    static const struct {
        const wchar_t* prefix;
        tagLINK_TYPE type;
    } kPagePrefixes[] = {{L"page://", LINK_TYPE_PAGE},
                         {L"firstPage();", LINK_TYPE_FIRSTPAGE},
                         {L"lastPage();", LINK_TYPE_LASTPAGE},
                         {L"nextPage();", LINK_TYPE_NEXTPAGE},
                         {L"previousPage();", LINK_TYPE_PREVIOUSPAGE}};
    for (const auto& entry : kPagePrefixes) {
        // Compared with the text as given: "nextPage();" matches, while "nextpage();" falls
        // through to S_FALSE. What follows the prefix is not examined.
        if (text.Find(entry.prefix) == 0) {
            type = entry.type;
            return S_OK;
        }
    }
    return S_FALSE;
}
