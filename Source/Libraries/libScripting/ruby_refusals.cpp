#include "ruby_refusals.h"

#include "IAnnotationChangeListener.h"
#include "INotePageModel.h"
#include "ruby_util.h"

namespace Scripting {

void raiseIfRefused(HRESULT answer)
{
    if (SUCCEEDED(answer))
        return;
    const char* why = answer == IAnnotationChangeListener::kRefusedByPage
                          ? "the page has no room for the change"
                          : answer == INotePageModel::kKeptAsStored ? "the page is kept as its file holds it"
                                                                    : "the page refused the change";
    RUBY_CPP::protect([&] {
        rb_raise(rb_eRuntimeError, "%s", why);
        return Qnil;
    });
}

void raiseIfPageRefused(HRESULT answer)
{
    if (answer == IAnnotationChangeListener::kRefusedByPage || answer == INotePageModel::kKeptAsStored)
        raiseIfRefused(answer);
}

} // namespace Scripting
