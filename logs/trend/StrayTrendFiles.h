#pragma once

// A download renames each trend log's parsed file into place before its rows are committed, and the
// commit comes only once every kind is stored: a kill or a failed commit in between leaves trend
// files that no row names, and a failed parse or store can leave parsed files behind. Both kinds of
// leftover lie in the data folder (gDataFolder) of the database at gDatabasePath.

// Removes every parsed file left behind and, when a store was under way and did not end (the data
// folder's mark says so), every trend file that no stored trend log's row names. The mark is taken
// away once that was done.
void RemoveStrayTrendFiles();

// Marks the data folder while a download stores its logs. When it goes, the store has ended: its
// commit made (committed() was called) takes the mark away; a commit undone also removes the trend
// files it left without rows.
class TrendStoreMark {
public:
    // Removes what an earlier store left behind, then sets the mark.
    TrendStoreMark();
    ~TrendStoreMark();
    TrendStoreMark(const TrendStoreMark &) = delete;
    TrendStoreMark &operator=(const TrendStoreMark &) = delete;
    void committed() { m_committed = true; }

private:
    bool m_committed = false;
};
