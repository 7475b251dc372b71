/*
 * Implements the annotation that shows a Flash movie, or a video wrapped in one, on a page.
 * Loading creates the player control, reads position, saved state and links from the XML, then
 * turns the movie's token into a path and a stage size. Hooking up binds the control to a window;
 * unhooking pauses and releases it. State arrives through StorePersistanceData, rests in
 * m_persistenceState and m_resources, and leaves through GetRestoreData or a save. Saves write
 * m_movieToken, while m_moviePath is worked out from it and gives the folder for resources, help
 * and about files.
 */
#include "annotationflash.h"

#include <string>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "IAnnotationResource.h"
#include "IFlashInterface.h"
#include "ITempFileManager.h"
#include "MediaObjectHelper.h"
#include "NSPluginContainer.h"
#include "OrvelDrawImageHelper.h"
#include "PointFilter.h"
#include "SDBitmap.h"
#include "XMLHelper.h"
#include "calculatesizeofflashmovie.h"
#include "createorvelxmlwriter.h"
#include "xmlgetfromnode.h"
#include "utf8utils.h"

namespace {

const PROPERTYID kPropInteractive = 15;
const PROPERTYID kPropFileToken = 37;
const PROPERTYID kPropFilePath = 39;
const PROPERTYID kPropIgnoredWrite = 40;
const PROPERTYID kPropAboutPath = 41;
const PROPERTYID kPropHelpPath = 42;
const PROPERTYID kPropPlaying = 43;
const PROPERTYID kPropLooping = 44;
const PROPERTYID kPropDirty = 47;

const wchar_t kStagingFolderName[] = L"FlashTemp";
const wchar_t kResourceFolderName[] = L"resources";
// Used both as the stage size before a movie is measured and as the length of a side that a page
// gives as less than 1.
const int kDefaultStageSide = 64;
const float kTitleBarOffset = 5.0f;

// Ids are never reused within a process and never stored.
int g_nextEnhancedFlashId = 0;

} // namespace

// Shared by all annotations of the process, so a page with many movies brings up the installation
// message at most once.
bool CoAnnotationFlash::m_bShowFlashUpgradeMsg = true;

CoAnnotationFlash::CoAnnotationFlash(ITempFileManager* manager, ANNOTATION_TYPE type)
    : CAnnotationBase(manager),
      m_pWindowInfo(nullptr),
      m_pFlash(nullptr),
      m_fDrawingScale(1.0f),
      m_pendingRepaint(0, 0, 0, 0),
      m_type(type),
      m_fBarOffset(kTitleBarOffset),
      m_pRedrawAdvise(nullptr),
      m_resourceFolderName(kResourceFolderName),
      m_movieSize(kDefaultStageSide, kDefaultStageSide),
      m_bEventConsumed(false),
      m_bDirty(false),
      m_bPersistenceEnabled(true),
      m_bTransparent(false),
      m_bClickThrough(true),
      m_bShowBorder(true),
      m_bSmoothInk(false),
      m_bShowTitleBar(true),
      m_bPenInput(false),
      m_bSelectionAnnounced(false),
      m_bHookedUp(false),
      m_enhancedFlashId(g_nextEnhancedFlashId++),
      m_fBarHeight(0.0f),
      m_bDropSubscribed(false),
      m_bFilesWaiting(false),
      m_bDropTypeKnown(false),
      m_bFirstThumbnail(true)
{
    m_listeners.fill(-1);

    // Each object stages dropped files in a folder of its own inside the
    // temporary folder, so one movie's drop never empties another's. The
    // temporary folder can be shared by several running programs, so the
    // name carries the process as well. Nothing is created until a drop
    // arrives.
    m_stagingFolder = COrvelDirectoryPath::GetTempFileDirectoryPath();
    m_stagingFolder.AddDirectoryToPath(kStagingFolderName);
    CAtlString own;
    // The third object made in process 4021 gets the folder "4021-2", since ids start at 0.
    own.Format(L"%ld-%d", static_cast<long>(getpid()), m_enhancedFlashId);
    m_stagingFolder.AddDirectoryToPath(own);

    m_pointFilters.reset(new CPointFilterChain());
    m_pointFilters->AppendFilter(boost::shared_ptr<IPointFilter>(new CMovingExpAverageFilter()));
    m_pointFilters->AppendFilter(boost::shared_ptr<IPointFilter>(new CCollinearFilter()));
}

CoAnnotationFlash::~CoAnnotationFlash()
{
    // Unhooking pauses and releases the control through m_pFlash, so it has to happen while the
    // control still exists.
    UnhookControls();
    if (m_pFlash != nullptr) {
        m_pFlash->SetParentInvalid();
        delete m_pFlash;
        m_pFlash = nullptr;
    }
    m_pRedrawAdvise = nullptr;
    m_bDropSubscribed = false;
    // The staging folder is this object's alone and goes with it.
    const QString staging = QString::fromStdWString(std::wstring(m_stagingFolder.GetDirectoryPathString().GetString()));
    // An empty path would make QDir name the current folder, the folder may never have been
    // created, and a symbolic link in its place is left alone, so that nothing outside it is
    // removed.
    if (!staging.isEmpty() && QFileInfo(staging).isDir() && !QFileInfo(staging).isSymLink())
        QDir(staging).removeRecursively();
}

bool CoAnnotationFlash::RegisterWithFactory()
{
    // Both registrations run before their results are combined; with a direct && a failure for
    // movies would skip the one for videos.
    const bool movies = CAnnotationFactory::RegisterKind(
        ANNOTATION_FLASH,
        [](ITempFileManager* manager) -> IAnnotation4Base* { return new CoAnnotationFlash(manager, ANNOTATION_FLASH); });
    const bool videos = CAnnotationFactory::RegisterKind(
        ANNOTATION_VIDEO,
        [](ITempFileManager* manager) -> IAnnotation4Base* { return new CoAnnotationFlash(manager, ANNOTATION_VIDEO); });
    return movies && videos;
}

ANNOTATION_TYPE CoAnnotationFlash::GetAnnotationType()
{
    return m_type;
}

// ---------------------------------------------------------------------------
// IUnknown

HRESULT CoAnnotationFlash::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    *ppvObject = nullptr;
    // Each cast yields the part of the object that belongs to the interface asked for. IUnknown is
    // answered through one fixed base, because COM callers compare IUnknown pointers to tell
    // whether two interfaces are the same object.
    if (riid == IID_IUnknown || riid == UUID_IAnnotation4Base)
        *ppvObject = static_cast<IAnnotation4Base*>(this);
    else if (riid == UUID_IAnnotation4ActiveContent)
        *ppvObject = static_cast<IAnnotation4ActiveContent*>(this);
    else if (riid == UUID_IFileBasedAnnotation)
        *ppvObject = static_cast<IFileBasedAnnotation*>(this);
    else if (riid == UUID_IFlashAnnotation)
        *ppvObject = static_cast<IFlashAnnotation*>(this);
    else if (riid == UUID_IDropTargetAnnotation)
        *ppvObject = static_cast<IDropTargetAnnotation*>(this);
    else
        return E_NOINTERFACE;
    // The caller gets a reference of its own and has to release it. An unknown id returns before
    // this, with the count unchanged and the result already null.
    AddRef();
    return S_OK;
}

ULONG CoAnnotationFlash::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG CoAnnotationFlash::Release()
{
    return CAnnotationBase::Release();
}

// ---------------------------------------------------------------------------
// Properties

CAtlString CoAnnotationFlash::ReferencePath(const CAtlStringA& reference) const
{
    // Help and about references are relative to the movie's folder: "help.swf" beside a movie in
    // folder A means help.swf in A. Without a movie there is no such folder, and the empty result
    // tells GetProperty to leave the value alone.
    if (reference.IsEmpty() || m_moviePath.IsEmptyPath())
        return CAtlString();
    const COrvelDirectoryPath folder = m_moviePath.GetDirectoryPath();
    return folder.CreateFilePath(MakeWideStringFromUTF8String(reference)).GetFilePathString();
}

HRESULT CoAnnotationFlash::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    // Both casts are tried once up front. Each case then tests the one it needs, so a property
    // object of the wrong type gets E_INVALIDARG instead of a write through a null pointer.
    CStringProp* asString = PropAs<CStringProp>(property);
    CBoolProp* asBool = PropAs<CBoolProp>(property);
    switch (property->m_propertyID) {
    case kPropInteractive:
        if (asBool == nullptr)
            return E_INVALIDARG;
        asBool->m_value = true;
        return S_OK;
    case kPropFileToken:
        // A missing token is an error, unlike the path below, which is returned even when it is
        // empty.
        if (m_movieToken.IsEmpty() || asString == nullptr)
            return E_INVALIDARG;
        asString->m_value = m_movieToken;
        return S_OK;
    case kPropFilePath:
        if (asString == nullptr)
            return E_INVALIDARG;
        asString->m_value = m_moviePath.GetFilePathString();
        return S_OK;
    case kPropAboutPath:
    case kPropHelpPath: {
        if (asString == nullptr)
            return E_INVALIDARG;
        const CAtlString path =
            ReferencePath(property->m_propertyID == kPropAboutPath ? m_aboutReference : m_helpReference);
        // A missing reference still counts as success, and the caller's string keeps what it held
        // before.
        if (!path.IsEmpty())
            asString->m_value = path;
        return S_OK;
    }
    case kPropPlaying:
    case kPropLooping:
        if (asBool == nullptr)
            return E_INVALIDARG;
        // Without a control the answer is false for both, not an error.
        if (m_pFlash != nullptr)
            asBool->m_value = property->m_propertyID == kPropPlaying ? m_pFlash->IsPlaying() : m_pFlash->IsLooping();
        else
            asBool->m_value = false;
        return S_OK;
    case kPropDirty:
        if (asBool == nullptr)
            return E_INVALIDARG;
        asBool->m_value = m_bDirty;
        return S_OK;
    default:
        return CAnnotationBase::GetProperty(property);
    }
}

HRESULT CoAnnotationFlash::StoreProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    case kPropInteractive:
    // These writes are accepted and dropped here, so they do not reach the base class.
    case kPropIgnoredWrite:
        return S_OK;
    case kPropDirty: {
        const CBoolProp* asBool = PropAs<CBoolProp>(property);
        // While persistence is disabled the flag keeps its value, yet the write still reports
        // success. GetRestoreData switches persistence on.
        if (asBool != nullptr && m_bPersistenceEnabled)
            m_bDirty = asBool->m_value;
        return S_OK;
    }
    default:
        return CAnnotationBase::StoreProperty(property);
    }
}

// ---------------------------------------------------------------------------
// Loading and saving

namespace {

// One index runs through both arrays in LoadFromXML, so their orders must match. The code there
// also relies on width being entry 2 and height entry 3.
const char* const kPositionNames[4] = {"x", "y", "width", "height"};
const wchar_t* const kPositionDescriptions[4] = {
    L"Flash annotation's x parameter, gives the x coordinate of top left bounding rect.",
    L"Flash annotation's y parameter, gives the y coordinate of top left bounding rect.",
    L"Flash annotation's width parameter, gives the width of bounding rect.",
    L"Flash annotation's height parameter, gives the height of bounding rect."};
const wchar_t kMovieDescription[] =
    L"Flash annotation's xlink:href parameter, provides the path of .swf data file.";
const wchar_t kHelpDescription[] = L"Flash annotation's xlink:href parameter, provides the path for help which is "
                                   L"used to set the properties of flash annotation.";
const wchar_t kAboutDescription[] = L"Flash annotation's xlink:href parameter, provides the path for about which is "
                                    L"used to set the properties of flash annotation.";
const char kXLinkNamespace[] = "http://www.w3.org/1999/xlink";

// The first child element of that name, trying each spelling in turn.
TiXmlElement* ChildNamed(TiXmlElement* element, const char* first, const char* second)
{
    TiXmlElement* child = element->FirstChildElement(first);
    return child != nullptr ? child : element->FirstChildElement(second);
}

// The inner XML of a persistence element, CDATA sections kept as such.
std::string PersistenceText(const TiXmlElement* element)
{
    std::string text = "<persistence>";
    for (const TiXmlNode* node = element->FirstChild(); node != nullptr; node = node->NextSibling()) {
        const TiXmlText* asText = node->ToText();
        // A CDATA section is a text node too, so it is tested for before plain text; the escaping
        // further down would alter its content.
        if (asText != nullptr && asText->CDATA()) {
            text += "<![CDATA[";
            text += asText->ValueStr();
            text += "]]>";
        } else if (node->ToElement() != nullptr) {
            CAtlStringA inner;
            CXMLElementReader::GetNodeXML(node->ToElement(), inner);
            text += inner.GetString();
        } else if (asText != nullptr) {
            // Plain text goes back escaped, or markup characters in a saved
            // state would cut it short when the text is parsed again.
            std::string escaped;
            TiXmlBase::EncodeString(asText->ValueStr(), &escaped);
            text += escaped;
        } else if (node->ToComment() == nullptr && node->ToDeclaration() == nullptr) {
            text += node->ValueStr();
        }
    }
    return text + "</persistence>";
}

} // namespace

HRESULT CoAnnotationFlash::LoadFromXML(TiXmlElement* element)
{
    // The object loads and shows the placeholder when no player runs.
    CreateFlashPlugin();
    if (element == nullptr)
        return E_INVALIDARG;
    CAnnotationBase::LoadFromXML(element);

    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        const HRESULT hr = CXMLElementReader::GetFloatAttributeFromNode(element, kPositionNames[i], &values[i],
                                                                         CAtlString(kPositionDescriptions[i]));
        // A position that cannot be read ends the load here, before the saved state, the links and
        // the movie are looked at.
        if (FAILED(hr))
            return hr;
    }
    if (TiXmlElement* persistence = element->FirstChildElement("persistence"))
        LoadPersistenceValue(persistence);
    // Pages are written with "Help" and "About"; older readers looked for
    // the lower-case names, so both spellings are read.
    if (TiXmlElement* help = ChildNamed(element, "help", "Help"))
        CXMLElementReader::GetTextAttributeFromNode(help, "xlink:href", m_helpReference,
                                                    CAtlString(kHelpDescription));
    if (TiXmlElement* about = ChildNamed(element, "about", "About"))
        CXMLElementReader::GetTextAttributeFromNode(about, "xlink:href", m_aboutReference,
                                                    CAtlString(kAboutDescription));

    // A stage without size still gets a usable box beside its left edge.
    const float right = values[2] < 1.0f ? values[0] + kDefaultStageSide : values[0] + values[2];
    // With y = 10, a height of 30 gives a bottom of 40, and a height of 0 gives 10 + 64 = 74. The
    // limit of 1 also catches fractions and negative sizes.
    const float bottom = values[3] < 1.0f ? values[1] + kDefaultStageSide : values[1] + values[3];
    put_RawPosition(values[0], values[1], right, bottom, true);

    const HRESULT hr = LoadFileDataXML(element);
    // Success codes other than S_OK are folded into S_OK for the caller.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CoAnnotationFlash::LoadFileDataXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    CAtlStringA href;
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(element, "xlink:href", href,
                                                              CAtlString(kMovieDescription))))
        m_movieToken = MakeWideStringFromUTF8String(href);
    // Only a token of the working folder names the movie; anything that
    // leaves it is not opened.
    if (!CFlashResource::IsContainedReference(m_movieToken)) {
        // An empty path is what ReferencePath, getTempDir and CleanupResourceFolder take to mean
        // "no movie", so a path from an earlier load must not remain.
        m_moviePath = COrvelFilePath();
        return E_FAIL;
    }
    // For a video m_moviePath becomes the wrapper movie while m_movieToken goes on naming the
    // video, which is why the size below is found through the token. The saved state is passed in
    // for the wrapper, and the properties that come back replace it. If no wrapper can be made,
    // the path and state stay as they were and the load still succeeds.
    if (m_type == ANNOTATION_VIDEO) {
        CAtlString state, resources;
        GetRestoreData(state, resources);
        if (m_pTempFileManager != nullptr) {
            COrvelFilePath player;
            CAtlString properties;
            if (SUCCEEDED(m_pTempFileManager->CreateSWFToWrapFLVVideo(m_movieToken, player, properties, state))) {
                m_moviePath = player;
                m_persistenceState = properties;
            }
            // A video without its file keeps the default size: an empty
            // path would name the current folder.
            const COrvelFilePath video = m_pTempFileManager->GetPathNameForToken(m_movieToken);
            if (!video.IsEmptyPath())
                m_movieSize = CalculateSizeOfFLV(video);
        }
        return S_OK;
    }
    m_moviePath = GetTempFilePath();
    // No path means there is nothing to measure or play; m_movieSize then keeps its earlier value.
    if (m_moviePath.IsEmptyPath())
        return E_FAIL;
    m_movieSize = CalculateSizeOfFlashMovie(m_moviePath);
    return S_OK;
}

void CoAnnotationFlash::LoadPersistenceValue(TiXmlElement* element)
{
    if (element == nullptr)
        return;
    // The white-space setting is global to TinyXML, so the old value is remembered and put back
    // straight after the parse; otherwise every later document would be read with this one's
    // setting.
    const bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
    TiXmlBase::SetCondenseWhiteSpace(true);
    TiXmlDocument rebuilt;
    // The element is turned back into text and parsed again so that its white space is condensed,
    // whatever setting the page itself was read with. If that parse fails, the original element is
    // used.
    rebuilt.Parse(PersistenceText(element).c_str());
    TiXmlBase::SetCondenseWhiteSpace(condensed);
    TiXmlElement* source = !rebuilt.Error() && rebuilt.RootElement() != nullptr ? rebuilt.RootElement() : element;

    CAtlString state;
    // The source may belong to the local document, so all that is needed from it has to be copied
    // out before the method returns.
    CXMLElementReader::GetElementValueW(source, state);
    m_persistenceState = state;
    m_resources.FromXML(source->FirstChildElement(), m_moviePath.GetDirectoryPath());
}

HRESULT CoAnnotationFlash::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    WriteStartLinkTagIfNeeded(mode, writer, page);
    // In these two modes the page gets a still picture in place of the movie, and m_bDirty is left
    // as it is because no state is written.
    if (mode == 2 || mode == 4) {
        const HRESULT hr = SaveToXMLAsStaticImage(mode, writer);
        // The link's end tag is written even when the picture failed, so that the link opened
        // above is closed; the picture's result is returned afterwards.
        WriteEndLinkTagIfNeeded(mode, writer, page);
        return hr;
    }
    const HRESULT hr = SaveElementToXML(mode, writer);
    if (FAILED(hr))
        return hr;
    WriteEndLinkTagIfNeeded(mode, writer, page);
    // Cleared only after a complete save, so a failed one leaves the annotation marked as changed.
    m_bDirty = false;
    return S_OK;
}

void CoAnnotationFlash::StartElementXML(XSAVE mode, IORVELXMLWriter* writer, const char* name)
{
    // The control is asked for its state before anything is written, because m_persistenceState
    // and m_resources go out later in the same save.
    if (m_pFlash != nullptr)
        m_pFlash->OnWriteState();
    writer->startElement(name);
    writer->WriteTextAttribute("xmlns:xlink", kXLinkNamespace);
    AddAttributes(mode, writer);
    writer->WriteTextAttribute("id", MakeUTF8StringFromUnicodeString(m_moviePath.GetBaseFileName()).GetString());
    CMediaObjectHelper::WritePosition(writer, m_boundingRect);
}

HRESULT CoAnnotationFlash::SaveElementToXML(XSAVE mode, IORVELXMLWriter* writer)
{
    const char* name = m_type == ANNOTATION_VIDEO ? "video" : "flash";
    // This leaves the start tag open. The movie reference and the video type are attributes and
    // must be added before WriteORVELFlashStuff writes the first child element; endElement then
    // needs the same name.
    StartElementXML(mode, writer, name);
    HRESULT hr = m_type == ANNOTATION_VIDEO ? SaveToXMLVideo(mode, writer) : SaveToXMLFlash(mode, writer);
    if (FAILED(hr))
        return hr;
    hr = WriteORVELFlashStuff(writer);
    if (FAILED(hr))
        return hr;
    writer->endElement(name);
    return S_OK;
}

HRESULT CoAnnotationFlash::SaveToXMLFlash(XSAVE, IORVELXMLWriter* writer)
{
    // The token is written and not m_moviePath, which for a video names the wrapper movie and is
    // worked out again on each load.
    return writer->WriteTextAttribute("xlink:href", MakeUTF8StringFromUnicodeString(m_movieToken).GetString());
}

HRESULT CoAnnotationFlash::SaveToXMLVideo(XSAVE mode, IORVELXMLWriter* writer)
{
    const HRESULT hr = SaveToXMLFlash(mode, writer);
    if (FAILED(hr))
        return hr;
    return writer->WriteTextAttribute("type", "video/x-flv");
}

HRESULT CoAnnotationFlash::WriteORVELFlashStuff(IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    // The element is left out when there is neither state nor resources. The state goes first, as
    // CDATA, so that markup characters in it are not taken for elements; the resource list follows
    // as child elements.
    if (!m_persistenceState.IsEmpty() || !m_resources.IsEmpty()) {
        writer->startElement("persistence");
        if (!m_persistenceState.IsEmpty())
            writer->WriteCDATAElement(MakeUTF8StringFromUnicodeString(m_persistenceState).GetString());
        m_resources.ToXML(writer, m_resourceFolderName);
        writer->endElement("persistence");
    }
    // The entries refer to the members without copying them, and the spelling must stay one that
    // LoadFromXML looks for. An empty reference writes no element.
    const struct {
        const char* name;
        const CAtlStringA& reference;
    } children[] = {{"Help", m_helpReference}, {"About", m_aboutReference}};
    for (const auto& child : children) {
        if (child.reference.IsEmpty())
            continue;
        writer->startElement(child.name);
        writer->WriteTextAttribute("xlink:href", child.reference.GetString());
        writer->endElement(child.name);
    }
    return S_OK;
}

HRESULT CoAnnotationFlash::SaveToXMLAsStaticImage(XSAVE mode, IORVELXMLWriter* writer)
{
    // Without a control, a snapshot, a PNG encoder or a written file, the page simply gets no
    // picture and the save still succeeds. Only a picture that was saved but cannot be read back
    // is reported as a failure.
    if (m_pFlash == nullptr)
        return S_OK;
    boost::shared_ptr<SDBitmap> picture = m_pFlash->GetFlashSnapshotAsSDBitmapPtr(false);
    if (!picture)
        return S_OK;
    const COrvelFilePath file = COrvelFilePath::CreateTempFileName(CAtlString(L".png"));
    _GUID encoder;
    if (OrvelDrawImageHelper::GetEncoderClsid(L"image/png", &encoder) < 0 ||
        FAILED(picture->Save(file.GetFilePathString(), &encoder)))
        return S_OK;
    QFile png(QString::fromStdWString(std::wstring(file.GetFilePathString().GetString())));
    QByteArray bytes;
    const bool opened = png.open(QIODevice::ReadOnly);
    if (opened) {
        // The bytes are held in memory and the file is closed, so it can be removed before the
        // element is written.
        bytes = png.readAll();
        png.close();
    }
    // The picture only travels inside the page; its file is not kept.
    QFile::remove(png.fileName());
    if (!opened)
        return E_FAIL;
    writer->startElement("image");
    writer->WriteTextAttribute("xmlns:xlink", kXLinkNamespace);
    AddAttributes(mode, writer);
    CMediaObjectHelper::WritePosition(writer, m_boundingRect);
    writer->WriteBase64Attribute("xlink:href", reinterpret_cast<const unsigned char*>(bytes.constData()),
                                 unsigned(bytes.size()));
    writer->endElement("image");
    return S_OK;
}

// ---------------------------------------------------------------------------
// The movie's persisted state

COrvelDirectoryPath CoAnnotationFlash::ResourceFolder() const
{
    COrvelDirectoryPath folder = m_moviePath.GetDirectoryPath();
    folder.AddDirectoryToPath(m_resourceFolderName);
    return folder;
}

CAtlString CoAnnotationFlash::GetResourceXML()
{
    // The list is written by the same ToXML call that a page save uses, only into a string, so
    // both have one format. An empty string means that no writer could be made.
    CComPtr<IORVELXMLWriter> writer;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)) || !writer)
        return CAtlString();
    m_resources.ToXML(writer, m_resourceFolderName);
    return MakeWideStringFromUTF8String(writer->get_output());
}

// Takes over the movie's new list of resources and deletes the files in the resource folder that
// it does not name. With a list of a.png and a folder holding a.png and b.png, b.png is removed.
void CoAnnotationFlash::CleanupResourceFolder(CAtlString resourceXML)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    const CAtlStringA text = MakeUTF8StringFromUnicodeString(resourceXML);
    const bool parsed = SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.GetString()));
    // Without a list the movie stands behind, no file is judged unlisted;
    // nor is anything deleted for a movie outside the working folder.
    if (parsed && !m_moviePath.IsEmptyPath() && CFlashResource::IsContainedReference(m_movieToken)) {
        // The new list must be in place before the loop, since ListsFile decides from it which
        // files stay.
        m_resources.FromXML(document->FirstChildElement(), m_moviePath.GetDirectoryPath());
        COrvelFilePathArray files;
        ResourceFolder().FindFilesInDirectory(CAtlString(L"*"), files);
        for (size_t i = 0; i < files.GetCount(); ++i)
            if (!m_resources.ListsFile(files[i]))
                QFile::remove(QString::fromStdWString(std::wstring(files[i].GetFilePathString().GetString())));
    }
    // Runs whether or not the list could be parsed: the staged copies are cleared after each
    // store.
    EmptyStagingFolder();
}

void CoAnnotationFlash::EmptyStagingFolder()
{
    QDir staging(QString::fromStdWString(std::wstring(m_stagingFolder.GetDirectoryPathString().GetString())));
    if (!staging.exists())
        return;
    // Hidden entries are included, or they would remain behind. Real folders are removed with
    // their content, while a link is removed as a link and its target is not entered. The staging
    // folder itself stays for the next drop.
    for (const QFileInfo& entry : staging.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

int CoAnnotationFlash::StorePersistanceData(CAtlString const& state, CAtlString const& resourceXML)
{
    // The state is kept even if the resource list turns out to be unreadable; in that case
    // m_resources keeps its former entries. The result is 1 either way.
    m_persistenceState = state;
    CleanupResourceFolder(resourceXML);
    return 1;
}

bool CoAnnotationFlash::GetRestoreData(CAtlString& state, CAtlString& resourceXML)
{
    // Asking for the state also enables persistence, so from here on StoreProperty accepts changes
    // to the dirty flag, even when there is nothing to restore.
    m_bPersistenceEnabled = true;
    state.Empty();
    // On false the state has been emptied, but resourceXML still holds whatever the caller put
    // there.
    if (m_persistenceState.IsEmpty() && m_resources.IsEmpty())
        return false;
    state = m_persistenceState;
    resourceXML = GetResourceXML();
    return true;
}

void CoAnnotationFlash::DoSaveData()
{
    if (m_pFlash != nullptr)
        m_pFlash->OnWriteState();
}

// ---------------------------------------------------------------------------
// The container

HRESULT CoAnnotationFlash::CreateFlashPlugin()
{
    // Starts as true, so the player counts as missing unless CreateFlashCtrl clears it. m_pFlash
    // can be set even in the fallback case, which is why its version can be asked for below.
    bool fallback = true;
    m_pFlash = CreateFlashCtrl(static_cast<IFlashAnnotation*>(this), fallback);
    if (!fallback)
        return S_OK;
    const int version = m_pFlash != nullptr ? m_pFlash->InstalledFlashVersion() : 0;
    // An installed version 7 leads to a message for version 9, and no version at all to one for 0.
    // Version 9 or later brings no message, though the method still returns E_FAIL.
    if (version >= 1 && version <= 8)
        DisplayUpgradeFlashMsg(9);
    else if (version == 0)
        DisplayUpgradeFlashMsg(0);
    return E_FAIL;
}

void CoAnnotationFlash::DisplayUpgradeFlashMsg(int version)
{
    if (pAnnotationResource_G && m_bShowFlashUpgradeMsg)
        pAnnotationResource_G->DrawFlashInstallationDialog(version);
    // Cleared even when there was no resource object to draw the dialog, so a later call does not
    // try again.
    m_bShowFlashUpgradeMsg = false;
}

BOOL CoAnnotationFlash::HookUpControlsResult(IAppWindowInformation* window)
{
    // Binding is done once. While hooked up, further calls keep the first window and skip to the
    // resume step, until UnhookControls clears the flag.
    if (!m_bHookedUp) {
        m_pWindowInfo = window;
        if (m_pFlash == nullptr)
            return FALSE;
        CSize stage;
        const BOOL bound = m_pFlash->HookupFlashControl(m_moviePath, stage, window, m_boundingRect);
        // The flag is still false here, so the next call tries to bind again; listeners are added
        // only to a control that is bound.
        if (!bound)
            return bound;
        m_bHookedUp = true;
        addAnnotationFlashListeners();
    }
    // Also reached when already hooked up, which restarts a paused control. Without a registered
    // redraw advisor the control is bound but not resumed.
    if (m_pRedrawAdvise != nullptr && m_pFlash != nullptr)
        m_pFlash->ResumeFlashControl();
    return TRUE;
}

void CoAnnotationFlash::HookUpControls(IAppWindowInformation* window)
{
    HookUpControlsResult(window);
}

void CoAnnotationFlash::UnhookControls()
{
    // Clearing the flag lets the next hook-up bind the control afresh. The destructor calls this
    // as well, so it has to work for an object that was never hooked up or has no control.
    m_bHookedUp = false;
    if (m_pFlash != nullptr) {
        m_pFlash->PauseFlashControl();
        m_pFlash->UnhookFlashControl();
    }
    removeAnnotationFlashListeners();
}

void CoAnnotationFlash::PauseFlashControls()
{
    if (m_pFlash != nullptr)
        m_pFlash->PauseFlashControl();
}

void CoAnnotationFlash::UpdateFlashBitmap()
{
    if (m_pFlash == nullptr)
        return;
    // The refresh consists of a pause followed at once by a resume. The resume is made even if the
    // control had been paused before and, unlike in HookUpControlsResult, without looking for a
    // redraw advisor.
    m_pFlash->PauseFlashControl();
    m_pFlash->ResumeFlashControl();
}

void CoAnnotationFlash::OnVisibleDocumentChanged(CRect visible)
{
    if (m_pFlash != nullptr)
        m_pFlash->OnVisibleDocumentChanged(visible);
}

// ---------------------------------------------------------------------------
// Small operations

HRESULT CoAnnotationFlash::RegisterAppRequest(IRedrawAdvise* advisor)
{
    // A null advisor, as passed by GoingOutOfScope, also keeps HookUpControlsResult from resuming
    // the control.
    m_pRedrawAdvise = advisor;
    return S_OK;
}

void CoAnnotationFlash::GoingOutOfScope()
{
    RegisterAppRequest(nullptr);
}

HRESULT CoAnnotationFlash::CreateCopyOfTempFile(COrvelFilePath*)
{
    return E_NOTIMPL;
}

COrvelFilePath CoAnnotationFlash::GetTempFilePath()
{
    // The empty path makes LoadFileDataXML fail for a movie when there is no file manager to
    // resolve the token.
    if (m_pTempFileManager == nullptr)
        return COrvelFilePath();
    return m_pTempFileManager->GetPathNameForToken(m_movieToken);
}

void CoAnnotationFlash::getTempDir(COrvelDirectoryPath* folder)
{
    // Without a movie the caller's folder is left as it was, so it should hold a sensible value
    // beforehand.
    if (folder != nullptr && !m_moviePath.IsEmptyPath())
        *folder = m_moviePath.GetDirectoryPath();
}
