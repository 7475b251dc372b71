/*
 * Exports a document as an HTML page that embeds an SVG viewer document from a folder of the same
 * name. The export runs in two stages: first the folder with its pictures, SVG, attachments and
 * support files, then the page that points into it. The SVG is built by a fixed chain of writer
 * calls on one open writer, each run only while the earlier ones succeeded. The fonts chosen for
 * the language are left in globals, so they are set before any writing starts. A file guard covers
 * the SVG and another the page, and each is detached only once its file has been closed
 * successfully.
 */
#include "FoliosetHTMLExport.h"

#include "ComPtr.h"
#include "FileManipulator.h"
#include "IAttachmentsModel.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "SVGViewerExport.h"
#include "StreamFactory.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

#include <QDir>
#include <algorithm>
#include <QString>

namespace {

// Negative once cast to HRESULT, so FAILED() recognises it like the codes the callees return.
const HRESULT kFailed = static_cast<HRESULT>(0x80004005L);
const int kPictureWidth = 1024;
const int kPageWidth = 800;
const wchar_t kVersion[] = L"10.0";
// Where browsers without a viewer are sent.
const char kViewerPage[] = "http://www.adobe.com/svg/viewer/install/";

const wchar_t* const kImages[] = {
    L"ArrowUp.gif",   L"ArrowUpDisabled.gif",   L"ArrowDown.gif",  L"ArrowDownDisabled.gif", L"ArrowLeft.gif",
    L"ArrowLeftDisabled.gif", L"ArrowRight.gif", L"ArrowRightDisabled.gif", L"header_logo.gif",
};

// The results go into globals, which keep their values after the export ends, whether it succeeds
// or not. The whole id is compared, so another regional id of a listed language gets the default
// fonts and factor.
void setExportFonts(unsigned long languageId)
{
    switch (languageId) {
    case 1025:
        csExportFont_G = "Arial";
        csExportFixedWidthFont_G = "Courier New";
        fExportFontFactor_G = 4.2f;
        break;
    case 1028:
    case 2052:
        csExportFont_G = "SimSun";
        csExportFixedWidthFont_G = "SimSun";
        fExportFontFactor_G = 4.5f;
        break;
    case 1041:
        csExportFont_G = "MS PGothic";
        csExportFixedWidthFont_G = "MS PGothic";
        fExportFontFactor_G = 4.5f;
        break;
    case 1042:
        csExportFont_G = "Gulim";
        csExportFixedWidthFont_G = "Gulim";
        fExportFontFactor_G = 4.5f;
        break;
    case 1049:
    case 1058:
        csExportFont_G = "Arial";
        csExportFixedWidthFont_G = "Courier New";
        fExportFontFactor_G = 3.8f;
        break;
    default:
        csExportFont_G = "Arial";
        csExportFixedWidthFont_G = "Courier New";
        fExportFontFactor_G = 7.3f;
        break;
    }
}

// Works on a copy because AddDirectoryToPath changes the path it is called on. Only the path is
// built; nothing is created on disk.
COrvelDirectoryPath subFolder(const COrvelDirectoryPath& folder, const wchar_t* name)
{
    COrvelDirectoryPath result = folder;
    result.AddDirectoryToPath(name);
    return result;
}

bool makeFolder(const COrvelDirectoryPath& folder)
{
    if (folder.DirectoryExists())
        return true;
    // The return value of mkpath is not used: the second existence check decides, so a folder that
    // another program made in the meantime also counts as success.
    QDir().mkpath(QString(folder.GetDirectoryPathString()));
    return folder.DirectoryExists();
}

// Writes one picture per page, named after the page's XML id; their
// results do not stop the export.
void writePagePictures(IFoliosetDocument& document, const COrvelDirectoryPath& target)
{
    boost::shared_ptr<IPageListModel> pageList = document.GetPageListModel();
    boost::shared_ptr<IGroupListModel> groups = document.GetGroupListModel();
    boost::shared_ptr<IGroupModel> all = groups ? groups->GetAllGroups() : boost::shared_ptr<IGroupModel>();
    if (!pageList || !all)
        return;
    CAtlArray<PAGE_ID> ids;
    all->GetPageIDs(ids);
    // A page without a model is skipped. The height keeps the page's proportions on a page 800
    // units wide: a page 600 high gives 1024 * 600 / 800 = 768 pixels.
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (boost::shared_ptr<INotePageModel> page = pageList->GetPageModel(ids[i]))
            page->SaveToImage(target.CreateFilePath(page->GetXmlId() + L".png"), kPictureWidth,
                              kPictureWidth * page->GetPageHeight() / kPageWidth, false);
}

// An index past the end gives an empty string, so a caller that passes fewer texts gets blank
// notices instead of an access outside the array.
CAtlString textAt(const CAtlArray<CAtlString>& texts, size_t index)
{
    return index < texts.GetCount() ? texts[index] : CAtlString();
}

// A translated text as a script string's content.
CAtlStringA scriptText(const CAtlArray<CAtlString>& texts, size_t index)
{
    return EscapeScriptString(MakeUTF8StringFromUnicodeString(textAt(texts, index)));
}

} // namespace

// Copies from the Data folder under resources and stops at the first failure, leaving the files
// copied so far in place. The scripts are copied before any folder is made here, so target should
// exist already; the export makes it at its start.
HRESULT CopyRequiredDataFiles(const COrvelDirectoryPath& resources, const COrvelDirectoryPath& target)
{
    const COrvelDirectoryPath data = subFolder(resources, L"Data");
    // The HTML page loads both scripts by these names from the export folder, so a change here
    // must also be made in WriteHTMLPagetoFile.
    for (const wchar_t* script : {L"svgcheck.js", L"svgcheck.vbs"})
        if (!CFileManipulator::CopyFileTo(data.CreateFilePath(script), target.CreateFilePath(script), false))
            return kFailed;
    const COrvelDirectoryPath images = subFolder(target, L"images");
    if (!makeFolder(images))
        return kFailed;
    const COrvelDirectoryPath sourceImages = subFolder(data, L"images");
    for (const wchar_t* image : kImages)
        if (!CFileManipulator::CopyFileTo(sourceImages.CreateFilePath(image), images.CreateFilePath(image), false))
            return kFailed;
    return S_OK;
}

COrvelFilePath AttachmentExportPath(const COrvelDirectoryPath& folder, const CAtlString& displayName)
{
    CAtlString name(displayName);
    // Both kinds of separator count on every platform. For "a/b\c.txt" the positions are 1 and 3,
    // the larger wins and "c.txt" remains. Without a separator both searches give -1 and the whole
    // name is kept.
    const int slash = std::max(name.ReverseFind(L'/'), name.ReverseFind(L'\\'));
    if (slash >= 0)
        name = name.Mid(slash + 1);
    name = COrvelFilePath::MakeNameLegal(name);
    CAtlString printable;
    // Drops control characters and DEL, which MakeNameLegal is not relied on to remove.
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] >= 0x20 && name[i] != 0x7F)
            printable += name[i];
    printable.Trim();
    // Tested after the cleaning, because the cleaning can produce these names: " .. " becomes ".."
    // only once it is trimmed.
    if (printable.IsEmpty() || printable == L"." || printable == L"..")
        return COrvelFilePath();
    // Only a dot after the first character starts an extension: "a.tar.gz" splits into "a.tar" and
    // ".gz", while ".profile" has its dot at 0 and stays whole as the base.
    const int dot = printable.ReverseFind(L'.');
    const CAtlString base = dot > 0 ? printable.Left(dot) : printable;
    const CAtlString extension = dot > 0 ? printable.Mid(dot) : CAtlString();
    const COrvelFilePath path = COrvelDirectoryPath::CreateUniqueFilePath(folder, base, extension);
    // Checks the finished path once more: whatever the name did to it, a result whose directory is
    // not the export folder is given up.
    if (!path.GetDirectoryPath().IsEqualPath(folder))
        return COrvelFilePath();
    return path;
}

// A missing model means nothing to write and counts as success. Attachments that are not files, or
// whose info cannot be read, are passed over, but a stream that cannot be opened or a failed copy
// ends the loop with an error.
HRESULT WriteOutAttachments(const boost::shared_ptr<IAttachmentsModel>& attachments,
                            const COrvelDirectoryPath& target)
{
    if (!attachments)
        return S_OK;
    CAtlArray<tagATTACHMENT_ID> ids;
    attachments->GetAttachmentIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<IPublicAttachmentInfo> info;
        if (FAILED(attachments->GetAttachmentInfo(ids[i], &info)) || !info ||
            info->GetAttachmentType() != ATTACHMENT_FILE)
            continue;
        // Display names come with received documents: they may only name a
        // new file inside the export folder.
        const COrvelFilePath file = AttachmentExportPath(target, info->GetDisplayName());
        // A name with nothing usable in it costs only this attachment, not the export.
        if (file.IsEmptyPath())
            continue;
        CComPtr<IStream> out = CStreamFactory::CreateWritableFileStream(file);
        CComPtr<IStream> in = attachments->GetFileStream(ids[i]);
        if (!out || !in)
            return kFailed;
        // CopyTo takes its limit as a ULARGE_INTEGER and copies at most that many bytes, here the
        // size the attachment's info reports.
        ULARGE_INTEGER size;
        size.QuadPart = info->GetSize();
        const HRESULT result = in->CopyTo(out, size, nullptr, nullptr);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

// Collects the whole page in one string and hands it to the writer in a single call. The name is
// expected without folder or extension, since it serves as title, folder name and SVG base name.
HRESULT WriteHTMLPagetoFile(IORVELXMLWriter* writer, const CAtlString& name, const CAtlString& version,
                            const CAtlArray<CAtlString>& texts)
{
    if (!writer)
        return E_POINTER;
    // Escaped once as UTF-8 and then reused in the title and in the relative links. A name
    // "Lesson" gives "Lesson/Lesson.svg", so the page finds its SVG only while it lies beside the
    // folder.
    const CAtlStringA n = escapestring(MakeUTF8StringFromUnicodeString(name));
    const CAtlStringA svg = n + "/" + n + ".svg";
    const CAtlStringA scriptSvg = EscapeScriptString(svg);
    const CAtlStringA embed = CAtlStringA("<embed src=\"") + svg +
                              "\" width=\"100%\" height=\"100%\" type=\"image/svg+xml\" pluginspage=\"" +
                              kViewerPage + "\"></embed>";
    // The same element as embed, but written inside a JavaScript string, so its quotes carry
    // backslashes and the path is escaped for script as well. Keep the two in step: embed serves
    // browsers without scripting.
    const CAtlStringA quoted = CAtlStringA("<embed src=\\\"") + scriptSvg +
                               "\\\" width=\\\"100%\\\" height=\\\"100%\\\" type=\\\"image/svg+xml\\\" "
                               "pluginspage=\\\"" +
                               kViewerPage + "\\\"></embed>";
    CAtlStringA page;
    page += "<html>\n<head>\n";
    page += CAtlStringA("\t<META NAME=\"GENERATOR\" CONTENT=\"ORVEL Folioset ") +
            MakeUTF8StringFromUnicodeString(version) + "\" charset=\"utf-8\">\n";
    page += CAtlStringA("\t<title>") + n + "</title>\n";
    page += "<script language=\"JavaScript\">\n<!--\n";
    // These variables are set before the tags that load svgcheck.js and svgcheck.vbs, so they
    // exist by the time those scripts run. Indexes 4 to 7 are the four viewer notices that follow
    // the four view words in texts.
    page += CAtlStringA("var gDownLoadNow  = \"") + scriptText(texts, 4) + "\";\n";
    page += CAtlStringA("var gToViewNeedSVG = \"") + scriptText(texts, 5) + "\";\n";
    page += CAtlStringA("var gClickHere = \"") + scriptText(texts, 6) + "\";\n";
    page += CAtlStringA("var gNoAdobeSvg = \"") + scriptText(texts, 7) + "\";\n";
    page += "// -->\n</script>\n";
    page += CAtlStringA("<script language=\"JavaScript\" src=\"") + n + "/svgcheck.js\"></script >\n";
    page += CAtlStringA("<script language=\"VBScript\" src=\"") + n + "/svgcheck.vbs\"></script>\n";
    page += "</head>\n<body topmargin=0 leftmargin=0 marginheight=0 marginwidth=0>\n";
    page += "\t<script language=\"JavaScript\">\n\t<!--\n";
    // Both branches write the same element; only a browser that reports MSIE runs the viewer check
    // first. The page text does not define checkAndGetSVGViewer, so it has to come from the
    // scripts loaded above.
    page += "\t\tif (/MSIE (\\d+\\.\\d+);/.test(navigator.userAgent)) {\n";
    page += "\t\t\t\tcheckAndGetSVGViewer();\n";
    page += CAtlStringA("\t\t\t\tdocument.write(\"") + quoted + "\");\n";
    page += "\t\t}\n\t\telse\n";
    page += CAtlStringA("\t\t\tdocument.write(\"") + quoted + "\");\n";
    page += "\t// -->\n\t</script>\n\t<noscript>\n";
    page += CAtlStringA("\t\t") + embed + "\n";
    page += "\t</noscript>\n</body>\n</html>\n";
    return writer->OutputSVGBlockForExport(page.GetString());
}

// For a path dir/Lesson.html the folder is dir/Lesson and the SVG is dir/Lesson/Lesson.svg. The
// page is written last, so it is not started before its folder is complete. The guards cover only
// the SVG and the page: pictures, attachments and support files written before a failure stay in
// the folder.
HRESULT SaveFoliosetToHTMLFiles(const boost::shared_ptr<IFoliosetDocument>& document, const COrvelFilePath& path,
                                const COrvelDirectoryPath& resources, const CAtlArray<CAtlString>& texts,
                                bool continueWithoutFolder, bool rightToLeft, unsigned long languageId)
{
    if (!document)
        return kFailed;
    setExportFonts(languageId);
    const COrvelDirectoryPath dir = path.GetDirectoryPath();
    const CAtlString name = path.GetBaseFileName();
    const COrvelDirectoryPath target = subFolder(dir, name.GetString());
    // With continueWithoutFolder set, a folder that cannot be made is not an error yet; the later
    // writing steps then decide the result.
    if (!makeFolder(target) && !continueWithoutFolder)
        return kFailed;

    boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
    boost::shared_ptr<IAttachmentsModel> attachments = document->GetAttachmentsModel();
    const COrvelFilePath svgFile = target.CreateFilePath(name + L".svg");
    // Declared before the writer, so on an early return the writer is destroyed first and has let
    // go of the file when the guard's turn comes.
    CAutoFileDestructor svgGuard(svgFile);
    writePagePictures(*document, target);

    CComPtr<IORVELXMLWriter> writer;
    HRESULT result = IORVELXMLWriter::CreateORVELXMLWriter(&writer, svgFile);
    if (FAILED(result))
        return result;
    if (!writer)
        return kFailed;
    // One flag decides on the attachment names, the navigation bar and the copying of the files,
    // so the three agree. It counts attachments of every type, while WriteOutAttachments writes
    // only those that are files.
    const bool withAttachments = attachments && attachments->GetNumberOfAttachments() > 0;
    // The calls append to one document, so their order is the order of its parts, from header to
    // footer. After a failure the remaining steps are skipped and the first error code is kept.
    result = WriteSVGHeaderToSVGFile(writer);
    if (SUCCEEDED(result))
        result = WriteAllPageTitlesToSVG(writer, document, texts, rightToLeft);
    if (SUCCEEDED(result) && withAttachments)
        result = WriteAllAttachmentNamesToSVG(writer, attachments);
    if (SUCCEEDED(result))
        result = WriteProjectNameToSVG(writer, name);
    if (SUCCEEDED(result))
        result = WriteNavBarNamesToSVG(writer, texts, withAttachments);
    if (SUCCEEDED(result))
        result = WriteSVGCenterToSVGFile(writer);
    if (SUCCEEDED(result))
        result = WriteAllPagesToSVGFile2(writer, document);
    if (SUCCEEDED(result))
        result = WriteDynamicECMAToSVGFile(writer, pages, attachments, texts, name);
    if (SUCCEEDED(result))
        result = WriteCoreECMAToSVGFile(writer, resources);
    if (SUCCEEDED(result))
        result = WriteSVGFooterToSVGFile(writer);
    // The attachments and support files are copied while the SVG is still guarded, so a failure
    // here counts against the SVG too.
    if (SUCCEEDED(result) && withAttachments)
        result = WriteOutAttachments(attachments, target);
    if (SUCCEEDED(result))
        result = CopyRequiredDataFiles(resources, target);
    // Closed explicitly because the result of Close counts towards the export; Release on the
    // smart pointer reports nothing.
    if (SUCCEEDED(result))
        result = writer->Close();
    writer.Release();
    if (FAILED(result))
        return result;
    // From here on the SVG stays, even when the HTML page then fails.
    svgGuard.Detach();

    const COrvelFilePath htmlFile = dir.CreateFilePath(name + L".html");
    // The page follows the same pattern as the SVG: guard, writer, Close, Release, and Detach only
    // after success.
    CAutoFileDestructor htmlGuard(htmlFile);
    CComPtr<IORVELXMLWriter> page;
    result = IORVELXMLWriter::CreateORVELXMLWriter(&page, htmlFile);
    if (FAILED(result))
        return result;
    if (!page)
        return kFailed;
    result = WriteHTMLPagetoFile(page, name, CAtlString(kVersion), texts);
    if (SUCCEEDED(result))
        result = page->Close();
    page.Release();
    if (FAILED(result))
        return result;
    htmlGuard.Detach();
    return S_OK;
}
