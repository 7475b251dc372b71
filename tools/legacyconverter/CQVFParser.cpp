/*
 * Unpacks a bundle held as XML: movies and resources become files in the bundle folder, while the
 * help, about, object and flash entries are returned as strings. UnpackQVFToFolder sorts the
 * top-level children by name and sends "defs" to ParseDefsBlock, which passes each entry to one of
 * the two loaders at the end. The main movie's thumbnail path travels from the movie to later
 * resources, so the order of the entries matters.
 */
#include "CQVFParser.h"

#include "DirectoryManipulator.h"
#include "StreamFactory.h"
#include "UnixWinEmul.h"
#include "base64helper.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

namespace {

CAtlString Wide(const CAtlStringA& text)
{
    return MakeWideStringFromUTF8String(text);
}

CAtlStringA Text(const TiXmlElement* element, const char* name)
{
    CAtlStringA value;
    CXMLElementReader::GetTextAttributeFromNode(element, name, value);
    return value;
}

// Names from a bundle become folder and file names: each must stay one
// name inside the bundle folder, never a path that leads out of it.
bool IsPlainName(const CAtlStringA& name)
{
    return !name.IsEmpty() && name != "." && name != ".." && name.Find('/') < 0 &&
           name.Find('\\') < 0;
}

// Two results in one call: the return value says whether the name matches, regardless of case, and
// hr whether the name could be read. Callers need hr to tell an unreadable name from a different
// one.
bool IsNamed(const TiXmlElement* element, const char* name, HRESULT& hr)
{
    CAtlStringA value;
    hr = CXMLElementReader::GetNodeName(element, value);
    return SUCCEEDED(hr) && value.CompareNoCase(name) == 0;
}

HRESULT FolderAndId(TiXmlElement* element, CAtlString& text)
{
    CAtlStringA folder, id;
    if (!element || FAILED(CXMLElementReader::GetTextAttributeFromNode(element, "folder", folder)) ||
        FAILED(CXMLElementReader::GetTextAttributeFromNode(element, "id", id)))
        return E_INVALIDARG;
    // Folder "docs" and id "start.htm" give "docs\start.htm". On failure the text is left
    // untouched.
    text = Wide(folder + "\\" + id);
    return S_OK;
}

} // namespace

HRESULT CQVFParser::UnpackQVFToFolder(TiXmlElement* bundle, const COrvelDirectoryPath& previewFolder,
                                      const COrvelDirectoryPath& bundleFolder,
                                      COrvelFilePath& mainFile, CAtlString& help, CAtlString& about,
                                      CAtlString& objectMarkup, CAtlString& flashReference,
                                      CAtlString& flashFragment)
{
    // Without an id the element is not taken for a bundle, and nothing is unpacked.
    if (!bundle || !bundle->Attribute("id"))
        return E_FAIL;
    for (TiXmlElement* child = bundle->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        CAtlStringA name;
        const HRESULT hr = CXMLElementReader::GetNodeName(child, name);
        // Only an unreadable child name stops the walk. Results of the individual parsers are
        // ignored, so a broken help or about entry does not cost the user the rest.
        if (FAILED(hr))
            return hr;
        if (name.CompareNoCase("defs") == 0) {
            // A failing "defs" keeps what it unpacked; the rest still counts.
            ParseDefsBlock(child, previewFolder, bundleFolder, mainFile);
        } else if (name.CompareNoCase("object") == 0) {
            ParseObjectTag(child, objectMarkup);
        } else if (name.CompareNoCase("about") == 0) {
            ParseAboutTag(child, about);
        } else if (name.CompareNoCase("help") == 0) {
            ParseHelpTag(child, help);
        } else if (name.CompareNoCase("flash") == 0) {
            const CAtlStringA href = Text(child, "xlink:href");
            flashReference = Wide(href);
            // The last '#' counts: "movie.swf#intro" gives the whole text as the reference and
            // "intro" as the fragment. Without one, the fragment keeps the caller's value.
            const int hash = href.ReverseFind('#');
            if (hash >= 0)
                flashFragment = Wide(href.Mid(hash + 1));
        }
    }
    return S_OK;
}

HRESULT CQVFParser::ParseDefsBlock(TiXmlElement* defs, const COrvelDirectoryPath& previewFolder,
                                   const COrvelDirectoryPath& bundleFolder, COrvelFilePath& mainFile)
{
    if (!defs)
        return E_INVALIDARG;
    // The main movie's thumbnail is carried to the resources that follow it.
    COrvelFilePath thumbnail;
    for (TiXmlElement* child = defs->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        // Each IsNamed call overwrites hr. If a name cannot be read, the remaining comparisons are
        // skipped and the check at the end of the loop returns the error.
        HRESULT hr = S_OK;
        if (IsNamed(child, "swf", hr)) {
            COrvelFilePath movie;
            bool isMain = false;
            hr = ParseSWFFile(previewFolder, bundleFolder, child, movie, isMain, thumbnail);
            if (FAILED(hr))
                return hr;
            // If several movies are marked as main, the last one wins.
            if (isMain)
                mainFile = movie;
        } else if (SUCCEEDED(hr) && IsNamed(child, "resource", hr)) {
            // A failing entry ends the block, but files written before it stay on disk.
            hr = ParseResource(child, previewFolder, bundleFolder, thumbnail);
            if (FAILED(hr))
                return hr;
        } else if (SUCCEEDED(hr) && IsNamed(child, "resources", hr)) {
            hr = ParseMultipleResources(child, previewFolder, bundleFolder);
            if (FAILED(hr))
                return hr;
        }
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CQVFParser::ParseSWFFile(const COrvelDirectoryPath& previewFolder,
                                 const COrvelDirectoryPath& bundleFolder, TiXmlElement* swf,
                                 COrvelFilePath& movie, bool& isMain, COrvelFilePath& thumbnail)
{
    if (!swf)
        return E_INVALIDARG;
    return LoadSWFFromXML(previewFolder, bundleFolder, swf, movie, isMain, thumbnail);
}

HRESULT CQVFParser::ParseResource(TiXmlElement* resource, const COrvelDirectoryPath& previewFolder,
                                  const COrvelDirectoryPath& bundleFolder,
                                  const COrvelFilePath& thumbnail)
{
    if (!resource)
        return E_INVALIDARG;
    return LoadResourceFromXML(resource, previewFolder, bundleFolder, thumbnail);
}

HRESULT CQVFParser::ParseMultipleResources(TiXmlElement* resources,
                                           const COrvelDirectoryPath& previewFolder,
                                           const COrvelDirectoryPath& bundleFolder)
{
    if (!resources)
        return E_INVALIDARG;
    // The children are treated as resources whatever their names are.
    for (TiXmlElement* child = resources->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        // None of these is the main movie's preview.
        const HRESULT hr = ParseResource(child, previewFolder, bundleFolder, COrvelFilePath());
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CQVFParser::ParseAboutTag(TiXmlElement* element, CAtlString& text)
{
    return FolderAndId(element, text);
}

HRESULT CQVFParser::ParseHelpTag(TiXmlElement* element, CAtlString& text)
{
    return FolderAndId(element, text);
}

HRESULT CQVFParser::ParseObjectTag(TiXmlElement* element, CAtlString& text)
{
    if (!element)
        return E_INVALIDARG;
    // Both attributes are removed from the caller's tree, not from a copy, and before the element
    // is turned into text so that they do not appear in the markup.
    element->RemoveAttribute("classid");
    element->RemoveAttribute("codebase");
    CAtlStringA xml;
    const HRESULT hr = CXMLElementReader::GetNodeXML(element, xml);
    if (SUCCEEDED(hr))
        text = Wide(xml);
    return hr;
}

HRESULT LoadSWFFromXML(const COrvelDirectoryPath& previewFolder,
                       const COrvelDirectoryPath& bundleFolder, TiXmlElement* swf,
                       COrvelFilePath& movie, bool& isMain, COrvelFilePath& thumbnail)
{
    const CAtlStringA folder = Text(swf, "folder");
    const CAtlStringA id = Text(swf, "id");
    // S_FALSE counts as success, so an entry with an unusable name is skipped and the rest of the
    // block is still read. An empty folder is allowed and means the bundle folder itself.
    if (!IsPlainName(id) || (!folder.IsEmpty() && !IsPlainName(folder)))
        return S_FALSE;
    COrvelDirectoryPath target = bundleFolder;
    // The bundle folder is made first, so that the subfolder below has a parent to be created in.
    CDirectoryManipulator::CreateDirectory(target);
    if (!folder.IsEmpty()) {
        target.AddDirectoryToPath(Wide(folder));
        CDirectoryManipulator::CreateDirectory(target);
    }
    isMain = Text(swf, "default_file").CompareNoCase("true") == 0;
    CAtlStringA data;
    // Read before the output path is set, so a movie without usable data leaves the caller's path
    // as it was.
    if (FAILED(CXMLElementReader::GetBase64FlashDataFromNode(swf, "xlink:href", data)))
        return E_INVALIDARG;
    const CAtlStringA preview = Text(swf, "thumbnail");
    // Only a main movie sets the thumbnail; other movies leave an earlier one in place. The path
    // serves as a marker: LoadResourceFromXML compares its base name with the resource ids.
    if (isMain && !preview.IsEmpty())
        thumbnail = COrvelFilePath(previewFolder.GetDirectoryPathString() + L"/" + Wide(preview));
    movie = target.CreateFilePath(Wide(id));
    decode64ToFile(movie, data.GetString(), static_cast<unsigned>(data.GetLength()));
    return S_OK;
}

HRESULT LoadResourceFromXML(TiXmlElement* resource, const COrvelDirectoryPath& previewFolder,
                            const COrvelDirectoryPath& bundleFolder,
                            const COrvelFilePath& thumbnail)
{
    if (!resource)
        return E_INVALIDARG;
    const CAtlStringA folder = Text(resource, "folder");
    const CAtlStringA id = Text(resource, "id");
    CAtlStringA type = Text(resource, "type");
    // The type becomes the file extension: id "config" without a type is stored as "config.xml".
    if (type.IsEmpty())
        type = "xml";
    const CAtlStringA encoding = Text(resource, "encoding");
    CAtlStringA text;
    CXMLElementReader::GetElementValue(resource, text);

    COrvelFilePath target;
    // This resource is the main movie's preview and goes to the preview folder under a fixed name,
    // so its folder and type are not used. It must come after the movie in the block, otherwise
    // the thumbnail is still empty and it is stored as an ordinary resource.
    if (!thumbnail.IsEmptyPath() && thumbnail.GetBaseFileName() == Wide(id)) {
        target = COrvelFilePath(previewFolder.GetDirectoryPathString() + L"\\preview.png");
    } else {
        // The type is checked like the id because it is joined into the file name below.
        if (!IsPlainName(id) || !IsPlainName(type) || (!folder.IsEmpty() && !IsPlainName(folder)))
            return S_FALSE;
        COrvelDirectoryPath where = bundleFolder;
        where.AddDirectoryToPath(Wide(folder));
        CDirectoryManipulator::CreateDirectory(where);
        CAtlStringA name;
        name.Format("%s.%s", id.GetString(), type.GetString());
        target = where.CreateFilePath(Wide(name));
    }
    // Base64 content is decoded into the file; with any other encoding the element's text is
    // written byte for byte, with no terminator.
    if (encoding.CompareNoCase("base64") == 0) {
        decode64ToFile(target, text.GetString(), static_cast<unsigned>(text.GetLength()));
    } else if (CComPtr<IStream> stream = CStreamFactory::CreateWritableFileStream(target)) {
        ULONG written = 0;
        stream->Write(text.GetString(), static_cast<ULONG>(text.GetLength()), &written);
    }
    return S_OK;
}
