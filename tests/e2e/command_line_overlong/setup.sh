# Files named by the first 200 characters of each over-long command line.
printf 'old\n' > "$(printf 'a%.0s' $(seq 195))"
printf 'QUIT\n' > "$(printf 'c%.0s' $(seq 195))"
