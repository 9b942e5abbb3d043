// Capture files as the station writes them, read back by tshark: the
// interfaces, the directions, the octets of every frame (broken ones and
// noise included), SNMP in the UDP packets, and a file still being written.
#include "capture/line_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "capture/stream_frames.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

// tshark's fields of each packet, one line a packet, tab between fields.
std::string tshark_fields(const std::string& file, const std::vector<std::string>& fields) {
    // The -n option keeps ports and addresses as numbers, so the compared text does not depend on
    // name resolution on the machine running the test.
    std::vector<std::string> argv{"/usr/bin/tshark", "-n", "-r", file, "-T", "fields"};
    for (const std::string& field : fields) {
        argv.push_back("-e");
        argv.push_back(field);
    }
    const Process_Result result = run_process(argv);
    // EXPECT rather than ASSERT, because the helper returns a value; a failed tshark run records
    // its stderr and still hands back its output, which the caller's comparison then also rejects.
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
}

// SNMPv1 get-request of sysDescr.0, community "public", request id 1.
const Bytes kGetRequest = {0x30, 0x26, 0x02, 0x01, 0x00, 0x04, 0x06, 'p',  'u',  'b',  'l',  'i',  'c',  0xA0,
                           0x19, 0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x0E, 0x30, 0x0C,
                           0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x01, 0x00, 0x05, 0x00};

// Each case feeds its reads in order and collects every piece that add returns. A frame over
// several reads comes out only with its closing flag, and its escape 7D 5E stays as it was on the
// line. Octets outside flags come out as their own piece: 55 55 before a frame, and 41 after one
// as soon as its read ends. Only an unclosed frame is held back for take_rest.
TEST(StreamFrames, CutsReadsWhereTheReceiversFramerDoes) {
    struct Case {
        const char* what;
        std::vector<Bytes> reads;
        std::vector<Bytes> pieces;
        Bytes rest;
    };
    const std::vector<Case> cases = {
        {"a frame in one read", {{0x7E, 0x05, 0x13, 0x7E}}, {{0x7E, 0x05, 0x13, 0x7E}}, {}},
        {"a frame over three reads", {{0x7E}, {0x05, 0x7D, 0x5E}, {0x13, 0x7E}}, {{0x7E, 0x05, 0x7D, 0x5E, 0x13, 0x7E}}, {}},
        {"two flags are a frame", {{0x7E, 0x7E}}, {{0x7E, 0x7E}}, {}},
        {"noise, then a frame", {{0x55, 0x55, 0x7E, 0x01, 0x7E}}, {{0x55, 0x55}, {0x7E, 0x01, 0x7E}}, {}},
        {"noise ending a read", {{0x7E, 0x01, 0x7E, 0x41}}, {{0x7E, 0x01, 0x7E}, {0x41}}, {}},
        {"a half frame stays open", {{0x7E, 0x05, 0x13}}, {}, {0x7E, 0x05, 0x13}},
    };
    // A fresh Stream_Frames for each case, so one case's open frame cannot leak into the next.
    for (const Case& c : cases) {
        Stream_Frames frames;
        std::vector<Bytes> pieces;
        for (const Bytes& read : c.reads)
            for (Bytes& piece : frames.add(read)) pieces.push_back(std::move(piece));
        EXPECT_EQ(pieces, c.pieces) << c.what;
        EXPECT_EQ(frames.take_rest(), c.rest) << c.what;
    }
}

// Sent octets are one packet as given. Received octets are cut as Stream_Frames cuts them: 55
// becomes its own packet, and the frame split over two calls becomes one packet. Direction shows
// as p2p_dir 0 or 1 and as packet flag 2 or 1.
TEST(LineCapture, FramesKeepTheirOctetsDirectionAndLine) {
    Temp_Dir dir;
    const std::string file = dir.file("serial.pcapng");
    {
        // The inner scope ends the capture before tshark reads the file, so the held half frame 7E
        // 05 is written last.
        Line_Capture capture(file);
        capture.use_line(Line_Kind::frames, "/dev/pts/7", false);
        capture.sent(Bytes{0x7E, 0x05, 0x13, 0xC1, 0x7D, 0x5E, 0x12, 0x34, 0x7E});
        capture.received(Bytes{0x55, 0x7E, 0x05, 0x13});    // noise, a frame begun
        capture.received(Bytes{0xC1, 0xAA, 0xBB, 0x7E});    // ... and ended
        capture.received(Bytes{0x7E, 0x05});                // a half frame: written at the end
    }
    EXPECT_EQ(tshark_fields(file, {"frame.interface_name", "frame.p2p_dir", "frame.packet_flags_direction",
                                   "frame.encap_type", "data.data"}),
              "/dev/pts/7\t0\t0x00000002\t45\t7e0513c17d5e12347e\n"
              "/dev/pts/7\t1\t0x00000001\t45\t55\n"
              "/dev/pts/7\t1\t0x00000001\t45\t7e0513c1aabb7e\n"
              "/dev/pts/7\t1\t0x00000001\t45\t7e05\n");
}

TEST(LineCapture, DatagramsAreSnmpOverUdpFromTheAgentsPort) {
    Temp_Dir dir;
    const std::string file = dir.file("udp.pcapng");
    // Both passes write the same path, and each expects exactly one packet, so opening a
    // Line_Capture starts the file anew rather than appending to it.
    for (const bool station_is_agent : {false, true}) {
        {
            Line_Capture capture(file);
            capture.use_line(Line_Kind::datagrams, "udp:127.0.0.1:16161", station_is_agent);
            (station_is_agent ? capture.received(kGetRequest) : capture.sent(kGetRequest));
        }
        // Whichever role the station plays, the request is shown going from port 49152 to port
        // 161; the 16161 in the line's name does not appear.
        EXPECT_EQ(tshark_fields(file, {"udp.srcport", "udp.dstport", "udp.checksum.status", "ip.checksum.status",
                                       "snmp.community", "snmp.name"}),
                  "49152\t161\t2\t2\tpublic\t1.3.6.1.2.1.1.1.0\n")
            << station_is_agent;
    }
}

// Each use_line opens a new interface, numbered in the order of the calls: 0 for the tcp line, 1
// for the udp line.
TEST(LineCapture, ALineChangeIsANewInterface) {
    Temp_Dir dir;
    const std::string file = dir.file("two.pcapng");
    {
        Line_Capture capture(file);
        capture.use_line(Line_Kind::frames, "tcp:127.0.0.1:4000", false);
        capture.sent(Bytes{0x7E, 0x7E});
        capture.use_line(Line_Kind::datagrams, "udp:127.0.0.1:161", false);
        capture.sent(kGetRequest);
    }
    EXPECT_EQ(tshark_fields(file, {"frame.interface_id", "frame.interface_name"}),
              "0\ttcp:127.0.0.1:4000\n1\tudp:127.0.0.1:161\n");
}

// The capture stays open while the file is copied, so both packets must already be on disk when
// sent and received return.
TEST(LineCapture, AFileStillBeingWrittenOpens) {
    Temp_Dir dir;
    const std::string file = dir.file("open.pcapng");
    Line_Capture capture(file);
    capture.use_line(Line_Kind::frames, "line", false);
    capture.sent(Bytes{0x7E, 0x05, 0x7E});
    capture.received(Bytes{0x7E, 0x05, 0x7E});
    // What a killed run leaves: the file as it stands, the writer never closed.
    std::filesystem::copy_file(file, dir.file("copy.pcapng"));
    EXPECT_EQ(tshark_fields(dir.file("copy.pcapng"), {"frame.len"}), "3\n3\n");
}

// The refusal's message is kCannotOpen, then the path, then ": " and the system's error text.
TEST(LineCapture, AFileThatCannotBeMadeIsRefusedWithItsReason) {
    try {
        Line_Capture capture("/nonexistent-folder/x.pcapng");
        // Reached only if the constructor returned instead of throwing.
        FAIL() << "opened";
    } catch (const Capture_Exception& refusal) {
        EXPECT_EQ(refusal.message(),
                  std::string(capture_text::kCannotOpen) + "/nonexistent-folder/x.pcapng: No such file or directory");
    }
}

}  // namespace
