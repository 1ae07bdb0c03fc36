# the text after the solve is the text before it, byte for byte
cmp before.txt after.txt && [ "$(wc -c <before.txt)" -gt 2000000 ]
