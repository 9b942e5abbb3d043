/*
 * Keeps the station's settings in the seven-line settings file. Load reads the whole file, checks
 * each of the first seven lines, notes each bad or missing one in findings_ and uses the default
 * for it, then sets the in-use, to-be-kept and on-disk copies alike. The setters change the in-use
 * copy and, unless told the change is for this run only, the kept copy too. Save writes the kept
 * copy and any later lines, but only when the kept copy differs from what is on disk; the
 * destructor calls it. One mutex guards every copy.
 */
#include "engine/ini_file.h"

#include <fstream>
#include <string_view>

#include "tree/text_lines.h"
#include "tree/text_number.h"

namespace {

// Findings always name this file, even when the IniFile was given another file name.
constexpr const char* kName = "NQuorvan.ini";

bool starts_with(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix never matches: "SER"
    // is not "SERIAL".
    return text.substr(0, prefix.size()) == prefix;
}

std::string line_finding(int line, const std::string& what, const std::string& used) {
    return std::string(kName) + " line " + std::to_string(line) + ": " + what + "; " + used + " is used";
}

// Control characters have no place in a settings line: the file is not one.
bool is_text(std::string_view line) {
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') return false;
    return true;
}

// A decimal number from 1 to 65535, the whole line; nothing otherwise.
std::optional<uint16_t> sixteen_bits(std::string_view line) {
    // Five digits at most keeps value*10 far from overflowing uint32_t; "99999" is still refused
    // by the range check.
    if (line.empty() || line.size() > 5) return std::nullopt;
    uint32_t value = 0;
    for (const char c : line) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    // "0" and "00000" are refused; leading zeros are accepted, so "00010" reads as 10.
    if (value < 1 || value > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(value);
}

// The connection type by its word (a longer line that begins with one is
// taken as that word).
std::optional<int32_t> connection_type_of(std::string_view line) {
    // "SERIAL2" reads as 1. Only a missing or unmatched line falls back to the default.
    if (starts_with(line, "SERIAL")) return 1;
    if (starts_with(line, "MODEM")) return 2;
    if (starts_with(line, "NETWORK")) return 3;
    return std::nullopt;
}

std::optional<int32_t> role_of(std::string_view line) {
    // These values match what Save writes: 2 as FIELD, anything else as CENTRAL.
    if (starts_with(line, "FIELD")) return 2;
    if (starts_with(line, "CENTRAL")) return 1;
    return std::nullopt;
}

std::string quoted(std::string_view line) { return "\"" + std::string(line) + "\""; }

// Why a line that is there is not what its place calls for.
std::string not_a(std::string_view line, const char* what) {
    // A line holding control characters is not quoted into the finding.
    return is_text(line) ? quoted(line) + " is not " + what : std::string("holds characters that are not text");
}

}  // namespace

IniFile::IniFile(std::string file_name) : file_name_(std::move(file_name)) {}

IniFile::~IniFile() { Save(); }

std::string IniFile::one_line(std::string_view text) {
    // "COM3\r\nX" becomes "COM3", and that is then cut to 255 characters.
    text = text.substr(0, text.find_first_of("\r\n"));
    return std::string(text.substr(0, kMaxLineLength));
}

void IniFile::set_role(int32_t role) {
    if (role == 1 || role == 2) store(&Settings::role, role);
}

bool IniFile::Load() {
    // The file is read before the lock is taken; when it cannot be read, no state changes.
    const auto text = read_whole_file(file_name_);
    if (!text) return false;
    std::lock_guard hold(mutex_);
    Text_Lines reader(*text);
    std::optional<std::string> lines[7];
    for (auto& line : lines) {
        std::string_view read;
        if (reader.next(read, kMaxLineLength)) line.emplace(read);
    }
    // Whatever follows the seven lines is someone's own: kept for the next save.
    further_lines_.clear();
    // Unlike the first seven, later lines have no length limit; each is kept with a newline added.
    for (std::string_view read; reader.next(read, std::string::npos);) {
        further_lines_.append(read);
        further_lines_ += '\n';
    }
    findings_.clear();
    const Settings defaults;
    Settings loaded;
    auto number = [&](int at, uint16_t fallback, const char* what) {
        const auto& line = lines[at - 1];
        if (!line) {
            findings_.push_back(line_finding(at, std::string("is missing"), std::to_string(fallback)));
            return fallback;
        }
        const auto value = sixteen_bits(*line);
        if (!value) {
            findings_.push_back(line_finding(at, not_a(*line, what), std::to_string(fallback)));
            return fallback;
        }
        return *value;
    };
    // A missing text line silently takes the default, unlike a missing number or word, which is
    // noted in findings.
    auto text_line = [&](int at, const std::string& fallback) {
        const auto& line = lines[at - 1];
        if (!line) return fallback;
        if (!is_text(*line)) {
            findings_.push_back(line_finding(at, "holds characters that are not text",
                                             fallback.empty() ? std::string("nothing") : quoted(fallback)));
            return fallback;
        }
        return one_line(*line);
    };
    auto word = [&](int at, auto read, const char* words, int32_t fallback, const char* fallback_word) {
        const auto& line = lines[at - 1];
        // An unreadable or missing line makes value empty; the finding then tells which of the two
        // it was.
        const auto value = line ? read(*line) : std::nullopt;
        if (value) return *value;
        findings_.push_back(line_finding(at, line ? not_a(*line, words) : std::string("is missing"), fallback_word));
        return fallback;
    };
    loaded.connection_type =
        word(1, connection_type_of, "SERIAL, MODEM or NETWORK", defaults.connection_type, "SERIAL");
    loaded.port_name = text_line(2, defaults.port_name);
    loaded.baud = number(3, defaults.baud, "a baud from 1 to 65535");
    loaded.time_out = number(4, defaults.time_out, "a time-out from 1 to 65535 seconds");
    loaded.modem_number = text_line(5, defaults.modem_number);
    loaded.role = word(6, role_of, "FIELD or CENTRAL", defaults.role, "CENTRAL");
    loaded.ppp_info = text_line(7, defaults.ppp_info);
    // All three copies are made equal, so a Save right after a load writes nothing.
    current_ = loaded;
    kept_ = loaded;
    on_disk_ = loaded;
    return true;
}

bool IniFile::Save() {
    std::lock_guard hold(mutex_);
    // A file that says what is kept stays as the tester wrote it.
    if (on_disk_ && *on_disk_ == kept_) return true;
    const Settings& kept = kept_;
    // A connection type other than 1 or 2 is written as NETWORK.
    std::string text = std::string(kept.connection_type == 2   ? "MODEM"
                                   : kept.connection_type == 1 ? "SERIAL"
                                                               : "NETWORK") +
                       '\n' + kept.port_name + '\n' + std::to_string(kept.baud) + '\n' +
                       std::to_string(kept.time_out) + '\n' + kept.modem_number + '\n' +
                       (kept.role == 2 ? "FIELD" : "CENTRAL") + '\n' + kept.ppp_info + '\n' + further_lines_;
    // A failed write leaves on_disk_ unchanged, so the next Save tries again.
    if (!write_whole_file(file_name_, text)) return false;
    on_disk_ = kept_;
    return true;
}
