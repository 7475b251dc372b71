// The converter of outside data as a paste or a drop brings data: the first
// byte chooses the form and the rest is its content. Forms: the program's
// own object XML, the positioned gallery-item list ("@ITEM@" stands for a
// real gallery item of this run), and a loose file of a chosen kind that is
// turned into a gallery item (and has its metadata repaired). The objects
// made are placed; nothing may be opened outside the temporary folder.
#include "FuzzSupport.h"

#include "AnnotationArray.h"
#include "AnnotationKinds.h"
#include "ComPtr.h"
#include "ExternalDataConverter.h"
#include "GalleryItemFileHelper.h"
#include "IAnnotation4Base.h"
#include "ICrossPlatformClipboard.h"
#include "TempFileManager.h"
#include "orvelfileutils.h"
#include "xmlannotation.h"

#include <QDir>
#include <QString>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Set once at start-up and only read afterwards. Every run folder and the shared gallery item lie
// below it, and it is the first path the access watch lets through.
std::string temporary;
std::string item;
// Counts the inputs of this process, so that no two of them share a folder name.
int run = 0;

// Offers one form of the program's own data.
class CFuzzClipboard : public ICrossPlatformClipboard
{
public:
    // The flag settles which form is offered: true answers only HasPositionedGalleryItems with
    // yes, false only HasAnnotationXMLFromMyself. The same text backs both getters.
    CFuzzClipboard(bool positioned, std::string text) : m_positioned(positioned), m_text(std::move(text)) {}

    bool HasFiles() override { return false; }
    HRESULT CopyFilesToFolder(const COrvelDirectoryPath&, CAtlArray<COrvelFilePath>&) override { return E_FAIL; }
    bool HasAnnotationXMLFromMyself() override { return !m_positioned; }
    HRESULT GetAnnotationXMLFromMyself(CAtlStringA& xml) override
    {
        // Built from a C string, so the content ends at the first zero byte of the input.
        xml = CAtlStringA(m_text.c_str());
        return S_OK;
    }
    bool HasSrcFilePathOfOwnAnns() override { return false; }
    HRESULT GetSrcFilePathOfOwnAnns(CAtlString&) override { return E_FAIL; }
    bool HasSrcPageIDOfOwnAnns() override { return false; }
    HRESULT GetSrcPageIDOfOwnAnns(CAtlString&) override { return E_FAIL; }
    bool HasTagIDsOfAnns() override { return false; }
    HRESULT GetTagIDsOfAnns(std::map<CAtlString, CAtlString>&) override { return E_FAIL; }
    bool HasPageXMLFromMyself() override { return false; }
    HRESULT GetPageXMLFromMyself(CAtlStringA&) override { return E_FAIL; }
    bool HasPositionedGalleryItems() override { return m_positioned; }
    HRESULT GetPositionedGalleryItems(CAtlStringA& items) override
    {
        items = CAtlStringA(m_text.c_str());
        return S_OK;
    }
    bool HasTableHTML() override { return false; }
    HRESULT GetHTML(CAtlStringA&) override { return E_FAIL; }
    bool HasDownloadUrl() override { return false; }
    HRESULT GetDownloadUrl(CAtlString&) override { return E_FAIL; }
    // Does nothing because the clipboard lives on the stack of PasteOwnData; deleting itself here
    // would free memory that was never allocated.
    void Release() override {}
    void AttachTempFileManager(const boost::shared_ptr<ITempFileManager>&) override {}
    bool HasEquations() override { return false; }
    bool CreateEquations(CAnnotationArray&) override { return false; }
    bool HasOldEquation() override { return false; }
    bool CreateOldEquations(CAnnotationArray&) override { return false; }
    bool CreateTableFromRTF(CAnnotationArray&) override { return false; }
    bool CreateTableFromHTML(CAnnotationArray&) override { return false; }
    bool CreateAnnotationsFromRTF(CAnnotationArray&) override { return false; }
    bool HasPointerIDXMLFromMyself() override { return false; }
    POINTER_ID GetPointerIDFromMyself() override { return POINTER_ID(-1); }

private:
    bool m_positioned;
    std::string m_text;
};

CAtlString Wide(const std::string& text)
{
    return CAtlString(text.c_str());
}

// Takes the text by value and edits that copy, so the caller's input keeps its markers.
std::string WithItem(std::string text)
{
    // The search resumes behind the inserted path, not at its start, so inserted text is never
    // searched and the loop ends. In "a@ITEM@b" the marker is found at 1, and the next search
    // starts at 1 + item.size(), which is the "b".
    for (size_t at = text.find("@ITEM@"); at != std::string::npos; at = text.find("@ITEM@", at + item.size()))
        text.replace(at, 6, item);
    return text;
}

// One byte drives the whole placement: its value gives the point, and its three low bits the
// switches. With placing 5 the point is (5, 10), the flag is true, no view is passed and the last
// factor is 2; with 2 the point is (2, 4), the flag is false, the view is passed and the factor is
// 1.
void PasteOwnData(bool positioned, const std::string& text, uint8_t placing, const std::string& folder)
{
    boost::shared_ptr<ITempFileManager> manager(new CTempFileManager(
        nullptr, boost::shared_ptr<CAttachmentsController>(), COrvelDirectoryPath(Wide(folder)), COrvelFilePath(),
        COrvelFilePath(), COrvelDirectoryPath()));
    // Only the positioned list has its markers replaced; in object XML "@ITEM@" stays as plain
    // text.
    CFuzzClipboard clipboard(positioned, positioned ? WithItem(text) : text);
    CExternalDataConverter converter(false, 0, 0);
    CAnnotationArray unused, objects;
    converter.InitializeToTempFileManager(manager, &clipboard, nullptr, nullptr, unused, false);
    RectF view(0.0f, 0.0f, 600.0f, 400.0f);
    converter.GetAnnotations(PointF(float(placing), float(placing) * 2.0f), (placing & 1) != 0,
                             (placing & 2) ? &view : nullptr, objects, (placing & 4) ? 2.0f : 1.0f);
    // An empty result is accepted, since most inputs need not give an object; only a null entry in
    // the array fails.
    for (size_t i = 0; i < objects.GetCount(); ++i)
        FuzzSupport::Check(objects[i] != nullptr, "the converter hands out an empty object");
}

// The folder must already exist, as the input file is written straight into it.
void FileIntoItem(const uint8_t* data, size_t size, uint8_t kind, const std::string& folder)
{
    static const char* const extensions[] = {".png", ".gif", ".swf", ".flv", ".url", ".bmp",
                                             ".mp3", ".pdf", ".JPG", ".galleryitem", ".tif", ".emf"};
    // The remainder keeps each byte within the twelve extensions: kind 20 gives 20 % 12 = 8, which
    // is ".JPG". Adding an extension shifts what saved inputs with larger kinds mean.
    const std::string file = folder + "/input" + extensions[kind % (sizeof extensions / sizeof extensions[0])];
    if (!FuzzSupport::WriteFile(file, data, size))
        return;
    CExternalDataConverter converter(false, 0, 0);
    COrvelFilePathArray files;
    files.Add(COrvelFilePath(Wide(file)));
    // The work folder lies inside the run's folder, so it is removed together with it.
    converter.InitializeToFiles(files, COrvelDirectoryPath(Wide(folder + "/work")), nullptr,
                                boost::shared_ptr<SDImage>());
    COrvelFilePathArray items;
    converter.GetGalleryFiles(items);
    for (size_t i = 0; i < items.GetCount(); ++i)
        converter.ReconstructCompactGalleryItem(items[i], COrvelDirectoryPath(Wide(folder)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    RegisterBuiltInAnnotationKinds();
    temporary = FuzzSupport::MakeTempFolder("fuzz-externaldata");
    // The final 1 replaces a TMPDIR that is already set; without it, an inherited value would stay
    // in force.
    setenv("TMPDIR", temporary.c_str(), 1);
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(Wide(temporary)));
    // A gallery item of one rectangle, written where copies write theirs.
    item = temporary + "/copy.galleryitem";
    CComPtr<IAnnotation4Base> object;
    CXMLAnnotationHelper::CreateAnnotationFromXMLText(
        "<rect x=\"10\" y=\"10\" width=\"40\" height=\"30\" stroke-width=\"1\"/>", nullptr, &object, false);
    if (object)
        CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(object, COrvelFilePath(Wide(item)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte is the form and the second the placing or the file kind. An input of exactly
    // two bytes goes on with empty content.
    if (size < 2)
        return 0;
    const std::string folder = temporary + "/run" + std::to_string(++run);
    {
        // Text objects (a PDF's or a link's caption) lay out with the
        // system's fonts, which no input names.
        FuzzSupport::OutsideAccessWatch watch(
            {temporary + "/", "/usr/share/fonts/", "/etc/fonts/", "/var/cache/fontconfig/"});
        const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
        // For example, a first byte of 7 gives 7 % 3 = 1, the positioned list.
        switch (data[0] % 3) {
        case 0:
            PasteOwnData(false, text, data[1], folder);
            break;
        case 1:
            PasteOwnData(true, text, data[1], folder);
            break;
        default:
            QDir().mkpath(QString::fromStdString(folder));
            FileIntoItem(data + 2, size - 2, data[1], folder);
            break;
        }
    }
    // Stands after the inner block, so the watch has already ended when the folder is removed.
    FuzzSupport::RemoveTree(folder);
    return 0;
}
