// A stand-in Flash player plug-in: it records what the host calls, one line
// a call, appended to the file named by FAKE_FLASH_LOG (which outlives the
// library's unloading). An instance paints its drawable in a known colour
// with a red square at the top left, answers to the player's scriptable
// methods, and does what a movie would when told through variables named
// "fake.*": asks for URLs, evaluates script, invalidates a rectangle.
// FAKE_FLASH_MOVIE names a movie of the test's own: lines of
// "<when><TAB><script>", where <when> is "start" (the first window the
// host gives the instance) or the name of a variable the host sets; each
// script is evaluated in the host's page when that happens, in file order,
// at most once in the process (a second instance plays none of it again).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "NPAPITypes.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void Note(const std::string& line)
{
    const char* path = std::getenv("FAKE_FLASH_LOG");
    if (!path)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

NPNetscapeFuncs* g_browser = nullptr;

// As the real player does when an instance starts, it asks the host for its
// toolkit with the ABI-marked variable.
void AskToolkit(NPP npp)
{
    if (!g_browser || !g_browser->getvalue)
        return;
    int toolkit = 0;
    const NPError error = g_browser->getvalue(npp, NPNVToolkit, &toolkit);
    Note("toolkit error=" + std::to_string(error) + " value=" + std::to_string(toolkit));
}

NPError New(NPMIMEType type, NPP npp, uint16_t mode, int16_t argc, char* argn[], char* argv[], NPSavedData*)
{
    AskToolkit(npp);
    std::string line = std::string("NPP_New ") + (type ? type : "") + " mode=" + std::to_string(mode);
    for (int i = 0; i < argc; ++i)
        line += std::string(" ") + argn[i] + "=" + argv[i];
    Note(line);
    if (std::getenv("FAKE_FLASH_NEW_FAILS"))
        return NPERR_OUT_OF_MEMORY_ERROR;
    return NPERR_NO_ERROR;
}

NPError Destroy(NPP npp, NPSavedData** save)
{
    Note("NPP_Destroy");
    if (npp && npp->pdata) {
        g_browser->releaseobject(static_cast<NPObject*>(npp->pdata));
        npp->pdata = nullptr;
    }
    if (save && g_browser && std::getenv("FAKE_FLASH_SAVE")) {
        NPSavedData* data = static_cast<NPSavedData*>(g_browser->memalloc(sizeof(NPSavedData)));
        data->len = 4;
        data->buf = g_browser->memalloc(4);
        std::memcpy(data->buf, "save", 4);
        *save = data;
    }
    return NPERR_NO_ERROR;
}

// --- Drawing and input -----------------------------------------------------------

Display* g_display = nullptr;

void RunMovie(NPP npp, const std::string& when);

NPError SetWindow(NPP npp, NPWindow* window)
{
    if (!window) {
        Note("NPP_SetWindow null");
        return NPERR_NO_ERROR;
    }
    const NPSetWindowCallbackStruct* info = static_cast<const NPSetWindowCallbackStruct*>(window->ws_info);
    if (info)
        g_display = static_cast<Display*>(info->display);
    Note("NPP_SetWindow " + std::to_string(window->x) + "," + std::to_string(window->y) + " " +
         std::to_string(window->width) + "x" + std::to_string(window->height) + " clip " +
         std::to_string(window->clipRect.left) + "," + std::to_string(window->clipRect.top) + "," +
         std::to_string(window->clipRect.right) + "," + std::to_string(window->clipRect.bottom) + " type " +
         std::to_string(window->type) + (info && info->display ? " display" : " nodisplay") + " depth " +
         std::to_string(info ? info->depth : 0));
    RunMovie(npp, "start");
    return NPERR_NO_ERROR;
}

// The colour an instance paints with, as 0xRRGGBB on a true-colour visual.
const unsigned long kFakeColour = 0x336699;
const unsigned long kFakeSquareColour = 0xFF0000;
const int kFakeSquare = 10;

void Paint(const XGraphicsExposeEvent& expose)
{
    Display* display = expose.display ? expose.display : g_display;
    if (!display)
        return;
    GC gc = XCreateGC(display, expose.drawable, 0, nullptr);
    XSetForeground(display, gc, kFakeColour);
    XFillRectangle(display, expose.drawable, gc, 0, 0, unsigned(expose.width), unsigned(expose.height));
    XSetForeground(display, gc, kFakeSquareColour);
    XFillRectangle(display, expose.drawable, gc, 0, 0, kFakeSquare, kFakeSquare);
    XFreeGC(display, gc);
}

int16_t HandleEvent(NPP, void* event)
{
    XEvent* x = static_cast<XEvent*>(event);
    switch (x->type) {
    case GraphicsExpose:
        Note("event GraphicsExpose " + std::to_string(x->xgraphicsexpose.width) + "x" +
             std::to_string(x->xgraphicsexpose.height));
        Paint(x->xgraphicsexpose);
        return 1;
    case FocusIn:
    case FocusOut:
        Note(std::string("event ") + (x->type == FocusIn ? "FocusIn" : "FocusOut"));
        return 1;
    case KeyPress:
    case KeyRelease:
        Note(std::string("event ") + (x->type == KeyPress ? "KeyPress" : "KeyRelease") + " keycode " +
             std::to_string(x->xkey.keycode) + " state " + std::to_string(x->xkey.state) +
             (x->xkey.window ? " window" : " nowindow") + (x->xkey.root ? " root" : " noroot"));
        return 1;
    case MotionNotify:
        Note("event MotionNotify " + std::to_string(x->xmotion.x) + "," + std::to_string(x->xmotion.y) + " root " +
             std::to_string(x->xmotion.x_root) + "," + std::to_string(x->xmotion.y_root));
        return 1;
    case ButtonPress:
    case ButtonRelease:
        Note(std::string("event ") + (x->type == ButtonPress ? "ButtonPress" : "ButtonRelease") + " " +
             std::to_string(x->xbutton.x) + "," + std::to_string(x->xbutton.y) + " button " +
             std::to_string(x->xbutton.button));
        return 1;
    default:
        Note("event " + std::to_string(x->type));
        return 0;
    }
}

// --- Streams -------------------------------------------------------------------------

std::string g_streamData;

NPError NewStream(NPP, NPMIMEType type, NPStream* stream, NPBool seekable, uint16_t* stype)
{
    g_streamData.clear();
    Note(std::string("NPP_NewStream ") + (type ? type : "(none)") + " " + (stream->url ? stream->url : "") +
         " end=" + std::to_string(stream->end) + (stream->notifyData ? " notify" : "") +
         (seekable ? " seekable" : "") + " stype=" + std::to_string(*stype) +
         (stream->ndata ? " ndata" : " nondata"));
    if (const char* refuse = std::getenv("FAKE_FLASH_REFUSE_STREAM"))
        if (std::strcmp(refuse, "1") == 0)
            return NPERR_GENERIC_ERROR;
    // Asks for a file stream, which the host is free to ignore.
    *stype = NP_ASFILE;
    return NPERR_NO_ERROR;
}

int32_t WriteReady(NPP, NPStream*)
{
    if (const char* ready = std::getenv("FAKE_FLASH_WRITE_READY"))
        return std::atoi(ready);
    return 0x7FFFFFFF;
}

int32_t Write(NPP, NPStream*, int32_t offset, int32_t len, void* buffer)
{
    Note("NPP_Write " + std::to_string(offset) + " " + std::to_string(len));
    g_streamData.append(static_cast<const char*>(buffer), size_t(len));
    return len;
}

NPError DestroyStream(NPP npp, NPStream* stream, NPReason reason)
{
    const std::string url = stream->url ? stream->url : "";
    Note("NPP_DestroyStream " + url + " reason=" + std::to_string(reason) + " bytes=" +
         std::to_string(g_streamData.size()) + (g_streamData.size() <= 200 ? " data=" + g_streamData : std::string()));
    // A movie that asks for the next file as soon as one has arrived.
    if (const char* next = std::getenv("FAKE_FLASH_NEXT_URL"))
        if (url != next) {
            g_browser->geturlnotify(npp, next, nullptr, reinterpret_cast<void*>(0x78));
            Note("asked for the next");
        }
    return NPERR_NO_ERROR;
}

void URLNotify(NPP, const char* url, NPReason reason, void* notifyData)
{
    Note(std::string("NPP_URLNotify ") + (url ? url : "") + " reason=" + std::to_string(reason) + " data=" +
         std::to_string(reinterpret_cast<uintptr_t>(notifyData)));
}

// --- Scripting -----------------------------------------------------------------------

struct PlayerObject : NPObject {
    NPP npp;
    bool playing;
};

NPObject* AllocatePlayer(NPP npp, NPClass*)
{
    PlayerObject* object = new PlayerObject();
    object->npp = npp;
    object->playing = false;
    return object;
}

void DeallocatePlayer(NPObject* object)
{
    Note("player object released");
    delete static_cast<PlayerObject*>(object);
}

const char* const kMethods[] = {"Play", "Rewind", "Forward", "StopPlay", "IsPlaying", "SetVariable"};

std::string Name(NPIdentifier identifier)
{
    NPUTF8* name = g_browser->utf8fromidentifier(identifier);
    std::string text = name ? name : "";
    g_browser->memfree(name);
    return text;
}

bool HasMethod(NPObject*, NPIdentifier identifier)
{
    const std::string name = Name(identifier);
    for (const char* method : kMethods)
        if (name == method)
            return true;
    return false;
}

std::string Text(const NPVariant& value)
{
    if (value.type != NPVariantType_String)
        return "(not a string)";
    return std::string(value.value.stringValue.UTF8Characters, value.value.stringValue.UTF8Length);
}

// What a movie does when the host sets one of its "fake.*" variables.
void Act(PlayerObject* player, const std::string& name, const std::string& value)
{
    NPP npp = player->npp;
    if (name == "fake.geturlnotify") {
        g_browser->geturlnotify(npp, value.c_str(), nullptr, reinterpret_cast<void*>(0x77));
    } else if (name == "fake.geturl") {
        g_browser->geturl(npp, value.c_str(), nullptr);
    } else if (name == "fake.evaluate") {
        NPObject* window = nullptr;
        if (g_browser->getvalue(npp, NPNVWindowNPObject, &window) != NPERR_NO_ERROR || !window) {
            Note("evaluate nowindow");
            return;
        }
        NPString script = {value.c_str(), uint32_t(value.size())};
        NPVariant result;
        result.type = NPVariantType_Void;
        const bool ok = g_browser->evaluate(npp, window, &script, &result);
        Note(std::string("evaluate ") + (ok ? "ok" : "failed") +
             (result.type == NPVariantType_String ? " " + Text(result) : std::string()));
        g_browser->releasevariantvalue(&result);
        g_browser->releaseobject(window);
    } else if (name == "fake.invalidate") {
        NPRect rect;
        rect.top = 10;
        rect.left = 20;
        rect.bottom = 30;
        rect.right = 60;
        g_browser->invalidaterect(npp, &rect);
    }
}

// Evaluates a script in the host's page, noting the outcome under the label.
void Evaluate(NPP npp, const std::string& script, const std::string& label)
{
    NPObject* window = nullptr;
    if (g_browser->getvalue(npp, NPNVWindowNPObject, &window) != NPERR_NO_ERROR || !window) {
        Note(label + " nowindow");
        return;
    }
    NPString text = {script.c_str(), uint32_t(script.size())};
    NPVariant result;
    result.type = NPVariantType_Void;
    const bool ok = g_browser->evaluate(npp, window, &text, &result);
    Note(label + (ok ? " ok" : " failed") + (result.type == NPVariantType_String ? " " + Text(result) : std::string()));
    g_browser->releasevariantvalue(&result);
    g_browser->releaseobject(window);
}

void RunMovie(NPP npp, const std::string& when)
{
    const char* path = std::getenv("FAKE_FLASH_MOVIE");
    FILE* file = path ? std::fopen(path, "r") : nullptr;
    if (!file)
        return;
    std::string content;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        content.append(chunk, got);
    std::fclose(file);
    static std::set<int> played;
    size_t start = 0;
    for (int line = 1; start < content.size(); ++line) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        const std::string text = content.substr(start, end - start);
        start = end + 1;
        const size_t tab = text.find('\t');
        if (tab != std::string::npos && text.substr(0, tab) == when && played.insert(line).second)
            Evaluate(npp, text.substr(tab + 1), "movie line " + std::to_string(line));
    }
}

bool Invoke(NPObject* object, NPIdentifier identifier, const NPVariant* args, uint32_t argCount, NPVariant* result)
{
    PlayerObject* player = static_cast<PlayerObject*>(object);
    const std::string name = Name(identifier);
    result->type = NPVariantType_Void;
    result->value.objectValue = nullptr;
    if (name == "SetVariable") {
        if (argCount != 2)
            return false;
        Note("SetVariable " + Text(args[0]) + "=" + Text(args[1]));
        Act(player, Text(args[0]), Text(args[1]));
        RunMovie(player->npp, Text(args[0]));
        return true;
    }
    Note("invoke " + name);
    if (std::getenv("FAKE_FLASH_CALLS_FAIL"))
        return false;
    if (name == "Play" || name == "Rewind" || name == "Forward")
        player->playing = name != "Rewind" ? true : player->playing;
    if (name == "StopPlay")
        player->playing = false;
    if (name == "IsPlaying") {
        result->type = NPVariantType_Bool;
        result->value.boolValue = player->playing;
    }
    return true;
}

NPClass g_playerClass = {1,       AllocatePlayer, DeallocatePlayer, nullptr, HasMethod, Invoke,  nullptr,
                         nullptr, nullptr,        nullptr,          nullptr, nullptr,   nullptr};

NPError GetValue(NPP npp, NPPVariable variable, void* value)
{
    if (variable != NPPVpluginScriptableNPObject)
        return NPERR_GENERIC_ERROR;
    if (!npp->pdata)
        npp->pdata = g_browser->createobject(npp, &g_playerClass);
    Note("NPP_GetValue scriptable");
    *static_cast<NPObject**>(value) = g_browser->retainobject(static_cast<NPObject*>(npp->pdata));
    return NPERR_NO_ERROR;
}

} // namespace

#ifndef FAKE_FLASH_WITHOUT_INITIALIZE
FAKE_EXPORT NPError NP_Initialize(NPNetscapeFuncs* browser, NPPluginFuncs* plugin)
{
    g_browser = browser;
    Note("NP_Initialize browser-size=" + std::to_string(browser->size) + " version=" +
         std::to_string(browser->version) + " plugin-size=" + std::to_string(plugin->size));
#ifdef FAKE_FLASH_FAILS_TO_INITIALIZE
    plugin->destroy = Destroy;
    return NPERR_MODULE_LOAD_FAILED_ERROR;
#else
#ifndef FAKE_FLASH_WITHOUT_NEW
    plugin->newp = New;
#endif
    plugin->destroy = Destroy;
    plugin->setwindow = SetWindow;
    plugin->event = HandleEvent;
    plugin->newstream = NewStream;
    plugin->writeready = WriteReady;
    plugin->write = Write;
    plugin->destroystream = DestroyStream;
    plugin->urlnotify = URLNotify;
    plugin->getvalue = GetValue;
    return NPERR_NO_ERROR;
#endif
}
#endif

FAKE_EXPORT const char* NP_GetMIMEDescription()
{
    return "application/x-shockwave-flash:swf:Shockwave Flash";
}

FAKE_EXPORT NPError NP_Shutdown()
{
    Note("NP_Shutdown");
    return NPERR_NO_ERROR;
}

FAKE_EXPORT void gtk_init(int* argc, char*** argv)
{
    Note(std::string("gtk_init ") + (argc ? "args" : "null") + (argv ? " args" : " null"));
}
