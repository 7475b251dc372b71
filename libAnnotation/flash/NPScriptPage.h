// The JavaScript engine instance that stands in for the browser page around
// the plug-in's movies: one context whose global object (of the class
// "global") has the engine's standard classes, the objects "window" and
// "top" and the property "location", which all give the page's address.
// Scripts of a movie run here, so the global offers nothing that reaches
// files, processes or the network. The engine allows one context per
// thread: a second page on the same thread is refused.
#pragma once

#include <memory>
#include <string>

#include <js/TypeDecls.h>

struct JSClass;

class CNPScriptPage
{
public:
    // Null when the engine cannot start, the standard classes cannot be set
    // up, or this thread already has a page.
    static std::unique_ptr<CNPScriptPage> Create();
    ~CNPScriptPage();
    CNPScriptPage(const CNPScriptPage&) = delete;
    CNPScriptPage& operator=(const CNPScriptPage&) = delete;

    JSContext* GetContext() const { return m_context; }
    JSObject* GetGlobal() const;
    // What "location" answers.
    const std::string& GetLocation() const { return m_location; }

    // The class of the global object. Its first reserved slot may hold the
    // NPObject that stands for an object of this class.
    static const JSClass* GlobalClass();
    // The page of a context made here; null for any other.
    static CNPScriptPage* FromContext(JSContext* context);

private:
    CNPScriptPage();
    bool Build();

    JSContext* m_context;
    std::unique_ptr<JS::PersistentRootedObject> m_global;
    std::string m_location;
};
