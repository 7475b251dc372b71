// The lesson's own description files as a lesson brings them; the first
// byte chooses: 0 the manifest "imsmanifest.xml", 1 the package metadata
// "metadata.xml", 2 the export settings "settings.xml"; the rest is the
// file. A refused manifest leaves the lists as they were and a read one
// pairs every attachment with its description; metadata that is kept must
// write and read back, and save the same from then on, as the next saves
// write it; read
// settings must save and read back the same. Nothing outside the temporary
// folder may be opened.
#include "FuzzSupport.h"
#include "LessonFuzz.h"

#include "AutoExportData.h"
#include "ComPtr.h"
#include "GalleryItemFileHelper.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"

#include <QString>

#include <tinyxml.h>

#include <cstring>
#include <string>

namespace {

std::string temporary;

COrvelFilePath PathOf(const std::string& text)
{
    return COrvelFilePath(CAtlString(QString::fromStdString(text).toStdWString().c_str()));
}

void ReadManifest(const std::string& path)
{
    CStringList pages, refs, descriptions, titles, themes;
    CStringListList groupPages;
    CStringToStringMap pageThemes;
    CAtlString source = L"before";
    pages.Add(L"kept.svg");
    const bool read = CGalleryItemFileHelper::ParseManifestXml(PathOf(path), pages, refs, descriptions, titles,
                                                               groupPages, themes, pageThemes, source);
    if (!read) {
        FuzzSupport::Check(pages.GetCount() == 1 && refs.IsEmpty() && descriptions.IsEmpty() && titles.IsEmpty() &&
                               groupPages.IsEmpty() && themes.IsEmpty() && pageThemes.IsEmpty() &&
                               source == L"before",
                           "a refused manifest changed the lists");
        return;
    }
    FuzzSupport::Check(refs.GetCount() == descriptions.GetCount(), "an attachment without its description");
}

// The metadata as the next save writes it.
std::string WrittenMetadata(const boost::shared_ptr<TiXmlDocument>& metadata)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    writer->OutputXMLHeader();
    writer->CopyElementToXMLWriter(metadata->FirstChildElement());
    return writer->get_output().GetString();
}

void ReadMetadata(const std::string& path, bool questions)
{
    boost::shared_ptr<TiXmlDocument> parsed(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromFile(parsed, PathOf(path))) || !parsed->RootElement())
        return;
    CGalleryItemFileHelper::UpdateMetadataRequirements(parsed, questions);
    CGalleryItemFileHelper::UpdateMetadataRequirements(parsed, !questions);
    const std::string written = WrittenMetadata(parsed);
    boost::shared_ptr<TiXmlDocument> back(new TiXmlDocument());
    FuzzSupport::Check(SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(back, written.c_str())) &&
                           back->RootElement() != nullptr,
                       "kept metadata does not read back once written");
    // Names and texts lose what XML cannot hold on the first write; blanks
    // that this leaves at a text's ends the reader drops on the next read.
    // From the second save on, the file stays the same.
    const std::string second = WrittenMetadata(back);
    boost::shared_ptr<TiXmlDocument> again(new TiXmlDocument());
    FuzzSupport::Check(SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(again, second.c_str())) &&
                           again->RootElement() != nullptr,
                       "kept metadata does not read back once written");
    FuzzSupport::Check(WrittenMetadata(again) == second, "kept metadata changes each time it is saved");
}

// The exports that write pictures, the only ones with a width.
bool ImageExport(AEXP_TYPE type)
{
    return type == AEXP_BMP || type == AEXP_JPEG || type == AEXP_PNG || type == AEXP_GIF;
}

void ReadSettings(const std::string& path)
{
    CAutoExportData settings;
    if (FAILED(settings.LoadFromFile(PathOf(path))))
        return;
    const std::string saved = temporary + "/settings-saved.xml";
    FuzzSupport::Check(SUCCEEDED(settings.SaveToFile(PathOf(saved))), "read settings could not be saved");
    CAutoExportData back;
    FuzzSupport::Check(SUCCEEDED(back.LoadFromFile(PathOf(saved))), "saved settings do not read back");
    FuzzSupport::Check(back.m_nAutoExportTime == settings.m_nAutoExportTime, "saved settings read back otherwise");
    // With the export off, the rest is written as "Off" alone.
    if (settings.m_nAutoExportTime != 0)
        FuzzSupport::Check(back.m_AutoExportType == settings.m_AutoExportType &&
                               back.m_strAutoExportPath == settings.m_strAutoExportPath &&
                               (!ImageExport(settings.m_AutoExportType) ||
                                back.m_nAutoExportImageWidth == settings.m_nAutoExportImageWidth),
                           "saved settings read back otherwise");
    FuzzSupport::RemoveTree(saved);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    temporary = FuzzSupport::StartLessonHarness("fuzz-lessonfiles");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (64u << 10))
        return 0;
    const char* names[] = {"imsmanifest.xml", "metadata.xml", "settings.xml"};
    const int kind = data[0] % 3;
    const std::string path = temporary + "/" + names[kind];
    FuzzSupport::WriteFile(path, data + 1, size - 1);
    FuzzSupport::OutsideAccessWatch watch({temporary + "/"});
    if (kind == 0)
        ReadManifest(path);
    else if (kind == 1)
        ReadMetadata(path, (data[0] & 4) != 0);
    else
        ReadSettings(path);
    FuzzSupport::RemoveTree(path);
    return 0;
}
