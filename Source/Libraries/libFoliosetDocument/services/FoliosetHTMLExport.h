// The web-page export: an HTML page beside a folder holding the SVG viewer
// document, one picture per page, the file attachments and the installed
// script and image files.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "AutoFileDestructor.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

#include <boost/shared_ptr.hpp>

class IAttachmentsModel;
class IFoliosetDocument;
class IORVELXMLWriter;

// Exports to dir/name.html and the folder dir/name. The texts are the words
// for page, normal view, slide-sorter view and attachments, then four
// notices about the SVG viewer. 0 or a negative code.
HRESULT SaveFoliosetToHTMLFiles(const boost::shared_ptr<IFoliosetDocument>& document, const COrvelFilePath& path,
                                const COrvelDirectoryPath& resources, const CAtlArray<CAtlString>& texts,
                                bool continueWithoutFolder, bool rightToLeft, unsigned long languageId);

HRESULT CopyRequiredDataFiles(const COrvelDirectoryPath& resources, const COrvelDirectoryPath& target);
// Where an attachment of that display name is written in the folder: its
// last name component made legal, numbered when taken; empty for a name
// that leaves nothing usable ("", ".", "..").
COrvelFilePath AttachmentExportPath(const COrvelDirectoryPath& folder, const CAtlString& displayName);
HRESULT WriteOutAttachments(const boost::shared_ptr<IAttachmentsModel>& attachments,
                            const COrvelDirectoryPath& target);
HRESULT WriteHTMLPagetoFile(IORVELXMLWriter* writer, const CAtlString& name, const CAtlString& version,
                            const CAtlArray<CAtlString>& texts);
