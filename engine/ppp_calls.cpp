// The PPP link calls of the engine: the LCP automaton driven by hand, CHAP,
// the option set and the secret. Every use of the PPP layer holds the link
// lock; the frames go out through the raw send, which shows each one (or
// its failure) on the display under the display lock, taken second.
#include <mutex>
#include <string>

#include "base/process_locks.h"
#include "engine/quorvan_engine.h"
#include "transport/byte_text.h"

namespace {

namespace raw_send_text {
inline constexpr const char* kSent = " Sent: ";
inline constexpr const char* kFailed = "Error sending message";
}  // namespace raw_send_text

// The raw send's display: " Sent: " and the frame's byte text, or the
// failure; the layer's own texts as they come.
Ppp_Output raw_send_output(QV_DisplayCallback display) {
    Ppp_Output output;
    // The display lock is taken on every call, even when display is null. This keeps the order the
    // same: the caller's link lock is taken first, then this lock.
    output.text = [display](const std::string& text) {
        std::lock_guard hold(display_lock());
        if (display != nullptr) display(text.c_str());
    };
    // A sent frame is shown as two display calls under a single hold. Another thread's text
    // therefore cannot land between " Sent: " and the frame's bytes.
    output.frame = [display](const Ppp_Bytes& frame, std::string_view, bool sent) {
        std::lock_guard hold(display_lock());
        if (display == nullptr) return;
        if (sent) {
            display(raw_send_text::kSent);
            display(byte_text(frame).c_str());
        } else {
            display(raw_send_text::kFailed);
        }
    };
    return output;
}

}  // namespace

// The Use binds the PPP layer to the connection type and this output for the whole call. open()
// sends whatever frames the automaton starts with. The result is 0 when the Use reports that all
// frames went out, and 1 otherwise.
int32_t Quorvan::StartPPP(QV_DisplayCallback display) {
    std::lock_guard hold(link_lock());
    Ppp_Line::Use use(line_.ppp(), connection_type(), raw_send_output(display));
    line_.ppp().link().open();
    return use.all_sent() ? 0 : 1;
}

int32_t Quorvan::Authenticate(QV_DisplayCallback display) {
    std::lock_guard hold(link_lock());
    Ppp_Line::Use use(line_.ppp(), connection_type(), raw_send_output(display));
    // The result is Lcp_Result::request, as a number, when authenticate() returns true, and 0
    // otherwise.
    return line_.ppp().link().authenticate() ? static_cast<int32_t>(Lcp_Result::request) : 0;
}

int32_t Quorvan::DoPPPEventT(const char* event, QV_DisplayCallback display) {
    if (event == nullptr) return -1;
    // The name is checked before the link lock is taken. An unknown name is reported on the
    // display and gives -1, and the link is never touched.
    if (event_by_name(event) == Lcp_Event::no_match) {
        // A misspelt event must not pass for one that changed nothing.
        std::lock_guard hold(display_lock());
        if (display != nullptr) display(unknown_event_text(event).c_str());
        return -1;
    }
    std::lock_guard hold(link_lock());
    Ppp_Line::Use use(line_.ppp(), connection_type(), raw_send_output(display));
    // The event's number is raised on the link with true as the second argument, and the result is
    // returned as a number.
    return static_cast<int32_t>(line_.ppp().link().raise(static_cast<int32_t>(event_by_name(event)), true));
}

int32_t Quorvan::SetPPPEvent(int32_t event) {
    std::lock_guard hold(link_lock());
    // Unlike DoPPPEventT, this builds no Use and takes no display. The number is passed to the
    // automaton without any check.
    return static_cast<int32_t>(line_.ppp().ppp().raise(event));
}

int32_t Quorvan::SetPPPEventT(const char* event) {
    // A null or unknown name gives -1 before any lock is taken. The name itself, not its number,
    // is what gets raised.
    if (event == nullptr || event_by_name(event) == Lcp_Event::no_match) return -1;
    std::lock_guard hold(link_lock());
    return static_cast<int32_t>(line_.ppp().ppp().raise(std::string_view(event)));
}

std::optional<Quorvan::Raw_Packet> Quorvan::send_lcp_raw(const char* name, uint8_t identifier,
                                                          QV_DisplayCallback display) {
    // Code 0 means the name chooses no packet, so nothing is returned and no lock is taken.
    // Otherwise the frame's byte text is returned together with the Use's verdict on whether it
    // went out.
    const uint8_t code = name != nullptr ? lcp_code_by_raw_name(name) : 0;
    if (code == 0) return std::nullopt;
    std::lock_guard hold(link_lock());
    Ppp_Line::Use use(line_.ppp(), connection_type(), raw_send_output(display));
    const Ppp_Bytes sent = line_.ppp().link().send_raw(static_cast<Lcp_Code>(code), identifier);
    return Raw_Packet{byte_text(sent), use.all_sent()};
}

// Each of these getters reads under the link lock, so a value is never read while a call on
// another thread is changing the automaton.
int32_t Quorvan::GetLinkState() const {
    std::lock_guard hold(link_lock());
    return static_cast<int32_t>(line_.ppp().ppp().state());
}

int32_t Quorvan::GetLinkEvent() const {
    std::lock_guard hold(link_lock());
    return line_.ppp().ppp().last_event();
}

int32_t Quorvan::GetLinkPhase() const {
    std::lock_guard hold(link_lock());
    return static_cast<int32_t>(line_.ppp().ppp().phase());
}

Lcp_Options Quorvan::GetLCPOptions() const {
    std::lock_guard hold(link_lock());
    return line_.ppp().ppp().options();
}

void Quorvan::SetLCPOptions(const Lcp_Options& options) {
    // The options are checked before locking. An authentication protocol that is not offered
    // throws, and the current options stay as they were.
    if (!authentication_offered(options.authentication_protocol)) throw RecoverException(kOnlyChapOffered);
    std::lock_guard hold(link_lock());
    line_.ppp().ppp().set_options(options);
}

void Quorvan::SetPPPInfo(const char* info) {
    // A null info is stored as empty. The PPP layer then receives the configuration's stored copy.
    ini_->set_ppp_info(info != nullptr ? info : "");
    std::lock_guard hold(link_lock());
    line_.ppp().ppp().set_secret(ini_->ppp_info());
}

std::string Quorvan::GetPPPInfo() {
    // Reading the secret also pushes the stored value into the PPP layer. After this call the
    // layer holds the configuration's secret.
    std::string info = ini_->ppp_info();
    std::lock_guard hold(link_lock());
    line_.ppp().ppp().set_secret(info);
    return info;
}

void Quorvan::SetPPPRestartTimer(uint32_t milliseconds) {
    std::lock_guard hold(link_lock());
    line_.ppp().ppp().set_restart_timer_ms(milliseconds);
}

int32_t Quorvan::SetLinkType(int32_t link) {
    // Only the two link values are accepted. settings_changed then passes the new value to the
    // line's settings straight away.
    if (link != static_cast<int32_t>(Link_Type::pmpp) && link != static_cast<int32_t>(Link_Type::ppp)) return -1;
    serial_link_ = static_cast<Link_Type>(link);
    settings_changed();
    return 0;
}
