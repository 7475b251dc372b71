#include "AnnotationRoutes.h"

#include "AnimationHelper.h"

#include "FOMInterface.h"
#include "FSSDKAddons.h"

#include "AnnProp.h"
#include "IAnnotation4ActiveContent.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4List.h"
#include "IAnnotation4Table.h"
#include "EnumStringHelper.h"
#include "IORVELInkRecognizer.h"
#include "PenPointF.h"
#include "VOInkRecognizer.h"
#include "annotationhelper.h"
#include "xmlannotation.h"

#include "RubyStringLiteral.h"

#include "FileManipulator.h"
#include "SDBackingStore.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "UnixWinEmul.h"
#include "content.h"
#include "message.h"
#include "orvelfileutils.h"

#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"

#include <memory>
#include <utility>
#include <vector>

namespace v1_0_0 {

namespace {

const wchar_t kNotFound[] = L"Unable to find the annotation";
const wchar_t kNoChildGuid[] = L"Unable to get the guid of the children";
const wchar_t kNotDeleted[] = L"Unable to delete the annotation";
const wchar_t kNoPoints[] = L"Unable to get the points of the annotation";
// The undo record whose menu text is "Delete".
const tagUNDOREDOTYPE kDeleteRecord = tagUNDOREDOTYPE(25);

RouteStatus Ok()
{
    return RouteStatus(200, CAtlString());
}

RouteStatus Fail(const wchar_t* text)
{
    return RouteStatus(500, CAtlString(text));
}

CAtlString FromUtf8(const std::string& text)
{
    return Tallix::StringBuffer(text.c_str()).CreateCAtlString();
}

// "id" counts as given unless it is missing or null.
bool GuidParam(const json::jobject& params, CAtlString& guid)
{
    const json::jobject id = params.item("id");
    if (id.isUndefined() || id.isNull())
        return false;
    guid = FromUtf8(id.stringValue());
    return true;
}

bool ReadGuid(IAnnotation4Base* object, CAtlString& guid)
{
    CStringProp property(PROPID_GUID);
    if (FAILED(object->GetProperty(&property)))
        return false;
    guid = property.m_value;
    return true;
}

// The first page, in display order, whose model knows the guid.
CComPtr<IAnnotation4Base> FindOnAnyPage(const CAtlString& guid, PAGE_ID* page)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    if (!document)
        return CComPtr<IAnnotation4Base>();
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    boost::shared_ptr<IGroupModel> all = groups ? groups->GetAllGroups() : boost::shared_ptr<IGroupModel>();
    boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
    if (!all || !pages)
        return CComPtr<IAnnotation4Base>();
    CAtlArray<PAGE_ID> ids;
    all->GetPageIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> model = pages->GetPageModel(ids[i]);
        if (!model)
            continue;
        CComPtr<IAnnotation4Base> found = model->AnnotationForGUID(guid);
        if (found) {
            if (page)
                *page = ids[i];
            return found;
        }
    }
    return CComPtr<IAnnotation4Base>();
}

void AddRedrawRect(IAnnotation4Base* object, RouteData& data)
{
    const CRect area = object->get_RedrawRect(true, 1.0f);
    data.dirtyRect |= area;
}

RouteStatus WritePoints(IAnnotation4Base* object, RouteData& data)
{
    CAtlArray<tagPenPointF> points;
    if (FAILED(object->GetAnnotationAsVectorList(true, points, true)))
        return Fail(kNoPoints);
    data.result = json::parse("[]");
    for (size_t i = 0; i < points.GetCount(); ++i) {
        json::jobject point = json::parse("{}");
        point["x"] = json::jobject(static_cast<double>(points[i].x));
        point["y"] = json::jobject(static_cast<double>(points[i].y));
        data.result.push(point);
    }
    return Ok();
}

// Removed objects stay in the page's master list for undo; only the
// foreground shows whether the object is still on the page.
bool OnPage(const boost::shared_ptr<INotePageController>& controller, ANNOTATION_ID id)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(controller->GetUniquePageID()) : nullptr;
    return model && model->IsInForegroundList(id);
}

// Every widget (its host id is its object's guid) shares one namespace.
CAtlString CustomName(const json::jobject& params)
{
    std::string host = params.item("_HOSTGUID").stringValue();
    if (host.compare(0, 11, "annotation.") == 0)
        host = "widget";
    return FromUtf8(host + ":" + params.item("key").stringValue());
}

bool ReadText(IAnnotation4Base* object, PROPERTYID id, CAtlString& value)
{
    CStringProp property(id);
    if (FAILED(object->GetProperty(&property)))
        return false;
    value = property.m_value;
    return !value.IsEmpty();
}

unsigned DecoratorFlags(const json::jobject& flags)
{
    static const struct {
        const char* name;
        unsigned bit;
    } kFlags[] = {{"Left", 0x01},   {"Center", 0x02}, {"Right", 0x04}, {"Horizontal Stretch", 0x08},
                  {"Bottom", 0x10}, {"Middle", 0x20}, {"Top", 0x40},   {"Vertical Stretch", 0x80}};
    unsigned bits = 0;
    for (int i = 0; i < flags.length(); ++i) {
        const std::string name = flags[i].stringValue();
        for (const auto& flag : kFlags)
            if (name == flag.name)
                bits |= flag.bit;
    }
    return bits;
}

const wchar_t kNoAnimationScript[] = L"Unable to setup the script for the animation";

// The guid of the request as a Ruby literal for the animation scripts.
bool GuidLiteral(const json::jobject& params, CAtlStringA& literal)
{
    return AnimationHelper::guidLiteral(params.item("id").stringValue(), literal);
}

bool IsInk(ANNOTATION_TYPE type)
{
    return type == ANNOTATION_PEN || type == ANNOTATION_HILIGHTER || type == ANNOTATION_FANCYPEN ||
           type == ANNOTATION_CALLIGRAPHIC;
}

} // namespace

Annotation::Annotation(const boost::shared_ptr<CAPIServer>& server) : CPatternHandler(server, "/object/.*")
{
    using Tallix::Methods;
    internalRoute(Methods::GET, Tallix::StringBuffer("/object/[id]/"), &Annotation::getAnnotationJSON, kRouteJson);
    internalRoute(Methods::GET, Tallix::StringBuffer("/object/[id]/xml"), &Annotation::getAnnotationXML, kRouteJson);
    internalRoute(Methods::GET, Tallix::StringBuffer("/object/[id]/png"), &Annotation::getAnnotationPNG, kRouteRaw);
    internalRoute(Methods::GET, Tallix::StringBuffer("/object/[id]/children/"), &Annotation::getChildren,
                  kRouteJson);
    internalRoute(Methods::GET, Tallix::StringBuffer("/object/[id]/children/guids/"), &Annotation::getChildrenIds,
                  kRouteJson);
    internalRoute(Methods::GET, Tallix::StringBuffer("/object/[id]/points/"), &Annotation::getPoints, kRouteJson);
    internalRoute(Methods::GET, Tallix::StringBuffer("/object/[id]/text/[lang]"), &Annotation::getRecognizedText,
                  kRouteJson);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/object/add/"), &Annotation::addFromJSON,
                  kRouteJson | kRouteAutoUndo);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/object/add/xml"), &Annotation::addFromXML,
                  kRouteJson | kRouteAutoUndo);
    internalRoute(Methods::GET, Tallix::StringBuffer("/object/prototype/type/[type]/"),
                  [this](const json::jobject& params, RouteData& data) { return getPrototype(params, data); },
                  kRouteJson);
    internalRoute(Methods::POST, Tallix::StringBuffer("/object/[id]/animation/start"), &Annotation::startAnimation,
                  kRouteJson);
    internalRoute(Methods::POST, Tallix::StringBuffer("/object/[id]/animation/stop"), &Annotation::stopAnimation,
                  kRouteJson);
    internalRoute(Methods::DELETE, Tallix::StringBuffer("/object/[id]/"), &Annotation::deleteAnnotation,
                  kRouteJson | kRouteAutoUndo);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/object/[id]/"), &Annotation::setAnnotationProperties,
                  kRouteJson | kRouteAutoUndo);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/object/[id]/invoke/link"), &Annotation::activateHyperlink,
                  kRouteJson);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/object/[id]/invoke/sound"), &Annotation::invokeSound,
                  kRouteJson);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/object/[id]/customProperty/[key]/"),
                  &Annotation::setCustomAnnotationProperty, kRouteJson | kRouteAutoUndo);
    internalRoute(Methods::GET, Tallix::StringBuffer("/object/[id]/customProperty/[key]/"),
                  &Annotation::getCustomAnnotationProperty, kRouteJson);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/object/[id]/decorator/"), &Annotation::addDecorator,
                  kRouteJson);
    internalRoute(Methods::DELETE, Tallix::StringBuffer("/object/[id]/decorator/[decorator]/"),
                  &Annotation::removeDecorator, kRouteJson);
}

Annotation::Annotation(const boost::shared_ptr<CAPIServer>& server, const char* pattern)
    : CPatternHandler(server, pattern)
{
}

bool Annotation::isInteractive(IAnnotation4Base* object)
{
    const CComQIPtr<IAnnotation4ActiveContent, &UUID_IAnnotation4ActiveContent> active(object);
    return active.p != nullptr;
}

IAnnotation4Base* Annotation::getAnnotationFromParams(const json::jobject& params, bool searchAllPages)
{
    CAtlString guid;
    if (!GuidParam(params, guid))
        return nullptr;
    if (IAnnotation4Base* object = FOMInterface::getAnnotationByGuid(guid))
        return object;
    // The page models keep their objects, so the plain pointer stays valid
    // for the request.
    return searchAllPages ? FindOnAnyPage(guid, nullptr).p : nullptr;
}

CComPtr<IAnnotation4Base> Annotation::getAnnotationForParams(json::jobject& params)
{
    CAtlString guid;
    if (!GuidParam(params, guid))
        return CComPtr<IAnnotation4Base>();
    if (INotePageModel* current = FOMInterface::getCurrentPageModel()) {
        CComPtr<IAnnotation4Base> found = current->AnnotationForGUID(guid);
        if (found)
            return found;
    }
    PAGE_ID page;
    CComPtr<IAnnotation4Base> found = FindOnAnyPage(guid, &page);
    if (found)
        params["_pageId"] = json::jobject(page);
    return found;
}

boost::shared_ptr<INotePageController> Annotation::getPageControllerForParams(json::jobject& params)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    if (!document)
        return boost::shared_ptr<INotePageController>();
    boost::shared_ptr<IPageListController> pages = document->GetPageListController();
    boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    if (!pages)
        return boost::shared_ptr<INotePageController>();
    PAGE_ID page = state ? state->GetCurrentPage() : PAGE_ID();
    const json::jobject named = params.item("_pageId");
    if (!named.isUndefined() && !named.isNull())
        page = FromUtf8(named.stringValue());
    return pages->GetPageController(page);
}

bool Annotation::getChildrenObj(CComPtr<IAnnotation4Base> object, std::list<IAnnotation4Base*>& children)
{
    if (!object)
        return false;
    if (CAnnotationManipulator::IsCollectionAnnotation(object)) {
        const CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> group(object);
        const unsigned count = group ? group->GetCount() : 0;
        for (unsigned i = 0; i < count; ++i) {
            CComPtr<IAnnotation4Base> member = group->GetSubAnnotationByIndex(i);
            if (member)
                children.push_back(member.p);
        }
    } else if (CAnnotationManipulator::IsTableAnnotation(object)) {
        const CComQIPtr<IAnnotation4Table, &UUID_IAnnotation4Table> table(object);
        const int count = table ? table->GetCellCount() : 0;
        for (int i = 0; i < count; ++i) {
            // Handed out without a reference: the table keeps it alive.
            IAnnotation4Base* content = nullptr;
            if (table->GetCellContent(i, &content) && content)
                children.push_back(content);
        }
    }
    return true;
}

bool Annotation::addToPage(boost::shared_ptr<INotePageController> controller, CComPtr<IAnnotation4Base> object,
                           std::string hostGuid, HRESULT* why)
{
    return addToPage(controller, object, PointerIdConverter::getPointerIdFromGUID(FromUtf8(hostGuid)), why);
}

bool Annotation::addToPage(boost::shared_ptr<INotePageController> controller, CComPtr<IAnnotation4Base> object,
                           POINTER_ID pointer, HRESULT* why)
{
    HRESULT answer = E_FAIL;
    if (controller && object) {
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        answer = controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, pointer);
    }
    if (why)
        *why = answer;
    return answer >= 0;
}

namespace {

// The object's children with their guids, in order; fails at the first
// child without a guid.
RouteStatus ChildrenWithGuids(IAnnotation4Base* object, std::vector<std::pair<CAtlString, IAnnotation4Base*>>& out)
{
    if (!object)
        return Fail(kNotFound);
    std::list<IAnnotation4Base*> children;
    Annotation::getChildrenObj(object, children);
    for (IAnnotation4Base* child : children) {
        CAtlString guid;
        if (!ReadGuid(child, guid))
            return Fail(kNoChildGuid);
        out.emplace_back(guid, child);
    }
    return Ok();
}

} // namespace

RouteStatus Annotation::getAnnotationJSON(const json::jobject& params, RouteData& data)
{
    IAnnotation4Base* object = getAnnotationFromParams(params, false);
    if (!object)
        return Fail(kNotFound);
    data.result = GetJSONForAnnotation(object);
    return Ok();
}

RouteStatus Annotation::getAnnotationXML(const json::jobject& params, RouteData& data)
{
    IAnnotation4Base* object = getAnnotationFromParams(params, false);
    if (!object)
        return Fail(kNotFound);
    if (CAnnotationManipulator::IsFlashOrVideoAnnotation(object)) {
        data.result = json::jobject("<flash></flash>");
        return Ok();
    }
    // Pictures travel inline, so the add-on needs no access to our files.
    const XSAVE mode = XSAVE(object->GetAnnotationType() == ANNOTATION_RASTERIMAGE ? 1 : 0);
    CAtlStringA xml;
    CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, xml, mode);
    data.result = json::jobject(std::string(xml.GetString(), xml.GetLength()));
    return Ok();
}

RouteStatus Annotation::getAnnotationPNG(const json::jobject& params, RouteData& data)
{
    const int kSize = 40;
    IAnnotation4Base* object = getAnnotationFromParams(params, false);
    if (!object)
        return Fail(L"Unable to find the object");
    if (CAnnotationManipulator::IsFlashOrVideoAnnotation(object))
        return Fail(L"Cannot convert flash or video object into the PNG format");
    const COrvelFilePath file = COrvelFilePath::CreateTempFileName(CAtlString(L".png"));

    // Square around the centre, so that the object keeps its proportions.
    CRect square = object->get_RedrawRect(false, 1.0f);
    if (square.Height() < square.Width())
        square.InflateRect(0, (square.Width() - square.Height()) / 2);
    else
        square.InflateRect((square.Height() - square.Width()) / 2, 0);
    const int side = square.Width();

    SDBackingStore store(kSize, kSize, false);
    boost::shared_ptr<SDGraphicsContext> context = store.GetGraphics();
    const COLORREF window = GetSysColor(5);
    const SDSolidBrush background(Color(255, BYTE(window & 0xFF), BYTE((window >> 8) & 0xFF), BYTE((window >> 16) & 0xFF)));
    context->FillRectangle(&background, 0, 0, kSize, kSize);
    // An object without extent gives the bare background rather than a
    // division by zero.
    if (side > 0) {
        context->SetUseNonROP2Highlighter(true);
        context->ConfigureForBestQualityDrawing(30);
        const float scale = static_cast<float>(kSize) / static_cast<float>(side);
        context->ScaleTransform(scale, scale);
        context->TranslateTransform(static_cast<float>(-square.left), static_cast<float>(-square.top));
        object->DrawAnnotation(context, square, false, 1.0f);
    }
    if (file.IsEmptyPath())
        return Fail(L"Temporary file already exits");
    return answerPicture(store, file, data);
}

RouteStatus Annotation::answerPicture(SDBackingStore& store, const COrvelFilePath& file, RouteData& data)
{
    store.Save(file.GetFilePathString(), L"image/png");

    unsigned char* bytes = nullptr;
    const unsigned long length = CFileManipulator::ReadFileIntoBuffer(file, bytes);
    // The picture is answered from memory; its file is not kept.
    CFileManipulator::DeleteFile(file);
    boost::shared_ptr<Tallix::Message> message = data.getRawMessage();
    if (message && message->Response) {
        message->Response->Headers[Tallix::U16(u"Content-Type")] = Tallix::StringBuffer("image/png");
        message->Response->Content.reset(new Tallix::Content(bytes, static_cast<int>(length)));
    }
    delete[] bytes;
    return Ok();
}

RouteStatus Annotation::getChildren(const json::jobject& params, RouteData& data)
{
    data.result = json::parse("{}");
    std::vector<std::pair<CAtlString, IAnnotation4Base*>> children;
    const RouteStatus status = ChildrenWithGuids(getAnnotationFromParams(params, false), children);
    if (status.code != 200)
        return status;
    for (const auto& child : children)
        data.result[json::jobject(child.first).stringValue()] = GetJSONForAnnotation(child.second);
    return Ok();
}

RouteStatus Annotation::getChildrenIds(const json::jobject& params, RouteData& data)
{
    data.result = json::parse("{}");
    data.result["guids"] = json::parse("{}");
    std::vector<std::pair<CAtlString, IAnnotation4Base*>> children;
    const RouteStatus status = ChildrenWithGuids(getAnnotationFromParams(params, false), children);
    if (status.code != 200)
        return status;
    for (const auto& child : children)
        data.result["guids"].push(json::jobject(child.first));
    return Ok();
}

RouteStatus Annotation::getPoints(const json::jobject& params, RouteData& data)
{
    IAnnotation4Base* object = getAnnotationFromParams(params, false);
    if (!object)
        return Fail(kNotFound);
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    if (IsInk(type))
        return getPointsOfInk(object, data);
    if (type == ANNOTATION_SHAPE)
        return getPointsOfShape(object, data);
    return Fail(kNoPoints);
}

RouteStatus Annotation::getPointsOfInk(IAnnotation4Base* object, RouteData& data)
{
    if (!object || !IsInk(object->GetAnnotationType()))
        return Fail(kNoPoints);
    return WritePoints(object, data);
}

RouteStatus Annotation::getPointsOfShape(IAnnotation4Base* object, RouteData& data)
{
    if (!object || object->GetAnnotationType() != ANNOTATION_SHAPE)
        return Fail(kNoPoints);
    // Only outlines written as paths have points of their own.
    if (shapeElementName(object) != "path")
        return Fail(kNoPoints);
    return WritePoints(object, data);
}

RouteStatus Annotation::getRecognizedText(const json::jobject& params, RouteData& data)
{
    const wchar_t kUnrecognized[] = L"Unable to recognize the text";
    IAnnotation4Base* object = getAnnotationFromParams(params, false);
    if (!object)
        return Fail(kNotFound);
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    if (type != ANNOTATION_PEN && type != ANNOTATION_CALLIGRAPHIC && type != ANNOTATION_COLLECTION)
        return Fail(kUnrecognized);
    const std::string language = params.item("lang").stringValue();
    IORVELInkRecognizer* recognizer = nullptr;
    // A recognizer made for one language lives for this request only.
    std::unique_ptr<IORVELInkRecognizer> own;
    if (language == "default") {
        recognizer = FOMInterface::getInkRecognizer();
    } else {
        int id = 0;
        if (!EnumStringHelper::getHandWritingLanguageForString(language, id))
            return Fail(L"Language not recognized");
        own.reset(CreateMultiLanguageInkRecognizer(false, static_cast<unsigned long>(id)));
        recognizer = own.get();
    }
    if (!recognizer)
        return Fail(kUnrecognized);
    if (!recognizer->IsInkRecognitionSupported())
        return Fail(L"Text recognition not supported");
    if (!recognizer->IsInkRecognitionEnabled())
        return Fail(L"Text recognition is not enabled");
    CAtlArray<CAtlString> answers;
    data.result = json::parse("[]");
    if (SUCCEEDED(CAnnotationManipulator::DoTextRecognitionOnAnnotation(object, recognizer, answers))) {
        for (size_t i = 0; i < answers.GetCount(); ++i)
            if (!answers[i].IsEmpty())
                data.result.push(json::jobject(answers[i]));
    }
    if (data.result.length() == 0)
        return Fail(kUnrecognized);
    return Ok();
}

RouteStatus Annotation::startAnimation(const json::jobject& params, RouteData& data)
{
    if (!getAnnotationFromParams(params, false))
        return Fail(kNotFound);
    const json::jobject animation = data.body.item("animation");
    CAtlStringA guid;
    if (!GuidLiteral(params, guid))
        return Fail(kNoAnimationScript);
    CAtlStringA script;
    if (!animation.isUndefined() && !animation.isNull()) {
        if (!AnimationHelper::getAnimationScript(animation, params.item("id").stringValue().c_str(), script))
            return Fail(kNoAnimationScript);
    } else {
        script.Format("a = Annotation.new; a.guid = %s; a.do_animation", guid.GetString());
    }
    FOMInterface::runRubyScript(script.GetString());
    return Ok();
}

RouteStatus Annotation::stopAnimation(const json::jobject& params, RouteData&)
{
    CAtlStringA guid;
    if (!getAnnotationFromParams(params, false) || !GuidLiteral(params, guid))
        return Fail(kNoAnimationScript);
    CAtlStringA script;
    script.Format("a = Annotation.new; a.guid = %s; ObjectAnimation.stop_animation_for_annotation(a)",
                  guid.GetString());
    FOMInterface::runRubyScript(script.GetString());
    return Ok();
}

RouteStatus Annotation::activateHyperlink(const json::jobject& params, RouteData&)
{
    IAnnotation4Base* object = getAnnotationFromParams(params, false);
    CAtlString link;
    if (object && ReadText(object, PROPID_LINK, link) && WBPInterface::activateHyperlink(link))
        return Ok();
    return Fail(kNotFound);
}

RouteStatus Annotation::invokeSound(const json::jobject& params, RouteData&)
{
    IAnnotation4Base* object = getAnnotationFromParams(params, false);
    CAtlString sound;
    if (object && ReadText(object, PROPID_SOUNDPATH, sound) && WBPInterface::invokeAttachedSound(object, sound))
        return Ok();
    return Fail(kNotFound);
}

RouteStatus Annotation::setCustomAnnotationProperty(const json::jobject& params, RouteData& data)
{
    IAnnotation4Base* object = getAnnotationFromParams(params, false);
    if (!object)
        return Fail(kNotFound);
    const CCustomProp property(PROPID_CUSTOMPROPERTY, CustomName(params), FromUtf8(data.body.toString()));
    CLongProp id(PROPID_ANNOTATIONID, -1);
    object->GetProperty(&id);
    boost::shared_ptr<INotePageController> controller = FOMInterface::getCurrentPageControllerPtr();
    // Through the page, so that the change joins the request's undo record.
    if (!controller || controller->PutAnnotationProperty(id.m_value, property, nullptr, data.getPointerID()) != 0)
        return Fail(L"Unable to set property for annotation");
    return Ok();
}

RouteStatus Annotation::getCustomAnnotationProperty(const json::jobject& params, RouteData& data)
{
    IAnnotation4Base* object = getAnnotationFromParams(params, false);
    if (!object)
        return Fail(kNotFound);
    CCustomProp property(PROPID_CUSTOMPROPERTY, CustomName(params), CAtlString());
    if (SUCCEEDED(object->GetProperty(&property)) && !property.m_value.IsEmpty()) {
        data.result = json::parse(json::jobject(property.m_value).stringValue());
        return Ok();
    }
    // The header interface reads what the add-on manager stored, once.
    if (FromUtf8(params.item("_HOSTGUID").stringValue()) == FSSDK::Addons::AddonUIHeaderId) {
        json::jobject asManager = json::parse(params.toString());
        asManager["_HOSTGUID"] = json::jobject(FSSDK::Addons::AddonUIManagerId);
        return getCustomAnnotationProperty(asManager, data);
    }
    return Ok();
}

RouteStatus Annotation::addDecorator(const json::jobject& params, RouteData& data)
{
    IAnnotation4Base* object = getAnnotationFromParams(params, true);
    if (!object)
        return Fail(L"Unable to find annotation");
    const json::jobject xml = data.body.item("xml");
    if (xml.isUndefined() || xml.isNull())
        return Fail(L"Invalid xml supplied.");
    const std::string& text = xml.stringValue();
    const int id = object->AddDecorator(CAtlStringA(text.c_str(), static_cast<int>(text.size())),
                                        DecoratorFlags(data.body.item("flags")));
    data.result = json::jobject(id);
    data.dirtyRect |= object->get_RedrawRect(false, 1.0f);
    return Ok();
}

RouteStatus Annotation::removeDecorator(const json::jobject& params, RouteData& data)
{
    IAnnotation4Base* object = getAnnotationFromParams(params, true);
    if (!object)
        return Fail(L"Unable to find annotation");
    object->RemoveDecorator(params.item("decorator").intValue());
    data.dirtyRect |= object->get_RedrawRect(false, 1.0f);
    return Ok();
}

RouteStatus Annotation::deleteAnnotation(const json::jobject& params, RouteData& data)
{
    json::jobject copy = json::parse(params.toString());
    CComPtr<IAnnotation4Base> object = getAnnotationForParams(copy);
    if (!object)
        return Fail(kNotFound);
    data.recordType = kDeleteRecord;
    boost::shared_ptr<INotePageController> controller = getPageControllerForParams(copy);
    CLongProp id(PROPID_ANNOTATIONID, -1);
    object->GetProperty(&id);
    // The removal reports nothing itself. An object that was not on top of
    // its page (already deleted, or a group's member) or is still there was
    // not deleted, and the add-on must not be told it was.
    if (!controller || !OnPage(controller, id.m_value))
        return Fail(kNotDeleted);
    controller->RemoveFromForeground(id.m_value, data.getPointerID());
    if (OnPage(controller, id.m_value))
        return Fail(kNotDeleted);
    data.result = params.item("id");
    AddRedrawRect(object, data);
    return Ok();
}

} // namespace v1_0_0
