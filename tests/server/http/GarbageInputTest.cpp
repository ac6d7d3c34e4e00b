#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <random>
#include <string_view>

#include "tests/server/http/ServerFixture.h"

namespace pombel::server::test {
namespace {

constexpr unsigned Seed = 20'261'224;
constexpr int Rounds = 40;
constexpr size_t MaxGarbage = 3000;
constexpr int ReceiveTimeoutSeconds = 10;

// How a request ends: a whole one waits for the answer; a broken one closes
// the sending side, so that the server sees the end at once rather than
// after its read timeout. The HTTP library writes no answer to a peer that
// has closed its side, so only a whole request's answer can be checked.
enum class Ending { WaitForAnswer, CloseSending };

// Sends `bytes` on a connection of its own and reads whatever comes back
// until the server closes.
std::string Exchange(int port, const std::string& bytes, Ending ending) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    timeval timeout{ReceiveTimeoutSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // The server may answer and close before taking it all; that is fine.
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (ending == Ending::CloseSending) shutdown(fd, SHUT_WR);
        char chunk[4096];
        ssize_t got = 0;
        while ((got = recv(fd, chunk, sizeof chunk, 0)) > 0)
            answer.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return answer;
}

std::string RandomBytes(std::mt19937& random, size_t count) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(byte(random));
    return bytes;
}

class GarbageInputTest : public ServerFixture {};

TEST_F(GarbageInputTest, RandomBytesAtEveryEndpointLeaveTheServerAnswering) {
    Start();
    std::mt19937 random(Seed);
    std::uniform_int_distribution<size_t> length(0, MaxGarbage);
    struct Head {
        std::string text;
        const char* answer; // how a whole request of it is answered; empty: unchecked
    };
    const std::vector<Head> heads = {
        {"POST /api/events HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n",
         "HTTP/1.1 400"},
        {"POST /dev/contact-us HTTP/1.1\r\nHost: x\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\n",
         "HTTP/1.1 400"},
        {"GET /api/ip HTTP/1.1\r\nHost: x\r\n", "HTTP/1.1 200"},
        // Random chunk sizes may claim more than is sent: never whole.
        {"POST /api/events HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
         "Content-Type: application/json\r\n",
         ""},
    };
    for (int round = 0; round < Rounds; ++round) {
        const Head& head = heads[static_cast<size_t>(round) % heads.size()];
        const std::string body = RandomBytes(random, length(random));
        // A well-formed head with a random body of the length it claims, a
        // head cut short by random bytes, and random bytes alone.
        const std::string whole =
            head.text + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        const std::string_view expected = head.answer;
        const std::string answer = Exchange(
            server->Port(), whole, expected.empty() ? Ending::CloseSending : Ending::WaitForAnswer);
        if (!expected.empty()) {
            EXPECT_TRUE(answer.starts_with(expected)) << "round " << round << ": " << answer;
        }
        Exchange(server->Port(), head.text.substr(0, head.text.size() / 2) + body,
                 Ending::CloseSending);
        Exchange(server->Port(), body, Ending::CloseSending);

        const auto time = Client().Get("/api/ip");
        ASSERT_TRUE(time) << "round " << round << "\n" << server->LogText();
        ASSERT_EQ(time->status, 200);
    }
    EXPECT_EQ(StoredEvents(), 0);
    EXPECT_EQ(StoredForms(), 0);
}

TEST_F(GarbageInputTest, ALogLineShowsNoBytesOfAForgedPath) {
    Start();
    const std::string answer =
        Exchange(server->Port(),
                 "GET /api/ip%0A[error]%20forged?email=ana@example.org HTTP/1.1\r\n"
                 "Host: x\r\n\r\n",
                 Ending::WaitForAnswer);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 404")) << answer;
    const std::string log = server->LogText();
    EXPECT_EQ(log.find("forged\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("\n[error]"), std::string::npos) << log;
    EXPECT_EQ(log.find("ana@"), std::string::npos) << log;
}

} // namespace
} // namespace pombel::server::test
