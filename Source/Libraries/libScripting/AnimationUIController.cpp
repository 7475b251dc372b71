/*
 * Supplies animation names and their options, which come from the Ruby class
 * ObjectAnimationFactory and are cached in the controller. LoadAnimations fills the cache; the
 * list readers and PropertyForOption first run an optional hook that can trigger that loading, and
 * then read under m_lock. Ruby calls and the hook run without the lock, because either may come
 * back into the controller. Ruby errors are caught in askFactory and turned into a false answer.
 */
#include "AnimationUIController.h"

#include "AnnProp.h"
#include "ScriptingPropertyIds.h"
#include "ruby_util.h"

#include <QString>

#include <atomic>

namespace {

// Names cross as UTF-8. (The bindings' own converters live with the page
// object bindings, which the add-on server does not link.)
VALUE toRuby(const CAtlString& text)
{
    // The byte array is a named local so that its buffer lives until Ruby has copied it.
    const QByteArray bytes = QString(text).toUtf8();
    return RUBY_CPP::protect([&] { return rb_utf8_str_new(bytes.constData(), bytes.size()); });
}

CAtlString fromRuby(VALUE text)
{
    // The value must be a Ruby String, since the macros do not check it; askFactory converts each
    // item first.
    return CAtlString(QString::fromUtf8(RSTRING_PTR(text), static_cast<int>(RSTRING_LEN(text))));
}

// The factory class, made empty when the API script did not define it.
VALUE factoryClass()
{
    // Ruby returns the existing class when the name is already defined, and raises an error if its
    // superclass differs, hence the protected call.
    return RUBY_CPP::protect([] { return rb_define_class("ObjectAnimationFactory", rb_cObject); });
}

// The texts of a Ruby Array answer; nil answers none.
bool askFactory(const char* method, int argc, VALUE argument, CAtlArray<CAtlString>& out)
{
    try {
        const VALUE factory = factoryClass();
        const ID name = rb_intern(method);
        // Leaves the caller's list untouched, which lets LoadAnimations keep its earlier names.
        if (!rb_respond_to(factory, name))
            return false;
        const VALUE answer = argc == 0 ? RUBY_CPP::Funcall(factory, name, 0) : RUBY_CPP::Funcall(factory, name, 1, argument);
        out.RemoveAll();
        if (NIL_P(answer))
            return true;
        // The array macros below need a real Array. Check_Type raises through a Ruby jump, which
        // protect catches so that it does not skip C++ destructors.
        RUBY_CPP::protect([&] {
            Check_Type(answer, T_ARRAY);
            return Qnil;
        });
        for (long i = 0; i < RARRAY_LEN(answer); ++i) {
            const VALUE item = rb_ary_entry(answer, i);
            // Items need not be strings: the symbol :fade becomes the text fade. The conversion
            // may run script code and raise.
            const VALUE text = RUBY_CPP::protect([&] { return rb_obj_as_string(item); });
            out.Add(fromRuby(text));
        }
        return true;
    } catch (const RUBY_CPP::Error&) {
        return false;
    } catch (const RUBY_CPP::Jump&) {
        return false;
    }
}

} // namespace

namespace {

std::atomic<void (*)()> s_beforeRead{nullptr};

// The lists come from the API script, which the interpreter's start loads.
void LoadIfDue()
{
    // The pointer is read once, so the one tested is the one called. It is called on every read,
    // so the hook itself must decide whether loading is due.
    if (void (*load)() = s_beforeRead.load())
        load();
}

} // namespace

void AnimationUIController::LoadAnimations()
{
    CAtlArray<CAtlString> names;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Starts from the cached names, so a factory that lacks the method does not empty the
        // list.
        names.Copy(m_animations);
    }
    Scripting::get_available_animations(names);
    std::map<CAtlString, std::vector<CAtlString>> options;
    for (size_t i = 0; i < names.GetCount(); ++i) {
        CAtlArray<CAtlString> list;
        Scripting::get_available_options_for_animation(names[i], list);
        options[names[i]] = std::vector<CAtlString>(list.GetData(), list.GetData() + list.GetCount());
    }
    std::lock_guard<std::mutex> hold(m_lock);
    m_animations.Copy(names);
    // Merges into the map: listed animations get their new options, while entries set for other
    // kinds remain.
    for (auto& entry : options)
        m_options[entry.first] = entry.second;
}

void AnimationUIController::SetOptionsForAnimation(const CAtlString& kind, const std::vector<CAtlString>& options)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_options[kind] = options;
}

void AnimationUIController::GetAvailableAnimations(CAtlArray<CAtlString>& out)
{
    // Must come before the lock: the mutex is not recursive, and a hook that calls LoadAnimations
    // would deadlock.
    LoadIfDue();
    std::lock_guard<std::mutex> hold(m_lock);
    out.Copy(m_animations);
}

void AnimationUIController::GetAvailableOptionsForAnimation(CAtlString kind, CAtlArray<CAtlString>& options)
{
    LoadIfDue();
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_options.find(kind);
    // An unknown kind leaves the caller's array as it was; known options are appended without
    // clearing it.
    if (found == m_options.end())
        return;
    for (const CAtlString& option : found->second)
        options.Add(option);
}

CAnnProp* AnimationUIController::PropertyForAnimation(CAtlString name)
{
    return new CStringProp(static_cast<PROPERTYID>(Scripting::PropertyId::AnimationType), name);
}

CAnnProp* AnimationUIController::PropertyForOption(CAtlString animation, CAtlString option)
{
    LoadIfDue();
    LONG place = 0;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto found = m_options.find(animation);
        if (found != m_options.end()) {
            for (size_t i = 0; i < found->second.size() && place == 0; ++i) {
                // Places count from 1, and 0 means the animation or option is unknown. With
                // options left and right, right gives 2; of duplicates the first counts.
                if (found->second[i] == option)
                    place = static_cast<LONG>(i + 1);
            }
        }
    }
    return new CLongProp(static_cast<PROPERTYID>(Scripting::PropertyId::AnimationOptions), place);
}

void AnimationUIController::SetAnimationForAnnotation(CComPtr<IAnnotation4Base>, CAtlString)
{
}

void AnimationUIController::SetOptionForAnnotation(CComPtr<IAnnotation4Base>, CAtlString)
{
}

namespace Scripting {

void SetBeforeAnimationListsRead(void (*load)())
{
    s_beforeRead = load;
}

AnimationUIController* GetAnimationUIController()
{
    // Created on first use and never deleted, so it remains usable while other statics are
    // destroyed at exit.
    static AnimationUIController* controller = new AnimationUIController;
    return controller;
}

void get_available_animations(CAtlArray<CAtlString>& out)
{
    askFactory("available_animations", 0, Qnil, out);
}

void get_available_options_for_animation(const CAtlString& name, CAtlArray<CAtlString>& out)
{
    // A failing call may already have partly filled its array, so the answer is collected here and
    // copied only on success.
    CAtlArray<CAtlString> answer;
    const VALUE text = toRuby(name);
    if (askFactory("available_options_for_animation", 1, text, answer))
        out.Copy(answer);
}

} // namespace Scripting
