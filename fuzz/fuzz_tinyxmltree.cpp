// The one-pass TinyXML tree reader against TinyXML's own parse of the same
// bytes: wherever the reader reads a text, TinyXML reads it too, into the
// same nodes; where it declines, the document is left as it was; and the
// platform's helper, which tries the reader first, answers as TinyXML does
// (the tree, or the error and where it is). No file may be opened.
#include "FuzzSupport.h"

#include "TiXmlTreeCompare.h"
#include "TiXmlTreeReader.h"
#include "XMLHelper.h"

#include <tinyxml.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <string>

namespace {

// TinyXML's parse (and its freeing of a tree) recurses once per level.
const long kMostTags = 4000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The readers take text that ends at its terminator.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text(bytes.c_str());
    if (std::count(text.begin(), text.end(), '<') > kMostTags)
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    TiXmlBase::SetCondenseWhiteSpace(false);

    TiXmlDocument expected;
    const std::string padded = text + std::string(5, '\0');
    expected.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UTF8);

    TiXmlDocument read;
    if (CTiXmlTreeReader::Read(text.c_str(), read)) {
        FuzzSupport::Check(!expected.Error(), "the reader read a text TinyXML refuses");
        FuzzSupport::Check(TiXmlTreeCompare::Difference(expected, read).empty(),
                           "the reader's nodes differ from TinyXML's");
    } else {
        FuzzSupport::Check(read.FirstChild() == nullptr, "a declined text left nodes in the document");
    }

    const boost::shared_ptr<TiXmlDocument> helped = boost::make_shared<TiXmlDocument>();
    const HRESULT result = TiXmlHelper::InitializeTiXmlDocumentFromText(helped, text.c_str());
    FuzzSupport::Check(FAILED(result) == expected.Error(), "the helper's answer differs from TinyXML's");
    FuzzSupport::Check(helped->ErrorId() == expected.ErrorId() && helped->ErrorRow() == expected.ErrorRow() &&
                           helped->ErrorCol() == expected.ErrorCol(),
                       "the helper's error differs from TinyXML's");
    FuzzSupport::Check(TiXmlTreeCompare::Difference(expected, *helped).empty(),
                       "the helper's nodes differ from TinyXML's");
    return 0;
}
