// Turns one local file into the reply of an HTTP message: its bytes, its
// content type by extension, and the status. Choosing and checking the path
// is the caller's business.
#pragma once

#include "AtlString.h"
#include "orvelfileutils.h"

#include <boost/shared_ptr.hpp>

namespace Tallix {
class Message;
}

class CFileServerHelper
{
public:
    // By extension, case ignored; "text/plain" for any other or none.
    static CAtlString GetContentTypeForFile(const COrvelFilePath& path);
    // 200 with the file's bytes and its content type when it is a regular
    // file holding at least one byte; otherwise 404 and nothing else changed.
    static void ReadFileIntoMessage(boost::shared_ptr<Tallix::Message>& message, COrvelFilePath path);
};
