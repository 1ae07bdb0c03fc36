# Targets no writer may write: a read-only file, a directory; and symbolic links that are
# written through. (Devices and pipes, which are written as they are: tests/file_targets.sh.)
printf 'old\n' > ro.txt && chmod 444 ro.txt
chmod 444 QUIRN.CNF
mkdir sub
for t in save mps mpi div text; do printf 'old\n' > "$t.real"; ln -s "$t.real" "$t.link"; done
ln -s nowhere/missing.txt dangling.link
