#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

// A note, in the program's folder, of a save that writes a file's new bytes into the file itself: the
// file, where its new bytes lie whole and where its old ones are kept, with their sizes and digests.
// A crash while the file takes its new bytes leaves the note, and the next start puts the file right
// (FinishCutOffSaves). Where the program's folder takes no note the save goes on without one, the old
// bytes still kept beside the new ones.
class SaveJournal {
public:
    // The note goes with the object, unless kept: a crash leaves it for the next start.
    SaveJournal() = default;
    ~SaveJournal() { end(); }
    SaveJournal(const SaveJournal &) = delete;
    SaveJournal &operator=(const SaveJournal &) = delete;

    // Notes a save to target whose new bytes are being written to fresh, before anything is written:
    // a crash before the file is touched leaves fresh, which the next start removes. False where no
    // note could be made; the save goes on without one.
    bool begin(const QString &target, const QString &fresh);
    // The file (as found: st) is about to take the new bytes in place: the note names it, the new
    // bytes lying whole in fresh, and earlier, the copy of its old ones (made after the note, so that
    // a crash never leaves it unnoted; empty where the file cannot be read). The note is begun here
    // where it was not yet; false where none could be made.
    bool inPlace(const QString &target, const struct stat &st, const QString &fresh, const QByteArray &bytes,
                 const QString &earlier, const QByteArray &old);
    bool active() const { return !m_note.isEmpty(); }
    // The file holds the bytes it is to keep, and the copies are gone (the old bytes' before the new
    // ones': a note whose new bytes are gone tells a file that holds them): the note goes.
    void end();
    // The file holds neither its old bytes nor its new ones: the note stays for the next start.
    void keep() { m_note.clear(); }

private:
    // The note's text made the note, in one step where there is one already.
    bool write(const QByteArray &text);

    QByteArray m_note;
};

// Puts right every save the notes in folder tell of: a file whose new bytes lie whole beside it takes
// them, else one whose old bytes do takes those back; the copies and the note are then removed. One
// line for each file, in the interface language, saying what was done to it.
QStringList FinishCutOffSaves(const QString &folder);
