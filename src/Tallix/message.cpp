#include "message.h"

namespace Tallix {

Message::Message()
    : method_(Methods::GET), statusCode_(0), readyState_(ReadyStates::Uninitialized), Method(method_), Url(url_),
      Request(request_), StatusCode(statusCode_), ReasonPhrase(reasonPhrase_), DownloadPath(downloadPath_),
      Tag(tag_), Response(response_), ReadyState(readyState_)
{
}

Message::~Message() = default;

} // namespace Tallix
