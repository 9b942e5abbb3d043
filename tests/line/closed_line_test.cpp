// A line that is not open - the device is missing, or the name is a
// directory or a regular file - refuses a send at once: the request never
// waits for a time-out that stands for nothing sent.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "quorvan.hpp"
#include "tests/support/sample.h"
#include "tests/support/temp_dir.h"

namespace {

std::mutex shown_mutex;
std::string shown;

int32_t collect(const char* text) {
    std::lock_guard hold(shown_mutex);
    shown += text;
    return 0;
}

struct Closed_Case {
    const char* what;
    std::string (*port)(const Temp_Dir& dir);
};

const Closed_Case kClosed[] = {
    {"a missing device", [](const Temp_Dir& dir) { return dir.file("no-such-tty"); }},
    {"a directory", [](const Temp_Dir& dir) { return dir.path(); }},
    {"a regular file", [](const Temp_Dir& dir) { return dir.file("Mibi.out"); }},
};

TEST(ClosedLine, ASendIsRefusedAtOnce) {
    for (const Closed_Case& closed : kClosed) {
        SCOPED_TRACE(closed.what);
        Temp_Dir dir;
        Working_Directory enter(dir.path());
        copy_sample_into(dir);
        dir.write("NQuorvan.ini", "SERIAL\n" + closed.port(dir) + "\n9600\n2\n\nCENTRAL\n\n");
        EXPECT_NE(Init(nullptr, 0, nullptr, QV_ROLE_CENTRAL, nullptr, nullptr, 0), 0);
        char output_name[16] = "Mibi.out";
        ASSERT_EQ(CompileMIB("Mibi", output_name, "Errors.out", 0), 0);
        ASSERT_EQ(StartReceiverThread(collect, nullptr), 0);
        {
            std::lock_guard hold(shown_mutex);
            shown.clear();
        }
        quorvan::Request request;
        request.community("Orchid").address(1).kind(quorvan::Request_Kind::get).add("demoInteger.0");
        EXPECT_EQ(SendData(request.c_record(), collect, nullptr, 1), -1);
        {
            std::lock_guard hold(shown_mutex);
            EXPECT_NE(shown.find("Error sending message"), std::string::npos) << shown;
        }
        Shutdown();
    }
}

}  // namespace
