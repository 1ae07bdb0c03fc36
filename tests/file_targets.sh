#!/usr/bin/env bash
# Every command that writes a file (SAVE, DIV, SMPS, SMPI, FREEZE, @TEXT of values and of
# @WRITE), against every kind of target, once as the user running the test and, when that is
# the superuser, once more as an unprivileged user. A regular file with one name in a
# directory that may be written is replaced whole; one that cannot be replaced so (a
# directory that may not be written, several names, another owner) is written in place, its
# names, owner and type kept; a device or a pipe is written as it is; a symbolic link keeps
# linking and its target gets the text; a write that fails leaves the old text. Directories,
# files that may not be written and loops of links are refused and left as they are. No
# scratch file stays behind. Usage: file_targets.sh QUIRN-BINARY (KEEP=1 keeps the scratch directory)
set -u
bin="$(realpath "$1")"
scratch="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || { chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"; }' EXIT
chmod 755 "$scratch"
cd "$scratch" || exit 1
failures=0
fail() { echo "FAIL [$who $kind $w]: $*"; failures=$((failures + 1)); }

mknod probe c 1 3 2>/dev/null && havedev=1 || havedev=0
rm -f probe

# The model: 150 rows, so that what SAVE, DIV, SMPS and SMPI write is larger than the 3 KB a
# process may write in the case of the failing write.
{
  echo 'MODEL:'
  echo 'MAX = 2*X1 + X2;'
  echo 'X1 + X2 <= 4;'
  for i in $(seq 1 150); do echo "X1 + X2 + Y$i <= 10;"; done
} > model.txt
oldtext='! QUIRN Custom Configuration Data:
LINLEN= 76'

# The file each writer writes, the commands that have it written, and the text it must hold.
target() { if [ "$1" = freeze ]; then echo QUIRN.CNF; else echo "$1.txt"; fi; }
commands() {
  case $1 in
    save) echo 'SAVE save.txt' ;;
    div) printf 'DIV div.txt\nLOOK ALL\nRVRT\n' ;;
    smps) echo 'SMPS smps.txt' ;;
    smpi) echo 'SMPI smpi.txt' ;;
    freeze) printf 'SET LINLEN 80\nFREEZE\n' ;;
    text) echo "@TEXT('text.txt') = X1;" ;;
    write) echo "@TEXT('write.txt') = @WRITE('WRITTEN BY WRITE', @NEWLINE(1));" ;;
  esac
}
marker() {
  case $1 in
    save | div) echo 'X1 + X2 <= 4' ;;
    smps) echo 'ROWS' ;;
    smpi) echo 'BRESK-MPI' ;;
    freeze) echo 'LINLEN= *80' ;;
    text) echo '^ *4' ;;
    write) echo 'WRITTEN BY WRITE' ;;
  esac
}
# The session of one kind of target: the writers named write their files.
script() {
  local w data=""
  cat model.txt
  echo END
  for w in "$@"; do case $w in save | div | smps | smpi | freeze) commands "$w" ;; esac; done
  for w in "$@"; do case $w in text | write) data+="$(commands "$w")"$'\n' ;; esac; done
  [ -n "$data" ] && printf 'MODEL:\nMAX = 2*X1 + X2;\nX1 + X2 <= 4;\nDATA:\n%sENDDATA\nEND\nTERSE\nGO\n' "$data"
  echo QUIT
}

# Kinds of target and what each writer must do with it: ok (written), refused (message, the
# target as it was), failed (message after a write failed, the target as it was), - (not
# tried: the configuration file is read at start, and a pipe or an endless device would hold
# the start).
#            save    div     smps    smpi    freeze  text    write
table='
new          ok      ok      ok      ok      ok      ok      ok
file         ok      ok      ok      ok      ok      ok      ok
symlink      ok      ok      ok      ok      ok      ok      ok
dangling     ok      ok      ok      ok      ok      ok      ok
hardlink     ok      ok      ok      ok      ok      ok      ok
rodir        ok      ok      ok      ok      ok      ok      ok
foreign      ok      ok      ok      ok      ok      ok      ok
nulldev      ok      ok      ok      ok      ok      ok      ok
fulldev      failed  failed  failed  failed  -       failed  failed
fifo         ok      ok      ok      ok      -       ok      ok
directory    refused refused refused refused refused refused refused
readonly     refused refused refused refused refused refused refused
loop         refused refused refused refused refused refused refused
inplacefail  failed  failed  failed  failed  -       -       -
'
writers=(save div smps smpi freeze text write)

# Makes writer $w's target $t of the kind in directory $d. The files of the session's user
# $who are made by the superuser and given to that user; foreign files go to the other of
# the superuser and nobody.
maketarget() {
  case $kind in
    new) ;;
    file | hardlink | rodir | foreign | readonly) printf '%s\n' "$oldtext" > "$d/$t" ;;
    symlink) printf '%s\n' "$oldtext" > "$d/$w.real"; ln -s "$w.real" "$d/$t" ;;
    dangling) ln -s "sub/$w.made" "$d/$t"; mkdir -p "$d/sub" ;;
    nulldev) mknod -m 666 "$d/$t" c 1 3 ;;
    fulldev) mknod -m 666 "$d/$t" c 1 7 ;;
    fifo) mkfifo -m 666 "$d/$t" ;;
    directory) mkdir "$d/$t" ;;
    loop) ln -s "$t" "$d/$w.loop"; ln -s "$w.loop" "$d/$t" ;;
    inplacefail) for _ in {1..60}; do echo '! the old text, kept when a write fails'; done > "$d/$t" ;;
  esac
  case $kind in hardlink | inplacefail) ln "$d/$t" "$d/$w.other" ;; esac
  [ "$kind" = readonly ] && chmod 444 "$d/$t"
  [ "$kind" = foreign ] && chmod 666 "$d/$t"
  true
}

# Checks writer $w's target $t after the session; expect is ok, refused or failed.
checktarget() {
  local expect=$1 m f="$d/$t" now
  m="$(marker "$w")"
  case $kind in symlink) f="$d/$w.real" ;; dangling) f="$d/sub/$w.made" ;; fifo) f="$d/$w.got" ;; esac
  now="$(stat -c '%U %i %s %F' "$d/$t" 2>/dev/null)"
  if [ "$expect" = ok ]; then
    case $kind in
      nulldev) [ -c "$d/$t" ] || fail "the device was replaced" ;;
      fifo) [ -p "$d/$t" ] || fail "the pipe was replaced"
        grep -q -e "$m" "$f" || fail "the pipe's reader did not get the text" ;;
      *) grep -q -e "$m" "$f" 2>/dev/null || fail "the file does not hold the new text"
        grep -q 'LINLEN= 76' "$f" 2>/dev/null && fail "the old text is still there" ;;
    esac
    case $kind in
      symlink | dangling) [ -L "$d/$t" ] || fail "the link was replaced" ;;
      hardlink) [ "$d/$t" -ef "$d/$w.other" ] || fail "the names no longer name one file" ;;
      foreign) [ "${now%% *}" = "${before[$w]%% *}" ] || fail "the file's owner changed: ${before[$w]} -> $now" ;;
    esac
  else
    [ "$now" = "${before[$w]}" ] || fail "the target changed: ${before[$w]} -> $now"
    if [ -f "$d/$t" ] && [ ! -L "$d/$t" ]; then
      case $kind in
        inplacefail) grep -q -v 'the old text' "$d/$t" && fail "the old text was not kept"
          [ "$d/$t" -ef "$d/$w.other" ] || fail "the names no longer name one file" ;;
        *) [ "$(<"$d/$t")" = "$oldtext" ] || fail "the old text was not kept" ;;
      esac
    fi
    [ "$kind" = directory ] && [ -n "$(ls -A "$d/$t")" ] && fail "something was written in the directory"
  fi
}

# Runs the session of one kind of target as user $who, every writer the table names for it
# writing its own target.
runkind() {
  local run=() ws=() i errors=0 readers=()
  declare -gA before=()
  [ "$who" = nobody ] && run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  d="$scratch/$who.$kind"
  mkdir "$d"
  for i in "${!writers[@]}"; do
    w=${writers[$i]}
    [ "${ex[$i]}" = - ] && continue
    [ "${ex[$i]}" = ok ] || errors=$((errors + 1))
    ws+=("$w")
    t="$(target "$w")"
    maketarget
  done
  chown -R -h "$who" "$d"
  for w in "${ws[@]}"; do
    t="$(target "$w")"
    if [ "$kind" = foreign ]; then
      if [ "$who" = root ]; then chown nobody "$d/$t"; else chown root "$d/$t"; fi
    fi
    before[$w]="$(stat -c '%U %i %s %F' "$d/$t" 2>/dev/null)"
  done
  [ "$kind" = rodir ] && chmod a-w "$d"
  if [ "$kind" = fifo ]; then
    for w in "${ws[@]}"; do
      timeout 20 cat "$d/$(target "$w")" > "$d.$w.got" &
      readers+=($!)
    done
  fi
  out="$d.out"
  script "${ws[@]}" > "$d.in"
  local limit=unlimited
  [ "$kind" = inplacefail ] && limit=3
  (cd "$d" && ulimit -f "$limit" && exec timeout 60 "${run[@]}" "$bin" < "$d.in") 2>&1 | cat > "$out"
  local rc=${PIPESTATUS[0]}
  [ ${#readers[@]} -gt 0 ] && wait "${readers[@]}"
  [ "$kind" = fifo ] && for w in "${ws[@]}"; do mv "$d.$w.got" "$d/$w.got" 2>/dev/null; done
  chmod u+w "$d"
  w="${ws[*]}"
  [ "$rc" -eq 0 ] || fail "exit status $rc"
  # beside each writer's own message: one for the output operations left undone when an
  # output file was refused, and one when the configuration file read at start is a directory
  case " ${ex[*]:5:2} " in *' refused '*) errors=$((errors + 1)) ;; esac
  [ "$kind" = directory ] && errors=$((errors + 1))
  local n
  n="$(grep -c 'Error Code' "$out")"
  [ "$n" -eq "$errors" ] || fail "$n errors reported where $errors were due"
  for i in "${!writers[@]}"; do
    w=${writers[$i]}
    [ "${ex[$i]}" = - ] && continue
    t="$(target "$w")"
    checktarget "${ex[$i]}"
    cases=$((cases + 1))
  done
  local left
  left="$(ls -A "$d" | grep '^\.')"
  [ -z "$left" ] || fail "scratch files left: $left"
}

users=("$(id -un)")
if [ "$(id -u)" -eq 0 ]; then
  # (only where nobody can reach the program: a build under a private folder is out of reach)
  if id nobody >/dev/null 2>&1 && getent group nogroup >/dev/null &&
     setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$bin" 2>/dev/null; then
    users+=(nobody)
  else
    echo "the unprivileged half is skipped: nobody cannot run $bin"
  fi
fi
cases=0
for who in "${users[@]}"; do
  while read -r kind expects; do
    [ -n "$kind" ] || continue
    case $kind in nulldev | fulldev) [ $havedev = 1 ] || continue ;; esac
    # a file of another owner means something only when the superuser makes it
    case $kind in foreign) [ "$(id -u)" -eq 0 ] || continue ;; esac
    read -r -a ex <<<"$expects"
    runkind
  done <<<"$table"
done
[ "$failures" -eq 0 ] || { echo "$failures failures in $cases cases"; exit 1; }
echo "ok: $cases cases (${users[*]})"
