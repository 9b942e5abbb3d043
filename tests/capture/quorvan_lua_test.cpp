// The Wireshark dissector (wireshark/quorvan.lua) read by tshark on frames
// built here from their octets: PMPP and PPP framing with their fields and FCS,
// SNMP handed to Wireshark's SNMP, STMP field by field, LCP and CHAP handed
// to Wireshark's PPP dissectors; broken frames flagged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "capture/line_capture.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kDissector = std::string(QUORVAN_SOURCE_DIR) + "/wireshark/quorvan.lua";

// RFC 1662's FCS-16, one bit at a time, complemented.
uint16_t fcs16(const Bytes& octets) {
    uint16_t fcs = 0xFFFF;
    for (uint8_t octet : octets) {
        fcs ^= octet;
        for (int bit = 0; bit < 8; ++bit) fcs = (fcs & 1) ? static_cast<uint16_t>((fcs >> 1) ^ 0x8408) : fcs >> 1;
    }
    return static_cast<uint16_t>(~fcs);
}

// Body, FCS (low octet first), escapes (PPP's also below 0x20) and flags.
Bytes framed(Bytes body, bool ppp = false, uint16_t fcs_change = 0) {
    const uint16_t fcs = static_cast<uint16_t>(fcs16(body) + fcs_change);
    body.push_back(static_cast<uint8_t>(fcs));
    body.push_back(static_cast<uint8_t>(fcs >> 8));
    Bytes line{0x7E};
    for (uint8_t octet : body) {
        if (octet == 0x7E || octet == 0x7D || (ppp && octet < 0x20)) {
            line.push_back(0x7D);
            line.push_back(octet ^ 0x20);
        } else {
            line.push_back(octet);
        }
    }
    line.push_back(0x7E);
    return line;
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// SNMPv1 get-request of sysDescr.0, community "public", request id 126 (0x7E,
// which the framing escapes).
const Bytes kSnmpGet = {0x30, 0x26, 0x02, 0x01, 0x00, 0x04, 0x06, 'p',  'u',  'b',  'l',  'i',  'c',  0xA0,
                        0x19, 0x02, 0x01, 0x7E, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x0E, 0x30, 0x0C,
                        0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x01, 0x00, 0x05, 0x00};

std::string tshark(const std::string& file, const std::vector<std::string>& more) {
    std::vector<std::string> argv{"/usr/bin/tshark", "-n", "-X", "lua_script:" + kDissector, "-r", file};
    argv.insert(argv.end(), more.begin(), more.end());
    const Process_Result result = run_process(argv);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err.find("Lua"), std::string::npos) << result.err;
    return result.out;
}

std::string written(const Temp_Dir& dir, const std::string& name, const std::vector<Bytes>& frames) {
    const std::string file = dir.file(name);
    Line_Capture capture(file);
    capture.use_line(Line_Kind::frames, "line", false);
    for (const Bytes& frame : frames) capture.sent(frame);
    return file;
}

TEST(QuorvanLua, GoodFramesDecodeEveryFieldWithoutAWarning) {
    Temp_Dir dir;
    const std::vector<Bytes> frames = {
        // PMPP, drop 5, Class B: SNMP.
        framed(joined({{0x15, 0x13, 0xC1}, kSnmpGet})),
        // Drop 100 as a group address: two address octets; STMP Get response
        // from the NEMA node: 1.3.6.1.4.1.1206.4.2.6.1.1.0 = 7.
        framed({0x02, 0x93, 0x13, 0xC1, 0xC0, 0x30, 0x0B, 0x06, 0x06, 0x04, 0x02, 0x06, 0x01, 0x01, 0x00, 0x02, 0x01,
                0x07}),
        // STMP Get from the ROOT of sysDescr.0.
        framed({0x15, 0x13, 0xC1, 0x8E, 0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x01, 0x00}),
        // STMP error response noSuchName, index 2; a Set response; a dynamic Get.
        framed({0x15, 0x13, 0xC1, 0xE0, 0x02, 0x02}),
        framed({0x15, 0x13, 0xC1, 0xD0}),
        framed({0x15, 0x13, 0xC1, 0x83}),
        // Address 255's frame: address, control 0x33 and the FCS.
        framed({0x05, 0x33}),
        // PPP: LCP Configure-Request (magic number), CHAP Challenge, SNMP.
        framed({0xFF, 0x03, 0xC0, 0x21, 0x01, 0x01, 0x00, 0x0A, 0x05, 0x06, 0x12, 0x34, 0x56, 0x78}, true),
        framed({0xFF, 0x03, 0xC2, 0x23, 0x01, 0x07, 0x00, 0x0A, 0x04, 0x01, 0x02, 0x03, 0x04, 'q'}, true),
        framed(joined({{0xFF, 0x03, 0x00, 0xC1}, kSnmpGet}), true),
    };
    const std::string file = written(dir, "good.pcapng", frames);
    EXPECT_EQ(tshark(file, {"-T", "fields", "-E", "occurrence=f", "-e", "pmpp.piece", "-e", "pmpp.drop", "-e",
                            "pmpp.group", "-e", "pmpp.fcs.status", "-e", "snmp.name", "-e", "stmp.type", "-e",
                            "stmp.oid", "-e", "stmp.value", "-e", "stmp.error_status", "-e", "stmp.error_index", "-e",
                            "stmp.dynobj", "-e", "lcp.opt.magic_number", "-e", "chap.code"}),
              "1\t5\t0\t1\t1.3.6.1.2.1.1.1.0\t\t\t\t\t\t\t\t\n"
              "1\t100\t1\t1\t\t0x0c\t1.3.6.1.4.1.1206.4.2.6.1.1.0\t7\t\t\t\t\t\n"
              "1\t5\t0\t1\t\t0x08\t1.3.6.1.2.1.1.1.0\t\t\t\t\t\t\n"
              "1\t5\t0\t1\t\t0x0e\t\t\t2\t2\t\t\t\n"
              "1\t5\t0\t1\t\t0x0d\t\t\t\t\t\t\t\n"
              "1\t5\t0\t1\t\t0x08\t\t\t\t\t3\t\t\n"
              "1\t1\t0\t1\t\t\t\t\t\t\t\t\t\n"
              "2\t\t\t1\t\t\t\t\t\t\t\t0x12345678\t\n"
              "2\t\t\t1\t\t\t\t\t\t\t\t\t1\n"
              "2\t\t\t1\t1.3.6.1.2.1.1.1.0\t\t\t\t\t\t\t\t\n");
    const std::string detail = tshark(file, {"-V"});
    for (const char* fault : {"Malformed", "Expert Info", "Bad", "Lua Error"})
        EXPECT_EQ(detail.find(fault), std::string::npos) << fault << "\n" << detail;
}

TEST(QuorvanLua, BrokenFramesAndNoiseAreFlagged) {
    Temp_Dir dir;
    const std::vector<Bytes> frames = {
        framed(joined({{0x15, 0x13, 0xC1}, kSnmpGet}), false, 1),  // the FCS one off
        {0x7E, 0x15, 0x13, 0xC1, 0x30},                            // a half frame
        {0x55, 0x55, 0x55},                                        // noise
        {0x7E, 0x15, 0x13, 0x7D, 0x7E},                            // an escape without its octet
        framed({0x15, 0x13, 0xC1, 0xC0, 0x30, 0x7F}),              // STMP cut short
    };
    const std::string file = written(dir, "bad.pcapng", frames);
    EXPECT_EQ(tshark(file, {"-T", "fields", "-e", "pmpp.piece", "-e", "pmpp.fcs.status", "-e", "_ws.expert.message"}),
              "1\t2\tBad FCS\n"
              "3\t\tFrame without its closing flag\n"
              "4\t\tOctets outside any frame\n"
              "\t\tEscape octet without the octet it escapes\n"
              "1\t1\tSTMP message does not decode\n");
}

// Whatever the line brought: the fuzz corpora's frames and STMP messages,
// and random octets framed with a good FCS; the dissector flags what it must
// and never fails itself.
TEST(QuorvanLua, HostileOctetsNeverBreakTheDissector) {
    Temp_Dir dir;
    std::vector<Bytes> frames;
    for (const char* corpus : {"pmpp_decode", "ppp", "line_receiver"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(QUORVAN_SOURCE_DIR) + "/fuzz/corpus/" + corpus)) {
            std::ifstream file(entry.path(), std::ios::binary);
            frames.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(QUORVAN_SOURCE_DIR) + "/fuzz/corpus/stmp_response")) {
        std::ifstream file(entry.path(), std::ios::binary);
        const Bytes message{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        frames.push_back(framed(joined({{0x15, 0x13, 0xC1}, message})));
    }
    std::mt19937 random(30);
    for (int i = 0; i < 200; ++i) {
        Bytes body(random() % 40);
        for (uint8_t& octet : body) octet = static_cast<uint8_t>(random());
        if (i % 2 == 0 && body.size() > 3) body[3] = 0x80 + static_cast<uint8_t>(random() % 0x80);  // STMP
        frames.push_back(framed(joined({{0x15, 0x13, 0xC1}, body})));
        frames.push_back(framed(body, i % 3 == 0));
    }
    const std::string file = written(dir, "hostile.pcapng", frames);
    const std::string detail = tshark(file, {"-V"});
    const size_t failed = detail.find("Lua Error");
    EXPECT_EQ(failed, std::string::npos) << detail.substr(failed > 2000 ? failed - 2000 : 0, 2500);
    EXPECT_NE(detail.find("NTCIP PMPP Frame"), std::string::npos);
}

}  // namespace
