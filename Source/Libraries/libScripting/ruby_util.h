// Protected calls into the Ruby interpreter. Ruby reports failures with a
// long jump, which must never pass through C++ frames that own objects: every
// call from C++ goes through rb_protect here and turns a failure into a C++
// exception, and host methods called by Ruby run their C++ bodies inside
// method_body, which turns such an exception back into the Ruby failure once
// the C++ frames are gone.
#pragma once

#include <ruby.h>
// Ruby's configuration spells C's restrict for its own headers; the C++ code
// after them uses the word as a plain name.
#undef restrict

#include <exception>
#include <ostream>
#include <string>

namespace RUBY_CPP {

// A failed evaluation or call. The Ruby exception itself is not copied.
class Error : public std::exception
{
public:
    explicit Error(const std::string& name);
    ~Error() override;
    // The name.
    const char* what() const noexcept override;
    // "name=...", then where, class, message and backtrace, each on a line.
    virtual void explain(std::ostream& out) const;
    // The same without the name, also written to standard output.
    virtual std::string explain() const;

    std::string name;
    std::string where;
    std::string message;
    std::string klass;
    std::string backtrace;
};

// The name of every error the host raises.
extern const char* const kCannotInvoke;

// Evaluates UTF-8 Ruby source at the top level; throws Error when Ruby raised.
VALUE eval_string(const char* text);
// Calls the method with argc Ruby values; throws Error when Ruby raised.
VALUE Funcall(VALUE receiver, ID method, int argc, ...);

// The bodies run under rb_protect: the Ruby string's evaluation, and a call
// record (receiver, method, count, arguments) given by its address.
VALUE eval_string_wrap(VALUE source);
VALUE FuncallWrap(VALUE record);

// The Ruby failure a protected call ended with: its rb_protect state.
struct Jump {
    int state;
};

// Runs a body of Ruby calls under rb_protect; throws Jump on failure. The body
// must hold no C++ object that needs destroying.
template <class Body>
VALUE protect(Body body)
{
    int state = 0;
    VALUE result = rb_protect(
        [](VALUE data) -> VALUE { return (*reinterpret_cast<Body*>(data))(); }, reinterpret_cast<VALUE>(&body),
        &state);
    if (state)
        throw Jump{state};
    return result;
}

// Resumes a failure caught by protect, or raises a RuntimeError for any other
// C++ exception. Called only once no C++ object is left to destroy.
[[noreturn]] void resume(int state, const char* message);

// The C++ body of a Ruby method: failures of its protected calls go on in
// Ruby after the body's objects are destroyed.
template <class Body>
VALUE method_body(Body body)
{
    int state = 0;
    const char* message = nullptr;
    VALUE result = Qnil;
    try {
        result = body();
    } catch (const Jump& jump) {
        state = jump.state;
    } catch (const std::exception&) {
        message = "host method failed";
    }
    if (state || message)
        resume(state, message);
    return result;
}

} // namespace RUBY_CPP
