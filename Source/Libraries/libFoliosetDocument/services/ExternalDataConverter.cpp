// The intake side of the converter: set-up from a clipboard view or a file
// list, reading the program's own forms, and making and placing objects.
#include "ExternalDataConverter.h"

#include <cstdlib>

#include <tinyxml.h>

#include "AnnProp.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "IAnnotation4Base.h"
#include "ICrossPlatformClipboard.h"
#include "ITempFileManager.h"
#include "IToolManager.h"
#include "XMLHelper.h"
#include "annotationhelper.h"
#include "utf8utils.h"

namespace {

// Right limit for placed objects. GetAnnotations shifts an object left when its right edge would
// pass it, and scales only objects that end before it.
const float kPageWidth = 800.0f;
const PROPERTYID kColour = 1;
// Longest full path, in characters, that GatheringTarget hands out without shortening the name; a
// path of exactly this length still passes.
const int kLongestPath = 259;
// Attempts at a free shortened name before the file is left out.
const int kShortNameAttempts = 100;

// One installer shared by all converters. As a function-local static it is built on first use, so
// it is ready even when another file's static set-up calls the setter. It is returned by reference
// because the setter assigns through it.
GalleryCollectionInstaller& Installer()
{
    static GalleryCollectionInstaller installer;
    return installer;
}

void Position(IAnnotation4Base* object, float& left, float& top, float& right, float& bottom)
{
    // Zeroed first, so a call that fills in nothing leaves zeros for the callers' arithmetic
    // rather than stack values. The object itself must not be null.
    left = top = right = bottom = 0.0f;
    object->get_RawPosition(&left, &top, &right, &bottom);
}

CRect RawBounds(const CAnnotationArray& objects)
{
    return objects.IsEmpty() ? CRect(0, 0, 0, 0) : objects.GetArrayBoundingRect(ANNOTATIONS_BOUNDS_RAW, 1.0f);
}

void MoveBy(IAnnotation4Base* object, float dx, float dy)
{
    float left, top, right, bottom;
    Position(object, left, top, right, bottom);
    // Both corners shift by the same amount, so width and height are kept.
    object->put_RawPosition(left + dx, top + dy, right + dx, bottom + dy, true);
}

// Objects made from rich text, tables or equations start at 0,0.
void MoveToOrigin(CAnnotationArray& objects)
{
    // Measured once, before anything moves, so the set travels as a whole and keeps its inner
    // distances. With a top left corner at 40,25 every object moves by -40,-25.
    const CRect bounds = RawBounds(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (objects[i])
            MoveBy(objects[i], float(-bounds.left), float(-bounds.top));
}

void Append(CAnnotationArray& to, const CAnnotationArray& from)
{
    // Null entries are carried over too, which is why loops over m_objects test each pointer.
    for (size_t i = 0; i < from.GetCount(); ++i)
        to.Add(from[i]);
}

HRESULT Parse(const CAtlStringA& text, boost::shared_ptr<TiXmlDocument>& document)
{
    document.reset(new TiXmlDocument);
    const HRESULT hr = TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.GetString());
    if (FAILED(hr))
        return hr;
    // Text without a root element counts as a failure, so after a success callers use
    // RootElement() without testing it.
    return document->RootElement() ? S_OK : E_FAIL;
}

// The list is the program's own: its items are the gallery-item files that
// copies write into the program's temporary-file folder. Any other path
// would let clipboard data pull a file of the user's choosing into a page.
bool IsOwnGalleryItem(const COrvelFilePath& file)
{
    // Lower-cased so that the extension matches in any case; the folder test must hold as well.
    CAtlString extension = file.GetFileExtension();
    extension.MakeLower();
    return extension == L".galleryitem" &&
           file.GetDirectoryPath().IsSubdirectoryOf(COrvelDirectoryPath::GetTempFileDirectoryPath());
}

// The pen tool's colour for a pasted compass, when the tool manager has one.
void TakePenColour(IAnnotation4Base* compass)
{
    if (!pGlobalToolManager)
        return;
    CColorProp colour(kColour, ULONG(-2));
    // The colour is put only when the tool manager answers for the pen; otherwise the compass
    // keeps the one it came with.
    if (SUCCEEDED(pGlobalToolManager->GetToolProperty(&colour, TOOL_PEN)))
        compass->PutProperty(colour);
}

} // namespace

void CExternalDataConverter::SetGalleryCollectionInstaller(const GalleryCollectionInstaller& installer)
{
    Installer() = installer;
}

const GalleryCollectionInstaller& CExternalDataConverter::GetGalleryCollectionInstaller()
{
    return Installer();
}

// --- Life --------------------------------------------------------------------------------

CExternalDataConverter::CExternalDataConverter() : CExternalDataConverter(false, 0, 0)
{
}

// m_ownData starts false and turns true only when the program's own objects or gallery items have
// been read; the cascade in GetAnnotations depends on it. m_setupResult keeps its starting value
// until InitializeToFolder stores the outcome of reading the clipboard.
CExternalDataConverter::CExternalDataConverter(bool flag, unsigned long soundCapabilities,
                                               unsigned long videoCapabilities)
    : m_ownData(false), m_setupResult(1), m_pointer(POINTER_ID(-1)), m_flag(flag),
      m_soundCapabilities(soundCapabilities), m_videoCapabilities(videoCapabilities), m_has3DFiles(false)
{
}

// The converter owns its work folder, even one that came from the manager's staging path, and
// deletes it with all it holds. The paths gathered in m_files lie in that folder, so objects have
// to be made from them while the converter lives.
CExternalDataConverter::~CExternalDataConverter()
{
    // An empty path means no folder was set. The two general folders are spared because they hold
    // more than this converter's files.
    if (m_workFolder.IsEmptyPath() || m_workFolder.IsEqualPath(COrvelDirectoryPath::GetTempDirectoryPath()) ||
        m_workFolder.IsEqualPath(COrvelDirectoryPath::GetORVELDirectoryPath()))
        return;
    CDirectoryManipulator::RemoveAllFilesAndSubDirectories(m_workFolder);
    CDirectoryManipulator::RemoveDirectory(m_workFolder);
}

void CExternalDataConverter::UseWorkFolder(const COrvelDirectoryPath& folder)
{
    // From here on the destructor deletes this folder, so the caller must pass one that the
    // converter may own.
    m_workFolder = folder;
    CDirectoryManipulator::CreateDirectory(m_workFolder);
}

// --- Set-up -------------------------------------------------------------------------------

HRESULT CExternalDataConverter::InitializeToFolder(const COrvelDirectoryPath& folder,
                                                   ICrossPlatformClipboard* clipboard, IFileConverter* fileConverter,
                                                   const boost::shared_ptr<SDImage>& soundImage,
                                                   ICommandUiDelegate* uiDelegate, CAnnotationArray& annotations)
{
    // The folder comes first because reading the clipboard may copy files into it. Conversion
    // comes after reading because it works on what was gathered.
    UseWorkFolder(folder);
    m_soundImage = soundImage;
    // Kept rather than returned at once: the clipboard still has to be released, and the
    // conversion steps run even after a failed read.
    m_setupResult = PreProcessClipboard(clipboard);
    // Uses up the caller's reference: the caller must not touch the clipboard afterwards unless it
    // holds another one.
    if (clipboard)
        clipboard->Release();
    ConvertFilesThatNeedConversion(fileConverter);
    if (uiDelegate)
        ConvertFilesThatNeedImageCompression(uiDelegate, annotations);
    return m_setupResult;
}

HRESULT CExternalDataConverter::InitializeToTempFileManager(const boost::shared_ptr<ITempFileManager>& manager,
                                                            ICrossPlatformClipboard* clipboard,
                                                            IFileConverter* fileConverter,
                                                            ICommandUiDelegate* uiDelegate,
                                                            CAnnotationArray& annotations, bool)
{
    // Must be set before InitializeToFolder runs: PreProcessClipboard makes objects from clipboard
    // data only when there is a manager, and otherwise looks for files alone.
    m_manager = manager;
    if (clipboard)
        clipboard->AttachTempFileManager(manager);
    // Without a manager the work folder is an empty path, which the destructor leaves alone.
    const COrvelDirectoryPath staging = manager ? COrvelDirectoryPath(manager->GetStagingAreaPath())
                                                : COrvelDirectoryPath();
    return InitializeToFolder(staging, clipboard, fileConverter, boost::shared_ptr<SDImage>(), uiDelegate,
                              annotations);
}

// For callers that hold a plain pointer. The shared pointer made here has a deleter that does
// nothing, so the manager survives when the last copy goes; it must outlive this converter.
HRESULT CExternalDataConverter::InitializeToTempFileManager(ITempFileManager* manager,
                                                            ICrossPlatformClipboard* clipboard,
                                                            IFileConverter* fileConverter,
                                                            ICommandUiDelegate* uiDelegate,
                                                            CAnnotationArray& annotations, bool flag)
{
    // The document outlives the converter made for one of its operations.
    const boost::shared_ptr<ITempFileManager> lent =
        manager ? boost::shared_ptr<ITempFileManager>(manager, [](ITempFileManager*) {})
                : boost::shared_ptr<ITempFileManager>();
    return InitializeToTempFileManager(lent, clipboard, fileConverter, uiDelegate, annotations, flag);
}

HRESULT CExternalDataConverter::InitializeToTempFileManager(const boost::shared_ptr<ITempFileManager>& manager,
                                                            COrvelFilePathArray& files, IFileConverter* fileConverter,
                                                            ICommandUiDelegate* uiDelegate,
                                                            CAnnotationArray& annotations)
{
    m_manager = manager;
    UseWorkFolder(manager ? COrvelDirectoryPath(manager->GetStagingAreaPath()) : COrvelDirectoryPath());
    m_has3DFiles = false;
    m_3DFiles.RemoveAll();
    for (size_t i = 0; i < files.GetCount(); ++i) {
        // 3D files are neither copied nor converted. Their original paths are kept, so the files
        // must still be there when GetAnnotations makes the models.
        if (is3DFileHandled(files[i])) {
            m_3DFiles.Add(files[i]);
            m_has3DFiles = true;
            continue;
        }
        const COrvelFilePath target = GatheringTarget(files[i]);
        // No free name was found: the file is left out, and the set-up still succeeds with the
        // others.
        if (target.IsEmptyPath())
            continue;
        // Conversion and object making then work on the copy and not on the file the user chose.
        CFileManipulator::CopyFileTo(files[i], target, false);
        m_files.Add(target);
    }
    ConvertFilesThatNeedConversion(fileConverter);
    if (uiDelegate)
        ConvertFilesThatNeedImageCompression(uiDelegate, annotations);
    return S_OK;
}

// A free name in the work folder; a path too long for the file systems the
// documents travel to gets a shortened name with a bracketed number.
COrvelFilePath CExternalDataConverter::GatheringTarget(const COrvelFilePath& file) const
{
    COrvelFilePath target = m_workFolder.CreateTempFileNameInDirectory(file.GetBaseFileName(), file.GetFileExtension());
    if (target.GetFilePathString().GetLength() <= kLongestPath)
        return target;
    // Half of the name's length is kept, measured once. A base name of 200 characters gives 100,
    // and with 4321 drawn the new name is those 100 characters followed by "(4321)".
    const int keep = target.GetBaseFileName().GetLength() / 2;
    CAtlString base = file.GetBaseFileName();
    for (int attempt = 0; attempt < kShortNameAttempts; ++attempt) {
        // The first round does the cutting; later rounds leave the text as it is and differ only
        // in the random number.
        base = base.Left(keep);
        // A one-character name has nothing left after halving. The loop ends and the unshortened
        // target is judged below.
        if (base.IsEmpty())
            break;
        CAtlString shortened;
        shortened.Format(L"%s(%d)", base.GetString(), std::rand());
        target = m_workFolder.CreateTempFileNameInDirectory(shortened, file.GetFileExtension());
        if (!target.FileExists())
            return target;
    }
    // An empty path tells the caller to skip the file; it is given only when the last candidate is
    // taken.
    return target.FileExists() ? COrvelFilePath() : target;
}

// A narrower reading than PreProcessClipboard: positioned gallery items first, else files. Own
// object XML, tables, rich text and equations are not looked at, and no images are compressed.
HRESULT CExternalDataConverter::InitializeToTempFileManagerForMultiTabs(
    const boost::shared_ptr<ITempFileManager>& manager, ICrossPlatformClipboard* clipboard,
    IFileConverter* fileConverter)
{
    m_manager = manager;
    if (!clipboard)
        return E_INVALIDARG;
    clipboard->AttachTempFileManager(manager);
    UseWorkFolder(manager ? COrvelDirectoryPath(manager->GetStagingAreaPath()) : COrvelDirectoryPath());
    m_soundImage.reset();
    if (clipboard->HasPositionedGalleryItems()) {
        const HRESULT read = ReadPositionedGalleryItems(clipboard);
        if (!m_ownData)
            return read;
        // False leaves m_pointer at its starting value; the source file, source page and tag ids
        // are still taken.
        ReadOwnCompanions(clipboard, false);
        clipboard->Release();
        ConvertFilesThatNeedConversion(fileConverter);
        return read;
    }
    if (clipboard->HasFiles()) {
        CopyClipboardFiles(clipboard);
        clipboard->Release();
        ConvertFilesThatNeedConversion(fileConverter);
    }
    // Also reached when the clipboard offers neither form; the converter then simply has nothing
    // to make objects from.
    return S_OK;
}

HRESULT CExternalDataConverter::InitializeToFiles(COrvelFilePathArray& files, const COrvelDirectoryPath& folder,
                                                  IFileConverter* fileConverter,
                                                  const boost::shared_ptr<SDImage>& soundImage)
{
    // This path sets no manager, and GetAnnotations makes objects from m_files only when there is
    // one. 3D files are copied here like any others.
    UseWorkFolder(folder);
    m_soundImage = soundImage;
    for (size_t i = 0; i < files.GetCount(); ++i) {
        const COrvelFilePath copy =
            m_workFolder.CreateTempFileNameInDirectory(files[i].GetBaseFileName(), files[i].GetFileExtension());
        CFileManipulator::CopyFileTo(files[i], copy, false);
        m_files.Add(copy);
    }
    ConvertFilesThatNeedConversion(fileConverter);
    return S_OK;
}

// --- Reading the data ----------------------------------------------------------------------

void CExternalDataConverter::ReadOwnCompanions(ICrossPlatformClipboard* clipboard, bool withPointer)
{
    // Each companion is optional and is asked for before it is fetched, so a missing one leaves
    // its member unchanged.
    if (clipboard->HasSrcFilePathOfOwnAnns())
        clipboard->GetSrcFilePathOfOwnAnns(m_sourceFile);
    if (clipboard->HasSrcPageIDOfOwnAnns())
        clipboard->GetSrcPageIDOfOwnAnns(m_sourcePage);
    if (withPointer && clipboard->HasPointerIDXMLFromMyself())
        m_pointer = clipboard->GetPointerIDFromMyself();
    if (clipboard->HasTagIDsOfAnns())
        clipboard->GetTagIDsOfAnns(m_tagIds);
}

void CExternalDataConverter::CopyClipboardFiles(ICrossPlatformClipboard* clipboard)
{
    CDirectoryManipulator::CreateDirectory(m_workFolder);
    clipboard->CopyFilesToFolder(m_workFolder, m_files);
}

HRESULT CExternalDataConverter::PreProcessClipboard(ICrossPlatformClipboard* clipboard)
{
    if (!clipboard)
        return E_INVALIDARG;
    // The forms are tried in a fixed order and the first that yields something ends the search:
    // own XML, a table, then equations or else rich text and gallery items, and files last.
    // Without a manager only the files remain.
    if (m_manager) {
        if (clipboard->HasAnnotationXMLFromMyself()) {
            CAtlStringA xml;
            HRESULT hr = clipboard->GetAnnotationXMLFromMyself(xml);
            // Once own XML is present, a failure to fetch or parse it ends the reading; the other
            // forms are not tried instead.
            if (FAILED(hr))
                return hr;
            ReadOwnCompanions(clipboard, true);
            boost::shared_ptr<TiXmlDocument> document;
            hr = Parse(xml, document);
            if (FAILED(hr))
                return hr;
            const HRESULT made = m_manager->LoadAnnotationsFromPrivateClipboardFormat(document->RootElement(),
                                                                                     m_objects);
            // Must come before the loop, which asks each object whether it has a parent.
            CAnnotationManipulator::FixUpParentAssociations(m_objects);
            const CRect bounds = RawBounds(m_objects);
            for (size_t i = 0; i < m_objects.GetCount(); ++i) {
                IAnnotation4Base* object = m_objects[i];
                if (!object)
                    continue;
                if (object->GetAnnotationType() == ANNOTATION_COMPASS)
                    TakePenColour(object);
                // Moves the whole set to the origin. With bounds starting at 120,80 an object at
                // 150,100 goes to 30,20. Objects with a parent are not moved here, just as
                // GetAnnotations does not place them.
                if (!object->HasAnnotationParent())
                    MoveBy(object, float(-bounds.left), float(-bounds.top));
            }
            m_ownData = true;
            return made;
        }
        CAnnotationArray made;
        // HTML is tried only when the RTF gives no table. m_ownData stays false for tables, rich
        // text and equations.
        if (clipboard->CreateTableFromRTF(made) || clipboard->CreateTableFromHTML(made)) {
            MoveToOrigin(made);
            Append(m_objects, made);
            return S_OK;
        }
        // With equations on the clipboard, rich text and gallery items are passed over; if the
        // equations cannot be made, the files are tried next.
        if (!clipboard->HasEquations()) {
            if (clipboard->CreateAnnotationsFromRTF(made)) {
                MoveToOrigin(made);
                Append(m_objects, made);
                return S_OK;
            }
            if (clipboard->HasPositionedGalleryItems()) {
                const HRESULT read = ReadPositionedGalleryItems(clipboard);
                if (!m_ownData)
                    return read;
                CAnnotationManipulator::FixUpConnections(m_objects);
                CAnnotationManipulator::FixUpParentAssociations(m_objects);
                return read;
            }
        } else if (clipboard->CreateEquations(made)) {
            MoveToOrigin(made);
            Append(m_objects, made);
            return S_OK;
        }
    }
    if (!clipboard->HasFiles())
        return E_INVALIDARG;
    CDirectoryManipulator::CreateDirectory(m_workFolder);
    const HRESULT copied = clipboard->CopyFilesToFolder(m_workFolder, m_files);
    // A positive result is turned into S_OK. Zero already equals S_OK, and a negative failure code
    // is passed on.
    return copied > 0 ? S_OK : copied;
}

// Each item's objects come from its file; the first is placed at the
// item's x and y. A parse failure makes nothing (own data stays false).
HRESULT CExternalDataConverter::ReadPositionedGalleryItems(ICrossPlatformClipboard* clipboard)
{
    CAtlStringA list;
    const HRESULT read = clipboard->GetPositionedGalleryItems(list);
    boost::shared_ptr<TiXmlDocument> document;
    const HRESULT parsed = Parse(list, document);
    if (FAILED(parsed))
        return parsed;
    // Declared outside the loop: QueryFloatAttribute leaves its target alone when the attribute is
    // missing, so an item without x or y takes the value of the item before it.
    float x = 0.0f, y = 0.0f;
    for (TiXmlElement* item = document->RootElement()->FirstChildElement(); item;
         item = item->NextSiblingElement()) {
        const char* href = item->Attribute("xlink:href");
        if (!href)
            continue;
        item->QueryFloatAttribute("x", &x);
        item->QueryFloatAttribute("y", &y);
        const COrvelFilePath path(MakeWideStringFromUTF8String(CAtlStringA(href)));
        if (!m_manager || !IsOwnGalleryItem(path))
            continue;
        COrvelFilePathArray file;
        file.Add(path);
        CAnnotationArray made;
        m_manager->CreateAnnotationsOnFiles(file, made);
        if (!made.IsEmpty() && made[0]) {
            float left, top, right, bottom;
            Position(made[0], left, top, right, bottom);
            // Position changes, size stays: an object from 10 to 110 with x = 50 then runs from 50
            // to 150. Further objects from the same file keep their places.
            made[0]->put_RawPosition(x, y, x + (right - left), y + (bottom - top), true);
        }
        Append(m_objects, made);
    }
    // Set once the list has been parsed, even if every item was skipped. Callers read it as the
    // sign that parsing worked.
    m_ownData = true;
    return read;
}

// --- Objects -----------------------------------------------------------------------------------

HRESULT CExternalDataConverter::GetAnnotations(CAnnotationArray& out)
{
    // Models come first, and if none can be made the call fails before the other files are tried.
    // The 3D list is then kept, so a later call tries again.
    if (m_has3DFiles && !m_3DFiles.IsEmpty()) {
        CAnnotationArray made;
        if (m_manager)
            m_manager->Create3DAnnotationsOnFileSources(m_3DFiles, made);
        if (made.IsEmpty())
            return E_FAIL;
        // Made once: a second call must not make the models again.
        m_3DFiles.RemoveAll();
        Append(m_objects, made);
    }
    if (!m_files.IsEmpty() && m_manager) {
        CAnnotationArray made;
        m_manager->CreateAnnotationsOnFilesInStagingArea(m_files, made);
        // Files that are gone from the work folder after object making are dropped, so a later
        // call does not ask for them. Walking backwards keeps RemoveAt from shifting entries not
        // yet visited.
        for (size_t i = m_files.GetCount(); i-- > 0;)
            if (!m_files[i].FileExists())
                m_files.RemoveAt(i);
        Append(m_objects, made);
    }
    // Replaces whatever the caller's array held.
    out.SetCount(m_objects.GetCount());
    for (size_t i = 0; i < m_objects.GetCount(); ++i)
        out[i] = m_objects[i];
    return S_OK;
}

HRESULT CExternalDataConverter::GetAnnotations(PointF point, bool center, RectF* bounds, CAnnotationArray& out,
                                               float scale)
{
    const HRESULT hr = GetAnnotations(out);
    if (FAILED(hr))
        return hr;
    // x and y are offsets added to each object's own position, not the place where it ends up.
    float x = point.X;
    float y = point.Y;
    const CRect set = RawBounds(out);
    const float w = float(set.Width());
    const float h = float(set.Height());
    // Centring on 400,300 with a set 200 wide and 100 high gives the offsets 300 and 250.
    if (center) {
        x -= w * 0.5f;
        y -= h * 0.5f;
    }
    // Pulls the set back inside the bounds, the left and top edges being tested first. With bounds
    // from 0 to 800, a set at 0 that is 200 wide and an offset of 700, the right edge would be
    // 900, so the offset becomes 600.
    if (bounds) {
        if (bounds->X > set.left + x)
            x = bounds->X - set.left;
        else if (set.left + x + w > bounds->X + bounds->Width)
            x = bounds->X + bounds->Width - w - set.left;
        if (bounds->Y > set.top + y)
            y = bounds->Y - set.top;
        else if (set.top + y + h > bounds->Y + bounds->Height)
            y = bounds->Y + bounds->Height - h - set.top;
    }
    // Offsets never go below zero. A set 900 wide in those same bounds would get -100 and stays at
    // 0 instead.
    if (x < 0.0f)
        x = 0.0f;
    if (y < 0.0f)
        y = 0.0f;

    // Loose files all made at 0,0 fan out instead of covering each other.
    bool cascade = false;
    if (!center && !m_ownData) {
        if (out.IsEmpty())
            return S_OK;
        cascade = true;
        for (size_t i = 0; i < out.GetCount() && cascade; ++i) {
            float left, top, right, bottom;
            Position(out[i], left, top, right, bottom);
            // A single object away from 0,0 turns the fan off for the whole set.
            cascade = left == 0.0f && top == 0.0f;
        }
    }
    for (size_t i = 0; i < out.GetCount(); ++i) {
        IAnnotation4Base* object = out[i];
        if (!object)
            continue;
        float left, top, right, bottom;
        Position(object, left, top, right, bottom);
        if (cascade) {
            // The steps wrap at different counts so that positions do not soon repeat: object 1
            // moves by 17,19, object 17 by 0,323, and only object 323 is back at 0,0.
            const float dx = float((i % 17) * 17);
            const float dy = float((i % 19) * 19);
            left += dx;
            right += dx;
            top += dy;
            bottom += dy;
        }
        // Position and size shrink together before the offset is added, so the offset itself is
        // not scaled. At scale 2 an object from 100 to 300 becomes 50 to 150. Zero and negative
        // scales are ignored.
        if (scale != 1.0f && scale > 0.0f && right < kPageWidth) {
            left /= scale;
            top /= scale;
            right /= scale;
            bottom /= scale;
        }
        if (object->HasAnnotationParent())
            continue;
        left += x;
        right += x;
        top += y;
        bottom += y;
        // Pushed back with its width kept: 650 to 850 becomes 600 to 800. Only the right edge is
        // treated this way; the bottom has no such limit.
        if (right > kPageWidth) {
            left = left - right + kPageWidth;
            right = kPageWidth;
        }
        object->put_RawPosition(left, top, right, bottom, true);
    }
    return S_OK;
}

void CExternalDataConverter::GetAnnTypes(CAtlArray<ANNOTATION_TYPE>& types)
{
    types.RemoveAll();
    CAnnotationArray objects;
    // Not a mere query: this call makes the pending objects. When it fails, the array stays empty
    // and so does the list of types.
    GetAnnotations(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (objects[i])
            types.Add(objects[i]->GetAnnotationType());
}

void CExternalDataConverter::GetTagIDsOfAnns(std::map<CAtlString, CAtlString>& tagIds)
{
    tagIds = m_tagIds;
}

void CExternalDataConverter::GetSrcPageIDOfOwnAnns(CAtlString& page)
{
    // Emptied first, so the caller does not mistake an old value for an answer when no source page
    // is known.
    page.Empty();
    if (!m_sourcePage.IsEmpty())
        page = m_sourcePage;
}

void CExternalDataConverter::GetSrcFilePathOfOwnAnns(CAtlString& path)
{
    path.Empty();
    if (!m_sourceFile.IsEmpty())
        path = m_sourceFile;
}

bool CExternalDataConverter::isCollectionGalleryItem(const CAnnotationArray& objects)
{
    // The first object that is not null decides for the whole array; an empty array is no
    // collection.
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (objects[i])
            return CAnnotationManipulator::IsCollectionAnnotation(objects[i]);
    return false;
}

HRESULT CExternalDataConverter::BuildBrush(SDBrushConfigure& brush)
{
    // Having nothing to build from is not an error: the brush stays as the caller passed it.
    if (m_files.IsEmpty() || !m_manager)
        return S_OK;
    // Only the first gathered file is used. Afterwards files that no longer exist are dropped, as
    // in GetAnnotations.
    m_manager->CreateBrushOnFileInStagingArea(m_files[0], brush);
    for (size_t i = m_files.GetCount(); i-- > 0;)
        if (!m_files[i].FileExists())
            m_files.RemoveAt(i);
    return S_OK;
}

void CExternalDataConverter::GetAnnIDBeforeConvert(CAtlArray<CAtlString>& ids)
{
    ids.Copy(m_idsBeforeConversion);
}

void CExternalDataConverter::GetAnnIDAfterConver(CAtlArray<CAtlString>& ids)
{
    ids.RemoveAll();
    // The new ids are given only when ids from before the conversion were recorded, as they have
    // meaning only beside those; otherwise the caller gets an empty list.
    if (!m_idsBeforeConversion.IsEmpty())
        ids.Copy(m_idsAfterConversion);
}
