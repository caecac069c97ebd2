#pragma once
#include <QString>

// A download renames each trend log's parsed file into place before its rows are committed, and the
// commit comes only once every kind is stored: a kill or a failed commit in between leaves trend
// files that no row names, and a failed parse or store can leave parsed files behind. Both kinds of
// leftover lie in the data folder (gDataFolder) of the database at gDatabasePath. The mark of a
// store names each trend file it put where none lay: only those are ever removed, never a file an
// earlier store put in place (its rows may lie in a database that was moved aside or restored).

// Removes every parsed file left behind and, when a store was under way and did not end (the data
// folder's mark says so), every trend file the mark names that no stored trend log's row names; a
// line that names anything but a ".Dat" file of a "yy/mm" folder of the data folder is passed over.
// Each file the store set aside goes back to its place, or goes (see SetTrendFileAside). The mark is
// taken away once that was done. A store that was killed in its commit keeps its files when the
// database at gDatabasePath is no longer the file it committed to (its rows may have landed in the one
// moved aside); in the same file the rows tell, as for a store killed before its commit.
void RemoveStrayTrendFiles();

// Before a trend file is put in place at path: while a store is under way and no file lies there,
// the mark names it. False, with the reason, when the mark cannot take it.
bool NoteNewTrendFile(const QString &path, QString *error);

// A stored log's trend file that a store replaces by a longer one is first set aside beside it, so
// that a store that does not commit gets it back: at the store's end or, after a kill, at the next
// start (when the log's row counts the records of the file set aside, not those of the new one). The
// mark names it; without a store under way (no mark) the record's own commit decides.
bool SetTrendFileAside(const QString &path, QString *error);
// The record's store committed: the file set aside goes, unless the store under way decides later.
void DropTrendFileSetAside(const QString &path);
// The record's store failed: the file set aside takes its place again.
bool PutTrendFileBack(const QString &path, QString *error);

// A stored log's trend file at path that a store replaces in place by the instrument's records, once
// its copy kept (see KeepReplacedTrendFile) is named, before it is made; kept is empty when no file
// lies at path. The store is all or nothing, its files too: one that does not commit, at its end or
// after a kill before its commit, puts the copy back at path, or leaves no file where none lay. The
// mark names them; without a store under way (no mark) nothing is to be undone.
bool NoteReplacedTrendFile(const QString &path, const QString &kept, QString *error);

// Marks the data folder while a download stores its logs. When it goes, the store has ended: its
// commit made (committed() was called) takes the mark away and the files set aside; a commit undone
// also removes the trend files it put in place and puts back those set aside or replaced.
class TrendStoreMark {
public:
    // Removes what an earlier store left behind, then sets the mark.
    TrendStoreMark();
    ~TrendStoreMark();
    TrendStoreMark(const TrendStoreMark &) = delete;
    TrendStoreMark &operator=(const TrendStoreMark &) = delete;
    // The commit begins: a kill from now on may leave the rows stored. False, with the reason, when
    // the mark cannot say so: after a kill that commit could not be told from one undone, and its
    // files would be taken back under its rows, so it is not made.
    bool committing(QString *error);
    void committed() { m_committed = true; }

private:
    bool m_committed = false;
};
