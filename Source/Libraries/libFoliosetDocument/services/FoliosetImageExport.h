// Writing every page of a document as one image file. Two calls, so that the
// caller can ask the user before existing files are replaced: the first
// names the files, the second draws the pages into them.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

#include <boost/shared_ptr.hpp>

class IFoliosetDocument;

// Appends one path per page (all-pages order) to files: folder + the name
// "%s_%i%s" of the base name (the document's name when empty), the page
// number from 1 and the extension (with its dot). Creates the folder with
// its parents when missing. Sets anyFileExists when one of those files is
// there already and never clears it. 0x80004005 and nothing appended when
// the folder cannot be made or written to.
HRESULT CalcSaveFoliosetToImageFilesList(const boost::shared_ptr<IFoliosetDocument>& document,
                                         const CAtlString& extension, const COrvelDirectoryPath& folder,
                                         COrvelFilePathArray& files, bool& anyFileExists, const CAtlString& baseName);

// Saves page k to files[k], width pixels wide and width * height / 800 high,
// in the format of the file's extension. The first failure is returned.
HRESULT DoSaveFoliosetToImageFiles(const boost::shared_ptr<IFoliosetDocument>& document,
                                   const COrvelFilePathArray& files, int width);
