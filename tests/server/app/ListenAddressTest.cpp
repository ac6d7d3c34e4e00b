#include <gtest/gtest.h>

#include "server/app/ListenAddress.h"

namespace pombel::server {
namespace {

struct AddressCase {
    const char* name;
    const char* text;
    bool valid;
    const char* host;
    int port;
    bool loopback;
};

class ListenAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ListenAddressTest, ParsesHostAndPort) {
    const AddressCase& c = GetParam();
    const auto address = ListenAddress::Parse(c.text);
    ASSERT_EQ(address.has_value(), c.valid);
    if (!address) return;
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->port, c.port);
    EXPECT_EQ(address->IsLoopback(), c.loopback);
    EXPECT_EQ(address->Text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ListenAddressTest,
    ::testing::Values(AddressCase{"Loopback", "127.0.0.1:8470", true, "127.0.0.1", 8470, true},
                      AddressCase{"AnyPort", "127.0.0.1:0", true, "127.0.0.1", 0, true},
                      AddressCase{"OtherLoopback", "127.8.0.1:1", true, "127.8.0.1", 1, true},
                      AddressCase{"Localhost", "localhost:65535", true, "localhost", 65535, true},
                      AddressCase{"V6Loopback", "[::1]:80", true, "::1", 80, true},
                      AddressCase{"Everywhere", "0.0.0.0:80", true, "0.0.0.0", 80, false},
                      AddressCase{"V6Everywhere", "[::]:80", true, "::", 80, false},
                      AddressCase{"PortTooHigh", "127.0.0.1:65536", false, "", 0, false},
                      AddressCase{"NegativePort", "127.0.0.1:-1", false, "", 0, false},
                      AddressCase{"NoPort", "127.0.0.1", false, "", 0, false},
                      AddressCase{"EmptyPort", "127.0.0.1:", false, "", 0, false},
                      AddressCase{"NoHost", ":80", false, "", 0, false},
                      AddressCase{"V6WithoutBrackets", "::1:80", false, "", 0, false},
                      AddressCase{"PortWithText", "127.0.0.1:80x", false, "", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pombel::server
