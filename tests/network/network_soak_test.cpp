// The UDP field device under load, its standard output unread and its log
// limited: four senders of their own flood it with Gets while the central
// station in the test sends its requests. Every request of the central
// station gets one outcome, nearly every datagram an answer, the device's
// memory stays flat and its logs stay within their limit. The short form
// runs in every test run; QUORVAN_SOAK_DATAGRAMS makes it longer by hand.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/network/network_fixture.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMemoryIsMeasurable = false;  // the sanitizers keep freed memory back
#else
constexpr bool kMemoryIsMeasurable = true;
#endif

constexpr int kSenders = 4;
constexpr long kGrowthAllowedKb = 2048;
constexpr uint64_t kLogLimit = 64 << 10;

// SNMPv1 GetRequest for demoInteger.0 (1.3.6.1.4.1.1206.4.2.99.1.1.0),
// community Orchid, request id 1.
const std::vector<uint8_t> kGetRequest = {
    0x30, 0x2B, 0x02, 0x01, 0x00, 0x04, 0x06, 'O',  'r',  'c',  'h',  'i',  'd',  0xA0, 0x1E,
    0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x13, 0x30, 0x11, 0x06, 0x0D,
    0x2B, 0x06, 0x01, 0x04, 0x01, 0x89, 0x36, 0x04, 0x02, 0x63, 0x01, 0x01, 0x00, 0x05, 0x00};

int datagrams_per_sender() {
    if (const char* text = std::getenv("QUORVAN_SOAK_DATAGRAMS"); text != nullptr && std::atoi(text) > 0)
        return std::atoi(text);
    return 300;
}

// Sends Gets one after another, each waited for up to a second; the number answered.
int flood(uint16_t port, int datagrams) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval patience{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    int answered = 0;
    std::vector<uint8_t> answer(2048);
    for (int i = 0; i < datagrams; ++i) {
        ::sendto(fd, kGetRequest.data(), kGetRequest.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (::recv(fd, answer.data(), answer.size(), 0) > 0) ++answered;
    }
    ::close(fd);
    return answered;
}

TEST_F(Network_Test, AFloodedUdpFieldDeviceWithUnreadOutputAnswersAndStaysWithinItsLimits) {
    const uint16_t port = free_loopback_port(SOCK_DGRAM);
    const std::string port_text = "udp:127.0.0.1:" + std::to_string(port);
    field = std::make_unique<Child_Process>(
        std::vector<std::string>{QUORVAN_CLI, "--workdir", field_dir.path(), "field", "--port", port_text,
                                 "--log-limit", std::to_string(kLogLimit), "--log-files", "2"},
        Child_Process::Output::unread);
    ASSERT_TRUE(use_port(port_text));
    const Request_Plan get{Kind::get, {{"demoInteger.0", "", 0}}};
    bool ready = false;
    for (int tries = 0; tries < 10 && !ready; ++tries) ready = round_trip(get).result == 0;
    ASSERT_TRUE(ready);
    ASSERT_EQ(flood(port, 50), 50);  // warmed up
    const long before = field->resident_kb();

    const int datagrams = datagrams_per_sender();
    std::atomic<int> answered{0};
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) senders.emplace_back([&] { answered += flood(port, datagrams); });
    int outcomes = 0;
    int central_answered = 0;
    for (int i = 0; i < datagrams / 10; ++i) {
        const Outcome out = round_trip(get);
        if (out.result != -1) ++outcomes;
        if (out.result == 0) ++central_answered;
    }
    for (std::thread& sender : senders) sender.join();

    const long after = field->resident_kb();
    std::printf("soak: %d of %d datagrams answered; central station %d of %d answered, %d outcomes; field device "
                "%ld kB -> %ld kB\n",
                answered.load(), kSenders * datagrams, central_answered, datagrams / 10, outcomes, before, after);
    EXPECT_EQ(outcomes, datagrams / 10);  // every request one outcome
    EXPECT_GE(central_answered * 100, outcomes * 99);
    EXPECT_GE(answered * 100, kSenders * datagrams * 99) << answered;
    if (kMemoryIsMeasurable) {
        EXPECT_LE(after - before, kGrowthAllowedKb);
    }
    EXPECT_EQ(field->stop(), 0);
    for (const char* name : {"quorvanlog.txt", "quorvanlog.txt.1", "quorvanlog.txt.2"}) {
        if (std::filesystem::exists(field_dir.file(name))) {
            EXPECT_LE(std::filesystem::file_size(field_dir.file(name)), kLogLimit) << name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(field_dir.file("quorvanlog.txt.3")));
}

}  // namespace
