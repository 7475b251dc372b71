/*
 * Runs Ruby evaluations and calls under rb_protect and turns a failure into a C++ Error.
 * eval_string and Funcall each pack their input into one VALUE for the matching wrap function, and
 * on a nonzero state clear the Ruby error before they throw. resume goes the opposite way and
 * carries a failure on in Ruby.
 */
#include "ruby_util.h"

#include <cstdarg>
#include <cstring>
#include <iostream>
#include <vector>

namespace RUBY_CPP {

const char* const kCannotInvoke = "cannot invoke ruby-function";

namespace {

// rb_protect hands its body a single VALUE, so the parts of a call travel as the address of this
// record.
struct CallRecord {
    VALUE receiver;
    ID method;
    int argc;
    const VALUE* argv;
};

} // namespace

Error::Error(const std::string& errorName) : name(errorName) {}

Error::~Error() {}

const char* Error::what() const noexcept
{
    return name.c_str();
}

void Error::explain(std::ostream& out) const
{
    out << "name=" << name << "\nwhere=" << where << "\nclass=" << klass << "\nmessage=" << message
        << "\nbacktrace=" << backtrace << "\n";
    out.flush();
}

std::string Error::explain() const
{
    const std::string text = "where= " + where + "\nclass= " + klass + "\nmessage= " + message +
                             "\nbacktrace= " + backtrace + "\n";
    std::cout << text;
    return text;
}

VALUE eval_string_wrap(VALUE source)
{
    // Evaluated in the top-level binding, so that the source keeps its UTF-8
    // encoding and its methods and constants land where a script expects.
    static const ID eval = rb_intern("eval");
    const VALUE binding = rb_const_get(rb_cObject, rb_intern("TOPLEVEL_BINDING"));
    return rb_funcall(binding, eval, 3, source, rb_str_new_cstr("eval"), INT2FIX(1));
}

VALUE FuncallWrap(VALUE record)
{
    const CallRecord* call = reinterpret_cast<const CallRecord*>(record);
    return rb_funcallv(call->receiver, call->method, call->argc, call->argv);
}

VALUE eval_string(const char* text)
{
    int state = 0;
    VALUE source = rb_utf8_str_new(text, static_cast<long>(std::strlen(text)));
    rb_gc_register_address(&source);
    const VALUE result = rb_protect(eval_string_wrap, source, &state);
    // Done before state is looked at, so that the failing path, too, leaves no registered address
    // pointing into a dead stack frame.
    rb_gc_unregister_address(&source);
    if (state) {
        rb_set_errinfo(Qnil);
        throw Error(kCannotInvoke);
    }
    return result;
}

VALUE Funcall(VALUE receiver, ID method, int argc, ...)
{
    std::vector<VALUE> argv(static_cast<size_t>(argc > 0 ? argc : 0));
    va_list list;
    va_start(list, argc);
    // Each extra argument must already be a VALUE, since va_arg reads it as one without
    // converting.
    for (int i = 0; i < argc; ++i)
        argv[static_cast<size_t>(i)] = va_arg(list, VALUE);
    va_end(list);
    const CallRecord record{receiver, method, argc, argv.data()};
    int state = 0;
    const VALUE result = rb_protect(FuncallWrap, reinterpret_cast<VALUE>(&record), &state);
    if (state) {
        rb_set_errinfo(Qnil);
        throw Error(kCannotInvoke);
    }
    return result;
}

void resume(int state, const char* message)
{
    // A nonzero state continues the pending Ruby failure and never returns; message may then be
    // null, as method_body passes it.
    if (state)
        rb_jump_tag(state);
    rb_raise(rb_eRuntimeError, "%s", message);
}

} // namespace RUBY_CPP
