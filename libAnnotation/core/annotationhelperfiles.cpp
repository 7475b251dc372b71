// Ready page objects made from dropped or inserted things: Flash movies,
// videos, HTML packages and the vote-feedback panel from one element of
// object XML, and text objects that carry a link or a sound.
#include "annotationhelper.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "AnnProp.h"
#include "FileManipulator.h"
#include "ITempFileManager.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "calculatesizeofflashmovie.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"

namespace {

const int kLargeMovieWidth = 780;
const int kScaledMovieWidth = 800;
const int kHtmlDefaultWidth = 300;
const int kHtmlDefaultHeight = 240;
const int kHtmlMargin = 12;
// A declared viewport is kept within these bounds so that a start page
// cannot make an object of no size, a negative one or a vast one.
const long kViewportMinimum = 1;
const long kViewportMaximum = 10000;
const int kTextBoxWidth = 800;
const int kTextBoxHeight = 400;
const char kViewportMarker[] = "<meta name=\"orvel-fs-viewport\" content=\"";
const char kVoteFeedbackElement[] =
    "<flashpanel x=\"0\" y=\"0\" width=\"200\" height=\"200\" paneltype=\"votefeedback\" ><variables>"
    "<variable name=\"anonymous\" value=\"no\" /></variables></flashpanel>";
const wchar_t kFileScheme[] = L"file://";

CFontInfo TextFont()
{
    return CFontInfo(CAtlString(L"Times New Roman"), 0, 20.0f, false, false, false, 0);
}

HRESULT CreateFromText(const char* text, ITempFileManager* manager, IAnnotation4Base** object)
{
    if (object == nullptr)
        return E_POINTER;
    return CXMLAnnotationHelper::CreateAnnotationFromXMLText(text, manager, object, false);
}

// One element with the box at the origin and the file token; the writer
// escapes the token, so no name can add attributes of its own.
CAtlStringA MediaElement(const char* name, const CAtlString& token, int width, int height, const char* cls)
{
    CComPtr<IORVELXMLWriter> writer;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)))
        return CAtlStringA();
    writer->startElement(name);
    // Only the HTML object passes a class; for movies the attribute is left out rather than
    // written empty.
    if (cls != nullptr)
        writer->WriteTextAttribute("class", cls);
    writer->WriteLongAttribute("x", 0);
    writer->WriteLongAttribute("y", 0);
    writer->WriteLongAttribute("width", width);
    writer->WriteLongAttribute("height", height);
    writer->WriteTextAttributeW("xlink:href", token.GetString());
    writer->endElement(name);
    return writer->get_output();
}

// Movies wider than 780 are scaled to width 800, keeping the aspect.
CSize ScaledMovieSize(CSize size)
{
    // Only the width is tested. With 1600 by 900, k is 2 and the result is 800 by 450. A width
    // between 781 and 799 gives k below 1, so such a movie grows slightly.
    if (size.cx > kLargeMovieWidth) {
        long double k = static_cast<long double>(size.cx) / kScaledMovieWidth;
        size.cx = static_cast<int>(size.cx / k);
        size.cy = static_cast<int>(size.cy / k);
    }
    return size;
}

// Reads a decimal number the way "%d" does; the value is left alone when
// the text holds none, and clamped to the viewport bounds otherwise.
void ReadViewportNumber(const std::string& text, int& value)
{
    // Leading blanks are skipped and reading stops at the first character that is no digit, so
    // "640px" gives 640.
    const char* start = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise be taken
    // for this number's.
    errno = 0;
    long number = std::strtol(start, &end, 10);
    if (end == start)
        return;
    if (errno == ERANGE)
        number = number < 0 ? kViewportMinimum : kViewportMaximum;
    // The clamp runs on the long, before the conversion to int, so the narrowing cannot overflow:
    // 0 and -5 become 1, 20000 becomes 10000.
    value = int(std::min(std::max(number, kViewportMinimum), kViewportMaximum));
}

// The width and height that a start page declares in its viewport marker.
void ReadViewport(const COrvelFilePath& page, int& width, int& height)
{
    unsigned char* bytes = nullptr;
    unsigned long count = CFileManipulator::ReadFileIntoBuffer(page, bytes);
    // Ownership is taken before the first test so that every return frees the buffer with
    // delete[]; the string below is a copy.
    std::unique_ptr<unsigned char[]> owned(bytes);
    if (count == 0 || bytes == nullptr)
        return;
    std::string content(reinterpret_cast<const char*>(bytes), count);
    size_t marker = content.find(kViewportMarker);
    if (marker == std::string::npos)
        return;
    // sizeof counts the closing zero, so one is taken off to land on the first character of the
    // value.
    size_t start = marker + sizeof(kViewportMarker) - 1;
    size_t quote = content.find('"', start);
    std::string value = content.substr(start, quote == std::string::npos ? std::string::npos : quote - start);
    // For "width:640;height:480" the pairs are "width:640" and "height:480", each split again into
    // name and number. A pair that does not give two pieces, such as "width" or "width:640:1", is
    // skipped.
    for (const std::string& pair : split(value, ';')) {
        std::vector<std::string> pieces = split(pair, ':');
        if (pieces.size() != 2)
            continue;
        // Names are searched, not compared, so blanks around them do not matter and "max-width"
        // counts as a width too; the last readable one wins.
        if (pieces[0].find("width") != std::string::npos)
            ReadViewportNumber(pieces[1], width);
        if (pieces[0].find("height") != std::string::npos)
            ReadViewportNumber(pieces[1], height);
    }
}

// A text object of the text in the text font, in the text edit box.
CComPtr<IAnnotation4Base> NewTextObject(const CAtlString& text, ITempFileManager* manager)
{
    CFontInfo font = TextFont();
    return CTextHelper::CreateTextAnnotation(text, &font, manager, kTextBoxWidth, kTextBoxHeight, true);
}

// Keeps a decoration that reaches left of the page on the page.
void KeepDecorationsOnPage(IAnnotation4Base* object)
{
    // The left edge is set to the overhang and the right edge moved by it, so the width is kept
    // for a box that starts at 0: with redraw.left at -12, a raw box from 0 to 300 becomes 12 to
    // 312.
    CRect redraw = object->get_RedrawRect(true, 1.0f);
    if (redraw.left >= 0)
        return;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    object->get_RawPosition(&left, &top, &right, &bottom);
    object->put_RawPosition(float(-redraw.left), top, right - float(redraw.left), bottom, true);
}

// Detach passes the reference on to the caller, who must release it. When no object was made,
// *object becomes null and the result is still S_OK, so callers have to test the pointer.
HRESULT HandOut(CComPtr<IAnnotation4Base>& made, IAnnotation4Base** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = made.Detach();
    return S_OK;
}

HRESULT CreateTextWith(PROPERTYID id, const CAtlString& value, const CAtlString& text, ITempFileManager* manager,
                       IAnnotation4Base** object)
{
    if (object == nullptr)
        return E_POINTER;
    CComPtr<IAnnotation4Base> made = NewTextObject(text, manager);
    if (made) {
        // The property goes in before the box is checked, so that the redraw rectangle can take in
        // what the link or sound adds to the object.
        made->PutProperty(CStringProp(id, value));
        KeepDecorationsOnPage(made);
    }
    return HandOut(made, object);
}

} // namespace

HRESULT CAnnotationManipulator::CreateVoteFeedbackAnnotation(const boost::shared_ptr<ITempFileManager>& manager,
                                                             IAnnotation4Base** object)
{
    return CreateFromText(kVoteFeedbackElement, manager.get(), object);
}

HRESULT CAnnotationManipulator::CreateAnnotationForFlashVideo(const CAtlString& token, ITempFileManager* manager,
                                                              IAnnotation4Base** object)
{
    // The element carries the token, while the size has to be read from the file behind it;
    // without a manager the path stays as constructed.
    COrvelFilePath path;
    if (manager != nullptr)
        path = manager->GetPathNameForToken(token);
    CSize size = ScaledMovieSize(CalculateSizeOfFLV(path));
    return CreateFromText(MediaElement("video", token, size.cx, size.cy, nullptr), manager, object);
}

HRESULT CAnnotationManipulator::CreateAnnotationForFlashFile(const COrvelFilePath& path, const CAtlString& token,
                                                             ITempFileManager* manager, IAnnotation4Base** object)
{
    CSize size = ScaledMovieSize(CalculateSizeOfFlashMovie(path));
    return CreateFromText(MediaElement("flash", token, size.cx, size.cy, nullptr), manager, object);
}

HRESULT CAnnotationManipulator::CreateAnnotationForHtmlFile(const CAtlString& token, ITempFileManager* manager,
                                                            IAnnotation4Base** object)
{
    int width = kHtmlDefaultWidth;
    int height = kHtmlDefaultHeight;
    if (manager != nullptr) {
        COrvelDirectoryPath folder(manager->GetPathNameForToken(token).GetFilePathString());
        // A pattern decides only when it matches exactly one file. With index.html and help.html
        // in the folder, the first pattern finds two, the second none and the third one, so
        // index.html is read.
        static const wchar_t* const kStartPages[] = {L"*.htm*", L"default.htm*", L"index.htm*"};
        for (const wchar_t* pattern : kStartPages) {
            COrvelFilePathArray pages;
            folder.FindFilesInDirectory(CAtlString(pattern), pages);
            if (pages.GetCount() != 1)
                continue;
            // The first page settled on ends the search, even if it declares no viewport; the
            // defaults then stay.
            ReadViewport(pages[0], width, height);
            break;
        }
    }
    // The margin is added to default and declared sizes alike: 300 by 240 becomes 312 by 252.
    return CreateFromText(MediaElement("g", token, width + kHtmlMargin, height + kHtmlMargin, "html"), manager,
                          object);
}

// The unnamed last argument has no effect on the result.
HRESULT CAnnotationManipulator::CreateTextAnnotationForLink(const CAtlString& link, const CAtlString& text,
                                                            ITempFileManager* manager, IAnnotation4Base** object,
                                                            int)
{
    return CreateTextWith(PROPID_LINK, link, text, manager, object);
}

HRESULT CAnnotationManipulator::CreateAnnotationForSound(const CAtlString& token, const CAtlString& text,
                                                         ITempFileManager* manager, IAnnotation4Base** object)
{
    return CreateTextWith(PROPID_SOUND, token, text, manager, object);
}

HRESULT CAnnotationManipulator::CreateTextAnnotationForURL(const CAtlString& address,
                                                           const boost::shared_ptr<ITempFileManager>& manager,
                                                           IAnnotation4Base** object)
{
    if (object == nullptr)
        return E_POINTER;
    CComPtr<IAnnotation4Base> made = NewTextObject(address, manager.get());
    if (made)
        made->PutProperty(CStringProp(PROPID_LINK, address));
    return HandOut(made, object);
}

HRESULT CAnnotationManipulator::CreateTextAnnotationForFile(const COrvelFilePath& path, ITempFileManager* manager,
                                                            IAnnotation4Base** object)
{
    CAtlString text = path.GetFilePathString();
    CAtlString link = text;
    if (link.Find(kFileScheme) != 0)
        link = CAtlString(kFileScheme) + link;
    // ReverseFind gives -1 when there is no slash, so Mid starts at 0 and the whole string is the
    // name.
    CAtlString name = text.Mid(text.ReverseFind(L'/') + 1);
    return CreateTextAnnotationForLink(link, name, manager, object, 20);
}

// ---------------------------------------------------------------------------

std::vector<std::string>& split(const std::string& text, char delimiter, std::vector<std::string>& pieces)
{
    // Pieces are appended to what the vector already holds. Empty text adds nothing, neighbouring
    // delimiters add an empty piece and a closing one adds none: "a;;b;" gives "a", "" and "b".
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter))
        pieces.push_back(piece);
    return pieces;
}

std::vector<std::string> split(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    split(text, delimiter, pieces);
    return pieces;
}
