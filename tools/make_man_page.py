#!/usr/bin/python3
"""Writes a man page for one of the game's executables from its own --help text.

    /usr/bin/python3 tools/make_man_page.py PROGRAM SECTION "ONE-LINE SUMMARY" -o OUT

The build runs it on the executables it has just made, so the page always says what the
program says: its usage, its options and, for a program of commands (a "commands:" list in
its help), each command's usage and options from PROGRAM COMMAND --help.
"""
import argparse
import os
import re
import subprocess

OPTION = re.compile(r"^  (-\S+(?: \S+)?)\s{2,}(.*)$")
COMMAND = re.compile(r"^  ([a-z][a-z-]*)\s{2,}(.*)$")


def run_help(program, *args):
    out = subprocess.run([program, *args, "--help"], capture_output=True, text=True, timeout=30,
                         env={**os.environ, "GEMPAINT_CONTENT": "/nonexistent"})
    if out.returncode != 0:
        raise SystemExit(f"{program} {' '.join(args)} --help failed: {out.stderr}")
    return out.stdout


def escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def parse(help_text):
    usage, options, commands, rest = "", [], [], []
    section = None
    for line in help_text.splitlines():
        if line.startswith("usage: "):
            usage = line[len("usage: "):]
        elif line in ("options:", "commands:"):
            section = line[:-1]
        elif section == "commands" and COMMAND.match(line):
            commands.append(COMMAND.match(line).groups())
        elif OPTION.match(line):
            options.append(OPTION.match(line).groups())
        elif line.strip():
            rest.append(line.strip())
    return usage, options, commands, rest


def option_list(options):
    lines = []
    for flag, text in options:
        lines += [".TP", "\\fB" + escape(flag.split(" ")[0]) + "\\fR" +
                  (" \\fI" + escape(flag.split(" ", 1)[1]) + "\\fR" if " " in flag else ""),
                  escape(text)]
    return lines


def page(program, section, summary):
    name = os.path.basename(program)
    usage, options, commands, rest = parse(run_help(program))
    version = subprocess.run([program, "--version"], capture_output=True, text=True,
                             timeout=30).stdout.strip().splitlines()[0]
    lines = [f'.TH {name.upper()} {section} "" "{escape(version)}" "gempaint"',
             ".SH NAME", f"{escape(name)} \\- {escape(summary)}",
             ".SH SYNOPSIS", escape(usage)]
    if options:
        lines += [".SH OPTIONS"] + option_list(options)
    if commands:
        lines += [".SH COMMANDS"]
        for command, text in commands:
            c_usage, c_options, _, c_rest = parse(run_help(program, command))
            lines += [".SS " + escape(command), escape(text), ".PP", "\\fB" + escape(c_usage) + "\\fR"]
            lines += option_list(c_options)
    if rest:
        lines += [".SH NOTES"] + [escape(line) for line in rest]
    lines += [".SH FILES", "The content is read from \\fI$GEMPAINT_CONTENT\\fR when set, else "
              "from \\fI../share/gempaint\\fR beside the executable. The game keeps the "
              "player's settings, gallery and progress in \\fI$XDG_DATA_HOME/gempaint\\fR "
              "(\\fI~/.local/share/gempaint\\fR)."]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("program")
    parser.add_argument("section")
    parser.add_argument("summary")
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args()
    text = page(args.program, args.section, args.summary)
    with open(args.output, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
