#!/usr/bin/env bash
# quorvan-cli's bash completion offers, for each command line typed so far,
# the words expected (commands, options, values, the MIB's object names).
#   completion_test.sh QUORVAN_CLI COMPLETION_FILE MIBS_DIR
set -uo pipefail
_quorvan_cli_program=$1
# shellcheck disable=SC1090
source "$2"
station=$(mktemp -d /tmp/quorvan-completion-XXXXXX)
trap 'rm -rf "$station"' EXIT
cp "$3/demo.out" "$station/Mibi.out"
cp "$3/TreeCfg.ini" "$station/"

failures=0
words_sorted() { [ $# -eq 0 ] || printf '%s\n' "$@" | sort | tr '\n' ' '; }
# expect LINE WORDS: completing LINE (the last word is the one being typed)
# offers exactly WORDS, in any order.
expect() {
    local line=$1 expected=$2
    read -ra COMP_WORDS <<< "$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _quorvan_cli
    local got
    got=$(words_sorted "${COMPREPLY[@]}")
    # shellcheck disable=SC2086
    expected=$(words_sorted $expected)
    if [[ $got != "$expected" ]]; then
        echo "completing '$line': got '$got', expected '$expected'"
        failures=$((failures + 1))
    fi
}

# Once on its own, and once inside bash-completion, where it uses
# _init_completion, as in an interactive shell.
check_all() {
    expect "quorvan-cli g" "get getnext"
    expect "quorvan-cli --v" "--version"
    expect "quorvan-cli dynobj s" "show save"
    expect "quorvan-cli get --port /dev/pts/1 --li" "--link"
    expect "quorvan-cli field --link p" "pmpp ppp"
    expect "quorvan-cli field --inject n" "no-response none"
    expect "quorvan-cli field --inject bad-crc,no" "bad-crc,no-response"
    expect "quorvan-cli --workdir $station get demoTemp" "demoTemperature demoTemperature.0"
    expect "quorvan-cli --workdir $station dynobj define 1 demoTemperature." "demoTemperature.0"
    expect "quorvan-cli --workdir $station/nowhere info demo" ""
}

check_all
if [ -f /usr/share/bash-completion/bash_completion ]; then
    set +u
    # shellcheck disable=SC1091
    source /usr/share/bash-completion/bash_completion
    check_all
else
    echo "bash-completion is not installed: checked without it only"
fi
exit $((failures > 0))
