#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/net/WebRequest.h"

namespace pombel {

class HttpClient;

// The numbers of the shop's time-service client, with the settings key of
// its base address.
struct TimeServiceDef {
    static constexpr const char* EndpointKey = "time_service_url";
    static constexpr const char* Path = "/api/ip";
    std::string endpoint{};       // base address; empty: no time service
    float timeoutSeconds = 10.0f; // real time, from send to answer
    float firstRetrySeconds = 1.0f;
    float maxRetrySeconds = 30.0f; // the wait doubles after each failure up to this
    size_t maxBodyBytes = 4096;    // a time answer is a few hundred bytes
};

// Asks the time service for the current date and time, one request at a
// time: Want() asks for an answer, Update() sends when none is in flight
// and the wait after the last failure is over. A failure (network or HTTP
// error, time-out, a body too big, not JSON, no string "datetime", a date
// that does not parse) logs one error and waits 1, 2, 4 ... s up to the
// limit before the next try; an answer resets the wait. Main thread only.
class TimeServiceClient {
public:
    // The device's local time of the answer, in date-time ticks.
    using AnswerHandler = std::function<void(int64_t localTicks)>;
    // The device zone's offset east of UTC at a UTC instant.
    using ZoneOffset = std::function<int32_t(int64_t utcTicks)>;

    TimeServiceClient(TimeServiceDef def, HttpClient* http, ZoneOffset zone = {});
    ~TimeServiceClient();
    TimeServiceClient(const TimeServiceClient&) = delete;
    TimeServiceClient& operator=(const TimeServiceClient&) = delete;

    void OnAnswer(AnswerHandler handler) { onAnswer = std::move(handler); }
    // An answer is wanted; asking while one is on its way changes nothing
    // (the answer on its way is the one wanted).
    void Want() {
        if (!InFlight()) wanted = true;
    }
    // Drops the wish and the request in flight (the screen went away).
    void Stop();
    void Update(float realSeconds);

    bool InFlight() const { return request.IsValid() && !request.IsDone(); }
    int SentCount() const { return sent; }
    float RetryWaitLeft() const { return waitLeft; }
    // Reads an answer's body: the local ticks, or nothing with the reason.
    static bool ReadBody(const std::string& body, const ZoneOffset& zone, int64_t& localTicks,
                         std::string& error);

private:
    void Send();
    void Finish(const WebRequest& done);
    void Fail(const std::string& reason);

    TimeServiceDef def;
    HttpClient* http = nullptr;
    ZoneOffset zone;
    AnswerHandler onAnswer;
    WebRequest request{};
    bool wanted = false;
    float inFlightFor = 0.0f;
    float waitLeft = 0.0f;
    float nextWait = 0.0f;
    int sent = 0;
    bool toldUnreachable = false;
};

} // namespace pombel
