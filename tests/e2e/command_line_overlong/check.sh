# A command whose line was cut is not carried out: the file its cut name names keeps its
# text, and no file is made under a cut name.
[ "$(cat "$(printf 'a%.0s' $(seq 195))")" = old ] || { echo "the file of the cut SAVE name changed"; exit 1; }
for x in b d; do
  [ -z "$(ls | grep "^$x")" ] || { echo "a file was made under the cut name $x..."; exit 1; }
done
