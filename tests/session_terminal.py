#!/usr/bin/env python3
"""Typing at a terminal. Ctrl-C at the command prompt and in model entry abandons the line
being typed and shows the prompt again; the model entered so far and the session survive.
The arrow keys move within the line and Up and Down recall the session's earlier lines; a
control character typed into a line (Ctrl-V, Esc) refuses the line with a message showing it
as ^[. Ctrl-C at the pause prompt of a long listing ends the listing; the session goes on.
SIGTERM, SIGHUP or SIGQUIT while the editor waits for a line ends the session as QUIT does:
the divert file is kept with its output, no scratch file is left, the terminal gets back
its settings and the program ends by the signal.
Usage: session_terminal.py QUIRN-BINARY (exit 77: no terminal can be had here)."""
import os
import pty
import select
import signal
import sys
import tempfile
import termios
import time

binary = os.path.abspath(sys.argv[1])
scratch = tempfile.mkdtemp()


def start(work):
    """Starts a session on a new terminal in the directory work."""
    global pid, fd, seen
    os.makedirs(work, exist_ok=True)
    try:
        pid, fd = pty.fork()
    except OSError:
        sys.exit(77)
    if pid == 0:
        os.chdir(work)
        os.environ["TERM"] = "xterm"
        os.execv(binary, [binary])
    seen = b""


start(os.path.join(scratch, "keys"))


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

# The control keys come a moment after the prompt, as a person types them: sent within
# moments of it on a loaded machine, the Esc line once got no answer (the line's echo showed
# the terminal's own ^[ before the editor's redraw).
time.sleep(0.3)
type_("LOOK ALL\x16\x1b\n")              # Ctrl-V Esc: an escape character in the line
refused = expect(b": ")
if b"^[" not in refused or b"1]MAX" in refused:
    sys.exit("FAIL: a command line with Esc in it:\n" + refused.decode(errors="replace"))
type_("EXT\n")
expect(b"? ")
time.sleep(0.3)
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
os.close(fd)

# A termination signal while the editor waits, half a line typed (which is not run).
for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
    work = os.path.join(scratch, sig.name)
    os.makedirs(work)
    with open(os.path.join(work, "div.txt"), "w") as f:
        f.write("old\n")
    start(work)
    expect(b"\n: ")
    for line in ("MODEL:", "MAX = X;", "X < 4;", "END", "DIV div.txt", "LOOK ALL"):
        type_(line + "\n")
        expect(b"? " if line in ("MODEL:", "MAX = X;", "X < 4;") else b": ")
    type_("LOOK 1")
    expect(b"LOOK 1")
    time.sleep(0.3)
    if termios.tcgetattr(fd)[3] & termios.ICANON:
        sys.exit("FAIL: %s: the editor is not reading the line" % sig.name)
    os.kill(pid, sig)
    end = time.time() + 20
    while time.time() < end:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        if select.select([fd], [], [], 0.1)[0]:
            try:
                os.read(fd, 4096)
            except OSError:
                pass
    else:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        sys.exit("FAIL: %s while the editor waits: the program did not end" % sig.name)
    if not os.WIFSIGNALED(status) or os.WTERMSIG(status) != sig:
        sys.exit("FAIL: %s while the editor waits: exit status %r" % (sig.name, status))
    lflag = termios.tcgetattr(fd)[3]
    if lflag & (termios.ICANON | termios.ECHO) != termios.ICANON | termios.ECHO:
        sys.exit("FAIL: %s: the terminal was left without its line settings" % sig.name)
    os.close(fd)
    with open(os.path.join(work, "div.txt")) as f:
        div = f.read()
    if div.count("1]MAX = X;") != 1 or "old" in div:
        sys.exit("FAIL: %s: the divert file:\n%s" % (sig.name, div))
    left = [n for n in os.listdir(work) if n.startswith(".")]
    if left:
        sys.exit("FAIL: %s: scratch files left: %r" % (sig.name, left))
print("ok")
