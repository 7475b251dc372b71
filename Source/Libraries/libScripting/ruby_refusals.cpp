/*
 * Turns the failure code of a refused page change into a Ruby exception that names the reason;
 * raiseIfPageRefused picks out the page's own codes and leaves the raising to raiseIfRefused.
 */
#include "ruby_refusals.h"

#include "IAnnotationChangeListener.h"
#include "INotePageModel.h"
#include "PageShapeCheck.h"
#include "ruby_util.h"

#include <string>

namespace Scripting {

void raiseIfRefused(HRESULT answer)
{
    if (SUCCEEDED(answer))
        return;
    const std::string why =
        answer == IAnnotationChangeListener::kRefusedByPage ? "the page has no room for the change"
        : answer == IAnnotationChangeListener::kStrokeTooLong
            ? "a pen stroke can hold at most " + std::to_string(PageShapeLimits().mostPointsPerStroke) + " points"
        : answer == INotePageModel::kKeptAsStored ? "the page is kept as its file holds it"
                                                  : "the page refused the change";
    // On the raise, protect throws Jump, so why is destroyed by normal unwinding; the caller has
    // to run inside method_body, which catches Jump.
    RUBY_CPP::protect([&] {
        rb_raise(rb_eRuntimeError, "%s", why.c_str());
        return Qnil;
    });
}

void raiseIfPageRefused(HRESULT answer)
{
    if (IAnnotationChangeListener::IsRefusal(answer) || answer == INotePageModel::kKeptAsStored)
        raiseIfRefused(answer);
}

} // namespace Scripting
