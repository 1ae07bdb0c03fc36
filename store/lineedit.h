// Line editing at a terminal: the entry point of the line-editing module, a shared object
// beside the program (libquirn_edit.so, built on libedit) that the session maps only when
// standard input and output are both a terminal.
#pragma once

extern "C" {
// Reads one line at the terminal with editing (arrows, history of the session's lines)
// after showing prompt. Stores at most cap characters of it in buf (NUL-terminated, no
// line feed). Before each byte is read, wait(fd) waits for input: 0 when a signal broke off
// the wait. Result: the characters stored; -1 at end of input; -2 when stop() said that a
// Ctrl-C or a termination signal broke off the line (nothing stored). *lost = 1 when more
// than blanks of a longer line were dropped. The line is entered in the history when it is not blank.
typedef int (*QuirnEditLine)(const char* prompt, char* buf, int cap, int* lost, int (*stop)(void),
                             int (*wait)(int));
}

// The module's entry, or nullptr when standard input or output is no terminal or the
// module cannot be mapped (the caller then reads the plain way).
QuirnEditLine lineeditor_();
