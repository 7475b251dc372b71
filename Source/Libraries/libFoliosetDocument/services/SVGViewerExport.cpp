/*
 * Assembles an SVG document as a run of text blocks, each function filling one or more templates
 * and handing them to the same XML writer. Tags opened by one block are closed by a later one, so
 * the header comes first, then the titles, names and labels that live in the definitions, then the
 * centre block that ends the definitions, then pages and scripts, and the footer last. Pages and
 * attachments are tied together by numbers in their ids, so each function that numbers them must
 * count alike. Errors are passed up as HRESULT values, and in loops the first failure ends the
 * work.
 */
#include "SVGViewerExport.h"

#include <cstdio>

#include "AnnotationTypes.h"
#include "IAttachmentsModel.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

#include <cstdio>
#include <string>
#include <vector>

// The fonts go into the templates as they stand. Titles, attachment names and the project name use
// this one; thumbnail titles and navigation labels use the fixed-width one.
CAtlStringA csExportFont_G("Arial");
CAtlStringA csExportFixedWidthFont_G("Courier New");
// Width reckoned for one byte of a navigation label, in viewBox units. One factor can serve for
// different letters because those labels are set in the fixed-width font, so a change of that font
// or its size needs a matching change here.
float fExportFontFactor_G = 7.3f;

namespace {

// Leaves both the svg and the defs element open: kCenter ends the definitions and kFooter the
// document. It is written without Format, so its percent signs stand single; passed through Format
// they would have to be doubled.
const char kHeader[] =
    "<?xml version=\"1.0\" standalone=\"no\"?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
    "<svg id=\"mysvgroot\" width=\"100%\" height=\"100%\" viewBox=\"0 0 1000 600\" onload=\"init(evt);\" "
    "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" "
    "preserveAspectRatio=\"xMidYMid meet\">\n"
    "\t<defs>\n";

// Takes the number, the font and then two strings that are joined without a space, so that the
// page word and number can stand before or after the name.
const char kPageTitle[] =
    "\t\t<g id=\"pagetitle%d\" stroke=\"#8899aa\" fill=\"#8899aa\" font-family=\"%s\" font-weight=\"normal\" "
    "font-size=\"16\">\n"
    "\t\t\t<text>%s%s</text>\n"
    "\t\t</g>\n";

const char kThumbTitle[] =
    "\t\t<g id=\"thumbtitle%d\" stroke=\"#113377\" fill=\"#113377\" font-family=\"%s\" font-weight=\"normal\" "
    "font-size=\"12\">\n"
    "\t\t\t<text>%s</text>\n"
    "\t\t</g>\n";

const char kAttachTitle[] =
    "\t\t<g id=\"attach%d\" stroke=\"#113377\" fill=\"#113377\" font-family=\"%s\" font-weight=\"normal\" "
    "font-size=\"20\">\n"
    "\t\t\t<text>%s</text>\n"
    "\t\t</g>\n";

const char kProjectName[] =
    "\t\t<g id=\"projtitle\" stroke=\"white\" fill=\"white\" font-family=\"%s\" font-weight=\"normal\" "
    "font-size=\"20\">\n"
    "\t\t\t<text>%s</text>\n"
    "\t\t</g>\n";

const char kNavBar[] =
    "\t\t<g id=\"normalviewtext\" stroke=\"white\" fill=\"white\" font-family=\"%s\" font-weight=\"normal\" "
    "font-size=\"12\">\n"
    "\t\t\t<text id=\"normalviewtexttag\" text-decoration=\"none\">%s</text>\n"
    "\t\t</g>\n"
    "\t\t<g id=\"slidesorterviewtext\" stroke=\"white\" fill=\"white\" font-family=\"%s\" font-weight=\"normal\" "
    "font-size=\"12\">\n"
    "\t\t\t<text id=\"slidesorterviewtexttag\" text-decoration=\"underline\">%s</text>\n"
    "\t\t</g>\n";

// Kept apart from kNavBar so that a document exported without attachments gets no such label.
const char kNavBarAttachments[] =
    "\t\t<g id=\"attachmentsviewtext\" stroke=\"white\" fill=\"white\" font-family=\"%s\" font-weight=\"normal\" "
    "font-size=\"12\">\n"
    "\t\t\t<text id=\"attachmentsviewtexttag\" text-decoration=\"underline\">%s</text>\n"
    "\t\t</g>\n";

const char kArrows[] =
    "\t\t<g id=\"nextarrow\" x=\"0\" y=\"0\" width=\"32\" height=\"32\">\n"
    "\t\t\t<image id=\"nextarrowImage\" xlink:href=\"images/ArrowRight.gif\" width=\"32\" height=\"32\"/>\n"
    "\t\t</g>\n"
    "\t\t<g id=\"prevarrow\" x=\"0\" y=\"0\" width=\"32\" height=\"32\">\n"
    "\t\t\t<image id=\"prevarrowImage\" xlink:href=\"images/ArrowLeft.gif\" width=\"32\" height=\"32\"/>\n"
    "\t\t</g>\n"
    "\t\t<g id=\"uparrow\" x=\"0\" y=\"0\" width=\"32\" height=\"32\">\n"
    "\t\t\t<image id=\"uparrowImage\" xlink:href=\"images/ArrowUp.gif\" width=\"32\" height=\"32\"/>\n"
    "\t\t</g>\n"
    "\t\t<g id=\"dwnarrow\" x=\"0\" y=\"0\" width=\"32\" height=\"32\">\n"
    "\t\t\t<image id=\"dwnarrowImage\" xlink:href=\"images/ArrowDown.gif\" width=\"32\" height=\"32\"/>\n"
    "\t\t</g>\n";

// Holds the last shared shapes and ends the defs element opened in kHeader. A block meant as a
// definition has to be written before this one, or it would be drawn where it stands.
const char kCenter[] =
    "\t\t<g id=\"textseparator\" stroke=\"white\" fill=\"white\" font-family=\"Arial\" font-weight=\"normal\" "
    "font-size=\"14\">\n"
    "\t\t\t<text>|</text>\n"
    "\t\t</g>\n"
    "\t\t<g id=\"thumbsborder\" stroke=\"#5555ee\" stroke-width=\"3\" fill=\"none\">\n"
    "\t\t\t<path d=\"M10,55 L10,565 M110,55 L110,565\" />\n"
    "\t\t</g>\n"
    "\t\t<g id=\"vertscrollbarrect\">\n"
    "\t\t\t<rect x=\"0\" y=\"0\" width=\"20\" height=\"420\" fill=\"#99bbff\" stroke=\"#99bbff\" />\n"
    "\t\t</g>\n"
    "\t\t<g id=\"slidevertscrollbarrect\">\n"
    "\t\t\t<rect x=\"0\" y=\"0\" width=\"20\" height=\"435\" fill=\"#99bbff\" stroke=\"#99bbff\" />\n"
    "\t\t</g>\n"
    "\t\t<g id=\"attachscrollbarrect\">\n"
    "\t\t\t<rect x=\"0\" y=\"0\" width=\"20\" height=\"435\" fill=\"#99bbff\" stroke=\"#99bbff\" />\n"
    "\t\t</g>\n"
    "\t\t<g id=\"uptriangle\">\n"
    "\t\t\t<polygon points=\"10,0 20,20 0,20\" fill=\"#113377\" stroke=\"#113377\"/>\n"
    "\t\t</g>\n"
    "\t\t<g id=\"dwntriangle\">\n"
    "\t\t\t<polygon points=\"0,0 20,0 10,20\" fill=\"#113377\" stroke=\"#113377\"/>\n"
    "\t\t</g>\n"
    "\t\t<g id=\"pagetitleborder\" stroke=\"#336699\" stroke-width=\"2\" fill=\"none\">\n"
    "\t\t\t<path d=\"M120,80 L990,80\" />\n"
    "\t\t</g>\n"
    "\t\t<g id=\"orveltechlogo\"><image xlink:href=\"images/header_logo.gif\" width=\"125\" height=\"50\"/></g>\n"
    "\t\t<clipPath id=\"pagedisplayclip\">\n"
    "\t\t\t<path fill=\"none\" d=\"M130,90 L930,90 L930,540 L130,540 z\"/>\n"
    "\t\t</clipPath>\n"
    "\t\t<clipPath id=\"slidethumbsclip\">\n"
    "\t\t\t<path fill=\"none\" d=\"M110,70 L900,70 L900,560 L110,560 z\"/>\n"
    "\t\t</clipPath>\n"
    "\t\t<clipPath id=\"attachmentsclip\">\n"
    "\t\t\t<path fill=\"none\" d=\"M110,70 L900,70 L900,560 L110,560 z\"/>\n"
    "\t\t</clipPath>\n"
    "\t</defs>\n";

// Opens two groups, the clipping one and the one holding the pages; kPageClipEnd closes both. The
// clip path it names is defined in kCenter.
const char kPageClipStart[] = "\t<g clip-path=\"url(#pagedisplayclip)\">\n\t\t<g id=\"pagedisplay\">\n";
const char kBeginPageGroup[] = "\t\t\t<g id=\"pagegrp%d\" visibility=\"visible\">\n";
const char kEndPageGroup[] = "\n\t\t\t</g>\n";
const char kPageClipEnd[] = "\n\t\t</g>\n\t</g>\n";
// The CDATA section lets the script hold markup characters unescaped, which is why strings put
// into it go through EscapeScriptString and not through escapestring.
const char kBeginScript[] = "\t<script type=\"text/ecmascript\">\n\t\t<![CDATA[\n";
const char kNumPageAttach[] = "\t\t\tvar gNumPages = %d;\n\t\t\tvar gNumAttachments = %d;\n";
const char kNavBarPositions[] =
    "\t\t\tvar gNavBarNormalX = %d;\n"
    "\t\t\tvar gNavBarSep1X = %d;\n"
    "\t\t\tvar gNavBarSlideX = %d;\n"
    "\t\t\tvar gNavBarSep2X = %d;\n"
    "\t\t\tvar gNavBarAttachmentsX = %d;\n";
const char kAttachArrayNew[] = "\t\t\tvar gAttachLink = new Array(%d);\n";
// The name lands between double quotes in script code, so it must be escaped for a script string
// first.
const char kAttachArrayLine[] = "\t\t\tgAttachLink[%d] = \"%s\";\n";
const char kEndScript[] = "\t\t]]>\n\t</script>\n";
const char kFooter[] = "\n\t<g id=\"mainview\"></g>\n</svg>\n";

// Format takes variable arguments, which need a plain pointer and not a string object. The pointer
// lasts only as long as the string: a temporary passed in lives until the end of the full Format
// call, so the result must not be stored for later.
const char* text(const CAtlStringA& value)
{
    return value.GetString();
}

CAtlStringA utf8(const CAtlString& value)
{
    return MakeUTF8StringFromUnicodeString(value);
}

// A null writer becomes E_POINTER here, so callers that write through this function need no check
// of their own.
int write(IORVELXMLWriter* writer, const CAtlStringA& block)
{
    return writer ? writer->OutputSVGBlockForExport(block.GetString()) : E_POINTER;
}

// An index past the end gives an empty string, so a short list of texts leaves labels blank
// instead of failing. The places used here are 0 for the page word, 1 for the normal view, 2 for
// the slide sorter and 3 for the attachments.
CAtlString textAt(const CAtlArray<CAtlString>& texts, size_t index)
{
    return index < texts.GetCount() ? texts[index] : CAtlString();
}

// Attachment kinds and display names in the model's order; a missing
// attachment counts as a shortcut, which nothing is written for.
struct AttachmentEntry
{
    ATTACHMENT_TYPE kind;
    CAtlString name;
};

// Gives one entry for each ID, even when its details can't be had, so that an entry's position
// equals its position in the model. Both the attachment titles and the script's link array count
// on that. No model gives an empty list.
std::vector<AttachmentEntry> attachmentEntries(const boost::shared_ptr<IAttachmentsModel>& attachments)
{
    std::vector<AttachmentEntry> entries;
    if (!attachments)
        return entries;
    CAtlArray<tagATTACHMENT_ID> ids;
    attachments->GetAttachmentIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        // Declared inside the loop so that it starts empty each time and a failed call can't leave
        // the previous attachment's details in it.
        boost::shared_ptr<IPublicAttachmentInfo> info;
        if (SUCCEEDED(attachments->GetAttachmentInfo(ids[i], &info)) && info)
            entries.push_back({info->GetAttachmentType(), info->GetDisplayName()});
        else
            entries.push_back({ATTACHMENT_SHORTCUT, CAtlString()});
    }
    return entries;
}

} // namespace

// Goes through the source once and builds a new string, so the ampersands it adds are not escaped
// again. Working byte by byte suits UTF-8, because the five characters are ASCII and no byte of a
// longer sequence equals them.
CAtlStringA escapestring(const CAtlStringA& value)
{
    std::string result;
    for (const char* c = value.GetString(); *c; ++c) {
        switch (*c) {
        case '"':
            result += "&quot;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '&':
            result += "&amp;";
            break;
        case '\'':
            result += "&apos;";
            break;
        case '>':
            result += "&gt;";
            break;
        default:
            result += *c;
        }
    }
    return CAtlStringA(result.c_str());
}

// Looks one or two bytes ahead without a length check: the terminating zero fails the comparison,
// and the tests stop at the first that fails. Plain UTF-8 letters pass through unchanged.
CAtlStringA EscapeScriptString(const CAtlStringA& value)
{
    std::string result;
    const char* c = value.GetString();
    for (; *c; ++c) {
        // Compared as unsigned: where char is signed, the bytes of non-ASCII letters would be
        // negative, count as below 0x20 and be turned into escapes.
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (*c == '\\' || *c == '"' || *c == '\'') {
            result += '\\';
            result += *c;
        } else if (*c == '<' && c[1] == '/') {
            // In a script string a backslash before a slash is dropped, so the value read back is
            // the same. The slash has been written here, hence the extra step.
            result += "<\\/";
            ++c;
        } else if (*c == ']' && c[1] == ']' && c[2] == '>') {
            // With three brackets before the angle bracket, the first is copied as an ordinary
            // character and the match comes at the second, so longer runs are broken up too.
            result += "]]\\>";
            c += 2;
        } else if (byte < 0x20 || byte == 0x7F) {
            // Four characters and the terminating zero are needed, as for a line feed, which
            // becomes a backslash followed by x0A.
            char code[8];
            snprintf(code, sizeof code, "\\x%02X", byte);
            result += code;
        } else {
            result += *c;
        }
    }
    return CAtlStringA(result.c_str());
}

// The result is plain text and not yet escaped; whoever puts it into markup must do that
// afterwards, since cutting an escaped name could split an entity.
CAtlString ShortenPageName(const boost::shared_ptr<INotePageModel>& page, int number,
                           const CAtlArray<CAtlString>& texts, bool rightToLeft)
{
    const CAtlString name = page ? page->GetPageName() : CAtlString();
    const int most = 20;
    // A name of exactly 20 stays whole, while one of 21 becomes 20 and three dots. Right-to-left
    // puts the dots in front and keeps the end of the name.
    if (name.GetLength() > most)
        return rightToLeft ? CAtlString(L"...") + name.Right(most) : name.Left(most) + CAtlString(L"...");
    // Also reached when there is no page model. With the word Page and number 3 this gives "Page
    // 3", or "3 Page" for right-to-left.
    if (name.IsEmpty()) {
        CAtlString result;
        if (rightToLeft)
            result.Format(L"%i %ls", number, textAt(texts, 0).GetString());
        else
            result.Format(L"%ls %i", textAt(texts, 0).GetString(), number);
        return result;
    }
    return name;
}

int WriteSVGHeaderToSVGFile(IORVELXMLWriter* writer)
{
    return write(writer, CAtlStringA(kHeader));
}

namespace {

// The titles of the pages given, numbered from 1 in their order.
int writePageTitles(IORVELXMLWriter* writer, const boost::shared_ptr<IPageListModel>& pages,
                    const CAtlArray<PAGE_ID>& ids, const CAtlArray<CAtlString>& texts, bool rightToLeft)
{
    const CAtlStringA word = utf8(textAt(texts, 0));
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        // Numbers follow the position in the list, not the page's ID, and a page without a model
        // still uses one up, so later titles keep their numbers.
        const int n = static_cast<int>(i) + 1;
        boost::shared_ptr<INotePageModel> page = pages->GetPageModel(ids[i]);
        const CAtlStringA title = escapestring(utf8(page ? page->GetPageName() : CAtlString()));
        CAtlStringA block;
        CAtlStringA affix;
        // For page 3 named Cells and the word Page, left-to-right gives "Page 3: Cells" and
        // right-to-left "Cells :3 Page".
        if (rightToLeft) {
            affix.Format(" :%d %s", n, text(word));
            block.Format(kPageTitle, n, text(csExportFont_G), text(title), text(affix));
        } else {
            affix.Format("%s %d: ", text(word), n);
            block.Format(kPageTitle, n, text(csExportFont_G), text(affix), text(title));
        }
        // Shortened first and escaped second, so the limit counts the characters of the name and
        // not those of its entities.
        const CAtlStringA thumb = escapestring(utf8(ShortenPageName(page, n, texts, rightToLeft)));
        CAtlStringA thumbBlock;
        thumbBlock.Format(kThumbTitle, n, text(csExportFixedWidthFont_G), text(thumb));
        int result = write(writer, block);
        if (SUCCEEDED(result))
            result = write(writer, thumbBlock);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

} // namespace

// Numbers the pages by their index in the page list. This matches the page groups only when that
// order equals the order of the groups' pages; otherwise the overload taking the document is the
// one to use.
int WriteAllPageTitlesToSVG(IORVELXMLWriter* writer, const boost::shared_ptr<IPageListModel>& pages,
                            const CAtlArray<CAtlString>& texts, bool rightToLeft)
{
    if (!pages)
        return E_POINTER;
    CAtlArray<PAGE_ID> ids;
    for (unsigned i = 0, count = pages->GetNumberOfPages(); i < count; ++i)
        ids.Add(pages->GetIDFromIndex(i));
    return writePageTitles(writer, pages, ids, texts, rightToLeft);
}

int WriteAllPageTitlesToSVG(IORVELXMLWriter* writer, const boost::shared_ptr<IFoliosetDocument>& document,
                            const CAtlArray<CAtlString>& texts, bool rightToLeft)
{
    if (!document || !document->GetPageListModel())
        return E_POINTER;
    CAtlArray<PAGE_ID> ids;
    // No group list, or no group holding all pages, leaves the list of IDs empty: no title is
    // written and the call succeeds. WriteAllPagesToSVGFile2 gathers its IDs in the same way, so
    // title n belongs to page group n.
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    if (boost::shared_ptr<IGroupModel> all = groups ? groups->GetAllGroups() : boost::shared_ptr<IGroupModel>())
        all->GetPageIDs(ids);
    return writePageTitles(writer, document->GetPageListModel(), ids, texts, rightToLeft);
}

int WriteAllAttachmentNamesToSVG(IORVELXMLWriter* writer, const boost::shared_ptr<IAttachmentsModel>& attachments)
{
    int number = 0;
    for (const AttachmentEntry& entry : attachmentEntries(attachments)) {
        // Counted before the kind is tested, so skipped entries leave gaps: a file, a shortcut and
        // a URL give attach1 and attach3. The script's array counts from 0, and its places for
        // these two are 0 and 2.
        ++number;
        if (entry.kind != ATTACHMENT_FILE && entry.kind != ATTACHMENT_URL)
            continue;
        CAtlStringA block;
        block.Format(kAttachTitle, number, text(csExportFont_G), text(escapestring(utf8(entry.name))));
        const int result = write(writer, block);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

int WriteProjectNameToSVG(IORVELXMLWriter* writer, const CAtlString& name)
{
    CAtlStringA block;
    block.Format(kProjectName, text(csExportFont_G), text(escapestring(utf8(name))));
    return write(writer, block);
}

int WriteNavBarNamesToSVG(IORVELXMLWriter* writer, const CAtlArray<CAtlString>& texts, bool withAttachments)
{
    CAtlStringA block;
    // The order of the arguments follows the template: font and label of the normal view, then
    // font and label of the slide sorter.
    block.Format(kNavBar, text(csExportFixedWidthFont_G), text(utf8(textAt(texts, 1))),
                 text(csExportFixedWidthFont_G), text(utf8(textAt(texts, 2))));
    if (withAttachments)
        block.AppendFormat(kNavBarAttachments, text(csExportFixedWidthFont_G), text(utf8(textAt(texts, 3))));
    return write(writer, block);
}

// Ends the definitions, so titles, names and labels must be written before this call and the
// pages, which refer to its clip path, after it.
int WriteSVGCenterToSVGFile(IORVELXMLWriter* writer)
{
    const int result = write(writer, CAtlStringA(kArrows));
    return FAILED(result) ? result : write(writer, CAtlStringA(kCenter));
}

// Wraps each page in its own numbered group inside the clipped area. A failure returns at once,
// before the open groups are closed, so the output is complete only when this succeeds.
int WriteAllPagesToSVGFile2(IORVELXMLWriter* writer, const boost::shared_ptr<IFoliosetDocument>& document)
{
    if (!document || !document->GetPageListModel())
        return E_POINTER;
    int result = write(writer, CAtlStringA(kPageClipStart));
    if (FAILED(result))
        return result;
    CAtlArray<PAGE_ID> ids;
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    if (boost::shared_ptr<IGroupModel> all = groups ? groups->GetAllGroups() : boost::shared_ptr<IGroupModel>())
        all->GetPageIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        const int n = static_cast<int>(i) + 1;
        CAtlStringA begin;
        begin.Format(kBeginPageGroup, n);
        result = write(writer, begin);
        if (FAILED(result))
            return result;
        // A page without a model still gets its group, left empty, so the numbers of the following
        // pages agree with their titles.
        if (boost::shared_ptr<INotePageModel> page = document->GetPageListModel()->GetPageModel(ids[i])) {
            result = page->WritePageToXML(writer, XSAVE_SVGEXPORT, n);
            if (FAILED(result))
                return result;
        }
        result = write(writer, CAtlStringA(kEndPageGroup));
        if (FAILED(result))
            return result;
    }
    return write(writer, CAtlStringA(kPageClipEnd));
}

// Builds the whole script block in memory and writes it in one call. Without pages or attachments
// the counts are 0, and the variables are still declared.
int WriteDynamicECMAToSVGFile(IORVELXMLWriter* writer, const boost::shared_ptr<IPageListModel>& pages,
                              const boost::shared_ptr<IAttachmentsModel>& attachments,
                              const CAtlArray<CAtlString>& texts, const CAtlString&)
{
    CAtlStringA block(kBeginScript);
    block.AppendFormat(kNumPageAttach, pages ? static_cast<int>(pages->GetNumberOfPages()) : 0,
                       attachments ? static_cast<int>(attachments->GetNumberOfAttachments()) : 0);

    const float f = fExportFontFactor_G;
    // Lengths are in bytes of the UTF-8 text, which for ASCII labels equals the number of letters.
    const int l1 = utf8(textAt(texts, 1)).GetLength();
    const int l2 = utf8(textAt(texts, 2)).GetLength();
    const int l3 = utf8(textAt(texts, 3)).GetLength();
    // The gap between two labels is five letters wide: 36 at the factor 7.3, as the fraction is
    // dropped.
    const int h = static_cast<int>(5 * f);
    // Laid out from the right edge at 990 in a view 1000 wide, each label placed left of the one
    // before. With lengths 6, 12 and 11 and the factor 7.3, the attachments start at 990 - 80 =
    // 910, the slide sorter at 910 - 36 - 87 = 787 and the normal view at 787 - 36 - 43 = 708.
    const int attachmentsX = 990 - static_cast<int>(f * l3);
    const int slideX = attachmentsX - h - static_cast<int>(f * l2);
    const int normalX = slideX - h - static_cast<int>(f * l1);
    // Half a gap left of the label that follows, and 3 more for the separator itself: 787 - 18 - 3
    // = 766 in the same example, and 889 for the second one.
    const int sep1X = slideX - h / 2 - 3;
    const int sep2X = attachmentsX - h / 2 - 3;
    block.AppendFormat(kNavBarPositions, normalX, sep1X, slideX, sep2X, attachmentsX);

    const std::vector<AttachmentEntry> entries = attachmentEntries(attachments);
    if (!entries.empty()) {
        // Sized for all entries, shortcuts included; their places are never filled, so the script
        // finds them undefined.
        block.AppendFormat(kAttachArrayNew, static_cast<int>(entries.size()));
        for (size_t k = 0; k < entries.size(); ++k)
            if (entries[k].kind == ATTACHMENT_FILE || entries[k].kind == ATTACHMENT_URL)
                block.AppendFormat(kAttachArrayLine, static_cast<int>(k),
                                   text(EscapeScriptString(utf8(entries[k].name))));
    }
    block += kEndScript;
    return write(writer, block);
}

// Calls the writer directly and not through write(), hence its own null check.
int WriteCoreECMAToSVGFile(IORVELXMLWriter* writer, const COrvelDirectoryPath& resources)
{
    if (!writer)
        return E_POINTER;
    // A copy, because adding the directory changes the path and the caller's must stay as it is.
    COrvelDirectoryPath data = resources;
    data.AddDirectoryToPath(L"Data");
    return writer->CopyFileToXMLWriter(data.CreateFilePath(L"coredrawing.xml"));
}

// Closes the svg element, so nothing may be written after it.
int WriteSVGFooterToSVGFile(IORVELXMLWriter* writer)
{
    return write(writer, CAtlStringA(kFooter));
}
