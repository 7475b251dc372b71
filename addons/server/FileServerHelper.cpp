#include "FileServerHelper.h"

#include "StaticFileCache.h"

#include "content.h"
#include "headers.h"
#include "message.h"

#include <string>

namespace {

struct ExtensionType {
    const wchar_t* extension;
    const wchar_t* type;
};

const ExtensionType kTypes[] = {
    {L".htm", L"text/html"},   {L".html", L"text/html"},  {L".css", L"text/css"},
    {L".js", L"text/javascript"}, {L".jpg", L"image/jpeg"}, {L".jpeg", L"image/jpeg"},
    {L".gif", L"image/gif"},   {L".png", L"image/png"},
};

} // namespace

CAtlString CFileServerHelper::GetContentTypeForFile(const COrvelFilePath& path)
{
    const CAtlString extension = path.GetFileExtension();
    for (const ExtensionType& entry : kTypes) {
        if (extension.CompareNoCase(entry.extension) == 0)
            return CAtlString(entry.type);
    }
    std::string plain;
    Tallix::Content::Types::TextPlain.toUTF8String(plain);
    return CAtlString(CAtlStringA(plain.c_str()));
}

void CFileServerHelper::ReadFileIntoMessage(boost::shared_ptr<Tallix::Message>& message, COrvelFilePath path)
{
    // Regular files only: a folder (or a device) has no size to read by,
    // and "..", "." or a subfolder would otherwise pass an existence test.
    const CAtlStringA utf8 = path.GetFilePathStringA_UTF8();
    const StaticFileCache::Bytes bytes = StaticFileCache::Instance().Read(std::string(utf8.GetString()));
    if (!bytes || bytes->empty()) {
        message->StatusCode = 404;
        return;
    }
    message->StatusCode = 200;
    Tallix::Header::Collection& headers = message->Response->Headers;
    headers[static_cast<const unsigned short*>(Tallix::Header::ContentType)] =
        Tallix::StringBuffer(GetContentTypeForFile(path));
    // The cross-origin header stays the one the server set for the caller
    // (its own loopback origin): a wildcard would let any web site read the
    // pages we serve, and with them the host keys they carry.
    message->Response->Content.reset(
        new Tallix::Content(reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size())));
}
