/*
 * Runs the LCP automaton of a PPP link and the CHAP exchange that follows it. receive_lcp parses a
 * packet, classify turns it into an event, and raise looks up the transition. raise then has
 * perform build request_ and reply_ from the action bits, stores the next state and moves the link
 * phase. serialise then turns the result into packets. check_timer and run_timer raise time-outs
 * for requests left unanswered. Three pieces of state are shared between steps: received_ (the
 * last packet, which the answers read), request_ (the last request sent, with the options it was
 * built from) and link_magic_. CHAP packets are taken only in the authenticate and network phases.
 */
#include "ppp/ppp.h"

#include <array>
#include <chrono>
#include <memory>
#include <random>

#include "base/steady_clock.h"

namespace {

// This marks that no event is in progress; raise uses it to refuse a nested event.
constexpr int32_t kNone = static_cast<int32_t>(Lcp_Event::none);
// When scr comes together with one of these configure replies, the request and the reply go out
// together (see send_both_ in perform).
constexpr uint32_t kReplyActions = sca | scn | scj_rej;
constexpr size_t kMagicNumberLength = 4;
// A Code-Reject carries the rejected packet cut to fit the MRU of 1500.
constexpr size_t kLongestRejectedPacket = 1500 - kLcpHeaderLength;

// The automaton's timer wraps with its 32 bits.
uint32_t steady_ticks() { return static_cast<uint32_t>(steady_milliseconds()); }

// The engine sits in a shared_ptr, so copies of the returned function draw from one state. An n of
// 0 gives 0 rather than letting n - 1 wrap to the full 32-bit range.
Random_Below own_generator() {
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine](uint32_t n) { return n == 0 ? 0u : std::uniform_int_distribution<uint32_t>(0, n - 1)(*engine); };
}

int32_t code_of(Lcp_Event event) { return static_cast<int32_t>(event); }

// The phase changes that transitions make. An event leaving Opened other
// than these, and every transition not listed, keeps the phase.
enum class Phase_Condition { always, request_negotiates_chap };
// A row applies when the state before, the event and the state after the transition all match.
struct Phase_Change {
    Lcp_State from;
    Lcp_Event event;
    Lcp_State to;
    Link_Phase phase;
    Phase_Condition condition = Phase_Condition::always;
};
// The first matching row wins. The row carrying a condition moves to authenticate only if the
// request this side sent offered CHAP; otherwise the phase stays as it is.
constexpr Phase_Change kPhaseChanges[] = {
    {Lcp_State::initial, Lcp_Event::up, Lcp_State::closed, Link_Phase::establish},
    {Lcp_State::ack_sent, Lcp_Event::rca, Lcp_State::opened, Link_Phase::authenticate},
    {Lcp_State::ack_rcvd, Lcp_Event::rcr_plus, Lcp_State::opened, Link_Phase::authenticate,
     Phase_Condition::request_negotiates_chap},
    {Lcp_State::opened, Lcp_Event::down, Lcp_State::starting, Link_Phase::dead},
    {Lcp_State::opened, Lcp_Event::close, Lcp_State::closing, Link_Phase::terminate},
    {Lcp_State::opened, Lcp_Event::rtr, Lcp_State::stopping, Link_Phase::terminate},
    {Lcp_State::opened, Lcp_Event::rta, Lcp_State::req_sent, Link_Phase::terminate},
    {Lcp_State::opened, Lcp_Event::rxj_minus, Lcp_State::stopping, Link_Phase::terminate},
    {Lcp_State::opened, Lcp_Event::rxj_minus_other, Lcp_State::stopping, Link_Phase::terminate},
    {Lcp_State::opened, Lcp_Event::rcr_plus, Lcp_State::ack_sent, Link_Phase::establish},
    {Lcp_State::opened, Lcp_Event::rcr_nak, Lcp_State::req_sent, Link_Phase::establish},
    {Lcp_State::opened, Lcp_Event::rcr_rej, Lcp_State::req_sent, Link_Phase::establish},
    {Lcp_State::opened, Lcp_Event::rca, Lcp_State::req_sent, Link_Phase::establish},
    {Lcp_State::opened, Lcp_Event::rcn, Lcp_State::req_sent, Link_Phase::establish},
};

// The states in which the restart timer runs (RFC 1661, 4.6): those
// waiting for an answer to a Configure- or Terminate-Request. Elsewhere an
// unanswered request of the past raises no time-outs.
bool restart_timer_runs(Lcp_State state) {
    switch (state) {
    case Lcp_State::closing:
    case Lcp_State::stopping:
    case Lcp_State::req_sent:
    case Lcp_State::ack_rcvd:
    case Lcp_State::ack_sent: return true;
    default: return false;
    }
}

}  // namespace

// Codes outside the four known ones share a single name.
std::string_view chap_display_name(Chap_Code code) {
    switch (code) {
    case Chap_Code::challenge: return "CHAP Challenge";
    case Chap_Code::response: return "CHAP Response";
    case Chap_Code::success: return "CHAP Success";
    case Chap_Code::failure: return "CHAP Failure";
    default: return "CHAP Invalid Code";
    }
}

// The identifiers are reset and the link gets its first magic number before any request can be
// built.
PPP::PPP(Tick_Source clock, Random_Below random) : clock_(std::move(clock)), random_(std::move(random)) {
    reset_lcp_identifiers();
    link_magic_ = fresh_magic();
}

uint32_t PPP::fresh_magic() const {
    // Never 0 (no magic number) and never the one in use.
    uint32_t magic = 1 + random_(0xFFFFFFFFu);
    // A draw equal to the current magic moves on by one, and 0xFFFFFFFF goes to 1 so that 0 is
    // skipped. For example, a current magic of 7 and a draw of 7 give 8.
    if (magic == link_magic_) magic = magic == 0xFFFFFFFFu ? 1 : magic + 1;
    return magic;
}

// 0 means no own magic number. magic_to_nak then skips the loop-back comparison, and echo packets
// carry 0.
uint32_t PPP::offered_magic() const { return options_.magic_number != 0 ? link_magic_ : 0; }

PPP::PPP(Random_Below random) : PPP(steady_ticks, std::move(random)) {}

PPP::PPP() : PPP(own_generator()) {}

Lcp_Result PPP::raise(int32_t event) {
    // An event raised while another is being performed, for example from inside perform, is
    // dropped and returns nothing.
    if (event_ != kNone) return Lcp_Result::nothing;  // one event at a time
    event_ = event;
    last_event_ = event;
    const Lcp_State from = state_;
    const Lcp_Transition transition = lcp_transition(event, from);
    // The actions run while state_ still holds the old state. change_phase runs after state_ holds
    // the new one, since its rows match on both.
    const Lcp_Result result = perform(transition.actions);
    state_ = transition.next;
    change_phase(from, event);
    event_ = kNone;
    return result;
}

Lcp_Result PPP::raise(std::string_view name) { return raise(code_of(event_by_name(name))); }

Lcp_Output PPP::raise_and_serialise(int32_t event) {
    return serialise(raise(event), static_cast<Lcp_Event>(event));
}

// The action bits are handled in a fixed order: irc, zrc, scr, the three configure replies, str,
// sta, scj and ser. A later reply overwrites reply_ and the result.
Lcp_Result PPP::perform(uint32_t actions) {
    Lcp_Result result = Lcp_Result::nothing;
    const uint32_t now = clock_();
    if ((actions & irc) != 0 && (actions & (scr | str)) != 0) {
        restart_counter_ = kMaxRestarts;
        restart_start_ = now;
        // Each negotiation of the link has a magic number of its own.
        if ((actions & scr) != 0) link_magic_ = fresh_magic();
    }
    if ((actions & zrc) != 0) restart_counter_ = 0;
    if ((actions & scr) != 0) {
        // This is consumed by the first configure reply, which turns the result into
        // request_and_reply and clears the flag.
        send_both_ = (actions & kReplyActions) != 0;
        request_ = make_lcp_packet(Lcp_Code::configure_request, next_lcp_identifier(),
                                   encode_request_options(options_, link_magic_), now);
        // The options are kept with the request. change_phase and authenticate read this copy, not
        // options_, which may have changed since.
        request_.options = options_;
        result = Lcp_Result::request;
    }
    const auto reply = [&](Lcp_Code code, uint8_t identifier, Ppp_Bytes data) {
        reply_ = make_lcp_packet(code, identifier, std::move(data), now);
        result = Lcp_Result::reply;
    };
    const auto configure_reply = [&](Lcp_Code code, Ppp_Bytes options) {
        reply(code, received_.identifier, std::move(options));
        if (send_both_) result = Lcp_Result::request_and_reply;
        send_both_ = false;
    };
    if ((actions & sca) != 0) configure_reply(Lcp_Code::configure_ack, received_configure_options());
    // The Nak proposes fresh_magic, which is never 0 and never the current link magic.
    if ((actions & scn) != 0) configure_reply(Lcp_Code::configure_nak, nak_options(received_options(), offered_magic(), fresh_magic()));
    if ((actions & scj_rej) != 0) configure_reply(Lcp_Code::configure_reject, reject_options(received_options()));
    if ((actions & str) != 0) {
        request_ = make_lcp_packet(Lcp_Code::terminate_request, next_lcp_identifier(), {}, now);
        request_.options = options_;
        result = Lcp_Result::request;
    }
    if ((actions & sta) != 0) reply(Lcp_Code::terminate_ack, received_.identifier, {});
    // A Code-Reject takes a new identifier of this side's own and carries the offending packet.
    if ((actions & scj) != 0) reply(Lcp_Code::code_reject, next_lcp_identifier(), rejected_packet());
    if ((actions & ser) != 0) reply(Lcp_Code::echo_reply, received_.identifier, echo_data());
    return result;
}

void PPP::change_phase(Lcp_State from, int32_t event) {
    for (const Phase_Change& change : kPhaseChanges) {
        // state_ already holds the new state here, because raise stores it before calling.
        if (change.from != from || code_of(change.event) != event || change.to != state_) continue;
        if (change.condition == Phase_Condition::request_negotiates_chap &&
            request_.options.authentication_protocol != kChapProtocol)
            continue;
        phase_ = change.phase;
        return;
    }
}

Ppp_Bytes PPP::received_configure_options() const {
    // An event raised by hand may follow a packet of another kind.
    if (!received_.is(Lcp_Code::configure_request)) return {};
    // The peer's options are returned unchanged, so the Ack carries exactly what the request
    // carried.
    return received_.data;
}

std::vector<Lcp_Option> PPP::received_options() const {
    auto parsed = parse_options(received_configure_options());
    // receive_lcp refuses Configure packets with bad options. An unparsable list can therefore
    // only come from received_ reached some other way, and it yields no options.
    if (auto* options = std::get_if<std::vector<Lcp_Option>>(&parsed)) return std::move(*options);
    return {};
}

Ppp_Bytes PPP::echo_data() const {
    const std::span<const uint8_t> received(received_.data);
    // For received data {m1 m2 m3 m4 'x' 'y'}, the reply is this side's four magic octets followed
    // by 'x' 'y'. Four or fewer received octets give only the magic number.
    const auto rest = received.size() > kMagicNumberLength ? received.subspan(kMagicNumberLength)
                                                          : std::span<const uint8_t>();
    Ppp_Bytes data;
    data.reserve(kMagicNumberLength + rest.size());
    for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<uint8_t>(offered_magic() >> shift));
    // The received data after the sender's magic number comes back.
    data.insert(data.end(), rest.begin(), rest.end());
    return data;
}

Ppp_Bytes PPP::rejected_packet() const {
    Ppp_Bytes packet = received_.serialise();
    // The packet is cut so that the Code-Reject, with its own header, fits a 1500-octet MRU.
    if (packet.size() > kLongestRejectedPacket) packet.resize(kLongestRejectedPacket);
    return packet;
}

Lcp_Output PPP::serialise(Lcp_Result result, Lcp_Event event) const {
    Lcp_Output output;
    output.result = result;
    output.event = event;
    const auto add = [&](const Lcp_Packet& packet) {
        output.packets.push_back({packet.serialise(), std::string(lcp_display_name(packet.code))});
    };
    switch (result) {
    case Lcp_Result::request: add(request_); break;
    case Lcp_Result::reply: add(reply_); break;
    case Lcp_Result::request_and_reply:
        // In request_and_reply, the request goes out before the reply.
        add(request_);
        add(reply_);
        break;
    case Lcp_Result::nothing: break;
    }
    return output;
}

Lcp_Event PPP::classify(const Lcp_Packet& packet) {
    // Ack, Nak and Reject are ignored unless the last request sent was a Configure-Request.
    const bool configuring = request_.is(Lcp_Code::configure_request);
    switch (static_cast<Lcp_Code>(packet.code)) {
    case Lcp_Code::configure_request: {
        const Request_Check check =
            check_request(std::get<std::vector<Lcp_Option>>(parse_options(packet.data)), offered_magic());
        // The value is cleared on each request, so a magic number from an earlier request does not
        // outlive it.
        peer_magic_number_.reset();
        if (check.has_magic_number) peer_magic_number_ = check.magic_number;
        return check.event;
    }
    case Lcp_Code::configure_ack: return configuring ? Lcp_Event::rca : Lcp_Event::none;
    case Lcp_Code::configure_nak:
    case Lcp_Code::configure_reject: return configuring ? Lcp_Event::rcn : Lcp_Event::none;
    case Lcp_Code::terminate_request: return Lcp_Event::rtr;
    case Lcp_Code::terminate_ack: return Lcp_Event::rta;
    // A Code-Reject during configuration is taken as fatal (rxj_minus), otherwise as harmless
    // (rxj_plus).
    case Lcp_Code::code_reject: return configuring ? Lcp_Event::rxj_minus : Lcp_Event::rxj_plus;
    case Lcp_Code::protocol_reject: return Lcp_Event::rxj_minus;
    case Lcp_Code::echo_request: return Lcp_Event::rxr;
    case Lcp_Code::echo_reply: return Lcp_Event::rxr_echo_reply;
    case Lcp_Code::discard_request: return Lcp_Event::rxr_discard;
    }
    return Lcp_Event::no_match;  // a code no state handles: no transition, no Code-Reject
}

Lcp_Output PPP::receive_lcp(std::span<const uint8_t> octets) {
    auto parsed = parse_lcp_packet(octets, clock_());
    // A refusal returns only the refusal text. received_, the state and the phase stay as they
    // were.
    if (auto* refusal = std::get_if<std::string>(&parsed)) {
        Lcp_Output output;
        output.refusal = std::move(*refusal);
        return output;
    }
    Lcp_Packet& packet = std::get<Lcp_Packet>(parsed);
    // The options of the Configure packets are split before anything of
    // the packet is used, so that none is read past its end.
    if (packet.code >= static_cast<uint8_t>(Lcp_Code::configure_request) &&
        packet.code <= static_cast<uint8_t>(Lcp_Code::configure_reject)) {
        auto options = parse_options(packet.data);
        if (auto* refusal = std::get_if<std::string>(&options)) {
            Lcp_Output output;
            output.refusal = std::move(*refusal);
            return output;
        }
    }
    received_ = std::move(packet);
    const Lcp_Event event = classify(received_);
    // received_ already holds the packet, but no event is raised and nothing is sent.
    if (event == Lcp_Event::none) return Lcp_Output{};
    Lcp_Output output = raise_and_serialise(code_of(event));
    // A received Echo-Reply or Discard-Request moves the automaton as RXR
    // does but is not answered (RFC 1661 5.8, 5.9): two stations in Opened
    // would otherwise echo each other for ever.
    if (event == Lcp_Event::rxr_echo_reply || event == Lcp_Event::rxr_discard) {
        std::erase_if(output.packets, [](const Ppp_Packet_Out& packet) {
            // Echo-Reply packets are recognised by their first octet, the LCP code.
            return !packet.octets.empty() && packet.octets[0] == static_cast<uint8_t>(Lcp_Code::echo_reply);
        });
        if (output.packets.empty()) output.result = Lcp_Result::nothing;
    }
    return output;
}

Timer_Event PPP::check_timer() {
    if (!restart_timer_runs(state_)) return Timer_Event::none;
    Lcp_Code answer;
    if (request_.is(Lcp_Code::configure_request)) {
        answer = Lcp_Code::configure_ack;
    } else if (request_.is(Lcp_Code::terminate_request)) {
        answer = Lcp_Code::terminate_ack;
    } else {
        return Timer_Event::none;
    }
    // A Nak also answers a Configure-Request. The tick difference is taken modulo 2^32: a request
    // at 0xFFFFFF00 and a reply at 0x00000010 differ by 0x110, so the reply counts as later.
    const bool answered = (received_.is(answer) || (answer == Lcp_Code::configure_ack &&
                                                    received_.is(Lcp_Code::configure_nak))) &&
                          received_.tick - request_.tick < (1u << 31) &&  // not older than the request
                          received_.identifier == request_.identifier;
    // The unsigned subtraction keeps the elapsed time right across a wrap of the 32-bit clock.
    if (answered || clock_() - request_.tick <= restart_timer_ms_) return Timer_Event::none;
    // The counter is lowered first, so a counter of 1 gives to_minus on this time-out. A counter
    // of 0 stays at 0 and also gives to_minus.
    if (restart_counter_ > 0) --restart_counter_;
    return restart_counter_ < 1 ? Timer_Event::to_minus : Timer_Event::to_plus;
}

Lcp_Output PPP::run_timer() {
    switch (check_timer()) {
    case Timer_Event::to_plus: return raise_and_serialise(code_of(Lcp_Event::to_plus));
    case Timer_Event::to_minus: return raise_and_serialise(code_of(Lcp_Event::to_minus));
    case Timer_Event::none: break;
    }
    return Lcp_Output{};
}

Lcp_Output PPP::open() {
    // up is raised first and its result is dropped. It moves the initial state to closed, so that
    // open then starts the negotiation.
    raise(code_of(Lcp_Event::up));
    return raise_and_serialise(code_of(Lcp_Event::open));
}

// Builds one packet outside the automaton. request_, reply_, the state and link_magic_ are left as
// they were.
Ppp_Packet_Out PPP::build_raw(Lcp_Code code, std::optional<uint8_t> identifier) const {
    const uint8_t id = identifier ? *identifier : next_lcp_identifier();
    Ppp_Bytes data;
    switch (code) {
    case Lcp_Code::configure_request: data = encode_request_options(options_, link_magic_); break;
    case Lcp_Code::configure_ack: data = received_configure_options(); break;
    case Lcp_Code::configure_nak: data = nak_options(received_options(), offered_magic(), fresh_magic()); break;
    case Lcp_Code::configure_reject: data = reject_options(received_options()); break;
    case Lcp_Code::code_reject: data = rejected_packet(); break;
    case Lcp_Code::protocol_reject: data = {0x00, 0x00}; break;  // rejected protocol: none named
    case Lcp_Code::echo_request:
    case Lcp_Code::echo_reply:
    case Lcp_Code::discard_request: data = echo_data(); break;
    case Lcp_Code::terminate_request:
    case Lcp_Code::terminate_ack: break;
    }
    const Lcp_Packet packet = make_lcp_packet(code, id, std::move(data), clock_());
    return {packet.serialise(), std::string(lcp_display_name(packet.code))};
}

std::optional<Ppp_Packet_Out> PPP::authenticate() {
    // Nothing is negotiated before this side has built a request.
    if (request_.code == 0 || request_.options.authentication_protocol != kChapProtocol) return std::nullopt;
    our_challenge_ = build_challenge(random_);
    // The challenge keeps the secret, so that a later Response can be checked against it in
    // chap_step.
    our_challenge_.secret = secret_;
    return Ppp_Packet_Out{our_challenge_.serialise(), std::string(chap_display_name(Chap_Code::challenge))};
}

Chap_Output PPP::receive_chap(std::span<const uint8_t> octets) {
    if (phase_ != Link_Phase::authenticate && phase_ != Link_Phase::network)
        return {Chap_Result::not_allowed, std::nullopt, chap_text::kNotAllowed};
    auto parsed = parse_chap_packet(octets);
    if (auto* refusal = std::get_if<std::string>(&parsed)) return {Chap_Result::refused, std::nullopt, *refusal};
    return chap_step(std::get<Chap_Packet>(parsed));
}

Chap_Output PPP::chap_step(const Chap_Packet& packet) {
    const auto reply = [](const Chap_Packet& out) {
        return Chap_Output{Chap_Result::send_reply,
                           Ppp_Packet_Out{out.serialise(), std::string(chap_display_name(out.code))}, {}};
    };
    switch (packet.code) {
    case Chap_Code::challenge:
        peer_challenge_ = packet;
        our_response_ = answer_challenge(packet, secret_);
        return reply(our_response_);
    case Chap_Code::response:
        peer_response_ = packet;
        // The verdict takes the identifier of the Response it answers.
        return reply(build_verdict(response_matches(our_challenge_, secret_, packet), packet.identifier));
    case Chap_Code::success:
        phase_ = Link_Phase::network;
        return {Chap_Result::success_received, std::nullopt, chap_text::kSucceeded};
    case Chap_Code::failure:
        // A Failure sends the link back to the authenticate phase, and CHAP packets are still
        // taken there.
        phase_ = Link_Phase::authenticate;
        return {Chap_Result::failure_received, std::nullopt, chap_text::kFailed};
    default: return {Chap_Result::unrecognised, std::nullopt, {}};
    }
}
