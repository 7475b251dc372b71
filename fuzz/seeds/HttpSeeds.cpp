// Seeds of the HTTP stack's harnesses: URLs, header blocks and endpoint
// addresses as the stack makes them.
#include "SeedCorpus.h"

#include "UTFUtils.h"
#include "bytebuffer.h"
#include "headers.h"
#include "url.h"

using namespace Tallix;

namespace {

using seeds::Bytes;
using seeds::Write;

void WriteHttpSeeds()
{
    // URLs joined and encoded by the URL type, one pair to a line.
    const Url base(U16(u"http://127.0.0.1:25899/addons/"));
    const Url request(U16(u"/page/1?name=Br%C3%BCche&x=1&x=2"));
    const Url joined = base + request;
    Write("fuzz_url", "joined.txt", Bytes(UTF16to8(joined.Text)));
    Write("fuzz_url", "pair.txt",
          "https://h:8443/a/b?q=" + Bytes(UTF16to8(Url::Encode(U16(u"a b&\u00e9")))) + "\n/c?d=e#f");
    Write("fuzz_url", "urn.txt", "urn:tallix:question:7");
    Write("fuzz_url", "file.txt", Bytes(UTF16to8(Url::FileUrlFromPath(U16(u"/tmp/lesson one.folioset")))));

    // A response's header block as the header list writes it.
    Header::Collection headers;
    headers[Header::ContentType] = StringBuffer("text/xml; charset=utf-8");
    headers[Header::ContentLength] = StringBuffer("47");
    headers.AddAnother(Header(Header::SetCookie, U16(u"a=1; Max-Age=60")));
    headers.AddAnother(Header(Header::SetCookie, U16(u"b=2")));
    headers[Header::Connection] = StringBuffer("close");
    ByteBuffer block;
    headers.Write(block, 0, true);
    Write("fuzz_headers", "response.txt", Bytes(block));

    // Hosts with the address the caller knows, and hosts alone.
    Write("fuzz_address", "known.txt", "gallery.example\n10.0.0.7");
    Write("fuzz_address", "local.txt", "localhost\n127.0.0.1");
    Write("fuzz_address", "dotted.txt", "127.000.0.1");
    Write("fuzz_address", "short.txt", "10.1\nnslookup only if needed");
}

const seeds::SeedWriter registration(&WriteHttpSeeds);

} // namespace
