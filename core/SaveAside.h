#pragma once
#include <QFile>
#include <QString>

class SaveJournal;

// Where a save puts its new contents together before they take the old file's place: the file's own
// folder when the process may make files there (the new file is then renamed over the old one) or
// there is no old file; otherwise, as a folder the user may not write may still hold a file the user may write, beside the
// program's own files or in the user's temporary folder, whichever the process may write and has room
// for at least size bytes (the first of them when neither has), and the contents are then written into
// the old file in place. The copy of the old bytes an in-place save keeps lies there as well.
QString AsideFolder(const QString &target, qint64 size);

// Six letters and digits at random, the ending of a name a save makes.
QString UniqueNameEnding();

// The file the new contents of target are written to: "<name>.XXXXXX" (six letters and digits) in
// AsideFolder, the old file's size taken as the room they need, made new and open for writing. The
// journal's note names it before it is made, so that a crash never leaves it unnoted. Not open when it
// could not be made (error() says why). Removed with the object unless kept.
class AsideFile : public QFile {
public:
    AsideFile(const QString &target, SaveJournal &journal);
    ~AsideFile() override;
    AsideFile(const AsideFile &) = delete;
    AsideFile &operator=(const AsideFile &) = delete;

    void keep() { m_kept = true; }

private:
    bool m_made = false;
    bool m_kept = false;
};
