// Hosts send the file routes forms and bodies of their own making: the
// bytes are split at "\r\n--B\r\n" into form fields (header lines, an empty
// line, the content) for the multipart upload, and read whole as the JSON
// upload's body. Without a document nothing reaches the disk and no fetch
// starts; a form field's or an address's file name is always one plain
// name, and a refused upload never enters its token.
#include "FuzzSupport.h"

#include "APIServer.h"
#include "File.h"
#include "RouteTestSupport.h"

#include "bytebuffer.h"
#include "part.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace {

const char kHost[] = "com.example.fuzz";

void AddFields(Tallix::Message& message, const std::string& form)
{
    static const std::string boundary = "\r\n--B\r\n";
    size_t from = 0;
    while (from <= form.size()) {
        const size_t end = std::min(form.find(boundary, from), form.size());
        const std::string field = form.substr(from, end - from);
        const Tallix::ByteBuffer bytes(reinterpret_cast<const unsigned char*>(field.data()), 0,
                                       static_cast<int>(field.size()));
        int position = 0;
        boost::shared_ptr<Tallix::Part> part(new Tallix::Part(bytes, position, static_cast<int>(field.size())));
        if (position < static_cast<int>(field.size()))
            part->Content.reset(new Tallix::Content(reinterpret_cast<const unsigned char*>(field.data()) + position,
                                                    static_cast<int>(field.size()) - position));
        message.Request->Parts.Add(part);
        from = end + boundary.size();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string name = v1_0_0::File::PlainFileName(input);
    FuzzSupport::Check(name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos,
                       "a file name that leaves its folder");
    for (const char c : name)
        FuzzSupport::Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "a control character in a name");

    boost::shared_ptr<CAPIServer> server(new CAPIServer(0));
    v1_0_0::File files(server);
    json::jobject params;
    params["_HOSTGUID"] = json::jobject(kHost);

    boost::shared_ptr<Tallix::Message> form = MakeRequest(Tallix::Methods::POST, "/1.0.0/file/upload/");
    AddFields(*form, input);
    RouteData formData(form, params, boost::shared_ptr<CAutoUndoCommandForSDK>(), kRouteRaw);
    files.UploadFile(params, formData);

    boost::shared_ptr<Tallix::Message> body = MakeRequest(Tallix::Methods::POST, "/1.0.0/file/upload/", input);
    RouteData bodyData(body, params, boost::shared_ptr<CAutoUndoCommandForSDK>(), kRouteRaw);
    files.UploadFile(params, bodyData);

    // Nothing could be staged, so no token names a file.
    const json::jobject token = json::parse(input)["token"];
    params["id"] = json::jobject(token.stringValue());
    FuzzSupport::Check(files.GetFileFromToken(params).IsEmptyPath(), "a token entered for a file never staged");
    return 0;
}
