#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QDialog;
class QObject;
class QWidget;

// Every message box, file, font and colour dialog and modal window of the program goes through here,
// so that tests can script the answers and see what was shown. Scripted mode never blocks: a dialog
// with no queued answer takes its default (OK / the default button / cancel for file dialogs).
// The environment variable QM7T_SCRIPTED_DIALOGS=1 turns scripted mode on for a whole program run,
// and each shown dialog is then also written to standard error.
// A close request of the session (platform/TerminationSignals.h) ends every window waiting for the
// user as cancelled, and from then on every dialog takes that answer at once without showing: the
// code that asked goes on and returns before the program closes.
class Dialogs {
public:
    // Buttons, icons and results with the original's numbers.
    enum Buttons { OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
    enum Icon { NoIcon = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
    enum DefaultButton { Default1 = 0, Default2 = 256, Default3 = 512 };
    enum Result { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

    struct Shown {
        QString kind;   // "message", "save", "open", "font", "color", "modal"
        QString title;
        QString text;   // message text, or the file filter / window name
        int style = 0;  // buttons + icon + default for messages
        QVariant answer;
        QString dir;    // the file or folder a file dialog proposed
        bool waitCursor = false;      // the wait cursor was up while it was shown
        QString details = QString();  // a message's details area
    };

    // style = Buttons + Icon + DefaultButton, as the original's message box.
    // An empty title shows the program's title. Details, when given, are kept out of the text in an
    // area the user opens (a long list).
    static int message(const QString &text, int style = OkOnly, const QString &title = QString(),
                       QWidget *parent = nullptr, const QString &details = QString());
    // A save dialog. Where a file is found at the chosen name, the program asks "File Found. Over
    // Write OK?" about the file the name leads to, and asks again when it leads to another once
    // answered; but a file the save may not replace (one the user may not write, a pipe, nothing in a
    // folder the user may not write) is said at once, as its save would say it, and the dialog
    // shows again. Returns the file to write, resolved once the user confirmed it: the end of the name's
    // links (SaveTarget), so that the save writes the file the user confirmed; empty when cancelled or
    // answered No. filterIndex receives the position of the chosen filter in the ";;" list. A scripted
    // answer is the file name (first filter) or a list of the file name and the filter's position.
    static QString saveFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter,
                                int *filterIndex = nullptr);
    // A filter list of the original's form, "description|pattern|description|pattern", in the
    // dialog's ";;" form; a pair without a description is dropped.
    static QString filterList(const QString &pairs);
    static QString openFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter);
    // Returns false when cancelled.
    static bool font(QWidget *parent, QFont &font);
    static bool color(QWidget *parent, QColor &color);
    // Shows a modal window; returns its result code.
    static int exec(QDialog *dialog);

    // Scripting for tests.
    static void setScripted(bool on);
    static bool scripted();
    static void queueAnswer(const QVariant &answer);  // int result, file name, QFont, QColor, dialog code
    static void clearAnswers();
    // In scripted mode the next modal window is handed to fn (shown, not blocking); fn's return
    // value is the window's result.
    static void onNextModal(std::function<int(QDialog *)> fn);
    static QList<Shown> shown();
    static void clearShown();

    // The windows shown now that wait for the user.
    static int openCount();
    // fn runs once no window waits for the user any more, behind the code that acted on the last
    // answer (queued on context); at once, queued so, when none waits now.
    static void afterAnswers(QObject *context, std::function<void()> fn);
    // Ends each of them as cancelled (a message box takes its Cancel, No, Abort or OK).
    static void closeAll();

private:
    // The save dialog alone: the name chosen, empty when cancelled.
    static QString chosenSaveName(QWidget *parent, const QString &title, const QString &dir, const QString &filter,
                                  int *filterIndex);
};
