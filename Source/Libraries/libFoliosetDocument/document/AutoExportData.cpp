/*
 * Holds the automatic export settings, converts them to and from an "AutoExport" XML element, and
 * picks a file name the export can write to. SaveToFile and LoadFromFile wrap the element
 * functions with a writer and a parser. The time doubles as the on/off switch: 0 is off, -1 means
 * on every page change, and other values are written as numbers. Loading sets the time to 0 when
 * the type or path is unusable, so incomplete settings do not start an export.
 */
#include "AutoExportData.h"

#include <climits>
#include <cstdlib>

#include <boost/shared_ptr.hpp>
#include <tinyxml.h>

#include "ComPtr.h"
#include "IFileLock.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

namespace {

const int kOnPageChange = -1;
const int kCandidateNames = 50;
const int kLockMode = 33;

// The names must match the table in ReadType, or a saved type cannot be loaded again. "None" is
// not in that table; LoadFromXML accepts it only beside the time "Off", where the type is not
// read.
const char* TypeText(AEXP_TYPE type)
{
    switch (type) {
    case AEXP_HTML: return "HTML";
    case AEXP_BMP: return "BMP";
    case AEXP_JPEG: return "JPEG";
    case AEXP_PDF: return "PDF";
    case AEXP_PNG: return "PNG";
    case AEXP_GIF: return "GIF";
    case AEXP_PPT: return "PPT";
    case AEXP_DOCUMENT: return "QVK";
    default: return "None"; // the time-stamped PDF too
    }
}

bool IsImageType(AEXP_TYPE type)
{
    return type == AEXP_BMP || type == AEXP_JPEG || type == AEXP_PNG || type == AEXP_GIF;
}

// The decimal integer at the start of the text, 0 when no digit comes first.
int LeadingInteger(const char* text)
{
    // Text after the digits is ignored, so "15x" gives 15. Where long is wider than int, a larger
    // value is held at the int limits instead of being cut to its low bits.
    const long value = strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Case does not matter, so "pdf" reads as "PDF". On a missing or unknown text the type passed in
// keeps its value.
bool ReadType(const char* text, AEXP_TYPE& type)
{
    static const struct {
        const char* text;
        AEXP_TYPE type;
    } kTypes[] = {{"HTML", AEXP_HTML}, {"PDF", AEXP_PDF}, {"JPEG", AEXP_JPEG}, {"PNG", AEXP_PNG},
                  {"BMP", AEXP_BMP},   {"QVK", AEXP_DOCUMENT}, {"PPT", AEXP_PPT}, {"GIF", AEXP_GIF}};
    if (!text)
        return false;
    for (const auto& entry : kTypes) {
        if (strcasecmp(text, entry.text) == 0) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

} // namespace

int CAutoExportData::SetAutoExportType(AEXP_TYPE type)
{
    if (m_AutoExportType == type)
        return 0;
    m_AutoExportType = type;
    return 1;
}

int CAutoExportData::SetAutoExportTime(int time)
{
    if (m_nAutoExportTime == time)
        return 0;
    m_nAutoExportTime = time;
    return 1;
}

// Marks the path as confirmed, in contrast to LoadFromXML, which takes its path from a file.
void CAutoExportData::SetAutoExportPath(const COrvelFilePath& path)
{
    m_strAutoExportPath = path.GetFilePathString();
    m_bPathConfirmed = true;
}

HRESULT CAutoExportData::SaveToXML(IORVELXMLWriter* writer)
{
    writer->startElement("AutoExport");
    if (m_nAutoExportTime == 0)
        writer->WriteTextAttribute("time", "Off");
    else if (m_nAutoExportTime == kOnPageChange)
        writer->WriteTextAttribute("time", "OnPageChange");
    else
        writer->WriteLongAttribute("time", m_nAutoExportTime);
    writer->WriteTextAttribute("type", TypeText(m_AutoExportType));
    // An empty path is left out, and LoadFromXML then switches the export off for want of one.
    if (!m_strAutoExportPath.IsEmpty())
        writer->WriteTextAttributeW("path", m_strAutoExportPath);
    // The width is stored for image types only; for the others it comes back as the default of
    // 800.
    if (IsImageType(m_AutoExportType))
        writer->WriteLongAttribute("imagewidth", m_nAutoExportImageWidth);
    writer->endElement("AutoExport");
    return S_OK;
}

HRESULT CAutoExportData::LoadFromXML(TiXmlElement* element)
{
    // A null or foreign element is refused before any setting is changed.
    if (!element || strcasecmp(element->Value(), "AutoExport") != 0)
        return E_INVALIDARG;

    const char* time = element->Attribute("time");
    // "Off" ends the reading here: the type becomes none, while the path and width keep their
    // earlier values.
    if (time && strcmp(time, "Off") == 0) {
        m_nAutoExportTime = 0;
        m_AutoExportType = AEXP_NONE;
        return S_OK;
    }
    if (!time || !*time) {
        m_nAutoExportTime = 0;
        return E_FAIL;
    }
    // Text that does not start with a number gives 0, which is the same as off.
    m_nAutoExportTime = strcmp(time, "OnPageChange") == 0 ? kOnPageChange : LeadingInteger(time);

    if (!ReadType(element->Attribute("type"), m_AutoExportType)) {
        m_nAutoExportTime = 0;
        return E_FAIL;
    }

    const char* path = element->Attribute("path");
    if (path && *path) {
        m_strAutoExportPath = COrvelFilePath(MakeWideStringFromUTF8String(CAtlStringA(path))).GetFilePathString();
        m_bPathConfirmed = false;
    } else {
        // A missing path is no failure: the result is still S_OK and the type is kept, but the
        // time of 0 holds the export back.
        m_nAutoExportTime = 0;
    }

    m_nAutoExportImageWidth = 800;
    const char* width = element->Attribute("imagewidth");
    if (width && *width)
        m_nAutoExportImageWidth = LeadingInteger(width);
    return S_OK;
}

HRESULT CAutoExportData::SaveToFile(const COrvelFilePath& path)
{
    IORVELXMLWriter* raw = nullptr;
    const HRESULT created = IORVELXMLWriter::CreateORVELXMLWriter(&raw, path);
    // Creation can also report success without a writer; that becomes E_FAIL, so the caller does
    // not see success.
    if (FAILED(created) || !raw)
        return FAILED(created) ? created : E_FAIL;
    CComPtr<IORVELXMLWriter> writer;
    // Attach takes over the reference that creation handed out without adding another, so the
    // writer is released exactly once.
    writer.Attach(raw);
    writer->OutputXMLHeader();
    SaveToXML(writer);
    // SaveToXML reports S_OK regardless, so the outcome of the writing comes from Close.
    return writer->Close();
}

HRESULT CAutoExportData::LoadFromFile(const COrvelFilePath& path)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromFile(document, path)))
        return E_INVALIDARG;
    // A document without a root element gives null here, which LoadFromXML answers with
    // E_INVALIDARG, as for a file that cannot be parsed.
    return LoadFromXML(document->FirstChildElement());
}

COrvelFilePath CAutoExportData::GetWritableAutoExportPath()
{
    const COrvelFilePath stored(m_strAutoExportPath);
    // The image exports name a folder, which they write into as it is.
    if (stored.IsEmptyPath() || stored.IsDirectory())
        return stored;
    // The folder part as written, so that a relative path stays relative.
    const CAtlString pathText = stored.GetFilePathString();
    // Cuts off as many characters as the file name has: "out/report.pdf" minus the ten of
    // "report.pdf" leaves "out/".
    const CAtlString folder = pathText.Left(pathText.GetLength() - stored.GetFileName().GetLength());
    const CAtlString base = stored.GetBaseFileName();
    const CAtlString extension = stored.GetFileExtension();

    // For "report.pdf" the names tried are "report.pdf", "report(1).pdf" and so on up to
    // "report(49).pdf".
    for (int i = 0; i < kCandidateNames; ++i) {
        CAtlString name;
        if (i == 0)
            name = base + extension;
        else
            name.Format(L"%s(%i)%s", base.GetString(), i, extension.GetString());
        const COrvelFilePath candidate(folder + name);
        if (!candidate.FileExists())
            return candidate;
        // An existing file is acceptable when it can be locked. The lock is only a test and is
        // closed again, so the caller does not hold it.
        boost::shared_ptr<IFileLock> lock = CreateFileLock();
        if (lock->Open(candidate, kLockMode)) {
            lock->Close();
            return candidate;
        }
    }
    // All fifty names were taken, so the stored path comes back although it is in use; the
    // caller's write has to cope with that.
    return stored;
}
