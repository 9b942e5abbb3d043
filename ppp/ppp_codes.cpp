/*
 * Turns the integer codes of the PPP layer into the texts the station shows, and names back into
 * codes. Each table sits in an anonymous namespace and is read by index (state, phase, LCP code
 * minus one) or by a linear scan (event names, raw names). Every lookup that takes a plain integer
 * checks its range first and answers a fixed fallback text outside it; lcp_raw_name takes the enum
 * and relies on its values 1 to 11.
 */
#include "ppp/ppp_codes.h"

#include <array>
#include <utility>

namespace {

// Indexed by the Lcp_State value, so the order must follow the enum: index 6 is "Request Sent"
// because req_sent is 6.
constexpr std::array<std::string_view, kLcpStateCount> kStateNames = {
    "Initial", "Starting", "Closed", "Stopped", "Closing", "Stopping",
    "Request Sent", "Ack Received", "Ack Sent", "Opened",
};

// Indexed by the Link_Phase value, dead 0 to terminate 4.
constexpr std::array<std::string_view, 5> kPhaseNames = {
    "Dead", "Link Establishment", "Authentication", "Network", "Terminating",
};

// The events a name can choose, in the order names are tried.
constexpr std::array<std::pair<std::string_view, Lcp_Event>, 17> kEventNames = {{
    {"Up", Lcp_Event::up},
    {"Down", Lcp_Event::down},
    {"Open", Lcp_Event::open},
    {"Close", Lcp_Event::close},
    {"TO+", Lcp_Event::to_plus},
    {"TO-", Lcp_Event::to_minus},
    {"RCR+", Lcp_Event::rcr_plus},
    {"RCR-(nak)", Lcp_Event::rcr_nak},
    {"RCR-(rej)", Lcp_Event::rcr_rej},
    {"RCA", Lcp_Event::rca},
    {"RCN", Lcp_Event::rcn},
    {"RTR", Lcp_Event::rtr},
    {"RTA", Lcp_Event::rta},
    {"RUC", Lcp_Event::ruc},
    {"RXJ+", Lcp_Event::rxj_plus},
    {"RXJ-", Lcp_Event::rxj_minus},
    {"RXR", Lcp_Event::rxr},
}};

// Index is the LCP code minus one: code 1 gives "LCP Configure Request", code 11 "LCP Discard
// Request".
constexpr std::array<std::string_view, kLcpCodeCount> kDisplayNames = {
    "LCP Configure Request", "LCP Configure Ack",     "LCP Configure Nak", "LCP Configure Reject",
    "LCP Terminate Request", "LCP Terminate Ack",     "LCP Code Reject",   "LCP Protocol Reject",
    "LCP Echo Request",      "LCP Echo Reply ",       "LCP Discard Request",
};
constexpr std::string_view kInvalidCodeName = "LCP Invalid Code";

// Also indexed by code minus one, and also scanned in order by lcp_code_by_raw_name, which returns
// the index plus one.
constexpr std::array<std::string_view, kLcpCodeCount> kRawNames = {
    "Configure-Request", "Configure-Ack", "Configure-Nak", "Configure-Reject", "Terminate-Request", "Terminate-Ack",
    "Code-Reject",       "Protocol-Reject", "Echo-Request", "Echo-Reply",     "Discard-Request",
};

}  // namespace

std::string_view state_name(int32_t state) {
    // The range check comes before the index: 9 gives "Opened", while 10 or -1 give "No
    // connection".
    if (state < 0 || state >= kLcpStateCount) return kNoConnection;
    return kStateNames[static_cast<size_t>(state)];
}

std::string_view phase_name(int32_t phase) {
    // Negative values are refused before the cast to size_t, where they would otherwise become
    // huge indices.
    if (phase < 0 || static_cast<size_t>(phase) >= kPhaseNames.size()) return {};
    return kPhaseNames[static_cast<size_t>(phase)];
}

std::string_view event_name(int32_t event) {
    // Codes 15, 17, 19 and 20 are folded onto the event they act as before the search, so 19 shows
    // as "RXR"; none (0) and no_match (-1) are not in the table and give an empty text.
    switch (static_cast<Lcp_Event>(event)) {
    case Lcp_Event::rxj_plus_other: event = static_cast<int32_t>(Lcp_Event::rxj_plus); break;
    case Lcp_Event::rxj_minus_other: event = static_cast<int32_t>(Lcp_Event::rxj_minus); break;
    case Lcp_Event::rxr_echo_reply:
    case Lcp_Event::rxr_discard: event = static_cast<int32_t>(Lcp_Event::rxr); break;
    default: break;
    }
    for (const auto& [name, code] : kEventNames)
        if (static_cast<int32_t>(code) == event) return name;
    return {};
}

Lcp_Event event_by_name(std::string_view text) {
    // Prefix match, first hit wins: "RCA now" gives rca. A text shorter than a name never matches
    // it, since substr yields the shorter text: "U" matches no event.
    for (const auto& [name, code] : kEventNames)
        if (text.substr(0, name.size()) == name) return code;
    return Lcp_Event::no_match;
}

std::string unknown_event_text(std::string_view text) {
    // For "Foo" this gives "No event is named "Foo"; the events are: Up Down ... RXR" with a
    // newline, listing names in table order.
    std::string refusal = "No event is named \"" + std::string(text) + "\"; the events are:";
    for (const auto& entry : kEventNames) {
        refusal += ' ';
        refusal += entry.first;
    }
    return refusal + "\n";
}

std::string_view lcp_display_name(uint8_t code) {
    // Code 0 and codes 12 and up give "LCP Invalid Code"; code 1 reads index 0.
    if (code < 1 || code > kLcpCodeCount) return kInvalidCodeName;
    return kDisplayNames[code - 1u];
}

std::string_view lcp_raw_name(Lcp_Code code) { return kRawNames[static_cast<size_t>(code) - 1u]; }

uint8_t lcp_code_by_raw_name(std::string_view text) {
    // Exact comparison, unlike event_by_name: "Echo-Request" gives 9, "Echo" gives 0, and 0 is no
    // LCP code.
    for (size_t i = 0; i < kRawNames.size(); ++i)
        if (kRawNames[i] == text) return static_cast<uint8_t>(i + 1);
    return 0;
}
