/*
 * Turns the words of the quorvan-cli command line into a Cli_Options record, or into nothing with
 * a reason in error. parse_options walks the words once with a shared index: an option that takes
 * a value consumes the following word through value_of, or through number_of for a bounded
 * integer, the first bare word becomes the command and later bare words its arguments. Only after
 * all words are read is the command looked up in the kCommands table, which bounds its argument
 * count and says whether it needs --port. The checks after that run in a fixed order, and the
 * first to fail decides the message. kUsage is the shared help text.
 */
#include "cli/options.h"

#include <charconv>
#include <string_view>

#include "cli/injection_list.h"

// The header declares this extern, so this const has external linkage and one definition serves
// every file that includes cli/options.h.
const char* const kUsage =
    "usage: quorvan-cli [--workdir DIR] COMMAND [OPTIONS] [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  compile [--mib-dir DIR]... MODULE|FILE... [--output FILE] [--errors FILE]\n"
    "                  compile MIB modules (a FILE may include others; a\n"
    "                  MODULE is found by name) and every module they import,\n"
    "                  found by name in the --mib-dir folders (default: the\n"
    "                  folders of QUORVAN_MIB_PATH, separated by ':'), into an\n"
    "                  Extended Mosy file (default Mibi.out), print the\n"
    "                  findings (default file Errors.out) and the result\n"
    "  load            load the working directory's MIB and report the result:\n"
    "                  compiled from Mibi when it is there, else Mibi.out\n"
    "  tree            load, then print the tree: one node per line with its\n"
    "                  kind, name, dotted OID, [syntax] and access\n"
    "  info NAME|OID   load, then print what the engine knows of one node\n"
    "  field --port DEV [--baud N] [--community C] [--inject LIST] [--count N]\n"
    "                  be the field device on the port until SIGINT or SIGTERM;\n"
    "                  with --community, SNMP requests with another community\n"
    "                  are discarded unanswered (default: every one answered);\n"
    "                  LIST is a comma-separated subset of extra-byte,\n"
    "                  remove-byte, change-byte, edit, bad-crc, bad-control,\n"
    "                  bad-address, no-response; --count N clears them after N\n"
    "                  unanswered requests (0, the default: never). Lines read\n"
    "                  from standard input change them while it runs:\n"
    "                  \"inject LIST [COUNT]\" or \"inject none\".\n"
    "  get|getnext|set --port DEV [--baud N] [--community C] [--drop N] [--group]\n"
    "                  [--stmp] [--timeout S] OBJECT[=VALUE]...\n"
    "  get|set --stmp --dynobj N --port DEV [...] [VALUE...]\n"
    "                  read (get) or write (set, one VALUE per object) dynamic\n"
    "                  object N with STMP, its definition read from the device\n"
    "                  send one request as the central station and print its\n"
    "                  outcome; a VALUE written hex:41 42 is taken as octets\n"
    "  dynobj define N OBJECT... --port DEV [--owner TEXT] [--community C]\n"
    "                  [--drop N] [--group] [--timeout S]\n"
    "                  write dynamic object N (1..13) into the device with\n"
    "                  DynObjSync, wait for the answers, and list it\n"
    "  dynobj show N   load, then list dynamic object N as the tree holds it\n"
    "  dynobj load FILE --port DEV [--timeout S]\n"
    "                  write every definition of a .dyn file into the device\n"
    "  dynobj save FILE\n"
    "                  write the definitions kept in the working directory\n"
    "                  (by define and load) to a .dyn file\n"
    "  ppp --port DEV [--secret S] [--restart-ms N]\n"
    "                  drive the PPP link by hand as the central station: one\n"
    "                  step a line from standard input - start, event NAME\n"
    "                  (sends what it calls for), set-event NAME (sends\n"
    "                  nothing), raw NAME ID (an LCP packet: Configure-Request\n"
    "                  ... Discard-Request), auth, secret S, options KEY=VALUE...\n"
    "                  (mru map auth quality magic pfc acfc), show (state, phase\n"
    "                  and last event), wait SECONDS PHASE (Network ...), sleep MS\n"
    "  field --port tcp-listen:HOST:PORT [--idle-limit S] [...]\n"
    "                  serve several central stations at once over TCP;\n"
    "                  a connection on which nothing arrives for S seconds\n"
    "                  (default 300) is dropped\n"
    "  field --modem --port DEV [modem options] [--secret S] [...]\n"
    "                  be the field device on the Hayes modem at DEV: answer\n"
    "                  each call (RING, ATA), run PPP on it, and after the\n"
    "                  carrier drops wait for the next call\n"
    "  dial NUMBER --port DEV [--baud N] [--timeout S] [--link ppp] [--secret S]\n"
    "       [modem options]\n"
    "                  dial NUMBER on the Hayes modem at DEV as the central\n"
    "                  station; with --link ppp negotiate LCP and CHAP up to\n"
    "                  the Network phase; then one step a line from standard\n"
    "                  input - get|getnext|set OBJECT[=VALUE]..., sleep MS,\n"
    "                  hangup - and hang up at the end. A pause of the dial\n"
    "                  (\"Dialing Paused\") goes on after a line of input\n"
    "  macro FILE --port DEV [--baud N] [--timeout S] [--input ANSWERS]\n"
    "        [--report XML]\n"
    "                  run a macro script as the central station; its output\n"
    "                  goes to standard output and quorvanlog.txt, its prompts\n"
    "                  to the terminal or, with --input, are answered by the\n"
    "                  lines of ANSWERS in turn; --report writes the script's\n"
    "                  verdicts as JUnit XML\n"
    "\n"
    "Line options (field, get, getnext, set):\n"
    "  --link pmpp|ppp the framing of the serial line (default pmpp); with ppp\n"
    "                  a field device opens its side of the link at start, a\n"
    "                  request first negotiates LCP and CHAP up to the Network\n"
    "                  phase, and the messages travel as PPP protocol 0x00C1\n"
    "  --secret S      the CHAP secret (default: the configured PPP information)\n"
    "  --restart-ms N  the LCP restart timer in milliseconds (default 30000)\n"
    "  --capture FILE  write every frame sent and received on the line, with\n"
    "                  its time and direction, to FILE as pcapng (also macro\n"
    "                  and dial; Wireshark reads it with quorvan.lua)\n"
    "\n"
    "Modem options (dial, field --modem):\n"
    "  --init TEXT     the initialisation string (default ATE0V1Q0&D2)\n"
    "  --dials MODS    the dial modifiers of W w @ $ the modem dials itself\n"
    "                  (default Ww@; - for none); the station pauses at the\n"
    "                  others, and always at ?\n"
    "  --wait-ms N     the modem's wait step (default 3000; a dial waits 30\n"
    "                  steps for CONNECT, an answer 10)\n"
    "  --guard-ms N    the silence around the escape +++ (default 1100)\n"
    "\n"
    "Options:\n"
    "  --workdir DIR   the station's working directory (default: the current one)\n"
    "  --log-limit SIZE\n"
    "                  the size at which quorvanlog.txt is turned over into\n"
    "                  quorvanlog.txt.1 (the older ones move up), in octets or\n"
    "                  with k or M after it (default 15M)\n"
    "  --log-files N   the older logs kept (default 3); SIGHUP, or renaming or\n"
    "                  deleting the log, opens it afresh\n"
    "  --help          print this text\n"
    "  --version       print the program's name and version\n"
    "\n"
    "Exit status: 0 on success, 1 when the call fails (for a request: an error\n"
    "flag, or an SNMP error status from the device; for a macro: the script did\n"
    "not parse, stopped on an error or recorded a failed verdict), 2 for a usage\n"
    "error.\n";

namespace {

// The shape of a command: how many bare words may follow the command word, inclusive on both ends,
// and whether it needs --port.
struct Command_Shape {
    std::string_view name;
    size_t least_arguments;
    size_t most_arguments;
    bool line;  // sends or answers on a port
};

// Commands absent from this table end as "unknown command". get and set allow zero arguments here
// because --dynobj N can stand for the objects, which is checked separately further on; dynobj
// allows 2 to 28, e.g. "define N" plus up to 26 objects.
constexpr Command_Shape kCommands[] = {
    {"load", 0, 0, false}, {"compile", 1, 64, false}, {"tree", 0, 0, false}, {"info", 1, 1, false}, {"field", 0, 0, true},
    {"get", 0, 26, true},  {"getnext", 1, 26, true}, {"set", 0, 26, true},     {"macro", 1, 1, true}, {"ppp", 0, 0, true},
    {"dial", 1, 1, true},
    {"dynobj", 2, 28, false},
};

// Accepts only a decimal integer filling the whole text: from_chars takes no leading '+' or
// whitespace, so "12x", " 12" and "" all fail, and a value beyond int gives an error code and
// fails too.
bool read_number(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "4096", "64k", "15M".
bool read_size(std::string_view text, uint64_t& octets) {
    uint64_t unit = 1;
    // 'k' or 'K' means 1024; only an uppercase 'M' means 1048576, so "15m" keeps unit 1 and fails
    // in from_chars on the trailing 'm'.
    if (!text.empty() && (text.back() == 'k' || text.back() == 'K')) unit = 1u << 10;
    if (!text.empty() && text.back() == 'M') unit = 1u << 20;
    // The suffix is removed only when it set a unit; a bare "k" leaves an empty text, which
    // from_chars rejects.
    if (unit != 1) text.remove_suffix(1);
    uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Bounding number by 2^40 / unit keeps the product at most 2^40, so the multiplication cannot
    // overflow. Example: "15M" gives number 15 and unit 1048576, so octets is 15728640.
    if (error != std::errc() || end != text.data() + text.size() || number > (1ull << 40) / unit) return false;
    octets = number * unit;
    // Values below 4096 are refused even though octets has already been written, e.g. "3k" stores
    // 3072 and returns false.
    return octets >= 4096;
}

}  // namespace

// A later repetition of an option overwrites the earlier one, except --mib-dir, which accumulates.
std::optional<Cli_Options> parse_options(int argc, char** argv, std::string& error) {
    Cli_Options options;
    // The program name is skipped, so with no words at all the loop does nothing and the result is
    // "no command given".
    std::vector<std::string_view> words(argv + 1, argv + argc);
    size_t i = 0;
    // Advances the shared index past the value, so the loop's own ++i continues after it. The next
    // word is taken whatever it is, e.g. "--port --baud" makes "--baud" the port. Fails only when
    // the option is the last word.
    auto value_of = [&](std::string_view option, std::string& out) {
        if (i + 1 >= words.size()) {
            error = std::string(option) + " needs a value";
            return false;
        }
        out = std::string(words[++i]);
        return true;
    };
    // The bounds are inclusive, and both a non-number and an out-of-range number give the same
    // message naming the range.
    auto number_of = [&](std::string_view option, int& out, int least, int most) {
        std::string text;
        if (!value_of(option, text)) return false;
        if (!read_number(text, out) || out < least || out > most) {
            error = std::string(option) + " needs a number from " + std::to_string(least) + " to " +
                    std::to_string(most);
            return false;
        }
        return true;
    };

    for (; i < words.size(); ++i) {
        const std::string_view word = words[i];
        // --help and --version return at once with whatever was gathered so far. Later words and
        // every command check are then skipped, so "--help bogus" still succeeds.
        if (word == "--help" || word == "-h") {
            options.help = true;
            return options;
        }
        if (word == "--version") {
            options.version = true;
            return options;
        }
        bool ok = true;
        if (word == "--workdir") {
            ok = value_of(word, options.workdir);
        } else if (word == "--mib-dir") {
            // Each --mib-dir appends one more folder in the order given.
            ok = value_of(word, options.mib_dirs.emplace_back());
        } else if (word == "--output") {
            ok = value_of(word, options.output);
        } else if (word == "--errors") {
            ok = value_of(word, options.errors);
        } else if (word == "--port") {
            ok = value_of(word, options.port);
        } else if (word == "--baud") {
            ok = number_of(word, options.baud, 1, 65535);
        } else if (word == "--inject") {
            ok = value_of(word, options.inject);
        } else if (word == "--count") {
            ok = number_of(word, options.count, 0, 1000000);
        } else if (word == "--community") {
            ok = value_of(word, options.community);
            // Records that a community was given, as distinct from the default text in
            // Cli_Options, so field can tell "answer only this community" from "answer all".
            options.community_given = true;
        } else if (word == "--drop") {
            ok = number_of(word, options.drop, 0, 8191);
        } else if (word == "--group") {
            options.group = true;
        } else if (word == "--stmp") {
            options.stmp = true;
        } else if (word == "--dynobj") {
            ok = number_of(word, options.dynobj, 1, 13);
        } else if (word == "--owner") {
            ok = value_of(word, options.owner);
        } else if (word == "--timeout") {
            ok = number_of(word, options.timeout, 1, 65535);
        } else if (word == "--link") {
            std::string link;
            ok = value_of(word, link);
            // A missing value already fails through ok at the end of this iteration; only a
            // present but unknown value is reported here.
            if (ok && link != "ppp" && link != "pmpp") {
                error = "--link needs pmpp or ppp";
                return std::nullopt;
            }
            // Anything but "ppp" leaves the pmpp framing.
            options.ppp = link == "ppp";
        } else if (word == "--secret") {
            ok = value_of(word, options.secret);
            options.secret_given = true;
        } else if (word == "--capture") {
            ok = value_of(word, options.capture);
        } else if (word == "--restart-ms") {
            ok = number_of(word, options.restart_ms, 1, 3600000);
        } else if (word == "--idle-limit") {
            ok = number_of(word, options.idle_limit, 1, 86400);
        } else if (word == "--modem") {
            options.modem = true;
        } else if (word == "--init") {
            ok = value_of(word, options.modem_init);
        } else if (word == "--dials") {
            ok = value_of(word, options.modem_dials);
        } else if (word == "--wait-ms") {
            ok = number_of(word, options.modem_wait_ms, 1, 600000);
        } else if (word == "--guard-ms") {
            ok = number_of(word, options.modem_guard_ms, 1, 60000);
        } else if (word == "--input") {
            ok = value_of(word, options.input);
        } else if (word == "--report") {
            ok = value_of(word, options.report);
        } else if (word == "--log-limit") {
            std::string text;
            ok = value_of(word, text);
            // A missing value fails through ok; a present but unusable one gets the size message
            // here.
            if (ok && !read_size(text, options.log_limit)) {
                error = "--log-limit needs a size of at least 4k, in octets or with k or M after it";
                return std::nullopt;
            }
        } else if (word == "--log-files") {
            ok = number_of(word, options.log_files, 0, 99);
        } else if (word.substr(0, 2) == "--") {
            error = "unknown option " + std::string(word);
            return std::nullopt;
        } else if (options.command.empty()) {
            options.command = std::string(word);
        } else {
            options.arguments.emplace_back(word);
        }
        if (!ok) return std::nullopt;
    }
    if (options.command.empty()) {
        error = "no command given";
        return std::nullopt;
    }
    // dial always uses the modem, so later code can treat it like --modem.
    if (options.command == "dial") options.modem = true;
    for (const auto& shape : kCommands) {
        if (shape.name != options.command) continue;
        // The message is chosen by command. Example: "load x" gives "load takes no arguments", and
        // "info a b" gives the info message. The last branch covers get, getnext and set with more
        // than 26 objects, and getnext with none.
        if (options.arguments.size() < shape.least_arguments || options.arguments.size() > shape.most_arguments) {
            error = shape.most_arguments == 0 ? options.command + " takes no arguments"
                    : shape.name == "info"    ? std::string("info needs exactly one NAME or OID")
                    : shape.name == "macro"   ? std::string("macro needs exactly one FILE")
                    : shape.name == "compile" ? std::string("compile needs a MODULE or FILE")
                    : shape.name == "dial"    ? std::string("dial needs exactly one NUMBER")
                    : shape.name == "dynobj"  ? std::string("dynobj needs define N OBJECT... or show N")
                                              : options.command + " needs from 1 to 26 OBJECT[=VALUE]";
            return std::nullopt;
        }
        // get and set may have no objects only with --dynobj, whose range 1..13 makes any given
        // value nonzero.
        if ((shape.name == "get" || shape.name == "set") && options.arguments.empty() && options.dynobj == 0) {
            error = options.command + " needs from 1 to 26 OBJECT[=VALUE]";
            return std::nullopt;
        }
        // Every command marked line, macro included, needs a port. This is checked before the
        // injection list, so a command missing both reports the port.
        if (shape.line && options.port.empty()) {
            error = options.command + " needs --port DEV";
            return std::nullopt;
        }
        std::string unknown;
        // The injection list is checked for every command, not only field. When it fails, unknown
        // holds the text named in the error.
        if (!parse_injection_list(options.inject, unknown)) {
            error = "unknown error to inject: " + unknown;
            return std::nullopt;
        }
        // OBJECT=VALUE is refused only for line commands other than set and macro: get, getnext,
        // field, ppp and dial. compile and info are not line commands and pass this check.
        if (options.command != "set" && options.command != "macro" && options.command != "dynobj") {
            for (const auto& argument : options.arguments) {
                if (shape.line && argument.find('=') != std::string::npos) {
                    error = "only set takes OBJECT=VALUE";
                    return std::nullopt;
                }
            }
        }
        return options;
    }
    // The loop returns on the first matching name, so reaching here means the command word matched
    // no entry.
    error = "unknown command " + options.command;
    return std::nullopt;
}
