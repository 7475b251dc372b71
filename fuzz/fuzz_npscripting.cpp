// What a Flash plug-in and its movie hand the host as text: the first byte
// picks the reader. A movie's stroke points ("x,y,x,y...") must give one
// point per two numbers; a plug-in's string must reach the host's
// JavaScript and come back as the same UTF-8 when it is UTF-8; a name must
// intern to one identifier whose name is the name; a property written on
// a script object under any name with any text must not upset the engine;
// any extension must give a MIME type. Nothing may be opened.
#include "FuzzSupport.h"

#include "EnhancedFlashContainer.h"
#include "MimeType.h"
#include "NPBrowserFunctions.h"
#include "NPScriptObject.h"
#include "NPScriptPage.h"

#include <jsapi.h>
#include <js/GCAPI.h>
#include <js/Realm.h>

#include <QString>

#include <cstring>
#include <memory>
#include <string>

namespace {

CNPScriptPage* page = nullptr;

void Points(const std::string& bytes)
{
    const CAtlString text(bytes.c_str());
    CAtlArray<PointF> points;
    CEnhancedFlashContainer::getPointsFromString(points, text, 0);
    size_t fields = 0;
    bool inField = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const bool comma = text[i] == L',';
        if (!comma && !inField)
            ++fields;
        inField = !comma;
    }
    FuzzSupport::Check(points.GetCount() == (fields + 1) / 2, "points are not one for two numbers");
}

void RoundTrip(const std::string& bytes)
{
    JSContext* context = page->GetContext();
    JSAutoRealm realm(context, page->GetGlobal());
    NPVariant in;
    in.type = NPVariantType_String;
    in.value.stringValue.UTF8Characters = bytes.data();
    in.value.stringValue.UTF8Length = static_cast<uint32_t>(bytes.size());
    JS::RootedValue value(context, convertNPVariantToValue(&in, context));
    NPVariant out;
    convertValueToNPVariant(value, &out, context);
    // As the browser functions do after each call.
    JS_MaybeGC(context);
    FuzzSupport::Check(out.type == NPVariantType_String, "a string does not come back as a string");
    const std::string back(out.value.stringValue.UTF8Characters, out.value.stringValue.UTF8Length);
    const QByteArray valid = QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size())).toUtf8();
    if (valid == QByteArray(bytes.data(), static_cast<int>(bytes.size())))
        FuzzSupport::Check(back == bytes, "UTF-8 does not come back unchanged");
    NPN_ReleaseVariantValue(&out);
}

void Identifier(const std::string& bytes)
{
    const std::string name(bytes.c_str());
    NPIdentifier id = NPN_GetStringIdentifier(name.c_str());
    FuzzSupport::Check(id && id == NPN_GetStringIdentifier(name.c_str()), "a name interns twice");
    NPUTF8* copy = NPN_UTF8FromIdentifier(id);
    FuzzSupport::Check(copy && name == copy, "an identifier's name differs");
    NPN_MemFree(copy);
}

void Property(const std::string& bytes)
{
    const size_t cut = bytes.find('\0');
    const std::string name = bytes.substr(0, cut);
    const std::string text = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);
    NPObject* object = nullptr;
    {
        JSContext* context = page->GetContext();
        JSAutoRealm realm(context, page->GetGlobal());
        JS::RootedObject plain(context, JS_NewPlainObject(context));
        object = plain ? NPN_CreateScriptObject(nullptr, plain, context) : nullptr;
    }
    if (!object)
        return;
    NPIdentifier id = NPN_GetStringIdentifier(name.c_str());
    NPVariant value;
    value.type = NPVariantType_String;
    value.value.stringValue.UTF8Characters = text.data();
    value.value.stringValue.UTF8Length = static_cast<uint32_t>(text.size());
    NPN_SetProperty(nullptr, object, id, &value);
    NPVariant read;
    if (NPN_GetProperty(nullptr, object, id, &read))
        NPN_ReleaseVariantValue(&read);
    NPN_HasMethod(nullptr, object, id);
    NPN_RemoveProperty(nullptr, object, id);
    NPN_Invoke(nullptr, object, id, &value, 1, &read);
    NPN_ReleaseVariantValue(&read);
    NPN_ReleaseObject(object);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    // The page lasts the whole run and is never destroyed: at exit the
    // thread's engine context goes before any static object, and a page
    // destroyed after it would collect in a context that is gone.
    page = CNPScriptPage::Create().release();
    FuzzSupport::Check(page != nullptr, "no JavaScript page");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
    case 0:
        Points(bytes);
        break;
    case 1:
        RoundTrip(bytes);
        break;
    case 2:
        Identifier(bytes);
        break;
    case 3:
        Property(bytes);
        break;
    default: {
        QString extension = QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
        FuzzSupport::Check(MimeType::getMimeTypeForExtension(extension) != nullptr, "no MIME type");
        break;
    }
    }
    return 0;
}
