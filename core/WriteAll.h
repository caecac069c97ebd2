#pragma once
#include <QtGlobal>

// Writes the bytes to the descriptor, again after an interrupted call, until all are taken or a call
// fails; errno then says why (ENOSPC when a call took nothing). How many bytes were written.
qsizetype WriteAll(int fd, const char *data, qsizetype size);
