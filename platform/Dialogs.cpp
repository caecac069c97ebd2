#include "platform/Dialogs.h"

#include <QColorDialog>
#include <QEvent>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTimer>
#include <QQueue>
#include <QScreen>
#include <QPointer>
#include <QPushButton>
#include <cstdio>
#include <utility>

#include "core/FileAtName.h"
#include "core/FileErrorText.h"
#include "core/ResourceStrings.h"
#include "core/SaveTarget.h"
#include "core/ShownText.h"
#include "platform/AppFont.h"
#include "platform/TerminationSignals.h"

namespace {
struct State {
    bool scripted = qEnvironmentVariableIntValue("QM7T_SCRIPTED_DIALOGS") != 0;
    QQueue<QVariant> answers;
    QQueue<std::function<int(QDialog *)>> modalHandlers;
    QList<Dialogs::Shown> shown;
    QList<QPointer<QDialog>> open;  // the windows waiting for the user, innermost last
    QList<QPair<QPointer<QObject>, std::function<void()>>> afterAnswers;
};

State &state()
{
    static State s;
    return s;
}

QList<int> buttonResults(int buttons)
{
    switch (buttons) {
    case Dialogs::OkCancel: return {Dialogs::Ok, Dialogs::Cancel};
    case Dialogs::AbortRetryIgnore: return {Dialogs::Abort, Dialogs::Retry, Dialogs::Ignore};
    case Dialogs::YesNoCancel: return {Dialogs::Yes, Dialogs::No, Dialogs::Cancel};
    case Dialogs::YesNo: return {Dialogs::Yes, Dialogs::No};
    case Dialogs::RetryCancel: return {Dialogs::Retry, Dialogs::Cancel};
    default: return {Dialogs::Ok};
    }
}

// Once the session asked the program to end, no window waits for the user any more: the caller
// gets the answer that changes nothing, at once.
bool ending()
{
    return !state().scripted && TerminationSignals::pending();
}

// Shows the window until the user answers it, or until a close request ends it as cancelled.
// A box or dialog of the toolkit's draws in the program's faces, as its windows do: the toolkit's
// default face for a Japanese desktop may be a monospaced one.
void inProgramFaces(QWidget &dialog)
{
    if (!dialog.testAttribute(Qt::WA_SetFont))
        dialog.setFont(ToQFont(gAppFont));
}

int runModal(QDialog &dialog)
{
    inProgramFaces(dialog);
    state().open.append(&dialog);
    const int result = dialog.exec();
    state().open.removeAll(&dialog);
    if (state().open.isEmpty())
        for (auto &[context, fn] : std::exchange(state().afterAnswers, {}))
            if (context)
                QTimer::singleShot(0, context.data(), std::move(fn));
    return result;
}

// The answer of a box closed without a choice: the one that goes no further.
int safeAnswer(const QList<int> &results)
{
    for (int r : {Dialogs::Cancel, Dialogs::No, Dialogs::Abort})
        if (results.contains(r))
            return r;
    return results.first();
}

QVariant takeAnswer(const QVariant &fallback)
{
    State &s = state();
    return s.answers.isEmpty() ? fallback : s.answers.dequeue();
}

// The wait cursor tells that the program works; while a dialog waits for the user it is put away,
// and back once the dialog is answered.
class UsersTurn {
public:
    UsersTurn()
    {
        while (const QCursor *cursor = QGuiApplication::overrideCursor()) {
            m_lifted.append(*cursor);
            QGuiApplication::restoreOverrideCursor();
        }
    }
    ~UsersTurn()
    {
        while (!m_lifted.isEmpty())
            QGuiApplication::setOverrideCursor(m_lifted.takeLast());
    }
    UsersTurn(const UsersTurn &) = delete;
    UsersTurn &operator=(const UsersTurn &) = delete;

private:
    QList<QCursor> m_lifted;
};

void record(Dialogs::Shown shown)
{
    shown.waitCursor = QGuiApplication::overrideCursor() != nullptr;
    if (state().scripted && qEnvironmentVariableIntValue("QM7T_SCRIPTED_DIALOGS") != 0)
        std::fprintf(stderr, "dialog %s [%s] %s -> %s\n", qPrintable(shown.kind), qPrintable(shown.title),
                     qPrintable(shown.text), qPrintable(shown.answer.toString()));
    state().shown.append(std::move(shown));
}

// Qt's own buttons, so that their texts come in the interface language (platform/QtTranslations.h).
QMessageBox::StandardButton standardButton(int result)
{
    switch (result) {
    case Dialogs::Ok: return QMessageBox::Ok;
    case Dialogs::Cancel: return QMessageBox::Cancel;
    case Dialogs::Abort: return QMessageBox::Abort;
    case Dialogs::Retry: return QMessageBox::Retry;
    case Dialogs::Ignore: return QMessageBox::Ignore;
    case Dialogs::Yes: return QMessageBox::Yes;
    default: return QMessageBox::No;
    }
}

// The file a save to the chosen name writes, once the user has let it replace one found there: the
// end of the name's links as the question was answered. When the name leads to another file once it
// is answered (a link pointed elsewhere, another file put in its place), the question is asked
// again. The question is asked only of a file the save may replace: for any other, refused is set to
// why, at once. Empty when the user keeps the file or it is refused.
QString confirmedFile(const QString &name, QWidget *parent, QString *refused)
{
    for (FileAtName asked(name);;) {
        *refused = ReplaceRefusal(name);
        if (!refused->isEmpty())
            return QString();
        if (!asked.exists())
            return SaveTarget(name);
        const int answer = Dialogs::message(GetResText(5307), int(Dialogs::YesNo) + int(Dialogs::Question),
                                            GetResText(5308), parent);
        if (answer != Dialogs::Yes)
            return QString();
        const FileAtName now(name);
        if (now == asked)
            return now.target();
        asked = now;
    }
}

// Keeps a window in the middle of its screen: placed as it shows, and again when it takes its size
// while being shown (a message box does), before it appears.
class CentreOnScreen : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (window && (event->type() == QEvent::Show || (event->type() == QEvent::Resize && window->isVisible())))
            window->move(window->screen()->availableGeometry().center() - window->rect().center());
        return false;
    }
};
}  // namespace

int Dialogs::message(const QString &givenText, int style, const QString &givenTitle, QWidget *parent,
                     const QString &givenDetails)
{
    const UsersTurn turn;
    // A box without a title of its own shows the program's. A stored name of megabytes in a message
    // shows cut, as everywhere, so that the box can be laid out.
    const QString title = givenTitle.isEmpty() ? GetResText(5001) : ShownText(givenTitle);
    const QString text = ShownMessage(givenText);
    const QString details = ShownMessage(givenDetails);
    const QList<int> results = buttonResults(style & 7);
    const int defIndex = qBound(0, (style & 0x300) >> 8, int(results.size()) - 1);
    int answer = results.at(defIndex);
    if (state().scripted) {
        answer = takeAnswer(answer).toInt();
    } else if (ending()) {
        answer = safeAnswer(results);
    } else {
        // Over a window not shown yet (the start's messages) the box stands in the middle of the screen.
        const bool onScreen = !parent || !parent->window()->isVisible();
        QMessageBox box(onScreen ? nullptr : parent);
        inProgramFaces(box);  // before the title's width is measured
        CentreOnScreen centre;
        if (onScreen)
            box.installEventFilter(&centre);
        box.setText(text);
        box.setDetailedText(details);
        box.setWindowTitle(title);
        switch (style & 0x70) {
        case Critical: box.setIcon(QMessageBox::Critical); break;
        case Question: box.setIcon(QMessageBox::Question); break;
        case Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Information: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        QList<QPushButton *> buttons;
        for (int r : results)
            buttons.append(box.addButton(standardButton(r)));
        // A box is as wide as its text: a long title would leave the title bar with its middle cut
        // out. Room for the title in a bold face and the title bar's own buttons.
        if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
            QFont titleFont = box.font();
            titleFont.setBold(true);
            const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title) * 5 / 4 + 140;
            grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                          0, 1, grid->columnCount());
        }
        box.setDefaultButton(buttons.at(defIndex));
        if (results.contains(Cancel))
            box.setEscapeButton(buttons.at(results.indexOf(Cancel)));
        runModal(box);
        const int idx = buttons.indexOf(static_cast<QPushButton *>(box.clickedButton()));
        answer = idx >= 0 ? results.at(idx) : safeAnswer(results);
    }
    Shown shown{QStringLiteral("message"), title, text, style, answer, QString()};
    shown.details = details;
    record(std::move(shown));
    return answer;
}

QString Dialogs::saveFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter,
                              int *filterIndex)
{
    // A file the save may not replace is said at once, and the choice is the user's again.
    for (QString from = dir;;) {
        const QString chosen = chosenSaveName(parent, title, from, filter, filterIndex);
        if (chosen.isEmpty())
            return chosen;
        QString refused;
        const QString confirmed = confirmedFile(chosen, parent, &refused);
        if (refused.isEmpty())
            return confirmed;
        message(refused, int(OkOnly) + int(Critical), GetResText(5001), parent);
        from = chosen;
    }
}

QString Dialogs::chosenSaveName(QWidget *parent, const QString &title, const QString &dir, const QString &filter,
                                int *filterIndex)
{
    const UsersTurn turn;
    QString answer;
    int index = 0;
    if (state().scripted) {
        const QVariant scripted = takeAnswer(QString());
        if (scripted.metaType() == QMetaType::fromType<QVariantList>()) {
            const QVariantList pair = scripted.toList();
            answer = pair.value(0).toString();
            index = pair.value(1).toInt();
        } else {
            answer = scripted.toString();
        }
    } else if (!ending()) {
        const QStringList filters = filter.split(QStringLiteral(";;"));
        QFileDialog dialog(parent, title, dir, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // the program asks itself, about the file it will write
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectNameFilter(filters.value(0));
        if (runModal(dialog) == QDialog::Accepted) {
            answer = dialog.selectedFiles().value(0);
            index = qMax(0, int(filters.indexOf(dialog.selectedNameFilter())));
        }
    }
    if (filterIndex)
        *filterIndex = index;
    record({QStringLiteral("save"), title, filter, 0, answer, dir});
    return answer;
}

QString Dialogs::filterList(const QString &pairs)
{
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        if (description.isEmpty())
            continue;
        const QString pattern = parts[i + 1].trimmed();
        filters << (description.contains(pattern) ? description : description + QStringLiteral(" (") + pattern + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString Dialogs::openFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter)
{
    const UsersTurn turn;
    QString answer;
    if (state().scripted) {
        answer = takeAnswer(QString()).toString();
    } else if (!ending()) {
        QFileDialog dialog(parent, title, dir, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (runModal(dialog) == QDialog::Accepted)
            answer = dialog.selectedFiles().value(0);
    }
    record({QStringLiteral("open"), title, filter, 0, answer, dir});
    return answer;
}

bool Dialogs::font(QWidget *parent, QFont &font)
{
    const UsersTurn turn;
    bool ok = false;
    if (state().scripted) {
        const QVariant a = takeAnswer(QVariant());
        ok = a.canConvert<QFont>() && a.isValid();
        if (ok)
            font = a.value<QFont>();
    } else if (!ending()) {
        QFontDialog dialog(parent);
        dialog.setCurrentFont(font);
        ok = runModal(dialog) == QDialog::Accepted;
        if (ok)
            font = dialog.selectedFont();
    }
    record({QStringLiteral("font"), QString(), font.family(), 0, ok, QString()});
    return ok;
}

bool Dialogs::color(QWidget *parent, QColor &color)
{
    const UsersTurn turn;
    bool ok = false;
    if (state().scripted) {
        const QVariant a = takeAnswer(QVariant());
        ok = a.canConvert<QColor>() && a.isValid();
        if (ok)
            color = a.value<QColor>();
    } else if (!ending()) {
        QColorDialog dialog(parent);
        dialog.setCurrentColor(color);
        ok = runModal(dialog) == QDialog::Accepted && dialog.selectedColor().isValid();
        if (ok)
            color = dialog.selectedColor();
    }
    record({QStringLiteral("color"), QString(), color.name(), 0, ok, QString()});
    return ok;
}

int Dialogs::exec(QDialog *dialog)
{
    const UsersTurn turn;
    int result = QDialog::Rejected;
    if (state().scripted) {
        dialog->show();
        if (!state().modalHandlers.isEmpty())
            result = state().modalHandlers.dequeue()(dialog);
        else
            result = takeAnswer(int(QDialog::Rejected)).toInt();
        dialog->done(result);
    } else if (ending()) {
        dialog->reject();
    } else {
        result = runModal(*dialog);
    }
    record({QStringLiteral("modal"), dialog->windowTitle(), dialog->objectName(), 0, result, QString()});
    return result;
}

void Dialogs::setScripted(bool on) { state().scripted = on; }
bool Dialogs::scripted() { return state().scripted; }
void Dialogs::queueAnswer(const QVariant &answer) { state().answers.enqueue(answer); }
void Dialogs::clearAnswers()
{
    state().answers.clear();
    state().modalHandlers.clear();
}
void Dialogs::onNextModal(std::function<int(QDialog *)> fn) { state().modalHandlers.enqueue(std::move(fn)); }
QList<Dialogs::Shown> Dialogs::shown() { return state().shown; }
int Dialogs::openCount() { return int(state().open.size()); }

void Dialogs::afterAnswers(QObject *context, std::function<void()> fn)
{
    if (state().open.isEmpty())
        QTimer::singleShot(0, context, std::move(fn));
    else
        state().afterAnswers.append({context, std::move(fn)});
}

void Dialogs::closeAll()
{
    // The innermost first, each as if cancelled; its caller goes on with that answer.
    const QList<QPointer<QDialog>> open = state().open;
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        if (*it)
            (*it)->reject();
}
void Dialogs::clearShown() { state().shown.clear(); }
