// The spine of the legacy converter: its command line, the choice of the
// conversion by file extension, the walk over a folder tree and the
// messages and results.
#pragma once

#include "AtlString.h"
#include "ConverterExitStatus.h"
#include "orvelfileutils.h"

// Runs the command line (argc counts the program name; arguments are
// UTF-8): 0 or a failure code of the conversion.
int DoConversion(int argc, char** argv);

// Converts one file: 0, an HRESULT failure of the lesson steps, or 1 when a
// gallery rewrite fails. The source may be replaced by a working file.
int Convert(COrvelFilePath& source, const CAtlString& destination);

// Converts every old file of the folder and, depth first, of its subfolders
// into a mirrored tree; results of single files are not reported.
void ConvertRecursive(const COrvelDirectoryPath& sourceFolder,
                      COrvelDirectoryPath destinationFolder);
