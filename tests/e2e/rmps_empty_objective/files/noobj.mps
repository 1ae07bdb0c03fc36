NAME          NOOBJ
ROWS
 L  R1
COLUMNS
    X         R1           1.0
RHS
    RHS       R1           4.0
ENDATA
