#pragma once
#include <QByteArray>
#include <vector>

// The read commands that together read a whole instrument, by index 0..487; an empty entry is a
// free slot. Built once.
const std::vector<QByteArray> &ReadCommandTable();
