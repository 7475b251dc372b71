// Rewrites old gallery items, page templates and collections into
// single-page old lessons that the lesson conversion then takes over: each
// fragment gets an explicit size, objects move to the page origin, the
// background groups of a collection's templates become a protected layer
// and the bundles of Flash and video objects move into the page's "defs".
#pragma once

#include "CVersion95Utility.h"
#include "ComPtr.h"
#include "orvelfileutils.h"

class IAnnotation4Base;
class TiXmlElement;

class CGalleryUtility
{
public:
    static bool CreateQVKFromQVT(const COrvelFilePath& source, const COrvelFilePath& lesson);
    static bool CreateQVKFromQVI(const COrvelFilePath& source, const COrvelFilePath& lesson);
    // Fills three lists of equal length: the old lesson of each entry, the
    // gallery item to make from it and its kind. The lessons lie in a
    // folder of this collection's own, which the caller removes; entries
    // made before a failure stay.
    static bool CreateQVKFromQVC(const COrvelFilePath& source, COrvelFilePathArray& lessons,
                                 COrvelFilePathArray& items, CAtlArray<eLegacyFileType>& kinds);

    static void WriteQVKToFile(const COrvelFilePath& lesson, const CAtlStringA& page,
                               const CAtlStringA& defs);
    static bool CorrectSVGSizeForAnnotation(TiXmlElement* svg);
    static bool CorrectSVGSizeForTemplate(TiXmlElement* svg);
    static void ConvertToTemplateSVG(TiXmlElement* svg, CAtlStringA& page);
    static CAtlStringA GetProtectedLayer(const CAtlStringA& group, const CAtlStringA& width,
                                         const CAtlStringA& height);
    static bool GetDefsBlock(TiXmlElement* svg, CAtlStringA& defs);
    static void InsertRepositionedAnnotation(TiXmlElement* svg, TiXmlElement* old,
                                             CComPtr<IAnnotation4Base> object);
    static void CheckForEmbeddedSound(TiXmlElement* old, TiXmlElement* replacement);
};
