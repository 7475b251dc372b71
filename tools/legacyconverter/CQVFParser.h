// Unpacks the resource bundles ("qvf") in which old lessons keep the movies
// and resources of their Flash objects. For now nothing is unpacked and no
// output is filled; the bundle reader itself comes later.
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
};
