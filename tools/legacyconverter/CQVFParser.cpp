#include "CQVFParser.h"

HRESULT CQVFParser::UnpackQVFToFolder(TiXmlElement*, const COrvelDirectoryPath&,
                                      const COrvelDirectoryPath&, COrvelFilePath&, CAtlString&,
                                      CAtlString&, CAtlString&, CAtlString&, CAtlString&)
{
    return S_OK;
}
