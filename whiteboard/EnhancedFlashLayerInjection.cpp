// Objects that movies put on the page: text, SVG fragments, files and
// pictures of parts of their stage.
#include "EnhancedFlashLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "FontInfoProp.h"
#include "IDropTargetAnnotation.h"
#include "IFlashAnnotation.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "ITempFileManager.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "TextSpansLinux.h"
#include "WinBase.h"
#include "xmlgetfromnode.h"
#include "ziphelper.h"

namespace {

const PROPERTYID kFontProperty = PROPERTYID(28);
const int kTextBoxWidth = 800;
const int kTextBoxHeight = 400;
// The right limit for injected objects: TranslateInjectedAnnotation shifts an object left until
// its right edge is no further than this.
const float kPageWidth = 800.0f;

// A private folder of its own for one import, made fresh in the user's
// temporary folder and removed with everything in it when the import ends,
// so that nothing of one import reaches the next.
class CScratchFolder
{
public:
    // Each early return, and a failed mkdtemp, leaves m_folder empty. That is the one sign of
    // failure, so IsMade has to be asked before Folder is used.
    CScratchFolder()
    {
        const COrvelDirectoryPath temp = COrvelDirectoryPath::GetTempDirectoryPath();
        if (temp.IsEmptyPath())
            return;
        const CAtlStringA base = temp.GetDirectoryPathStringA();
        if (!EnsurePrivateTempFolder(base.GetString()))
            return;
        std::string pattern = std::string(base.GetString());
        if (pattern.empty() || pattern.back() != '/')
            pattern += '/';
        // mkdtemp overwrites the six X characters in place with a name that is not yet taken, so
        // the pattern has to be a writable string that ends with exactly these characters.
        pattern += "AnnCreator-XXXXXX";
        if (::mkdtemp(&pattern[0]))
            m_folder = COrvelDirectoryPath(CAtlString(pattern.c_str()));
    }
    // An empty path means that no folder was made, and then nothing may be removed.
    ~CScratchFolder()
    {
        if (!m_folder.IsEmptyPath())
            CDirectoryManipulator::RemoveDirectoryAndContents(m_folder);
    }
    // Copying is ruled out because each copy would remove the same folder, the first one while the
    // other still uses it.
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    bool IsMade() const { return !m_folder.IsEmptyPath(); }
    const COrvelDirectoryPath& Folder() const { return m_folder; }

private:
    COrvelDirectoryPath m_folder;
};

// Gives null both for a null object and for one that does not offer the movie interface, so
// callers test the pointer and need no HRESULT. QueryInterface hands over a reference, which goes
// straight into the smart pointer and is released by it.
CComPtr<IFlashAnnotation> MovieOf(IAnnotation4Base* object)
{
    CComPtr<IFlashAnnotation> movie;
    if (object)
        object->QueryInterface(UUID_IFlashAnnotation, reinterpret_cast<void**>(&movie.p));
    return movie;
}

// Whether the file lies below the folder, judged on the resolved paths, so
// that neither ".." nor a symbolic link leads out of it.
bool IsFileInside(const COrvelFilePath& file, const COrvelDirectoryPath& folder)
{
    // The folder has to exist before it is asked about the file, so a folder that is gone admits
    // nothing.
    return folder.DirectoryExists() && folder.HoldsFile(file);
}

// One name for a folder inside the package: not empty, no separator, not a
// step up or in place.
bool IsPlainName(const CAtlString& name)
{
    if (name.IsEmpty() || name == L"." || name == L"..")
        return false;
    // Both kinds of separator are refused. "images" passes, while "images/big", "images\big", ".."
    // and an empty name do not.
    return name.Find(L'/') < 0 && name.Find(L'\\') < 0;
}

} // namespace

// --- Making objects ------------------------------------------------------------------

HRESULT CEnhancedFlashLayer::CreateTextAnnotation(CAtlString const& text, CComPtr<IAnnotation4Base>& object)
{
    // Without a host or a document the folder stays null and the text object is still tried,
    // unlike in CreateAnnotationFromFile, which cannot work without the folder.
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    ITempFileManager* folder = document ? document->GetTempFileManager() : nullptr;
    // The document owns its working folder; the tools only borrow it.
    boost::shared_ptr<ITempFileManager> borrowed(folder, [](ITempFileManager*) {});
    // The prototype is made only to read the font of the text tool from it. Without a tool manager
    // there is no prototype, and the helper gets a null font instead.
    CComPtr<IAnnotation4Base> prototype =
        m_toolManager ? m_toolManager->CreateTextPrototype(borrowed) : CComPtr<IAnnotation4Base>();
    CFontInfoProp font(kFontProperty);
    if (prototype)
        prototype->GetProperty(&font);
    object = CTextHelper::CreateTextAnnotation(text, prototype ? &font.m_value : nullptr, folder, kTextBoxWidth,
                                               kTextBoxHeight, true);
    return object ? S_OK : E_FAIL;
}

// Turns a file into page objects through the document's temporary file manager and returns the
// first of them. On success the caller owns one reference. On each failure after the pointer check
// the result is null, so a caller may test either the HRESULT or the object.
HRESULT CEnhancedFlashLayer::CreateAnnotationFromFile(COrvelFilePath const& path, IAnnotation4Base** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!path.FileExists())
        return E_INVALIDARG;
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    ITempFileManager* folder = document ? document->GetTempFileManager() : nullptr;
    if (!folder)
        return E_INVALIDARG;
    COrvelFilePathArray files;
    files.Add(path);
    CAnnotationArray objects;
    folder->CreateAnnotationsOnFiles(files, objects);
    // An import may succeed formally and still yield nothing, so the list and its first entry are
    // both tested before the entry is used.
    if (objects.GetCount() == 0 || !objects[0])
        return E_INVALIDARG;
    *object = objects[0];
    (*object)->AddRef();
    return S_OK;
}

// Prepares the text and the two folders, then leaves the rest to PackAndImportSVG. A player id
// without a movie on the page is no error here: the movie folder stays empty, and the import fails
// only if the SVG names a resource.
HRESULT CEnhancedFlashLayer::CreateAnnotationFromSVG(CAtlString const& svg, IAnnotation4Base** object, int playerId)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;

    // Movies write character-data sections with braces, which survive the
    // bridge's own XML; a text that starts with one is taken as it is.
    CAtlString text(svg);
    // Find gives -1 when there is no marker and 0 when the text begins with one, and both are left
    // alone. For example, "<svg>{![CDATA[a]]}</svg>" has its marker at 5 and becomes
    // "<svg><![CDATA[a]]></svg>".
    if (text.Find(L"{![CDATA[") > 0) {
        text.Replace(L"{![CDATA[", L"<![CDATA[");
        text.Replace(L"]]}", L"]]>");
    }
    const CAtlStringA utf8(text.GetString());

    // Resources are copied only from the movie's own folder: a movie that is
    // not on the page has none.
    COrvelDirectoryPath movieFolder;
    CComPtr<IAnnotation4Base> movieObject = GetFlashAnnotationByTarget(playerId);
    if (movieObject) {
        CComPtr<IDropTargetAnnotation> target;
        const HRESULT hr = movieObject->QueryInterface(UUID_IDropTargetAnnotation, reinterpret_cast<void**>(&target.p));
        // A success code with a null pointer has to become an error too, or the caller would read
        // S_OK with no object made.
        if (FAILED(hr) || !target)
            return FAILED(hr) ? hr : E_NOINTERFACE;
        target->getTempDir(&movieFolder);
    }

    // The scratch folder lives until this method returns, which is after the import. The package
    // must not be needed at its scratch path any later than that.
    CScratchFolder scratch;
    if (!scratch.IsMade())
        return E_FAIL;
    return PackAndImportSVG(utf8, movieFolder, scratch.Folder(), object);
}

// Builds a package folder from the SVG, zips it and imports the zip as a file. Top-level elements
// go into page0.svg, and the resources named in "defs" are copied into subfolders beside it. Any
// early return leaves half-built files behind, which go when the caller's scratch folder does.
HRESULT CEnhancedFlashLayer::PackAndImportSVG(CAtlStringA const& utf8, const COrvelDirectoryPath& movieFolder,
                                              const COrvelDirectoryPath& scratch, IAnnotation4Base** object)
{
    // The package gets a subfolder of its own, so that the zip file written later into the scratch
    // folder does not lie within the folder being zipped.
    COrvelDirectoryPath work(scratch);
    work.AddDirectoryToPath(L"AnnCreator");
    if (!CDirectoryManipulator::CreateDirectory(work))
        return E_FAIL;

    TiXmlDocument document;
    document.Parse(utf8.GetString());
    if (document.Error())
        return E_FAIL;
    CAtlArray<TiXmlElement*> children;
    if (FAILED(CXMLElementReader::GetChildNodes(document.RootElement(), children)))
        return E_FAIL;

    CAtlStringA body;
    for (size_t i = 0; i < children.GetCount(); ++i) {
        TiXmlElement* child = children[i];
        // A "defs" element is never copied to the page itself. Its "resource" children say which
        // files to bring along, and anything else inside it is dropped.
        if (child->ValueStr() != "defs") {
            CAtlStringA xml;
            const HRESULT hr = CXMLElementReader::GetNodeXML(child, xml);
            if (FAILED(hr))
                return hr;
            body += xml;
            continue;
        }
        for (TiXmlElement* resource = child->FirstChildElement(); resource;
             resource = resource->NextSiblingElement()) {
            if (CAtlStringA(resource->Value()).CompareNoCase("resource") != 0)
                continue;
            CAtlString folderName;
            CAtlString href;
            // Both attributes are required: if either cannot be read, the whole import ends with
            // that error. The second is read only after the first succeeded, so hr holds the first
            // failure.
            HRESULT hr = CXMLElementReader::GetTextAttributeFromNodeW(resource, "galleryitemfolder", folderName);
            if (SUCCEEDED(hr))
                hr = CXMLElementReader::GetTextAttributeFromNodeW(resource, "xlink:href", href);
            if (FAILED(hr))
                return hr;
            // A resource may only come from inside the movie's folder and
            // go into one folder of the package.
            if (movieFolder.IsEmptyPath() || !IsPlainName(folderName))
                return E_ACCESSDENIED;
            const COrvelFilePath source(movieFolder.GetDirectoryPathString() + L"\\" + href);
            // The href is the movie's own text and may contain "..", so the joined path is checked
            // before anything is copied from it.
            if (!IsFileInside(source, movieFolder))
                return E_ACCESSDENIED;
            // A fresh copy of the work path for each resource, because AddDirectoryToPath changes
            // the path it is called on. Reusing one variable would nest the second folder in the
            // first.
            COrvelDirectoryPath targetFolder(work);
            targetFolder.AddDirectoryToPath(folderName);
            CDirectoryManipulator::CreateDirectory(targetFolder);
            // Only the file name of the source is kept, so any subfolders in the href do not
            // appear in the package: "pics/a.png" for the folder "images" ends up as
            // "images/a.png".
            CFileManipulator::CopyFileTo(source, targetFolder.CreateFilePath(source.GetFileName()), false);
        }
    }

    // The children get a new bare root, so attributes on the movie's own root element do not reach
    // the page: <svg width="9"><g/></svg> is written as <svg><g/></svg>.
    const CAtlStringA page = CAtlStringA("<svg>") + body + CAtlStringA("</svg>");
    HRESULT hr = CFileManipulator::WriteAsciiStringToFile(work.CreateFilePath(L"page0.svg"), page.GetString(),
                                                          static_cast<unsigned long>(page.GetLength()));
    if (FAILED(hr))
        return hr;
    const COrvelFilePath package = scratch.CreateFilePath(L"dropped.galleryitem");
    if (!CZipHelper::ZipFolderToFile(work, package))
        return E_FAIL;
    return CreateAnnotationFromFile(package, object);
}

// Clips the area to the stage and returns false when nothing is left. In the area, left and top
// are a position, but right and bottom are used as width and height, not as the opposite corner.
bool CEnhancedFlashLayer::CaptureAreaWithinMovie(IAnnotation4Base* movieObject, IFlashAnnotation* movie, tagRECT area,
                                                 RectF& stage) const
{
    // The movie names four unchecked numbers and the capture makes a
    // picture of that size: only what lies on the stage is taken.
    RectF bounds;
    if (!movieObject || !movie)
        return false;
    movieObject->get_RawPosition(&bounds);
    // Converting the point (1, 1) gives the document units per stage unit, and dividing the
    // movie's bounds by it gives the stage size. With bounds 400 wide and a unit of 0.5 the stage
    // is 800 wide. A unit of zero or less cannot be divided by, so the bounds are then taken as
    // they are.
    const PointF unit = movie->ConvertFlashPointToDocPoint(1.0f, 1.0f, RawZoom(), false, false);
    const double stageWidth = unit.X > 0.0f ? bounds.Width / unit.X : bounds.Width;
    const double stageHeight = unit.Y > 0.0f ? bounds.Height / unit.Y : bounds.Height;
    const double left = std::min(std::max(0.0, static_cast<double>(area.left)), stageWidth);
    const double top = std::min(std::max(0.0, static_cast<double>(area.top)), stageHeight);
    // The width is limited by what remains to the right of the clamped left. On a stage 800 wide,
    // left 700 and width 300 give 100, and left 900 is clamped to 800 and gives 0, which the next
    // test refuses. The sums are done in double, so large 32-bit values cannot overflow.
    const double width = std::min(static_cast<double>(area.right), stageWidth - left);
    const double height = std::min(static_cast<double>(area.bottom), stageHeight - top);
    if (!(width > 0.0) || !(height > 0.0))
        return false;
    stage = RectF(static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                  static_cast<float>(height));
    return true;
}

// Resolves a file URL from a movie to a path, or to an empty path when the URL does not parse, the
// movie is not on the page, or the file lies outside the movie's folder. It does not test that the
// file exists; InjectXML does that.
COrvelFilePath CEnhancedFlashLayer::MovieFileFromURL(int playerId, CAtlString const& url)
{
    COrvelFilePath path;
    if (!path.createFromFileURL(url))
        return COrvelFilePath();
    CComPtr<IAnnotation4Base> movieObject = GetFlashAnnotationByTarget(playerId);
    CComPtr<IDropTargetAnnotation> target;
    if (movieObject)
        movieObject->QueryInterface(UUID_IDropTargetAnnotation, reinterpret_cast<void**>(&target.p));
    if (!target)
        return COrvelFilePath();
    COrvelDirectoryPath movieFolder;
    target->getTempDir(&movieFolder);
    // A movie may hand over its own files, never any other file of the user.
    if (!IsFileInside(path, movieFolder))
        return COrvelFilePath();
    return path;
}

// --- Placement -----------------------------------------------------------------------

void CEnhancedFlashLayer::AddOnTop(IAnnotation4Base* object)
{
    INotePageController* controller = Controller();
    INotePageModel* model = Model();
    if (!controller || !model)
        return;
    // The object needs its id from the master list before it can be put in the foreground. The
    // position is one past the present count, so on a page with 5 objects it asks for 6.
    const ANNOTATION_ID id = controller->AddToMasterList(object, true);
    const unsigned count = model->GetForegroundAnnotationCount();
    // What the page has no room for stays off it; the user is told.
    static_cast<void>(controller->AddToForeground(id, count + 1, nullptr, POINTER_ID(-1)));
}

// Gives the object the movie's rotation, converts the area from stage to document units, keeps it
// on the page and adds it on top. The centre is converted rather than the corner, and the box is
// then laid out around it.
void CEnhancedFlashLayer::TranslateInjectedAnnotation(IAnnotation4Base* object, IAnnotation4Base* movieObject,
                                                      RectF area)
{
    CComPtr<IFlashAnnotation> movie = MovieOf(movieObject);
    if (!movie || !object)
        return;
    object->put_Rotation(movieObject->get_Rotation(), nullptr);

    const float zoom = RawZoom();
    const PointF centre = movie->ConvertFlashPointToDocPoint(area.X + area.Width * 0.5f,
                                                             area.Y + area.Height * 0.5f, zoom, true, true);
    const PointF size = movie->ConvertFlashPointToDocPoint(area.Width, area.Height, zoom, false, true);
    float left = centre.X - size.X * 0.5f;
    // The right edge is corrected before the left, so the left wins for an object wider than the
    // page. A width of 200 centred at 750 moves from 650 to 600; a width of 1000 would get -200
    // and ends at 0. Downwards there is no limit, only the top is held at 0.
    if (left > kPageWidth - size.X)
        left = kPageWidth - size.X;
    if (left < 0.0f)
        left = 0.0f;
    float top = centre.Y - size.Y * 0.5f;
    if (top < 0.0f)
        top = 0.0f;
    object->put_RawPosition(RectF(left, top, size.X, size.Y));
    AddOnTop(object);
}

// --- The injection component's messages -------------------------------------------------

void CEnhancedFlashLayer::InjectText(int playerId, int x, int y, CAtlString text)
{
    CComPtr<IAnnotation4Base> object;
    CreateTextAnnotation(text, object);
    CComPtr<IAnnotation4Base> movieObject = GetFlashAnnotationByTarget(playerId);
    // The object is made before the movie is looked up. If either is missing nothing is placed,
    // and the smart pointer lets go of the object.
    if (!object || !movieObject)
        return;
    RectF bounds;
    object->get_RawPosition(&bounds);
    TranslateInjectedAnnotation(object, movieObject,
                                RectF(static_cast<float>(x), static_cast<float>(y), bounds.Width, bounds.Height));
}

void CEnhancedFlashLayer::InjectXML(int playerId, int x, int y, CAtlString type, CAtlString data)
{
    CComPtr<IAnnotation4Base> object;
    // The type is compared without regard to case. Any other type leaves the object null, and the
    // message then ends without effect. The results of the two imports are not read, since a
    // failure also leaves the object null.
    if (type.CompareNoCase(L"svg") == 0) {
        CreateAnnotationFromSVG(data, &object.p, playerId);
    } else if (type.CompareNoCase(L"file") == 0) {
        const COrvelFilePath path = MovieFileFromURL(playerId, data);
        if (!path.IsEmptyPath() && path.FileExists())
            CreateAnnotationFromFile(path, &object.p);
    }
    CComPtr<IAnnotation4Base> movieObject = GetFlashAnnotationByTarget(playerId);
    if (!object || !movieObject)
        return;
    RectF bounds;
    object->get_RawPosition(&bounds);
    // The object's own width and height are passed as stage units, so they are scaled with the
    // movie like the position.
    TranslateInjectedAnnotation(object, movieObject,
                                RectF(static_cast<float>(x), static_cast<float>(y), bounds.Width, bounds.Height));
}

// Takes a picture of part of the stage and puts it on the page. The area says what is captured,
// while x and y say where the picture goes.
void CEnhancedFlashLayer::InjectScreenSnapper(int playerId, int x, int y, tagRECT area)
{
    CComPtr<IAnnotation4Base> movieObject = GetFlashAnnotationByTarget(playerId);
    CComPtr<IFlashAnnotation> movie = MovieOf(movieObject);
    if (!movie)
        return;
    RectF stage;
    if (!CaptureAreaWithinMovie(movieObject, movie, area, stage))
        return;
    COrvelFilePath capture;
    if (FAILED(movie->GetFlashScreenSnapper(stage, capture, RawZoom())))
        return;
    CComPtr<IAnnotation4Base> object;
    const HRESULT hr = CreateAnnotationFromFile(capture, &object.p);
    // The import keeps its own copy; the capture is ours to remove either way.
    if (!capture.IsEmptyPath())
        CFileManipulator::DeleteFile(capture);
    if (FAILED(hr) || !object)
        return;
    // The size is that of the clipped area and not of the imported picture, so the picture covers
    // as much of the page as the part of the stage it shows.
    TranslateInjectedAnnotation(object, movieObject,
                                RectF(static_cast<float>(x), static_cast<float>(y), stage.Width, stage.Height));
}
