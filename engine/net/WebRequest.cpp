/*
 * Lets a handle be read even with no request behind it: the text getters then return a reference
 * to one static empty string.
 */
#include "engine/net/WebRequest.h"

namespace pombel {

namespace {
const std::string& Empty() {
    static const std::string empty;
    return empty;
}
} // namespace

const std::string& WebRequest::Body() const {
    return state ? state->response.body : Empty();
}

const std::string& WebRequest::Error() const {
    return state ? state->response.error : Empty();
}

const std::string& WebRequest::Url() const {
    return state ? state->url : Empty();
}

void WebRequest::Cancel() {
    if (!state || state->done) return;
    // The atomic flag is the part another thread may read. Setting done here makes every copy of
    // the handle read as finished at once, without waiting for a Poll.
    state->cancelled->store(true);
    state->done = true;
    state->response = WebResponse{0, {}, "Request cancelled"};
}

} // namespace pombel
