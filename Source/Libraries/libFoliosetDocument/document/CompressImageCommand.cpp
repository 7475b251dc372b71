/*
 * Decides which pictures are worth replacing by smaller copies, and carries the replacement
 * through for inserted files and for whole lists of files. A file passes tests of its type, its
 * byte size and its pixel size; the first page object's type picks the strategy that holds the
 * pixel box and makes the attempt at a smaller file. The insert handler first settles, from the
 * stored preference, the captured flag and the user's answer, whether to reduce at all. The
 * captured flag and the temporary image folder are static, so callers throughout the process share
 * them, and DeleteTempImageFolder has nothing to remove until GetModifiedPathForImageCompression
 * has chosen a folder.
 */
#include "CompressImageCommand.h"

#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "ITempFileManager.h"
#include "PageObjectProperties.h"
#include "Preference.h"
#include "SDImage.h"

#include <QImageReader>

using OrvelOptimizeImage::CCustomCreativePenImageOptimization;
using OrvelOptimizeImage::CDefaultImageOptimization;
using OrvelOptimizeImage::CFillToolImageOptimization;
using OrvelOptimizeImage::CImageOptimization;

namespace {

const wchar_t* const kSettingsKey = L"Folioset\\ImageResolutionSettings";
// What GetFileSize answers for a file it cannot size. As a number it lies above every limit used
// here, so each size test rules it out first; otherwise a missing file would count as a huge
// picture.
const DWORD kUnreadable = 0xFFFFFFFF;
// 1.25 MiB, compared with the bytes per frame and not with the whole file. Unlike the limit of
// MinimumThreshold it cannot be changed by a preference.
const DWORD kAnimatedGifThreshold = 1310720;
const PROPERTYID kImageToken = static_cast<PROPERTYID>(37);
const PROPERTYID kImagePath = static_cast<PROPERTYID>(38);
const PROPERTYID kShowsAnimatedGif = static_cast<PROPERTYID>(36);
// These are compared with the number GetAnnotationType returns, so they must stay in step with the
// values the objects report.
const LONG kTypeShape = 3;
const LONG kTypeGroup = 5;
const LONG kTypeCreativePen = 10;
const LONG kTypeTable = 15;

int ReadSetting(const wchar_t* name, int fallback)
{
    return GetPreferenceInt(PREFERENCE_SCOPE_USER, kSettingsKey, name, fallback, nullptr);
}

// The byte size a file must exceed to count as compressible. The static keeps the first value
// read, so a changed preference takes effect only in the next run of the program. A negative
// setting turns into a very large DWORD, which hardly any file exceeds.
DWORD MinimumThreshold()
{
    static const DWORD threshold = static_cast<DWORD>(ReadSetting(L"ReduceResolutionMinThreshhold", 1310720));
    return threshold;
}

// A null object gives -1, which equals none of the type constants, so callers fall through to
// their default case.
LONG TypeOf(IAnnotation4Base* object)
{
    return object ? static_cast<LONG>(object->GetAnnotationType()) : -1;
}

// The first object speaks for the whole list: a shape followed by a pen stroke is treated as a
// shape. An empty list gives -1, the same as a list that starts with null.
LONG FirstType(const CAnnotationPtrArray& objects)
{
    return objects.IsEmpty() ? -1 : TypeOf(objects[0]);
}

CAtlString LowerExtension(const COrvelFilePath& file)
{
    CAtlString extension = file.GetFileExtension();
    extension.MakeLower();
    return extension;
}

// Width and height as stored, read from the file's header where the format
// tells them there: deciding whether to shrink a picture must not cost
// decoding it, as a save asks that of every picture of the lesson.
void StoredSize(const COrvelFilePath& file, unsigned& width, unsigned& height)
{
    // QImageReader answers with an invalid size when the format does not tell it in the header;
    // only then is the picture opened through SDImage below.
    const QSize size = QImageReader(QString(file.GetFilePathString())).size();
    if (size.isValid()) {
        width = static_cast<unsigned>(size.width());
        height = static_cast<unsigned>(size.height());
        return;
    }
    SDImage image(file.GetFilePathString(), false);
    width = image.GetWidth();
    height = image.GetHeight();
}

// The frame count of the image's first frame dimension; 0 when unreadable.
unsigned FirstDimensionFrames(const COrvelFilePath& file)
{
    if (!file.FileExists())
        return 0;
    SDImage image(file.GetFilePathString(), false);
    // Checked before the list is asked for, as the call below expects room for one dimension and
    // at least one to fill it.
    if (image.GetFrameDimensionsCount() == 0)
        return 0;
    GUID dimension;
    if (FAILED(image.GetFrameDimensionsList(&dimension, 1)))
        return 0;
    return image.GetFrameCount(&dimension);
}

// A null object, or one without the path property, gives a COrvelFilePath made from an empty
// string.
COrvelFilePath PathOfObject(const CComPtr<IAnnotation4Base>& object)
{
    CAtlString path;
    if (object)
        PageObjects::ReadString(object, kImagePath, path);
    return COrvelFilePath(path);
}

} // namespace

// --- Strategies -------------------------------------------------------------

namespace OrvelOptimizeImage {

CImageOptimization::CImageOptimization(bool compressible, const CAtlString& source)
    : m_bCompressible(compressible), m_strSourcePath(source)
{
}

CImageOptimization::~CImageOptimization() {}

// The box of a strategy that sets no limit of its own. Since both sides are -1, even a size of 0
// by 0 exceeds it.
RectF CImageOptimization::getResizingRect() const
{
    return RectF(-1, -1, -1, -1);
}

// Both sides must be strictly larger than the box. With 800 by 600, a picture of 801 by 601
// exceeds it, while 4000 by 600 does not, because its height only equals the limit.
bool CImageOptimization::ExceedsResizingRect(unsigned width, unsigned height) const
{
    const RectF box = getResizingRect();
    return static_cast<float>(width) > box.Width && static_cast<float>(height) > box.Height;
}

HRESULT CImageOptimization::OptimizeImage(const COrvelFilePath&)
{
    boost::shared_ptr<SDImage> source(new SDImage(m_strSourcePath, false));
    (void)getResizingRect();
    return E_FAIL;
}

int CImageOptimization::getCompressionFactor()
{
    static int factor = -1;
    // -1 marks the value as not yet read, so a stored setting of -1 would be read again at every
    // call.
    if (factor == -1)
        factor = ReadSetting(L"ResolutionReductionFactor", 50);
    return factor;
}

CDefaultImageOptimization::CDefaultImageOptimization(bool compressible, const CAtlString& source)
    : CImageOptimization(compressible, source)
{
}

// The inherited box of -1 makes this true for every size, so under this strategy the tests of type
// made earlier decide alone.
bool CDefaultImageOptimization::IsResolutionReductionRequired(unsigned width, unsigned height) const
{
    return ExceedsResizingRect(width, height);
}

CCustomCreativePenImageOptimization::CCustomCreativePenImageOptimization(const CAtlString& source)
    : CImageOptimization(false, source)
{
}

RectF CCustomCreativePenImageOptimization::getResizingRect() const
{
    return RectF(0, 0, 25, 25);
}

bool CCustomCreativePenImageOptimization::IsResolutionReductionRequired(unsigned width, unsigned height) const
{
    return ExceedsResizingRect(width, height);
}

CFillToolImageOptimization::CFillToolImageOptimization(bool compressible, const CAtlString& source)
    : CImageOptimization(compressible, source)
{
}

RectF CFillToolImageOptimization::getResizingRect() const
{
    return RectF(0, 0, 800, 600);
}

bool CFillToolImageOptimization::IsResolutionReductionRequired(unsigned width, unsigned height) const
{
    return ExceedsResizingRect(width, height);
}

} // namespace OrvelOptimizeImage

// --- The command ------------------------------------------------------------

namespace OrvelCompressImage {

CAtlString CCompressImageCommand::m_strTempImageDirectoryPath;
bool CCompressImageCommand::m_bIsImageCaptured = false;
const CAtlString CCompressImageCommand::IMAGE_FOLDER(L"images");

// The cast gives null when the delegate does not also offer the compression questions; the
// handlers then act as if the user had cancelled. The const is cast away because the questions are
// not const methods.
CCompressImageCommand::CCompressImageCommand(const ICommandUiDelegate* delegate)
    : m_pUiDelegate(dynamic_cast<ICompressImageCommandUiDelegate*>(const_cast<ICommandUiDelegate*>(delegate)))
{
}

CCompressImageCommand::~CCompressImageCommand() {}

// Goes by the extension, in any letter case, and not by the content. Only a .gif is opened, to
// count its frames, since an animated one would lose its movement in a still copy.
bool CCompressImageCommand::IsCompressibleImageType(const COrvelFilePath& file)
{
    const CAtlString extension = LowerExtension(file);
    if (extension == L".gif")
        return !IsAnimatedGif(file);
    return extension == L".jpg" || extension == L".jpeg" || extension == L".png" || extension == L".bmp" ||
           extension == L".tiff" || extension == L".tif";
}

// Takes the animation from the object's own property, so unlike the overload for files it never
// opens the picture.
bool CCompressImageCommand::IsCompressibleImageType(const CComPtr<IAnnotation4Base>& object)
{
    const CAtlString extension = LowerExtension(PathOfObject(object));
    if (extension == L".gif")
        return !IsAnimatedGif(object);
    return extension == L".jpg" || extension == L".jpeg" || extension == L".png" || extension == L".bmp" ||
           extension == L".tiff" || extension == L".tif";
}

// An unreadable or missing file has 0 frames and therefore counts as not animated.
bool CCompressImageCommand::IsAnimatedGif(const COrvelFilePath& file)
{
    return FirstDimensionFrames(file) > 1;
}

bool CCompressImageCommand::IsAnimatedGif(const CComPtr<IAnnotation4Base>& object)
{
    bool animated = false;
    if (object)
        PageObjects::ReadBool(object, kShowsAnimatedGif, animated);
    return animated;
}

// Needs a readable size above the minimum and a suitable type. A GIF must also pass the fixed
// limit per frame, so lowering the minimum by preference to 500000 lets a JPEG of 600000 bytes
// through but not a GIF of that size.
bool CCompressImageCommand::ImageIsCompressible(const COrvelFilePath& file)
{
    const DWORD size = file.GetFileSize();
    if (size == kUnreadable || size <= MinimumThreshold())
        return false;
    bool compressible = IsCompressibleImageType(file);
    if (LowerExtension(file) == L".gif")
        compressible = compressible && IsAnimatedGIFCompressible(file);
    return compressible;
}

bool CCompressImageCommand::ImageIsCompressible(const CComPtr<IAnnotation4Base>& object)
{
    const DWORD size = PathOfObject(object).GetFileSize();
    return size != kUnreadable && size > MinimumThreshold() && IsCompressibleImageType(object);
}

// Judges the average size of a frame. A GIF of 4000000 bytes with 4 frames has 1000000 per frame
// and stays below 1310720; with 2 frames it has 2000000 and passes. The test for 0 frames avoids a
// division by zero and takes the file as one frame.
bool CCompressImageCommand::IsAnimatedGIFCompressible(const COrvelFilePath& file)
{
    const DWORD size = file.GetFileSize();
    if (size == kUnreadable)
        return false;
    const unsigned frames = FirstDimensionFrames(file);
    return (frames == 0 ? size : size / frames) > kAnimatedGifThreshold;
}

bool CCompressImageCommand::IsImageFileExceedsUpperThreshold(const COrvelFilePath& file)
{
    if (file.IsEmptyPath() || !file.FileExists())
        return false;
    const DWORD size = file.GetFileSize();
    // True from 5242880 bytes, exactly 5 MiB, upwards. The byte size comes first because it spares
    // reading the picture's dimensions.
    if (size != kUnreadable && size > 5242879)
        return true;
    unsigned width = 0, height = 0;
    StoredSize(file, width, height);
    // One side of 5000 pixels or more is enough here, whereas the strategies' boxes need both
    // sides to be larger.
    return width > 4999 || height > 4999;
}

// Can only keep or withdraw a permission to ask: when *allowed comes in false, or the list is
// empty, it stays as it was. Otherwise it ends true as soon as one object is null or has a type
// with a bit outside the mask. With the mask 10 (binary 1010), type 10 fits and gives no question,
// while type 3 (0011) has bit 1 outside it and lets the question stand.
void CCompressImageCommand::IsPopUpDialogAllowedForAnn(const CAnnotationPtrArray& objects, unsigned long typeMask,
                                                       bool* allowed)
{
    if (!allowed || !*allowed || objects.IsEmpty())
        return;
    *allowed = false;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (!objects[i]) {
            *allowed = true;
            return;
        }
        const unsigned long type = static_cast<unsigned long>(TypeOf(objects[i]));
        if ((type & typeMask) != type) {
            *allowed = true;
            return;
        }
    }
}

boost::shared_ptr<CImageOptimization>
CCompressImageCommand::CreateImageOptimzationStrategy(const CAnnotationPtrArray& objects, bool compressible,
                                                      const COrvelFilePath& file)
{
    const CAtlString source = file.GetFilePathString();
    switch (FirstType(objects)) {
    case kTypeCreativePen:
        // A pen's strategy takes no compressible flag; its constructor fixes it to false.
        return boost::shared_ptr<CImageOptimization>(new CCustomCreativePenImageOptimization(source));
    case kTypeShape:
    case kTypeTable:
        return boost::shared_ptr<CImageOptimization>(new CFillToolImageOptimization(compressible, source));
    default:
        return boost::shared_ptr<CImageOptimization>(new CDefaultImageOptimization(compressible, source));
    }
}

// Compares the stored pixel size with the box of the strategy for these objects. The flag passed
// as compressible is false because the size test does not read it.
bool CCompressImageCommand::IsResolutionReductionRequired(const CAnnotationPtrArray& objects,
                                                          const COrvelFilePath& file)
{
    const LONG first = FirstType(objects);
    // For pens, tables and shapes the frames are not looked at here; IsImageOptimizable has
    // already turned animated GIFs away before it calls this method.
    if (first != kTypeCreativePen && first != kTypeTable && first != kTypeShape && LowerExtension(file) == L".gif" &&
        IsAnimatedGif(file))
        return false;
    unsigned width = 0, height = 0;
    StoredSize(file, width, height);
    return CreateImageOptimzationStrategy(objects, false, file)->IsResolutionReductionRequired(width, height);
}

// The tests run from cheap to costly: type, then byte size, then pixel size. A file above the byte
// limit is accepted without its dimensions being read.
bool CCompressImageCommand::IsImageOptimizable(const CAnnotationPtrArray& objects, const COrvelFilePath& file)
{
    if (!IsCompressibleImageType(file))
        return false;
    if (ImageIsCompressible(file))
        return true;
    return IsResolutionReductionRequired(objects, file);
}

bool CCompressImageCommand::IsImageOptimizable(const CComPtr<IAnnotation4Base>& object,
                                               const CAnnotationPtrArray& objects)
{
    return IsImageOptimizable(objects, PathOfObject(object));
}

bool CCompressImageCommand::IsOptimizationRequired(const CAnnotationPtrArray& objects)
{
    // A list with one null object makes FirstType answer -1 and so selects the default strategy.
    // Its box lets every size through, so one file of a compressible type is enough for true.
    CAnnotationPtrArray defaultList;
    defaultList.Add(CComPtr<IAnnotation4Base>());
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (IsImageOptimizable(objects[i], defaultList))
            return true;
    return false;
}

bool CCompressImageCommand::IsOptimizationRequired(const COrvelFilePathArray& files)
{
    CAnnotationPtrArray defaultList;
    defaultList.Add(CComPtr<IAnnotation4Base>());
    for (size_t i = 0; i < files.GetCount(); ++i)
        if (IsImageOptimizable(defaultList, files[i]))
            return true;
    return false;
}

// Groups have no picture of their own here and give an empty path, as null does. When there is a
// manager and the object has a token, the manager's answer is final; the stored path is used only
// without one of them.
COrvelFilePath CCompressImageCommand::GetManagedFilePath(CComPtr<IAnnotation4Base> object, ITempFileManager* manager)
{
    if (!object || TypeOf(object) == kTypeGroup)
        return COrvelFilePath();
    CAtlString text;
    if (manager && PageObjects::ReadString(object, kImageToken, text))
        return manager->GetPathNameForToken(text);
    if (PageObjects::ReadString(object, kImagePath, text))
        return COrvelFilePath(text);
    return COrvelFilePath();
}

// False means cancelled, nothing to do, or no file replaced. True with outFiles left empty means
// that the user chose to keep the pictures as they are, so a caller must look at both.
bool CCompressImageCommand::HandleInsertImageCompressionCommand(const COrvelFilePathArray& files,
                                                                COrvelFilePathArray& outFiles,
                                                                CAnnotationPtrArray& objects)
{
    if (files.IsEmpty())
        return false;
    bool ask = true;
    std::pair<bool, bool> answer(false, false);
    const enumCompressionPreferenceOptions preference = getResolutionStrategyPreference();
    // The captured flag is tested ahead of NEVER_REDUCE, so a captured image is reduced without a
    // question even when the preference says never.
    if (preference == ALWAYS_REDUCE || m_bIsImageCaptured)
        ask = false;
    else if (preference == NEVER_REDUCE)
        return false;
    IsPopUpDialogAllowedForAnn(objects, 10, &ask);
    // Objects whose first picture is beyond the upper threshold are reduced unasked. Only files[0]
    // is looked at, whatever the number of files.
    if (ask && !objects.IsEmpty() && objects[0] && IsImageFileExceedsUpperThreshold(files[0]))
        ask = false;
    if (ask) {
        if (!m_pUiDelegate || !m_pUiDelegate->AskReduceResolutionOnInsert(answer))
            return false;
        // The choice is stored only when the user asked to have it remembered, and a remembered
        // "no" turns later inserts away before the question.
        if (answer.second)
            setResolutionStrategyPreference(answer.first ? ALWAYS_REDUCE : NEVER_REDUCE);
        if (!answer.first)
            return true;
    } else {
        answer.first = true;
        // The flag serves one insert; left set, it would suppress the question for the next,
        // unrelated picture too.
        m_bIsImageCaptured = false;
    }

    bool handled = false;
    const bool pen = FirstType(objects) == kTypeCreativePen;
    for (size_t i = 0; i < files.GetCount(); ++i) {
        const COrvelFilePath& file = files[i];
        const bool compressible = ImageIsCompressible(file);
        // Pen pictures become PNG, which can keep transparency; JPEG cannot.
        const CAtlString extension = pen ? L".png" : L".jpg";
        const COrvelFilePath target = COrvelFilePath::CreateTempFileName(extension, file.GetBaseFileName());
        boost::shared_ptr<CImageOptimization> strategy = CreateImageOptimzationStrategy(objects, compressible, file);
        if (SUCCEEDED(strategy->OptimizeImage(target))) {
            // The result takes over the folder and base name of the source, so the source has to
            // go first: /p/cat.jpg would be moved onto its own path, while /p/cat.png becomes
            // /p/cat.jpg.
            if (CFileManipulator::DeleteFile(file)) {
                const COrvelFilePath moved(file.GetDirectoryPath().GetDirectoryPathString() + L"/" +
                                           file.GetBaseFileName() + extension);
                if (CFileManipulator::MoveFileTo(target, moved)) {
                    outFiles.Add(moved);
                    handled = true;
                }
            }
        } else {
            // A picture that could not be reduced is passed on under its old path, so the insert
            // can still use it.
            outFiles.Add(file);
        }
    }
    return handled;
}

// As with inserting, false means cancelled, and true with outFiles empty means the user declined.
// The stored preference is neither read nor written here.
bool CCompressImageCommand::HandleEditImageCompressionCommand(const COrvelFilePathArray& files,
                                                              COrvelFilePathArray& outFiles,
                                                              CAnnotationPtrArray& objects)
{
    std::pair<bool, bool> answer(false, false);
    if (!m_pUiDelegate || !m_pUiDelegate->AskReduceResolutionOnEdit(answer))
        return false;
    if (!answer.first)
        return true;
    for (size_t i = 0; i < files.GetCount(); ++i) {
        outFiles.Add(COrvelFilePath::CreateTempFileName(L".jpg"));
        CreateImageOptimzationStrategy(objects, ImageIsCompressible(files[i]), files[i]);
    }
    return true;
}

// Replaces entries of files in place, so after the call the caller's array names the reduced
// copies; entries that are not optimizable or whose reduction failed keep their paths.
void CCompressImageCommand::CompressAllImages(CAtlArray<COrvelFilePath>& files, CAnnotationPtrArray& objects)
{
    for (size_t i = 0; i < files.GetCount(); ++i) {
        COrvelFilePath file = files[i];
        if (!IsImageOptimizable(objects, file))
            continue;
        const COrvelFilePath temporary = COrvelFilePath::CreateTempFileName(L".jpg", CAtlString());
        boost::shared_ptr<CImageOptimization> strategy =
            CreateImageOptimzationStrategy(objects, ImageIsCompressible(file), file);
        if (SUCCEEDED(strategy->OptimizeImage(temporary))) {
            // From here on file names the destination in the temporary image folder. The deletion
            // below therefore removes an earlier copy at that place and not the lesson's own
            // picture.
            GetModifiedPathForImageCompression(file);
            files[i] = file;
            CFileManipulator::DeleteFile(file);
            CFileManipulator::MoveFileTo(temporary, file);
        }
    }
}

// Rewrites file to a .jpg in a folder named after the lesson's folder. With temporary files made
// in /a/tmp, /w/lesson/images/cat.png becomes /a/lesson/images/cat.jpg: the last part of both
// directories is dropped, then "lesson" and "images" are added. Files with equal base names in one
// folder, such as cat.png and cat.bmp, get the same destination.
void CCompressImageCommand::GetModifiedPathForImageCompression(COrvelFilePath& file)
{
    COrvelDirectoryPath root = COrvelFilePath::CreateTempFileName(L".jpg").GetDirectoryPath();
    root.RemoveLastSubdirectoryFromPath();
    COrvelDirectoryPath grandparent = file.GetDirectoryPath();
    grandparent.RemoveLastSubdirectoryFromPath();
    COrvelDirectoryPath folder = root;
    folder.AddDirectoryToPath(grandparent.GetLastDirectoryName());
    folder.AddDirectoryToPath(IMAGE_FOLDER);
    file = folder.CreateFilePath(file.GetBaseFileName() + L".jpg");
    if (!folder.DirectoryExists())
        CDirectoryManipulator::CreateDirectory(folder);
    // Remembered for DeleteTempImageFolder. There is one slot, so a call for another lesson's
    // folder overwrites it.
    m_strTempImageDirectoryPath = folder.GetDirectoryPathString();
}

void CCompressImageCommand::DeleteTempImageFolder()
{
    if (m_strTempImageDirectoryPath.IsEmpty())
        return;
    COrvelDirectoryPath folder(m_strTempImageDirectoryPath);
    // The parent folder is removed with everything in it, so the path must first prove to end in
    // the image folder and to exist. For /a/lesson/images the folder that goes is /a/lesson.
    if (folder.GetLastDirectoryName().CompareNoCase(IMAGE_FOLDER) != 0 || !folder.DirectoryExists())
        return;
    folder.RemoveLastSubdirectoryFromPath();
    CDirectoryManipulator::RemoveDirectoryAndContents(folder);
}

// Without a stored value this is ASK_USER. The number is not checked against the enum, but one
// outside it matches neither fixed choice and so also leads to the question.
enumCompressionPreferenceOptions CCompressImageCommand::getResolutionStrategyPreference()
{
    return static_cast<enumCompressionPreferenceOptions>(ReadSetting(L"ResolutionReductionStrategy", 0));
}

void CCompressImageCommand::setResolutionStrategyPreference(enumCompressionPreferenceOptions value)
{
    WritePreferenceInt(PREFERENCE_SCOPE_USER, kSettingsKey, L"ResolutionReductionStrategy", static_cast<int>(value));
}

void CCompressImageCommand::getTempImageDirectoryPath(CAtlString& path)
{
    path = m_strTempImageDirectoryPath;
}

bool CCompressImageCommand::IsImageCaptured()
{
    return m_bIsImageCaptured;
}

void CCompressImageCommand::SetImageCaptured(bool captured)
{
    m_bIsImageCaptured = captured;
}

} // namespace OrvelCompressImage
