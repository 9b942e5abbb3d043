#!/usr/bin/env python3
"""A program's manual page and its --help name the same options (and, with
--commands, the same commands): one named in one and not the other fails.

usage: man_page_matches_help.py [--commands] PAGE PROGRAM
"""
import os
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])--[a-z][a-z0-9-]*")


def page_text(path: str) -> str:
    """The page's words without troff: \\- is a hyphen, font changes vanish."""
    with open(path, encoding="utf-8") as page:
        text = page.read()
    text = text.replace("\\-", "-")
    text = re.sub(r"\\f(\[[A-Z]*\]|[BIRP])", "", text)
    text = re.sub(r"\\\(em", " ", text)
    return text


def help_text(program: str) -> str:
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([program, "--help"], capture_output=True, text=True, env=env, timeout=60)
    if done.returncode != 0:
        sys.exit(f"{program} --help: exit status {done.returncode}\n{done.stderr}")
    return done.stdout


def page_commands(text: str) -> set:
    """The first words of each entry of the COMMANDS section."""
    section = re.search(r"^\.SH COMMANDS\n(.*?)^\.SH ", text, re.S | re.M)
    if not section:
        return set()
    commands = set()
    for entry in re.findall(r"^\.TP\n(.*)$", section.group(1), re.M):
        head = re.sub(r"^\.[A-Z]+ ", "", entry).split()[0]
        commands.update(head.split("|"))
    return commands


def help_commands(text: str) -> set:
    """The first word of each line two spaces in under "Commands:"."""
    section = re.search(r"^Commands:\n(.*?)\n\n", text, re.S | re.M)
    if not section:
        return set()
    return {word for line in re.findall(r"^  (\S+)", section.group(1), re.M) for word in line.split("|")}


def compare(what: str, in_page: set, in_help: set) -> list:
    faults = [f"{what} {name} is in --help but not in the manual page" for name in sorted(in_help - in_page)]
    faults += [f"{what} {name} is in the manual page but not in --help" for name in sorted(in_page - in_help)]
    return faults


def main() -> int:
    arguments = sys.argv[1:]
    with_commands = arguments[:1] == ["--commands"]
    if with_commands:
        arguments = arguments[1:]
    if len(arguments) != 2:
        sys.exit(__doc__)
    page, program = arguments
    text, usage = page_text(page), help_text(program)
    faults = compare("option", set(OPTION.findall(text)), set(OPTION.findall(usage)))
    if with_commands:
        faults += compare("command", page_commands(text), help_commands(usage))
    for fault in faults:
        print(f"{os.path.basename(page)}: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
