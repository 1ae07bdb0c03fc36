# A linear model whose text (2.5 MB) and code are large enough to be packed while the library
# solves it: 6,000 rows of 20 columns each, every column in the objective.
awk 'BEGIN {
  print "NAME          PACKED"; print "ROWS"; print " N  COST"
  for (i = 1; i <= 6000; i++) printf " L  R%d\n", i
  print "COLUMNS"
  for (j = 1; j <= 120000; j++) printf "    X%-8d  COST  %d  R%d  1\n", j, -(j % 13 + 1), int((j - 1) / 20) + 1
  print "RHS"
  for (i = 1; i <= 6000; i++) printf "    RHS  R%d  %d\n", i, i % 7 + 1
  print "ENDATA"
}' >big.mps
