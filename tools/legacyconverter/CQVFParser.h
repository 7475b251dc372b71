// Unpacks the resource bundles ("qvf") in which old lessons and gallery
// items keep the movies and resources of their Flash objects: the movies and
// resources go to the bundle folder, the main movie's thumbnail to the
// preview folder as "preview.png", and the references the page needs come
// back to the caller.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class TiXmlElement;

class CQVFParser
{
public:
    // The bundle, the preview folder and the bundle folder, then the outputs:
    // the main movie's path, the help text, the about text, the embedding
    // element's XML, the Flash reference and its part after the last "#".
    static HRESULT UnpackQVFToFolder(TiXmlElement* bundle, const COrvelDirectoryPath& previewFolder,
                                     const COrvelDirectoryPath& bundleFolder, COrvelFilePath& mainFile,
                                     CAtlString& help, CAtlString& about, CAtlString& objectMarkup,
                                     CAtlString& flashReference, CAtlString& flashFragment);
    // The movies and resources of a bundle's "defs"; with several main
    // movies the last one wins.
    static HRESULT ParseDefsBlock(TiXmlElement* defs, const COrvelDirectoryPath& previewFolder,
                                  const COrvelDirectoryPath& bundleFolder, COrvelFilePath& mainFile);
    static HRESULT ParseSWFFile(const COrvelDirectoryPath& previewFolder,
                                const COrvelDirectoryPath& bundleFolder, TiXmlElement* swf,
                                COrvelFilePath& movie, bool& isMain, COrvelFilePath& thumbnail);
    // thumbnail names the main movie's preview image, when one was given.
    static HRESULT ParseResource(TiXmlElement* resource, const COrvelDirectoryPath& previewFolder,
                                 const COrvelDirectoryPath& bundleFolder,
                                 const COrvelFilePath& thumbnail);
    static HRESULT ParseMultipleResources(TiXmlElement* resources,
                                          const COrvelDirectoryPath& previewFolder,
                                          const COrvelDirectoryPath& bundleFolder);
    // Both give the folder, a backslash and the id.
    static HRESULT ParseAboutTag(TiXmlElement* element, CAtlString& text);
    static HRESULT ParseHelpTag(TiXmlElement* element, CAtlString& text);
    // The embedding element without "classid" and "codebase", as XML.
    static HRESULT ParseObjectTag(TiXmlElement* element, CAtlString& text);
};

// One movie of a bundle into the bundle folder. Its "folder" and "id" must
// each be one plain name; a movie naming any other place is skipped.
HRESULT LoadSWFFromXML(const COrvelDirectoryPath& previewFolder,
                       const COrvelDirectoryPath& bundleFolder, TiXmlElement* swf,
                       COrvelFilePath& movie, bool& isMain, COrvelFilePath& thumbnail);
// One resource of a bundle; the same rule holds for its "folder", "id" and
// "type".
HRESULT LoadResourceFromXML(TiXmlElement* resource, const COrvelDirectoryPath& previewFolder,
                            const COrvelDirectoryPath& bundleFolder,
                            const COrvelFilePath& thumbnail);
