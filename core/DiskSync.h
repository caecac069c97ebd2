#pragma once
#include <QStringList>

// Puts on the disk whatever was written into the file systems that hold these folders, so that it
// survives a power cut. A folder that does not exist (or a file in its place) holds nothing to put
// there and is passed over.
// False and the reason when a file system reports that its data could not be written.
bool SyncFolders(const QStringList &folders, QString *error = nullptr);

// Puts the file's bytes on the disk, gives it the name to (replacing a file of that name unless
// replace is false: then a file there fails the rename) and puts that name on the disk too, so that
// after a power cut the name never stands for less than was written. False and the reason when a
// step fails, naming the file named (to when empty): the one the user knows, where the caller renames
// a file of its own; a failed rename leaves the file under from.
bool SyncedRename(const QString &from, const QString &to, QString *error = nullptr, bool replace = true,
                  const QString &named = QString());

// While one lives, SyncedRename renames at once and leaves the syncs to it: a store that puts many
// files in place before one commit syncs them all at its end, each file and each folder once, in
// place of two syncs a file on the way. One at a time.
class GatheredSyncs {
public:
    GatheredSyncs();
    ~GatheredSyncs();
    GatheredSyncs(const GatheredSyncs &) = delete;
    GatheredSyncs &operator=(const GatheredSyncs &) = delete;
    // Puts the files renamed so far, and their names, on the disk. A file gone meanwhile (its store
    // was undone) is passed over. False and the reason when a sync fails.
    bool sync(QString *error = nullptr);

private:
    friend bool SyncedRename(const QString &, const QString &, QString *, bool, const QString &);
    QStringList m_files;
    QStringList m_folders;
};
