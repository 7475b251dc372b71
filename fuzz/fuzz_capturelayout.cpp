// The capture tool's toolbar layout document, as the user's layout file
// reaches it: the bytes are read into models, plain and turned; what the
// models write must parse again, and after one round (which drops what is
// not kept, such as a PointerNum of -1) reading and writing change nothing.
#include "FuzzSupport.h"

#include "AnnotationKinds.h"
#include "LayoutModel.h"
#include "utf8utils.h"

#include <tinyxml.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<CLayoutModel> Reread(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    FuzzSupport::Check(!document.Error() && document.RootElement(), "a written layout does not parse");
    std::unique_ptr<CLayoutModel> layout(CLayoutModel::BuildModelFromNode(document.RootElement(), false));
    FuzzSupport::Check(layout != nullptr, "a written layout gives no model");
    return layout;
}

std::string Written(CLayoutModel& layout)
{
    CAtlString text;
    layout.ConvertToXML(&text);
    CAtlStringA bytes = MakeUTF8StringFromUnicodeString(text);
    return std::string(bytes.GetString(), static_cast<size_t>(bytes.GetLength()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    RegisterBuiltInAnnotationKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool swap : {false, true}) {
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        if (document.Error() || !document.RootElement())
            return 0;
        std::unique_ptr<CLayoutModel> layout(CLayoutModel::BuildModelFromNode(document.RootElement(), swap));
        if (!layout)
            continue;
        const std::string second = Written(*Reread(Written(*layout)));
        FuzzSupport::Check(Written(*Reread(second)) == second, "a written layout does not read back the same");
    }
    return 0;
}
