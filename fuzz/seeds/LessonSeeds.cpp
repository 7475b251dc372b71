// Seeds of the lesson, page, lesson-file and gallery-item harnesses, all
// from one lesson saved by the document itself: two pages, the first with
// a rectangle, a stroke and a text in its foreground, the second with a
// title and a picture in its protected layer; a named group, a web link
// and an export setting. The container as saved, its folder form, its page
// files, its manifest, metadata and settings, gallery items of a page and
// of objects, and its objects and page as the clipboard carries them.
#include "SeedCorpus.h"

#include <cstdio>

#include "LessonFolderForm.h"

#include "AnnotationKinds.h"
#include "ComPtr.h"
#include "ExternalDataProvider.h"
#include "FoliosetDocument.h"
#include "GalleryItemFileHelper.h"
#include "IAnnotation4Base.h"
#include "IAttachmentsController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "QMimeDataUtils.h"
#include "TemplateInfo.h"
#include "TextSpansLinux.h"
#include "orvelfileutils.h"
#include "xmlannotation.h"
#include "ziphelper.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <string>

namespace {

using seeds::Write;

// Reads the text as UTF-8 and goes through wide characters, so paths with letters outside ASCII
// survive.
CAtlString Atl(const std::string& text)
{
    return CAtlString(QString::fromStdString(text).toStdWString().c_str());
}

// The helper's result code is not passed on. The pointer starts out empty, and Place and the
// gallery code test it before use.
CComPtr<IAnnotation4Base> FromXml(const char* xml)
{
    CComPtr<IAnnotation4Base> object;
    CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml, nullptr, &object, false);
    return object;
}

// A null object is skipped silently, and a refused one is reported on stderr. Either way the
// remaining objects are still placed.
void Place(INotePageModel& page, IAnnotation4Base* object)
{
    // The inner call runs first: the object enters the page's master list, and what that returns
    // is what the foreground receives.
    if (object && FAILED(page.AddToForeground(page.AddToMasterList(object, true), -1)))
        std::fprintf(stderr, "a seed page refused one of its objects\n");
}

// The first page's foreground objects.
void FillFirstPage(CFoliosetDocument& document, INotePageModel& page)
{
    Place(page, FromXml("<rect x=\"20\" y=\"20\" width=\"200\" height=\"100\" stroke-width=\"2\" "
                        "stroke=\"#0000FF\" fill=\"#FFFF00\"/>"));
    Place(page, FromXml("<polyline points=\"10,10 40,60 90,30 120,80\" stroke=\"#FF0000\" stroke-width=\"3\" "
                        "fill=\"none\"/>"));
    const CFontInfo font(CAtlString(L"DejaVu Sans"), 0, 24.0f, false, false, false, 0x202020);
    // This is the one object on the page made by the text helper instead of from XML, and the HTML
    // seeds of the clipboard are drawn from it.
    Place(page, CTextHelper::CreateTextAnnotation(L"Fractions & decimals", &font, document.GetTempFileManager(), 800,
                                                  400, true));
}

// The second page: a title, and a picture locked into the protected layer.
void FillSecondPage(INotePageModel& page)
{
    // The page is edited by way of a form: its state is copied out, changed, and read back in at
    // the end. Without a form the page stays as it was.
    boost::shared_ptr<CTemplateInfo> form;
    if (FAILED(page.GetTemplateInfoFromPage(&form)) || !form)
        return;
    form->m_strTitle = L"Second page";
    form->m_pProtectedNonRepeatingPattern =
        FromXml("<rect x=\"0\" y=\"0\" width=\"300\" height=\"40\" stroke-width=\"1\" fill=\"#C0C0FF\"/>");
    form->m_Annotations.Add(FromXml("<ellipse cx=\"200\" cy=\"200\" rx=\"50\" ry=\"30\" stroke-width=\"2\"/>"));
    // The title, the protected rectangle and the ellipse reach the page only through this call.
    if (FAILED(page.ReadPageFromTemplateInfo(form)))
        std::fprintf(stderr, "the second seed page refused its form\n");
}

// Returns pairs of relative path and content, for example "images/a.svg" with its bytes, for the
// files below the folder that hold no zero byte. The caller relies on the paths being relative
// when it picks files by name.
LessonFolderForm::Files TextFilesOf(const QString& folder)
{
    LessonFolderForm::Files files;
    const QDir root(QDir(folder).absolutePath());
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QFileInfo(it.next()).absoluteFilePath();
        const std::string bytes = seeds::ReadFile(path.toStdString());
        // Binary files would cut the form at their first NUL.
        if (bytes.find('\0') == std::string::npos)
            files.emplace_back(root.relativeFilePath(path).toStdString(), bytes);
    }
    // The directory iterator promises no order, so sorting by path keeps the joined form the same
    // from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Each item is saved to a file in the work folder and read back, so the seed holds what the
// program's own save code produced. An item that fails to save leaves no seed and does not stop
// the others.
void WriteGalleryItems(CFoliosetDocument& document, const std::string& work)
{
    boost::shared_ptr<IPageListModel> pages = document.GetPageListModel();
    for (unsigned i = 0; i < pages->GetNumberOfPages(); ++i) {
        boost::shared_ptr<CTemplateInfo> form;
        if (FAILED(pages->GetPageModel(i)->GetTemplateInfoFromPage(&form)) || !form)
            continue;
        const std::string item = work + "/page" + std::to_string(i) + ".galleryitem";
        const std::string staging = work + "/staging" + std::to_string(i);
        // Both saves of a page use this folder, so it is created before the first.
        QDir().mkpath(QString::fromStdString(staging));
        if (SUCCEEDED(form->SavePageToGalleryItemFile(COrvelFilePath(Atl(item)), COrvelDirectoryPath(Atl(staging)))))
            Write("fuzz_galleryitem", "page" + std::to_string(i) + ".galleryitem", seeds::ReadFile(item));
        const std::string compact = work + "/compact" + std::to_string(i) + ".galleryitem";
        if (SUCCEEDED(form->SavePageToCompactGalleryItemFile(COrvelFilePath(Atl(compact)), true,
                                                              COrvelDirectoryPath(Atl(staging)))))
            Write("fuzz_galleryitem", "compact" + std::to_string(i) + ".galleryitem", seeds::ReadFile(compact));
    }
    const char* objects[] = {
        "<rect x=\"5\" y=\"5\" width=\"50\" height=\"50\" stroke-width=\"2\"/>",
        "<polyline points=\"1,1 20,30 40,5\" stroke=\"#00FF00\" stroke-width=\"4\" fill=\"none\"/>",
    };
    int n = 0;
    for (const char* xml : objects) {
        const std::string item = work + "/object" + std::to_string(n) + ".galleryitem";
        CComPtr<IAnnotation4Base> object = FromXml(xml);
        if (object && SUCCEEDED(CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(object, COrvelFilePath(Atl(item)))))
            Write("fuzz_galleryitem", "object" + std::to_string(n) + ".galleryitem", seeds::ReadFile(item));
        // Counted even when an object fails, so a seed's name follows its place in the table: if
        // the first fails, the second is still object1.
        ++n;
    }
    const CFontInfo font(CAtlString(L"DejaVu Sans"), 0, 18.0f, true, false, false, 0xFF0000);
    CComPtr<IAnnotation4Base> text =
        CTextHelper::CreateTextAnnotation(L"Gallery text", &font, document.GetTempFileManager(), 800, 400, true);
    const std::string item = work + "/text.galleryitem";
    if (text && SUCCEEDED(CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(text, COrvelFilePath(Atl(item)))))
        Write("fuzz_galleryitem", "text.galleryitem", seeds::ReadFile(item));
}

// What the program itself puts on the clipboard: the first page's objects
// and the page in its own forms, an attachment entry, the HTML of its text,
// plain text and web addresses.
void WriteClipboardSeeds(CFoliosetDocument& document)
{
    boost::shared_ptr<INotePageModel> page = document.GetPageListModel()->GetPageModel(0u);
    CAnnotationArray objects;
    page->GetAllAnnotations(objects);
    // An empty first page ends the function here, so the fixed seeds further down are not written
    // either.
    if (objects.IsEmpty())
        return;
    CExternalDataProvider own(objects, POINTER_ID());
    // The first byte tells the forms apart: 0 for objects, 1 for an attachment, 2 for a page, 3
    // for HTML, 4 for plain text and 5 for links.
    Write("fuzz_mimedata", "objects", std::string(1, '\0') + own.GetAnnotationXMLFromMyself().GetString());
    CExternalDataProvider onePage(page);
    Write("fuzz_mimedata", "page", std::string(1, '\2') + onePage.GetPageXMLFromMyself().GetString());
    Write("fuzz_mimedata", "attachment",
          std::string(1, '\1') + "<rect x=\"1\" y=\"1\" width=\"20\" height=\"20\" stroke-width=\"1\"/>");
    // Objects are converted one at a time, and those that yield no HTML or no plain text are
    // passed over. The index counts them all, so the names can have gaps: a text in third place
    // becomes html2 even if no html0 exists.
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        CAnnotationArray one;
        one.Add(objects[i]);
        const QString html = MimeUtils::createHtmlFromTextAnnotation(one);
        if (!html.isEmpty() && MimeUtils::createPlainTextFromTextAnnotation(one).GetLength() > 0)
            Write("fuzz_mimedata", "html" + std::to_string(i), std::string(1, '\3') + html.toStdString());
    }
    Write("fuzz_mimedata", "html-image",
          std::string(1, '\3') + "<html><body><p>a <b>bold</b> word</p><img src=\"data:image/png;base64,"
                                 "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==\"/>"
                                 "</body></html>");
    Write("fuzz_mimedata", "plain", std::string(1, '\4') + "Fractions & decimals\nsecond line");
    Write("fuzz_mimedata", "links", std::string(1, '\5') + "https://orvel.example/\nhttp://example.org/a?b=c#d");
}

// Builds one lesson inside a private work folder, then derives the container, folder, page,
// gallery and clipboard seeds from it. The temporary directory is a process-wide setting, so it is
// switched for the duration and put back at the end.
void WriteLessonSeeds()
{
    // Comes before the first object is created from XML further down.
    RegisterBuiltInAnnotationKinds();
    const std::string work = seeds::Root() + "/.lesson-work";
    // Clears what an interrupted run may have left, so old files cannot mix with the new ones.
    QDir(QString::fromStdString(work)).removeRecursively();
    QDir().mkpath(QString::fromStdString(work));
    const COrvelDirectoryPath previous = COrvelDirectoryPath::GetTempFileDirectoryPath();
    // Set before the document exists, so that temporary files it asks for from here on land in the
    // work folder.
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(Atl(work)));
    {
        // The enclosing block ends the life of the document and its models before the temporary
        // directory is restored and the work folder deleted.
        boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Seeds", nullptr, L" ", L"", L"", -1);
        if (document && SUCCEEDED(document->InitializeNewEmptyFolioset())) {
            tagGROUPID group;
            document->InsertNewPageAfterCurrent(group);
            boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
            // The result of the insertion is not looked at, so the page count decides whether
            // there is a second page to fill.
            if (pages->GetNumberOfPages() >= 2) {
                FillFirstPage(*document, *pages->GetPageModel(0u));
                FillSecondPage(*pages->GetPageModel(1u));
            }
            boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
            groups->GetGroup(groups->GetGroupFromIndex(0))->SetTitle(L"Numbers");
            document->GetAttachmentsController()->AddURL(L"Orvel", L"https://orvel.example/");
            document->SetAutoExportType(AEXP_PDF);
            document->SetAutoExportTime(15);
            // The group title, the link and the export settings are all in place before the save,
            // so a single container carries them.
            document->SetManifestDirty(true);
            const std::string lesson = work + "/lesson.folioset";
            // Only the seeds cut from the container depend on this save. The gallery and clipboard
            // seeds work on the live document and are written even if it fails.
            if (SUCCEEDED(document->SaveToFoliosetFile(COrvelFilePath(Atl(lesson)), nullptr, true, false))) {
                Write("fuzz_lesson", "container", std::string(1, '\0') + seeds::ReadFile(lesson));
                const std::string folder = work + "/unpacked";
                CZipHelper::UnzipToFolder(COrvelFilePath(Atl(lesson)), COrvelDirectoryPath(Atl(folder)));
                const LessonFolderForm::Files files = TextFilesOf(QString::fromStdString(folder));
                Write("fuzz_lesson", "folder", std::string(1, '\1') + LessonFolderForm::Join(files));
                for (const auto& file : files) {
                    // Calling rfind with position 0 tests for a prefix. The path is relative, so
                    // "page0.svg" passes while "images/page0.svg" does not. Page seeds carry no
                    // choice byte.
                    if (file.first.rfind("page", 0) == 0 && file.first.find(".svg") != std::string::npos)
                        Write("fuzz_page", file.first, file.second);
                    // These names match only at the top of the folder, and the bytes 0, 1 and 2
                    // mark the manifest, metadata and settings.
                    if (file.first == "imsmanifest.xml")
                        Write("fuzz_lessonfiles", "manifest", std::string(1, '\0') + file.second);
                    if (file.first == "metadata.xml")
                        Write("fuzz_lessonfiles", "metadata", std::string(1, '\1') + file.second);
                    if (file.first == "settings.xml")
                        Write("fuzz_lessonfiles", "settings", std::string(1, '\2') + file.second);
                }
            }
            WriteGalleryItems(*document, work);
            WriteClipboardSeeds(*document);
        }
    }
    // Runs whether or not the document could be made, so seed writers that come later see the
    // earlier directory and not one about to be deleted.
    COrvelDirectoryPath::SetTempFileDirectoryPath(previous);
    QDir(QString::fromStdString(work)).removeRecursively();
}

const seeds::SeedWriter registration(&WriteLessonSeeds);

} // namespace
