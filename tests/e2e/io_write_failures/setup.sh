# A node for a full device made here: it opens, and every write to it fails with the disk
# full; each command reports the failure.
mknod full c 1 7
