// CAutoExportData: a document's own automatic export settings (what to
// export, when, to which file) and their file "settings.xml", which travels
// inside every saved document.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class IORVELXMLWriter;
class TiXmlElement;

typedef int32_t AEXP_TYPE;
enum {
    AEXP_NONE = 0,
    AEXP_HTML = 1,
    AEXP_BMP = 2,
    AEXP_JPEG = 3,
    AEXP_PDF = 4,
    AEXP_TIMESTAMPED_PDF = 5,
    AEXP_PNG = 6,
    AEXP_GIF = 7,
    AEXP_PPT = 8,
    AEXP_DOCUMENT = 9
};

class CAutoExportData
{
public:
    CAutoExportData() = default;

    // 1 when the stored value changed, 0 when it already was the value.
    int SetAutoExportType(AEXP_TYPE type);
    int SetAutoExportTime(int time);
    // A path given here was chosen in this session and counts as confirmed.
    void SetAutoExportPath(const COrvelFilePath& path);

    HRESULT SaveToXML(IORVELXMLWriter* writer);
    HRESULT LoadFromXML(TiXmlElement* element);
    // The failure of any write, so that a short file never passes as saved.
    HRESULT SaveToFile(const COrvelFilePath& path);
    HRESULT LoadFromFile(const COrvelFilePath& path);

    // The stored path, or the first of "name(1)" .. "name(49)" beside it
    // that is free or that no other holder has locked.
    COrvelFilePath GetWritableAutoExportPath();

    // A path read from a document's file may name any file on this machine;
    // the export asks the user before it first writes to one that was not
    // set in this session, and confirms it when the user agrees.
    bool IsAutoExportPathConfirmed() const { return m_bPathConfirmed; }
    void ConfirmAutoExportPath() { m_bPathConfirmed = true; }

    AEXP_TYPE m_AutoExportType = AEXP_NONE;
    int m_nAutoExportTime = 0;
    LONG m_nAutoExportImageWidth = 800;
    CAtlString m_strAutoExportPath;

private:
    bool m_bPathConfirmed = true;
};
