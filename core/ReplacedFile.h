#pragma once
#include <QString>

// A file written aside and then renamed over an older one takes the older one's owner (where the
// process may give it) and mode, so that a private file stays private after a save. fd is the new
// file, open; replaced is the path of the file it is to replace, links already followed (a link
// there is itself replaced, and a new file takes what one created at that name would get).
void TakeReplacedAttributes(int fd, const QString &replaced);
