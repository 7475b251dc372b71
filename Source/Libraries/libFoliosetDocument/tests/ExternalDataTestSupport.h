// What the tests of page drawing, the clipboard provider and the converter of
// outside data share: a page object that records how it is drawn and can
// fail its writes on demand, a drawing context that records fills, clips and
// smoothing, a table-driven clipboard view, a file converter that writes or
// fails on demand, tiny file fixtures and a reader of zip entries.
#pragma once

#include <boost/shared_ptr.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QBrush>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <zip.h>

#include "AnnProp.h"
#include "AnnotationBase.h"
#include "ExternalDataConverter.h"
#include "IFoliosetDocument.h"
#include "ITempFileManager.h"
#include "ICrossPlatformClipboard.h"
#include "IFileConverter.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "createorvelxmlwriter.h"
#include "orvelfileutils.h"

// How one object was drawn.
struct DrawRecord {
    std::string area;  // "none" (no area), "rect" (a rectangle), "areaF" (a float area)
    RectF areaBox;
    // The object's own raw position at the moment of drawing, not the area it was asked to fill.
    float left = 0, top = 0;
    float scale = 0;
    bool thumbnail = false;
    float dx = 0, dy = 0, sx = 0;  // the transform in force
};

// A page object whose answers come from its public fields, which a test sets before use. Both
// drawing overloads end in Record and paint nothing. Properties the fields don't cover go to
// CAnnotationBase.
class CDrawnObject : public CAnnotationBase
{
public:
    explicit CDrawnObject(ANNOTATION_TYPE type, RectF bounds = RectF(0, 0, 10, 10)) : CAnnotationBase(nullptr), m_type(type)
    {
        SetBoundingRect(bounds);
    }

    // The start tag and the name are written before saveFails is looked at, so a failing save
    // leaves an open element in the writer, as an error halfway through would.
    HRESULT SaveToXML(XSAVE, IORVELXMLWriter* writer, long) override
    {
        writer->startElement(element.c_str());
        writer->WriteTextAttribute("name", name.c_str());
        if (saveFails)
            return E_FAIL;
        return writer->endElement(element.c_str());
    }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, tagRECT* rect, bool thumbnail, float scale) override
    {
        // The integer rectangle holds edges while RectF holds a size: left 10, top 20, right 40,
        // bottom 60 is recorded as RectF(10, 20, 30, 40). A null rectangle is recorded as "none"
        // with an empty box.
        Record(gc, rect ? "rect" : "none", rect ? RectF(float(rect->left), float(rect->top),
                                                        float(rect->right - rect->left),
                                                        float(rect->bottom - rect->top))
                                                 : RectF(),
               thumbnail, scale);
        return S_OK;
    }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool thumbnail, float scale) override
    {
        Record(gc, "areaF", rect, thumbnail, scale);
        return S_OK;
    }
    ANNOTATION_TYPE GetAnnotationType() override { return m_type; }
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        // Only a colour property with id 1 is kept here. A colour with another id, or another kind
        // of property with id 1, is stored by the base class.
        if (const CColorProp* line = dynamic_cast<const CColorProp*>(&property)) {
            if (property.GetPropertyID() == 1) {
                colour = line->m_value;
                colourSet = true;
                return S_OK;
            }
        }
        return CAnnotationBase::StoreProperty(property);
    }
    HRESULT GetProperty(CAnnProp* property) override
    {
        // The lookup by id comes first, but it answers only when the caller passed a string
        // property. An id listed here and asked for with another property type falls through to
        // the checks below.
        const auto found = strings.find(property->GetPropertyID());
        if (found != strings.end()) {
            if (CStringProp* text = dynamic_cast<CStringProp*>(property)) {
                text->m_value = found->second;
                return S_OK;
            }
        }
        if (CColorProp* line = dynamic_cast<CColorProp*>(property)) {
            // Until a colour has been stored the base class answers, so a test can tell an
            // untouched object from a coloured one.
            if (property->GetPropertyID() == 1 && colourSet) {
                line->m_value = colour;
                return S_OK;
            }
        }
        // The property type alone decides here, not its id. The answer is S_OK even while shape is
        // null, so a caller has to check the object it receives.
        if (CTextShape* carrier = dynamic_cast<CTextShape*>(property)) {
            carrier->m_object = shape;
            return S_OK;
        }
        if (CStringAProp* bytes = dynamic_cast<CStringAProp*>(property)) {
            // An empty html field counts as not having the property, and the base class then
            // decides the answer.
            if (!html.IsEmpty() && property->GetPropertyID() == 85) {
                bytes->m_value = html;
                return S_OK;
            }
        }
        return CAnnotationBase::GetProperty(property);
    }

    // One record per drawing call, in call order, so a test can check both how often and in which
    // order an object was drawn.
    std::vector<DrawRecord> draws;
    std::string element = "shape";
    std::string name = "object";
    bool saveFails = false;
    // Leaves a shift in the context, as a careless object would.
    bool leavesTransform = false;
    std::map<PROPERTYID, CAtlString> strings;
    // Answered for the text-shape property: the shape holding this text.
    CComPtr<IAnnotation4Base> shape;
    ULONG colour = 0;
    // Needed because 0 is also a valid colour: it separates "stored as 0" from "never stored".
    bool colourSet = false;
    // Answered for the table's HTML property.
    CAtlStringA html;

private:
    void Record(const SDGraphicsContextPtr& gc, const char* area, RectF box, bool thumbnail, float scale)
    {
        DrawRecord record;
        record.area = area;
        record.areaBox = box;
        float right = 0, bottom = 0;
        // Right and bottom are required by the call but not kept.
        get_RawPosition(&record.left, &record.top, &right, &bottom);
        record.scale = scale;
        record.thumbnail = thumbnail;
        boost::shared_ptr<SDMatrix> matrix(new SDMatrix());
        gc->GetTransform(matrix);
        // The six elements are the matrix rows followed by the shift. Scaling by 2 with a shift of
        // 30, 40 gives {2, 0, 0, 2, 30, 40}, hence index 0 for sx, 4 for dx and 5 for dy.
        float elements[6] = {};
        matrix->GetElements(elements, 6);
        record.sx = elements[0];
        record.dx = elements[4];
        record.dy = elements[5];
        draws.push_back(record);
        // The shift comes after the record is stored, so this object's own record shows the
        // transform it was given. The next object's record shows the leftover shift unless the
        // page drawing restored the transform in between.
        if (leavesTransform)
            gc->TranslateTransform(1000.0f, 1000.0f);
    }

    ANNOTATION_TYPE m_type;
};

// Attach takes the pointer over without AddRef, so the count the object is born with is the one
// the returned pointer later releases.
inline CComPtr<CDrawnObject> MakeDrawn(ANNOTATION_TYPE type, RectF bounds = RectF(0, 0, 10, 10))
{
    CComPtr<CDrawnObject> object;
    object.Attach(new CDrawnObject(type, bounds));
    return object;
}

// Turns edges into a size: left 120, top 70, right 170, bottom 100 becomes RectF(120, 70, 50, 30).
inline RectF PositionOf(IAnnotation4Base* object)
{
    float l = 0, t = 0, r = 0, b = 0;
    object->get_RawPosition(&l, &t, &r, &b);
    return RectF(l, t, r - l, b - t);
}

// A context over an image that records what the page helpers do to it.
class CRecordingContext : public SDGraphicsContext
{
public:
    // Each override below notes the call and then forwards it to the base class, so the image is
    // really painted and a test can check pixels as well as calls.
    explicit CRecordingContext(QImage* image) : SDGraphicsContext(image) {}

    HRESULT FillRectangle(SDBrush const* brush, RectF const& rect) override
    {
        // The colour is packed as 0xAARRGGBB. A null brush, or one without a raw brush, is noted
        // as 0, the same value as fully transparent black. Entry i here belongs to entry i of
        // fillBoxes, so both must be pushed together.
        fills.push_back(brush && brush->GetRawBrush() ? brush->GetRawBrush()->color().rgba() : 0u);
        fillBoxes.push_back(rect);
        return SDGraphicsContext::FillRectangle(brush, rect);
    }
    HRESULT SetClip(RectF const& rect) override
    {
        // The flag is true from here until ResetClip, so after drawing it tells whether a clip was
        // left behind. The clips list keeps each rectangle even after the reset.
        clipped = true;
        clips.push_back(rect);
        return SDGraphicsContext::SetClip(rect);
    }
    HRESULT ResetClip() override
    {
        clipped = false;
        return SDGraphicsContext::ResetClip();
    }
    HRESULT SetSmoothingMode(eSDSmoothingMode mode) override
    {
        smoothing.push_back(int(mode));
        return SDGraphicsContext::SetSmoothingMode(mode);
    }

    std::vector<uint32_t> fills;
    std::vector<RectF> fillBoxes;
    std::vector<RectF> clips;
    std::vector<int> smoothing;
    bool clipped = false;
};

// One clipboard or drop, described by a table row: which forms it offers
// and what they hold. Calls are logged in order.
struct ClipboardContent {
    std::string ownXml;            // object XML from this program; empty: none
    HRESULT ownXmlResult = S_OK;   // what reading it answers
    std::string positionedItems;   // the positioned gallery-item list; empty: none
    // Either one left empty makes the matching Has method answer false.
    std::string sourceFile, sourcePage;
    std::map<CAtlString, CAtlString> tagIds;
    // The value -1 stands for no pointer offered.
    POINTER_ID pointer = POINTER_ID(-1);
    bool rtfTable = false;         // offers a table as rich text
    bool htmlTable = false;
    bool rtfObjects = false;
    bool equations = false;
    std::vector<QString> files;    // files the data turns into (copied into the folder)
    HRESULT copyResult = S_OK;
    std::string downloadUrl;       // a store download address; empty: none
};

// Each form counts as offered when its field in the content is filled or its flag is set. Only
// copying, releasing, attaching and successful creation are logged; the Has and Get methods leave
// no trace in calls.
class CTableClipboard : public ICrossPlatformClipboard
{
public:
    explicit CTableClipboard(ClipboardContent content) : m_content(std::move(content)) {}

    bool HasFiles() override { return !m_content.files.empty(); }
    HRESULT CopyFilesToFolder(const COrvelDirectoryPath& folder, CAtlArray<COrvelFilePath>& files) override
    {
        calls.push_back("copy files");
        for (const QString& source : m_content.files) {
            // Only the file name survives: "/a/x.png" becomes "x.png" in the folder. Two sources
            // with the same name therefore end as one file, the later one, though both are listed.
            const QString target = QString(folder.GetDirectoryPathString()) + "/" + QFileInfo(source).fileName();
            // QFile::copy refuses to overwrite, so a file left from an earlier copy has to go
            // first.
            QFile::remove(target);
            QFile::copy(source, target);
            files.Add(COrvelFilePath(CAtlString(target)));
        }
        // A scripted failure is answered only after the files were copied and listed, so the
        // caller meets a failed result together with a filled array.
        return m_content.copyResult;
    }
    bool HasAnnotationXMLFromMyself() override { return !m_content.ownXml.empty(); }
    HRESULT GetAnnotationXMLFromMyself(CAtlStringA& xml) override
    {
        xml = CAtlStringA(m_content.ownXml.c_str());
        // The text is filled in even when the scripted result is a failure, which shows whether
        // the caller heeds the result or just the text.
        return m_content.ownXmlResult;
    }
    bool HasSrcFilePathOfOwnAnns() override { return !m_content.sourceFile.empty(); }
    HRESULT GetSrcFilePathOfOwnAnns(CAtlString& path) override
    {
        path = CAtlString(m_content.sourceFile.c_str());
        return S_OK;
    }
    bool HasSrcPageIDOfOwnAnns() override { return !m_content.sourcePage.empty(); }
    HRESULT GetSrcPageIDOfOwnAnns(CAtlString& page) override
    {
        page = CAtlString(m_content.sourcePage.c_str());
        return S_OK;
    }
    bool HasTagIDsOfAnns() override { return !m_content.tagIds.empty(); }
    HRESULT GetTagIDsOfAnns(std::map<CAtlString, CAtlString>& tags) override
    {
        tags = m_content.tagIds;
        return S_OK;
    }
    bool HasPageXMLFromMyself() override { return false; }
    HRESULT GetPageXMLFromMyself(CAtlStringA&) override { return E_FAIL; }
    bool HasPositionedGalleryItems() override { return !m_content.positionedItems.empty(); }
    HRESULT GetPositionedGalleryItems(CAtlStringA& items) override
    {
        items = CAtlStringA(m_content.positionedItems.c_str());
        return S_OK;
    }
    bool HasTableHTML() override { return m_content.htmlTable; }
    // Succeeds without touching the string, so the caller keeps whatever it held before.
    HRESULT GetHTML(CAtlStringA&) override { return S_OK; }
    bool HasDownloadUrl() override { return !m_content.downloadUrl.empty(); }
    HRESULT GetDownloadUrl(CAtlString& url) override
    {
        url = CAtlString(m_content.downloadUrl.c_str());
        return m_content.downloadUrl.empty() ? E_FAIL : S_OK;
    }
    void Release() override { calls.push_back("release"); }
    void AttachTempFileManager(const boost::shared_ptr<ITempFileManager>& files) override
    {
        // A null manager gets its own log text, which lets a test see the detaching call apart
        // from the attaching one.
        calls.push_back(files ? "attach" : "attach none");
    }
    bool HasEquations() override { return m_content.equations; }
    bool CreateEquations(CAnnotationArray& objects) override { return Made("equation", m_content.equations, objects); }
    bool HasOldEquation() override { return false; }
    bool CreateOldEquations(CAnnotationArray&) override { return false; }
    bool CreateTableFromRTF(CAnnotationArray& objects) override { return Made("rtf table", m_content.rtfTable, objects); }
    bool CreateTableFromHTML(CAnnotationArray& objects) override
    {
        return Made("html table", m_content.htmlTable, objects);
    }
    bool CreateAnnotationsFromRTF(CAnnotationArray& objects) override
    {
        return Made("rtf objects", m_content.rtfObjects, objects);
    }
    bool HasPointerIDXMLFromMyself() override { return m_content.pointer != POINTER_ID(-1); }
    POINTER_ID GetPointerIDFromMyself() override { return m_content.pointer; }

    std::vector<std::string> calls;
    // Objects made from rich text or tables, placed away from the origin.
    std::vector<CComPtr<CDrawnObject>> made;

private:
    // Shared by the Create methods that can succeed. A form that isn't offered returns false and
    // leaves no log entry, so calls shows which form was finally used, not which ones were tried.
    bool Made(const char* kind, bool offered, CAnnotationArray& objects)
    {
        if (!offered)
            return false;
        calls.push_back(kind);
        // Whatever the kind, the object is of the table type with the same box, 50 by 30 at 120,
        // 70. Only the log text tells the kinds apart.
        CComPtr<CDrawnObject> object = MakeDrawn(ANNOTATION_TABLE, RectF(120, 70, 50, 30));
        // This second reference keeps the object alive for the test after the caller's array is
        // gone.
        made.push_back(object);
        objects.Add(CComPtr<IAnnotation4Base>(object.p));
        return true;
    }

    ClipboardContent m_content;
};

// Writes the target with a marker, or fails, as the test says; logs calls.
class CScriptedFileConverter : public IFileConverter
{
public:
    bool ConvertFile(const COrvelFilePath& source, const COrvelFilePath& destination) override
    {
        // The entry holds the source name and just the suffix of the target: "/in/a.doc" converted
        // to "/out/b.pdf" reads "a.doc -> pdf". It is added before the failure check, so failed
        // attempts are counted too.
        conversions.push_back(QFileInfo(QString(source.GetFilePathString())).fileName().toStdString() + " -> " +
                              QFileInfo(QString(destination.GetFilePathString())).suffix().toStdString());
        if (fails)
            return false;
        // The file closes when it leaves scope, so the marker has been written out by the time the
        // caller sees true.
        QFile out(QString(destination.GetFilePathString()));
        out.open(QIODevice::WriteOnly);
        out.write("converted");
        return true;
    }
    bool ShowUnsupportedConversionDialog() override
    {
        ++unsupportedShown;
        return true;
    }
    bool ShowUnableToDownloadDialog() override
    {
        ++unableToDownloadShown;
        return false;
    }

    bool fails = false;
    int unsupportedShown = 0;
    int unableToDownloadShown = 0;
    std::vector<std::string> conversions;
};

// --- Fixtures ----------------------------------------------------------------------

// A converter that gathered the files into the document's working folder,
// as the view sets one up for a finished download.
inline std::unique_ptr<CExternalDataConverter> ConverterOverFiles(IFoliosetDocument& document,
                                                                   const std::vector<QString>& paths,
                                                                   IFileConverter& runner)
{
    COrvelFilePathArray files;
    for (const QString& path : paths)
        files.Add(COrvelFilePath(CAtlString(path.toStdWString().c_str())));
    std::unique_ptr<CExternalDataConverter> converter(new CExternalDataConverter(false, 0, 0));
    CAnnotationArray unused;
    // The deleter does nothing because the manager is only borrowed from the document: the
    // document must outlive the converter, and so must runner, which is passed by address. A
    // failed set-up marks the test as failed but still returns the converter.
    EXPECT_EQ(converter->InitializeToTempFileManager(
                  boost::shared_ptr<ITempFileManager>(document.GetTempFileManager(), [](ITempFileManager*) {}), files,
                  &runner, nullptr, unused),
              S_OK);
    return converter;
}

// Replaces whatever the file held. Returning the path lets a call stand directly where a path is
// expected.
inline QString WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

inline QString WritePicture(const QString& path, int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be filled before saving. The format argument,
    // not the suffix of the path, selects the encoding.
    image.fill(Qt::blue);
    image.save(path, format);
    return path;
}

// A two-frame GIF, 2 x 2, written byte by byte (Qt has no GIF writer).
inline QString WriteTwoFrameGif(const QString& path)
{
    const unsigned char frame[] = {0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,        // control: 100 ms
                                   0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00,  // descriptor
                                   0x02, 0x02, 0x44, 0x01, 0x00};                       // LZW data
    QByteArray gif("GIF89a", 6);
    const unsigned char screen[] = {0x02, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF};
    // The length is passed explicitly because the data contains zero bytes, where an append
    // without a length would stop.
    gif.append(reinterpret_cast<const char*>(screen), sizeof screen);
    // The same block is added twice, so both frames have equal content and timing.
    gif.append(reinterpret_cast<const char*>(frame), sizeof frame);
    gif.append(reinterpret_cast<const char*>(frame), sizeof frame);
    gif.append(char(0x3B));
    return WriteBytes(path, gif);
}

// An uncompressed Flash header for a stage of the given pixels.
inline QString WriteSwfHeader(const QString& path, int width, int height)
{
    // The frame rectangle: 5 bits of field size, then four fields of that
    // many bits in twips.
    const int bits = 16;
    // The order is left, right, top, bottom, at 20 twips per pixel: a width of 550 gives 11000.
    // The fields are signed, so 16 bits reach 32767 twips, which limits a side to 1638 pixels.
    const unsigned values[4] = {0, unsigned(width * 20), 0, unsigned(height * 20)};
    std::vector<bool> stream;
    // Bits go in with the highest first, so the field size 16 becomes 1, 0, 0, 0, 0.
    for (int b = 4; b >= 0; --b)
        stream.push_back((bits >> b) & 1);
    for (unsigned v : values)
        for (int b = bits - 1; b >= 0; --b)
            stream.push_back((v >> b) & 1);
    // Rounds up to whole bytes: 5 + 4 * 16 = 69 bits need 9 bytes, and the last 3 bits stay zero
    // as padding.
    QByteArray rect((int(stream.size()) + 7) / 8, '\0');
    // Bit i lands in byte i / 8, counted from the top of that byte: bit 0 sets 0x80 of byte 0 and
    // bit 9 sets 0x40 of byte 1.
    for (size_t i = 0; i < stream.size(); ++i)
        if (stream[i])
            rect[int(i / 8)] = char(rect[int(i / 8)] | (0x80 >> (i % 8)));
    QByteArray swf("FWS", 3);
    swf.append(char(9));
    // The whole file counts: 8 bytes of signature, version and length, the rectangle, and the 4
    // bytes after it. With a 9-byte rectangle that is 21, stored lowest byte first as 0x15, 0, 0,
    // 0. Adding bytes below means raising this sum as well.
    const int length = 8 + rect.size() + 4;
    for (int i = 0; i < 4; ++i)
        swf.append(char((length >> (8 * i)) & 0xFF));
    swf.append(rect);
    // The literal starts with a zero byte, so without the explicit 4 it would be taken as empty.
    swf.append(QByteArray("\x00\x18\x01\x00", 4));
    return WriteBytes(path, swf);
}

inline QString WriteUrlShortcut(const QString& path, const char* url)
{
    return WriteBytes(path, QByteArray("[InternetShortcut]\nURL=") + url + "\n");
}

// The entry names and the bytes of one entry of a zip, read with libzip.
inline std::vector<std::string> ZipEntries(const QString& path)
{
    std::vector<std::string> names;
    int error = 0;
    // A path that can't be opened as a zip gives an empty list, which looks the same as an archive
    // without entries.
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return names;
    // The names belong to the archive and are copied into strings here, before zip_close frees
    // them.
    for (zip_int64_t i = 0, n = zip_get_num_entries(archive, 0); i < n; ++i)
        names.push_back(zip_get_name(archive, zip_uint64_t(i), 0));
    zip_close(archive);
    return names;
}

// An empty result can mean an unreadable archive, an absent entry or an entry of no bytes. Use
// ZipEntries with HasEntry where the difference matters.
inline QByteArray ZipEntry(const QString& path, const char* name)
{
    int error = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return QByteArray();
    QByteArray bytes;
    if (zip_file_t* file = zip_fopen(archive, name, 0)) {
        char buffer[4096];
        zip_int64_t got = 0;
        // Both the end (0) and a read error (-1) stop the loop, and the bytes read so far are
        // kept. An entry of 10000 bytes arrives as 4096, 4096 and 1808.
        while ((got = zip_fread(file, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, int(got));
        zip_fclose(file);
    }
    zip_close(archive);
    return bytes;
}

// Compares the full entry name, folders and letter case included.
inline bool HasEntry(const std::vector<std::string>& entries, const std::string& name)
{
    for (const std::string& entry : entries)
        if (entry == name)
            return true;
    return false;
}
