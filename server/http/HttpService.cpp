/*
 * Serves the time, feedback and event paths over httplib and answers in JSON, refusals included. A
 * request passes the pre-routing hook that opens its log record, then its route, and the logger
 * writes one line at the end. The two POST routes check headers, read the body within a limit,
 * parse, and only then store, so a refused request leaves nothing in the database. Routes run on
 * pool threads and share def, which stays as the constructor left it. Bind comes before Run; Stop
 * may come from another thread and meets Run through entered and stopRequested.
 */
#include "server/http/HttpService.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string_view>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "server/common/TimeText.h"
#include "server/http/RequestLog.h"
#include "server/http/TimeAnswer.h"
#include "server/input/EventBatch.h"
#include "server/input/FeedbackForm.h"
#include "server/input/Utf8Text.h"

namespace pombel::server {

namespace {

constexpr const char* JsonType = "application/json";
constexpr const char* AllowGet = "GET, HEAD";
constexpr const char* AllowPost = "POST";
constexpr const char* AppIdHeader = "X-App-Id";
constexpr size_t MaxAppIdLength = 100;

enum Status {
    Ok = 200,
    Created = 201,
    BadRequest = 400,
    Unauthorized = 401,
    NotFound = 404,
    MethodNotAllowed = 405,
    TooLarge = 413,
    UnsupportedType = 415,
    InternalError = 500,
};

void Answer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), JsonType);
}

void Refuse(httplib::Response& res, int status, const std::string& reason) {
    Answer(res, status, {{"error", reason}});
}

// Texts for failures the library raises itself, such as an unknown path; the error handler uses
// them when no route has written a body.
std::string StatusReason(int status) {
    switch (status) {
    case BadRequest:
        return "bad request";
    case NotFound:
        return "no such path";
    case MethodNotAllowed:
        return "method not allowed";
    case TooLarge:
        return "the body is too large";
    default:
        return "request failed";
    }
}

// "Application/JSON; charset=utf-8" -> "application/json".
std::string MediaType(const std::string& contentType) {
    // Without a semicolon find gives npos, and substr then takes the whole text.
    std::string type = contentType.substr(0, contentType.find(';'));
    type.erase(
        std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }),
        type.end());
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

enum class BodyRead { Complete, TooLarge, Broken };

// Reads the body up to `limit` bytes. A longer one is still read to its end
// (the library stops at its own, larger limit), so the sender, still
// sending, gets the refusal rather than a reset connection.
BodyRead ReadBody(const httplib::Request& req, httplib::Response& res,
                  const httplib::ContentReader& reader, size_t limit, std::string& body) {
    // The plain reader cannot take a multipart body; such a request is
    // refused unread.
    if (req.is_multipart_form_data()) return BodyRead::Broken;
    bool tooLarge = false;
    const bool read = reader([&](const char* data, size_t length) {
        RequestLog::CountBodyBytes(length);
        if (tooLarge) return true;
        // With a limit of 10, pieces of 6 and 6 bytes reach 12: the first 6 are dropped and what
        // follows is only counted. Returning true keeps the reader going; false would break off
        // the read.
        if (body.size() + length > limit) {
            tooLarge = true;
            body.clear();
            return true;
        }
        body.append(data, length);
        return true;
    });
    // The status is looked at too, because the library can stop at its own limit and set 413
    // itself, with the flag here still unset.
    if (tooLarge || res.status == TooLarge) return BodyRead::TooLarge;
    return read ? BodyRead::Complete : BodyRead::Broken;
}

void Drain(const httplib::Request& req, httplib::Response& res,
           const httplib::ContentReader& reader) {
    std::string ignored;
    // With a limit of 0 no byte is kept; the body is read only so that the sender gets the refusal
    // that follows.
    ReadBody(req, res, reader, 0, ignored);
}

// Refuses and returns false unless the body is there whole.
bool ReadWholeBody(const httplib::Request& req, httplib::Response& res,
                   const httplib::ContentReader& reader, size_t limit, const char* what,
                   std::string& body) {
    switch (ReadBody(req, res, reader, limit, body)) {
    case BodyRead::Complete:
        return true;
    case BodyRead::TooLarge:
        Refuse(res, TooLarge,
               std::string(what) + " is larger than " + std::to_string(limit) + " bytes");
        return false;
    case BodyRead::Broken:
        break;
    }
    Refuse(res, BadRequest, std::string(what) + " could not be read");
    return false;
}

bool HasMediaType(const httplib::Request& req, std::string_view expected) {
    return MediaType(req.get_header_value("Content-Type")) == expected;
}

void ServeTime(const HttpServiceDef& def, const httplib::Request& req, httplib::Response& res) {
    // Both are milliseconds: an offset of 60000 answers one minute ahead of the clock.
    const int64_t now = def.clock() + def.clockOffsetMs;
    Answer(res, Ok, TimeAnswer::Make(TimeText::InLocalZone(now), req.remote_addr));
}

void ServeFeedback(const HttpServiceDef& def, const httplib::Request& req, httplib::Response& res,
                   const httplib::ContentReader& reader) {
    if (!HasMediaType(req, FeedbackForm::ContentType)) {
        Drain(req, res, reader);
        Refuse(res, UnsupportedType,
               "the form must be sent as " + std::string(FeedbackForm::ContentType));
        return;
    }
    std::string body;
    if (!ReadWholeBody(req, res, reader, def.formMaxBytes, "the form", body)) return;
    const FeedbackParse form = FeedbackForm::Parse(body);
    if (!form.Ok()) {
        Refuse(res, BadRequest, form.error);
        return;
    }
    const std::optional<int64_t> id = def.database->AddFeedback(*form.entry);
    if (!id) {
        Refuse(res, InternalError, "the form could not be stored");
        return;
    }
    Answer(res, Created, {{"status", "stored"}, {"id", *id}});
}

void ServeEvents(const HttpServiceDef& def, const httplib::Request& req, httplib::Response& res,
                 const httplib::ContentReader& reader) {
    const std::string appId = req.get_header_value(AppIdHeader);
    // Checked before the type and the body, so a sender without the key never gets a batch held in
    // memory or parsed.
    if (!def.credentials.Accepts(req.get_header_value("Authorization"), appId)) {
        Drain(req, res, reader);
        // HTTP asks for this header on every 401 answer.
        res.set_header("WWW-Authenticate", "Bearer realm=\"pombel-server\"");
        Refuse(res, Unauthorized, "missing or wrong upload key or app id");
        return;
    }
    if (!HasMediaType(req, EventBatch::ContentType)) {
        Drain(req, res, reader);
        Refuse(res, UnsupportedType,
               "the batch must be sent as " + std::string(EventBatch::ContentType));
        return;
    }
    // The limit counts code points and not bytes, so 100 two-byte letters still fit; a text that
    // yields no count is refused as well.
    const std::optional<size_t> appIdLength = Utf8Text::CountCodePoints(appId);
    if (!appIdLength || *appIdLength > MaxAppIdLength || Utf8Text::HasControl(appId, false)) {
        Drain(req, res, reader);
        Refuse(res, BadRequest, std::string(AppIdHeader) + " is not a usable id");
        return;
    }
    std::string body;
    if (!ReadWholeBody(req, res, reader, def.batchMaxBytes, "the batch", body)) return;
    const EventBatchParse batch = EventBatch::Parse(body);
    // A batch is taken or refused as a whole: one parse error returns before any event reaches the
    // database.
    if (!batch.Ok()) {
        Refuse(res, BadRequest, batch.error);
        return;
    }
    if (!def.database->AddEvents(batch.events, appId)) {
        Refuse(res, InternalError, "the batch could not be stored");
        return;
    }
    Answer(res, Ok, {{"status", "stored"}, {"accepted", batch.events.size()}});
}

// The handler keeps the bare pointer, so `allow` must outlive the server; the callers pass string
// constants.
httplib::Server::Handler NotAllowed(const char* allow) {
    return [allow](const httplib::Request&, httplib::Response& res) {
        res.set_header("Allow", allow);
        Refuse(res, MethodNotAllowed, std::string("this path takes ") + allow);
    };
}

} // namespace

HttpService::HttpService(HttpServiceDef serviceDef)
    : def(std::move(serviceDef)), http(std::make_unique<httplib::Server>()) {
    if (!def.clock) def.clock = SystemClockMs;
    // At least one worker: a pool of none would accept connections and never answer them.
    const size_t threads = std::max<size_t>(1, def.threads);
    http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // One request per connection, so an idle client cannot hold a pool thread between requests.
    http->set_keep_alive_max_count(1);
    http->set_read_timeout(def.readTimeout);
    http->set_write_timeout(def.writeTimeout);
    // The larger of the two limits, as the library has one for all paths. With 100 for forms and
    // 1000 for batches, a 500-byte form gets past the library and is refused by ReadBody.
    http->set_payload_max_length(std::max(def.formMaxBytes, def.batchMaxBytes));
    http->set_default_headers({{"Cache-Control", "no-store"}});
    http->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        // Begin has to come before ReadBody counts bytes for this request; Unhandled then lets the
        // normal routing go on.
        RequestLog::Begin();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        Log::Info(RequestLog::Line(req.method, req.path, res.status, res.body.size()));
    });
    http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // This also runs for the routes' own refusals, whose body already gives a more exact
        // reason and must stay.
        if (res.body.empty()) Refuse(res, res.status, StatusReason(res.status));
    });
    http->set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr thrown) {
            std::string what = "unknown";
            try {
                // Rethrowing is the way to get at the exception's text. It goes to the log only;
                // the sender gets a fixed sentence.
                if (thrown) std::rethrow_exception(thrown);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            Log::Error("pombel-server: a request failed: {}", what);
            Refuse(res, InternalError, "the request failed");
        });
    AddRoutes();
}

HttpService::~HttpService() {
    // Stop does not wait for Run to return, so Run must be over before the object goes. Serve
    // keeps to this by calling Run on the thread that owns the service.
    Stop();
}

void HttpService::AddRoutes() {
    // The routes keep a pointer into this object, so it must stay at its address as long as the
    // server lives.
    const HttpServiceDef* service = &def;
    http->Get(TimePath, [service](const httplib::Request& req, httplib::Response& res) {
        ServeTime(*service, req, res);
    });
    http->Post(FeedbackPath, [service](const httplib::Request& req, httplib::Response& res,
                                       const httplib::ContentReader& reader) {
        ServeFeedback(*service, req, res, reader);
    });
    http->Post(EventsPath, [service](const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& reader) {
        ServeEvents(*service, req, res, reader);
    });

    // Without these entries a wrong method on a known path would be answered 404 instead of 405
    // with an Allow header.
    http->Post(TimePath, NotAllowed(AllowGet));
    for (const char* path : {TimePath, FeedbackPath, EventsPath}) {
        // Compares pointers and not text, which works because the loop's list holds the same
        // constants.
        const char* allow = path == TimePath ? AllowGet : AllowPost;
        if (path != TimePath) http->Get(path, NotAllowed(allow));
        http->Put(path, NotAllowed(allow));
        http->Patch(path, NotAllowed(allow));
        http->Delete(path, NotAllowed(allow));
        http->Options(path, NotAllowed(allow));
    }
}

int HttpService::Bind(const std::string& host, int port) {
    // Both branches give the bound port, or -1 on failure; with port 0 the system picks a free
    // one.
    if (port == 0) return http->bind_to_any_port(host);
    return http->bind_to_port(host, port) ? port : -1;
}

bool HttpService::Run() {
    // Entering first, then looking for a stop: with Stop's order the other
    // way round, one of the two always sees the other (no lost stop).
    entered = true;
    if (stopRequested) {
        // Cleared on this way out too, or a Stop waiting for the loop to start would spin for
        // ever.
        entered = false;
        return true;
    }
    const bool served = http->listen_after_bind();
    entered = false;
    // An end that was asked for counts as served, whatever the library returned.
    return served || stopRequested;
}

void HttpService::Stop() {
    // Nothing sets this back, so a stopped service cannot run again: a later Run returns true at
    // once.
    stopRequested = true;
    // The library ignores a stop before its loop runs; a Run on its way in
    // is waited for.
    while (entered && !http->is_running())
        std::this_thread::yield();
    http->stop();
}

} // namespace pombel::server
