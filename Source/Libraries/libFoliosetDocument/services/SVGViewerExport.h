// The SVG viewer document of the web-page export: one file that shows the
// whole document in a browser (page view with titles, slide sorter,
// attachments, navigation bar) assembled from fixed templates, a generated
// script and the installed core script.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

#include <boost/shared_ptr.hpp>

class IAttachmentsModel;
class IFoliosetDocument;
class INotePageModel;
class IORVELXMLWriter;
class IPageListModel;

// Process-wide settings that the web-page export sets for the user's
// language before each export.
extern CAtlStringA csExportFont_G;
extern CAtlStringA csExportFixedWidthFont_G;
extern float fExportFontFactor_G;

int WriteSVGHeaderToSVGFile(IORVELXMLWriter* writer);
int WriteAllPageTitlesToSVG(IORVELXMLWriter* writer, const boost::shared_ptr<IPageListModel>& pages,
                            const CAtlArray<CAtlString>& texts, bool rightToLeft);
// The same in the order the pages are shown, group after group, which is the
// order WriteAllPagesToSVGFile2 writes the pages in.
int WriteAllPageTitlesToSVG(IORVELXMLWriter* writer, const boost::shared_ptr<IFoliosetDocument>& document,
                            const CAtlArray<CAtlString>& texts, bool rightToLeft);
int WriteAllAttachmentNamesToSVG(IORVELXMLWriter* writer, const boost::shared_ptr<IAttachmentsModel>& attachments);
int WriteProjectNameToSVG(IORVELXMLWriter* writer, const CAtlString& name);
int WriteNavBarNamesToSVG(IORVELXMLWriter* writer, const CAtlArray<CAtlString>& texts, bool withAttachments);
int WriteSVGCenterToSVGFile(IORVELXMLWriter* writer);
int WriteAllPagesToSVGFile2(IORVELXMLWriter* writer, const boost::shared_ptr<IFoliosetDocument>& document);
int WriteDynamicECMAToSVGFile(IORVELXMLWriter* writer, const boost::shared_ptr<IPageListModel>& pages,
                              const boost::shared_ptr<IAttachmentsModel>& attachments,
                              const CAtlArray<CAtlString>& texts, const CAtlString& name);
int WriteCoreECMAToSVGFile(IORVELXMLWriter* writer, const COrvelDirectoryPath& resources);
int WriteSVGFooterToSVGFile(IORVELXMLWriter* writer);

// The text with the five XML markup characters as entities.
CAtlStringA escapestring(const CAtlStringA& text);
// The text made safe inside a double-quoted script string that sits in a
// CDATA section: backslash, quote and control characters as escapes, and
// "</" and "]]>" broken up so neither the script nor the section can end.
CAtlStringA EscapeScriptString(const CAtlStringA& text);
// The title under a page's thumbnail: its name cut to 20 characters, or
// the word for a page and its number when it has none.
CAtlString ShortenPageName(const boost::shared_ptr<INotePageModel>& page, int number,
                           const CAtlArray<CAtlString>& texts, bool rightToLeft);
