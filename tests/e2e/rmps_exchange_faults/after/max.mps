* The objective is maximised (OBJSENSE MAX).
* Column OBJCONST, fixed at 1, carries the objective's constant as its cost.
NAME          FREE
OBJSENSE
  MAX
ROWS
  N 1
  L 2
COLUMNS
  X 2 1
  OBJCONST 1 7
RHS
  RHS 2 3
BOUNDS
  FX BND OBJCONST 1
ENDATA
