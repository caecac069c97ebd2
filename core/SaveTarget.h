#pragma once
#include <QString>

// The file a save to path writes: the end of its chain of symbolic links, so that a save through a
// link writes its target and leaves the link a link, as QSaveFile does. The path itself when it is
// no link, or a loop (a chain too long to follow), which every save refuses (ReplaceRefusal).
QString SaveTarget(const QString &path);
