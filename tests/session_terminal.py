#!/usr/bin/env python3
"""Typing at a terminal. Ctrl-C at the command prompt and in model entry abandons the line
being typed and shows the prompt again; the model entered so far and the session survive.
The arrow keys move within the line and Up and Down recall the session's earlier lines; a
control character typed into a line (Ctrl-V, Esc) refuses the line with a message showing it
as ^[. Ctrl-C at the pause prompt of a long listing ends the listing; the session goes on.
Usage: session_terminal.py QUIRN-BINARY (exit 77: no terminal can be had here)."""
import os
import pty
import select
import sys
import tempfile
import time

binary = os.path.abspath(sys.argv[1])
work = tempfile.mkdtemp()
try:
    pid, fd = pty.fork()
except OSError:
    sys.exit(77)
if pid == 0:
    os.chdir(work)
    os.environ["TERM"] = "xterm"
    os.execv(binary, [binary])

seen = b""


def expect(text, timeout=20.0 * float(os.environ.get("QUIRN_TIME_FACTOR", "1"))):
    """Reads the terminal until text has appeared after what was matched before; returns
    what was read up to its end."""
    global seen
    end = time.time() + timeout
    while text not in seen:
        left = end - time.time()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            sys.exit("FAIL: waited for %r; the terminal shows:\n%s" % (text, seen.decode(errors="replace")))
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            chunk = b""
        if not chunk:
            sys.exit("FAIL: the program ended while waiting for %r:\n%s" % (text, seen.decode(errors="replace")))
        seen += chunk
    cut = seen.index(text) + len(text)
    got, seen = seen[:cut], seen[cut:]
    return got


def type_(text):
    os.write(fd, text.encode())


expect(b"\n: ")
type_("LOOK ALL")
time.sleep(0.3)
type_("\x03")                    # Ctrl-C at the command prompt
expect(b"\n: ")                  # the prompt again
type_("MODEL:\n")
expect(b"? ")
type_("MAX = X;\n")
expect(b"? ")
type_("X < 4;\n")
expect(b"? ")
type_("junk")
time.sleep(0.3)
type_("\x03")                    # Ctrl-C in model entry
expect(b"? ")
type_("END\n")
expect(b": ")
type_("LOOK ALL\n")
listing = expect(b"END")
if b"junk" in listing or b"2]X < 4;" not in listing:
    sys.exit("FAIL: the model after Ctrl-C in model entry:\n" + listing.decode(errors="replace"))

LEFT, UP, DOWN = "\x1b[D", "\x1b[A", "\x1b[B"
type_("MODEL:\n")
expect(b"? ")
type_("MAX = 3*X 2*Y;" + LEFT * 4 + "+ \n")   # "+ " put in before 2*Y
expect(b"? ")
type_("X + Y < 4;\n")
expect(b"? ")
type_("END\n")
expect(b": ")
type_("LOOK ALL\n")
listing = expect(b"END")
if b"1]MAX = 3*X + 2*Y;" not in listing:
    sys.exit("FAIL: a line edited with the arrow keys:\n" + listing.decode(errors="replace"))
expect(b": ")
type_("LOOK 2\n")
expect(b"2]X + Y < 4;")
expect(b": ")
type_(UP + UP + DOWN + "\n")              # LOOK ALL, then LOOK 2, recalled
again = expect(b"2]X + Y < 4;")
if b"1]MAX" in again:
    sys.exit("FAIL: Up, Up, Down did not recall LOOK 2:\n" + again.decode(errors="replace"))
expect(b"\n: ")

type_("LOOK ALL\x16\x1b\n")              # Ctrl-V Esc: an escape character in the line
refused = expect(b": ")
if b"^[" not in refused or b"1]MAX" in refused:
    sys.exit("FAIL: a command line with Esc in it:\n" + refused.decode(errors="replace"))
type_("EXT\n")
expect(b"? ")
type_("Y < 3;\x16\x1b\n")
refused = expect(b"? ")
if b"^[" not in refused:
    sys.exit("FAIL: a model line with Esc in it:\n" + refused.decode(errors="replace"))
type_("END\n")
expect(b": ")

type_("MODEL:\n")
for i in range(1, 31):
    expect(b"? ")
    type_("X%d < %d;\n" % (i, i))
expect(b"? ")
type_("END\n")
expect(b": ")
type_("PAGE 6\n")
expect(b": ")
type_("LOOK ALL\n")
expect(b" --- Press <Enter> ---")
type_("\n")
expect(b" --- Press <Enter> ---")
time.sleep(0.3)
type_("\x03")                              # Ctrl-C at the pause prompt
rest = expect(b": ")
if not rest.startswith(b"\r\n") and not rest.startswith(b"^C\r\n") or b"]X" in rest:
    sys.exit("FAIL: Ctrl-C at the pause prompt:\n" + rest.decode(errors="replace"))
type_("PAGE 0\n")
expect(b": ")
type_("LOOK 30\n")
expect(b"30]X30 < 30;")
expect(b": ")

type_("QUIT\n")
_, status = os.waitpid(pid, 0)
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
    sys.exit("FAIL: exit status %r" % status)
print("ok")
