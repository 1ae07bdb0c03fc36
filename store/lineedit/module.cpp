// The line-editing module: one libedit editor and its history for the session, reading
// bytes through its own read routine so that a Ctrl-C can break off the line.
#include <errno.h>
#include <histedit.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>

namespace {
EditLine* g_el = nullptr;
HistoryW* g_hist = nullptr;
const char* g_prompt = "";
int (*g_stop)(void) = nullptr;
int (*g_wait)(int) = nullptr;

// The prompt libedit shows.
char* prompt(EditLine*) { return const_cast<char*>(g_prompt); }

// Reads one byte of standard input as one character, so that every byte typed reaches the
// line as it was; a wait or read broken off by Ctrl-C or a termination signal ends the line
// (-1), end of input gives 0.
int readbyte(EditLine*, wchar_t* c) {
  for (;;) {
    if (g_wait && g_wait(STDIN_FILENO) == 0) {
      if (g_stop && g_stop()) {
        errno = EINTR;
        return -1;
      }
      continue;
    }
    unsigned char b = 0;
    ssize_t r = ::read(STDIN_FILENO, &b, 1);
    if (r == 1) {
      *c = (wchar_t)b;
      return 1;
    }
    if (r == 0) return 0;
    if (errno != EINTR) return -1;
    if (g_stop && g_stop()) {
      errno = EINTR;
      return -1;
    }
  }
}

// At exit the terminal gets back the settings it had before the editor, also when the
// session ends while a line is being read.
void restore() {
  if (g_el) el_end(g_el);
  g_el = nullptr;
}

// Makes the editor and its history at the first line.
bool setup() {
  if (g_el) return true;
  g_el = el_init("quirn", stdin, stdout, stderr);
  if (!g_el) return false;
  std::atexit(restore);
  g_hist = history_winit();
  if (g_hist) {
    HistEventW ev;
    history_w(g_hist, &ev, H_SETSIZE, 1000);
    history_w(g_hist, &ev, H_SETUNIQUE, 0);
    el_wset(g_el, EL_HIST, history_w, g_hist);
  }
  el_set(g_el, EL_EDITOR, "emacs");
  el_set(g_el, EL_PROMPT, prompt);
  el_wset(g_el, EL_GETCFN, readbyte);
  return true;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int quirn_editline(const char* p, char* buf, int cap, int* lost,
                                                                    int (*stop)(void), int (*wait)(int)) {
  *lost = 0;
  buf[0] = 0;
  if (!setup()) return -1;
  g_prompt = p ? p : "";
  g_stop = stop;
  g_wait = wait;
  int count = 0;
  const wchar_t* line = el_wgets(g_el, &count);
  if (!line) return count < 0 && stop && stop() ? -2 : -1;
  int n = 0;
  bool blank = true;
  for (int i = 0; i < count && line[i] != L'\n'; ++i) {
    char c = (char)(unsigned char)(line[i] & 0xff);
    if (n < cap) buf[n++] = c;
    else if (c != ' ' && c != '\t' && c != '\r') *lost = 1;
    if (c != ' ' && c != '\t') blank = false;
  }
  buf[n] = 0;
  if (!blank && g_hist) {
    HistEventW ev;
    wchar_t w[1024];
    int k = 0;
    for (int i = 0; i < count && line[i] != L'\n' && k < 1023; ++i) w[k++] = line[i];
    w[k] = 0;
    history_w(g_hist, &ev, H_ENTER, w);
  }
  return n;
}
