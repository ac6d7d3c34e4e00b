/*
 * Gets the current date and time from a web service and hands it on as local ticks, retrying with
 * growing waits. Want() only sets a flag; Update() must run each frame, since it times the
 * request, counts down the wait and calls Send(). The reply comes back through Finish(), which
 * checks it with ReadBody() and passes a good one to the handler. Every failure of a sent request
 * goes through Fail(), which sets the next wait and renews the wish.
 */
#include "game/progression/TimeServiceClient.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/progression/ShopClock.h"

namespace pombel {

namespace {

constexpr const char* DateTimeMember = "datetime";

} // namespace

// nextWait reads this->def because the parameter def has already been moved from; it relies on the
// member def being declared before it.
TimeServiceClient::TimeServiceClient(TimeServiceDef def, HttpClient* http, ZoneOffset zone)
    : def(std::move(def)), http(http), zone(std::move(zone)),
      nextWait(this->def.firstRetrySeconds) {
    if (!this->zone) this->zone = &ShopClock::DeviceOffsetSeconds;
}

// The request's callback captures this, so the request must not outlive the client.
TimeServiceClient::~TimeServiceClient() {
    request.Cancel();
}

// Leaves waitLeft and nextWait alone: a Want() after Stop() still sits out the wait of an earlier
// failure.
void TimeServiceClient::Stop() {
    wanted = false;
    if (InFlight()) request.Cancel();
    request = {};
}

void TimeServiceClient::Update(float realSeconds) {
    if (InFlight()) {
        inFlightFor += realSeconds;
        if (inFlightFor >= def.timeoutSeconds) {
            request.Cancel();
            request = {};
            Fail("no answer within " + std::to_string(static_cast<int>(def.timeoutSeconds)) + " s");
        }
        return;
    }
    // The update that brings the wait to zero still returns here; the request goes out on the next
    // one.
    if (waitLeft > 0.0f) {
        waitLeft = std::max(0.0f, waitLeft - realSeconds);
        return;
    }
    if (wanted) Send();
}

// The wish is dropped before the checks, so with no client or address nothing is retried until the
// next Want(). Both cases share toldUnreachable, so at most one of the two messages is logged.
void TimeServiceClient::Send() {
    wanted = false;
    // Said once: the shop asks again every frame until it has an answer.
    if (!http || !http->IsValid()) {
        if (!toldUnreachable)
            Log::Error("Shop time: this run has no network client; the offers keep their look.");
        toldUnreachable = true;
        return;
    }
    if (def.endpoint.empty()) {
        if (!toldUnreachable)
            Log::Error("Shop time: the setting \"{}\" is empty; the offers keep their look.",
                       TimeServiceDef::EndpointKey);
        toldUnreachable = true;
        return;
    }
    inFlightFor = 0.0f;
    ++sent;
    WebRequestOptions options;
    const auto timeout =
        std::chrono::milliseconds(static_cast<int64_t>(def.timeoutSeconds * 1000.0f));
    options.connectTimeout = timeout;
    options.totalTimeout = timeout;
    // Path starts with a slash, so trailing ones are stripped from the base to leave exactly one
    // between them.
    std::string url = def.endpoint;
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    request = http->Get(
        url + TimeServiceDef::Path, [this](const WebRequest& done) { Finish(done); },
        std::move(options));
}

void TimeServiceClient::Finish(const WebRequest& done) {
    request = {};
    if (!done.Succeeded()) {
        Fail(done.Error());
        return;
    }
    if (done.Body().size() > def.maxBodyBytes) {
        Fail("the answer is " + std::to_string(done.Body().size()) + " bytes, more than " +
             std::to_string(def.maxBodyBytes));
        return;
    }
    int64_t localTicks = 0;
    std::string error;
    if (!ReadBody(done.Body(), zone, localTicks, error)) {
        Fail(error);
        return;
    }
    nextWait = def.firstRetrySeconds;
    if (onAnswer) onAnswer(localTicks);
}

// With the default limits, failures in a row wait 1, 2, 4, 8, 16, then 30 s each time.
void TimeServiceClient::Fail(const std::string& reason) {
    Log::Error("Shop time: {}; trying again in {} s.", reason, nextWait);
    waitLeft = nextWait;
    nextWait = std::min(nextWait * 2.0f, def.maxRetrySeconds);
    // A failed wish is still a wish: the next try follows the wait.
    wanted = true;
}

// localTicks is written only on success; every false return has filled error.
bool TimeServiceClient::ReadBody(const std::string& body, const ZoneOffset& zone,
                                 int64_t& localTicks, std::string& error) {
    const JsonParseResult parsed = JsonText::Parse(body);
    if (!parsed.Ok()) {
        error = "the answer is not JSON (" + parsed.error + ")";
        return false;
    }
    if (!parsed.document.is_object()) {
        error = "the answer is " + JsonText::Brief(parsed.document) + ", not an object";
        return false;
    }
    const auto member = parsed.document.find(DateTimeMember);
    if (member == parsed.document.end()) {
        error = "the answer has no \"datetime\"";
        return false;
    }
    if (!member->is_string()) {
        error = "\"datetime\" is " + JsonText::Brief(*member) + ", not a text";
        return false;
    }
    std::string reason;
    const std::optional<ServiceTime> time =
        ShopClock::Parse(member->get_ref<const std::string&>(), reason);
    if (!time) {
        error = "\"datetime\" does not read as a date and time: " + reason;
        return false;
    }
    // The offset is asked for at the answer's own UTC instant, as it can change over the year.
    // Shifting can leave the calendar: 23:30 UTC on 31 December 9999 in a zone one hour east lands
    // in year 10000 and is refused below.
    const int64_t local = ShopClock::ToLocal(*time, zone ? zone(time->UtcTicks()) : 0);
    // The calendar's ends: the day arithmetic holds inside the years 1 to 9999.
    if (local < 0 || local >= ShopClock::Ticks(10000, 1, 1)) {
        error = "\"datetime\" lies outside the years 1 to 9999 in the device's zone";
        return false;
    }
    localTicks = local;
    return true;
}

} // namespace pombel
