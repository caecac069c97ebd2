// A user's first look at a program that holds no logs at all: every page of the main window, opened
// through its menu button, and every control enabled there clicked as a user clicks it, the windows
// they open too, in both interface languages. Nothing may crash, warn or show a table without its
// heading; what asks for a file is answered once with a file of a fresh folder, where the file must
// then be; the program then ends and leaves no lock. A build with -fsanitize=address,undefined runs
// it as it stands; QM7T_CRAWL_LIST=1 lists the actions, QM7T_CRAWL_SHOTS=<folder> keeps each page's
// picture and the printout.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/QmGrid.h"
#include "support/InterfaceLanguage.h"

namespace {
// The menu buttons of the pages the database feeds, and what they open.
const QList<int> kPages{0, 1, 2, 3, 4, 6};
// How deep windows opened from windows are followed.
constexpr int kDeepest = 3;

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
void noteWarning(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // the offscreen platform's own word on a window brought to the front
    if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith(QStringLiteral("This plugin does not support")))
        g_warnings << text;
    g_previous(type, context, text);
}

// Where a control lies, for the report: its window's and its own names.
QString place(const QWidget *w)
{
    QString out = w->objectName();
    if (!w->isWindow())
        out = w->window()->objectName() + u'.' + out;
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        out += QStringLiteral(" \"%1\"").arg(b->text());
    return out;
}

class Crawl {
public:
    explicit Crawl(const QString &folder) : m_folder(folder) {}
    QStringList faults;
    QStringList clicked;
    QStringList written;

    // Push buttons first (the boxes and options may disable them), then the rest; controls that a
    // click enabled are taken in further rounds.
    void walk(QWidget *root, int depth)
    {
        QSet<QWidget *> done;
        for (bool more = true; more;) {
            more = false;
            for (bool pushButtons : {true, false})
                for (QWidget *c : root->findChildren<QWidget *>()) {
                    if (done.contains(c) || !isUsable(c, root) || bool(qobject_cast<QPushButton *>(c)) != pushButtons)
                        continue;
                    done.insert(c);
                    more = true;
                    if (auto *b = qobject_cast<QAbstractButton *>(c))
                        press(b, depth);
                    else if (auto *combo = qobject_cast<QComboBox *>(c))
                        chooseSome(combo, depth);
                    else if (auto *view = qobject_cast<QAbstractItemView *>(c); view && (qobject_cast<QTreeWidget *>(c) || qobject_cast<QmGrid *>(c)))
                        clickEach(view, depth);
                }
        }
    }

    // What every visible table of the window shows: its heading row.
    void lookAtTables(QWidget *root, const QString &after)
    {
        for (const QmGrid *g : root->findChildren<QmGrid *>()) {
            if (!g->isVisible() || g->cols() == 0)
                continue;
            bool heading = false;
            for (int c = 0; c < g->cols() && !heading; ++c)
                heading = !g->textMatrix(0, c).trimmed().isEmpty();
            if (!heading)
                faults << QStringLiteral("%1 after %2: %3x%4 without a heading").arg(place(g), after).arg(g->rows()).arg(g->cols());
        }
    }

private:
    bool isUsable(QWidget *c, QWidget *root) const
    {
        if (!c->isVisibleTo(root) || !c->isEnabled() || !c->isVisible())
            return false;
        // the program's end and the menu column are the test's own steps
        return !c->objectName().startsWith(QStringLiteral("cmdInst"));
    }

    // Each click's windows: a printer choice takes the PDF entry, any other window is walked in
    // turn and then closed.
    void handleWindows(int depth)
    {
        for (int i = 0; i < 4; ++i)
            Dialogs::onNextModal([this, depth](QDialog *d) {
                auto *printers = d->findChild<QComboBox *>(QStringLiteral("cmbList"));
                if (printers && printers->findText(Printers::PdfDeviceName(Printers::pdfFile())) >= 0) {
                    printers->setCurrentIndex(printers->findText(Printers::PdfDeviceName(Printers::pdfFile())));
                    return int(QDialog::Accepted);
                }
                lookAtTables(d, d->objectName());
                if (depth < kDeepest && !m_replaying)
                    walk(d, depth + 1);
                return int(QDialog::Rejected);
            });
    }

    // One user's action: whatever it asks is answered by default (cancel for files); once more
    // with a file for each file it asked for.
    void act(QWidget *target, const QString &what, int depth, const std::function<void()> &action)
    {
        clicked << what;
        const int before = int(Dialogs::shown().size());
        const int warned = int(g_warnings.size());
        handleWindows(depth);
        action();
        Dialogs::clearAnswers();
        QList<Dialogs::Shown> asked = Dialogs::shown().mid(before);
        for (const Dialogs::Shown &d : asked)
            clicked << QStringLiteral("    %1 %2 %3 -> %4").arg(d.kind, d.title, d.text.left(80), d.answer.toString());
        // a window's own files are its controls' (walked within it)
        const bool window = std::any_of(asked.begin(), asked.end(), [](const Dialogs::Shown &d) {
            return d.kind == QStringLiteral("modal");
        });
        for (int i = 0; i < asked.size() && !window; ++i) {
            if (asked[i].kind != QStringLiteral("save"))
                continue;
            // the same answers up to the file, then a file of the folder
            for (int k = 0; k < i; ++k)
                if (asked[k].kind == QStringLiteral("message"))
                    Dialogs::queueAnswer(asked[k].answer);
            const QString file =
                QDir(m_folder).filePath(QStringLiteral("%1-%2").arg(++m_files).arg(QFileInfo(asked[i].dir).fileName()));
            Dialogs::queueAnswer(file);
            handleWindows(depth);
            const int again = int(Dialogs::shown().size());
            m_replaying = true;
            action();
            m_replaying = false;
            Dialogs::clearAnswers();
            const QList<Dialogs::Shown> then = Dialogs::shown().mid(again);
            const bool said = std::any_of(then.begin(), then.end(), [](const Dialogs::Shown &s) {
                return s.kind == QStringLiteral("message");
            });
            if (QFileInfo(file).size() > 0)
                written << file;
            else if (!said)
                faults << QStringLiteral("%1: no file written at %2, nothing said").arg(what, file);
            break;
        }
        for (int i = warned; i < g_warnings.size(); ++i)
            faults << QStringLiteral("%1: %2").arg(what, g_warnings[i]);
        if (target)
            lookAtTables(target->window(), what);
    }

    void press(QAbstractButton *b, int depth)
    {
        act(b, place(b), depth, [b] {
            if (b->isVisible() && b->isEnabled())
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        });
    }

    // The first, second and last entries.
    void chooseSome(QComboBox *combo, int depth)
    {
        for (int i : QSet<int>{0, 1, combo->count() - 1}) {
            if (i < 0 || i >= combo->count())
                continue;
            act(combo, QStringLiteral("%1 entry %2").arg(place(combo)).arg(i), depth, [combo, i] {
                if (combo->isVisible() && combo->isEnabled() && i < combo->count()) {
                    combo->setCurrentIndex(i);
                    emit combo->activated(i);
                }
            });
        }
    }

    // Each item of a tree, the first rows of a table: clicked, double-clicked and right-clicked,
    // each entry of a menu the right click opens chosen in turn.
    void clickEach(QAbstractItemView *view, int depth)
    {
        QList<QModelIndex> cells;
        if (auto *tree = qobject_cast<QTreeWidget *>(view)) {
            for (QTreeWidgetItemIterator it(tree); *it && cells.size() < 50; ++it)
                cells << tree->indexFromItem(*it);
        } else {
            for (int r = 0; r < view->model()->rowCount() && r < 3; ++r)
                cells << view->model()->index(r, 0);
        }
        for (int i = 0; i < cells.size(); ++i) {
            const QPersistentModelIndex cell = cells[i];
            const QString what = QStringLiteral("%1 item %2").arg(place(view)).arg(i);
            const auto at = [view, cell] {
                view->scrollTo(cell);
                return view->visualRect(cell).center();
            };
            act(view, what, depth, [view, cell, at] {
                if (!cell.isValid() || !view->isVisible())
                    return;
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at());
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at());
            });
            const auto rightClick = [view, cell, at]() -> QMenu * {
                if (!cell.isValid() || !view->isVisible())
                    return nullptr;
                QCursor::setPos(view->viewport()->mapToGlobal(at()));
                QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at());
                return qobject_cast<QMenu *>(QApplication::activePopupWidget());
            };
            QList<QAction *> entries;
            act(view, what + QStringLiteral(" right"), depth, [&] {
                if (QMenu *menu = rightClick()) {
                    entries = menu->actions();
                    menu->close();
                }
            });
            for (int e = 0; e < entries.size(); ++e)
                act(view, QStringLiteral("%1 right, %2").arg(what, entries[e]->text()), depth, [rightClick, e] {
                    if (QMenu *menu = rightClick()) {
                        QAction *entry = menu->actions().value(e);
                        menu->close();
                        if (entry && entry->isEnabled())
                            entry->trigger();
                    }
                });
        }
    }

    QString m_folder;
    int m_files = 0;
    bool m_replaying = false;  // the windows of an action done again were walked the first time
};
}  // namespace

class TestEmptyDatabase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Dialogs::setScripted(true);
        QVERIFY(m_dir.isValid());
        g_previous = qInstallMessageHandler(noteWarning);
    }

    void everyPageAndCommand_data() { TestSupport::addLanguageRows(); }
    void everyPageAndCommand()
    {
        QFETCH(bool, japanese);
        const TestSupport::InterfaceLanguage language(japanese);
        const QString run = m_dir.filePath(QTest::currentDataTag());
        const QString folder = run + QStringLiteral("/program");
        const QString files = run + QStringLiteral("/files");
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(files) && QDir::setCurrent(folder));
        Printers::setPdfFile(run + QStringLiteral("/printed.pdf"));
        ResetGlobals();
        gShowDebugControls = true;  // the time summary's menu button
        frmMain w;
        QVERIFY(w.Form_Load());
        w.resize(794, 656);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(QFileInfo::exists(gDatabasePath));

        Crawl crawl(files);
        for (int page : kPages) {
            QAbstractButton *menu = w.cmdInst[size_t(page)];
            QVERIFY2(menu->isVisible() && menu->isEnabled(), qPrintable(menu->objectName()));
            QTest::mouseClick(menu, Qt::LeftButton);
            crawl.lookAtTables(&w, menu->objectName());
            if (qEnvironmentVariableIsSet("QM7T_CRAWL_SHOTS"))
                w.grab().save(QStringLiteral("%1/%2-page%3.png").arg(qEnvironmentVariable("QM7T_CRAWL_SHOTS"), QTest::currentDataTag()).arg(page));
            crawl.walk(w.fraMenu[size_t(w.shownPage())], 0);
            if (qEnvironmentVariableIsSet("QM7T_CRAWL_SHOTS"))
                w.grab().save(QStringLiteral("%1/%2-page%3-after.png").arg(qEnvironmentVariable("QM7T_CRAWL_SHOTS"), QTest::currentDataTag()).arg(page));
        }
        qInfo().noquote() << crawl.clicked.size() << "actions; written:" << crawl.written.join(u' ');
        if (qEnvironmentVariableIsSet("QM7T_CRAWL_LIST"))
            qInfo().noquote() << crawl.clicked.join(u'\n');
        QVERIFY2(crawl.faults.isEmpty(), qPrintable(crawl.faults.join(u'\n')));
        // the program ends as it should, leaving no lock behind
        const QString lock = QFileInfo(gDatabasePath).dir().filePath(QStringLiteral("QM7T.LCK"));
        QVERIFY(QFileInfo::exists(lock));
        Dialogs::queueAnswer(int(Dialogs::Yes));
        QTest::mouseClick(w.cmdInst[5], Qt::LeftButton);
        QVERIFY(w.Closed());
        QVERIFY(!QFileInfo::exists(lock));
        // the one print a database without logs offers: the latest calibrations' heading
        QVERIFY(QFileInfo(Printers::pdfFile()).size() > 0);
        if (qEnvironmentVariableIsSet("QM7T_CRAWL_SHOTS"))
            QFile::copy(Printers::pdfFile(), QStringLiteral("%1/%2-printed.pdf").arg(qEnvironmentVariable("QM7T_CRAWL_SHOTS"), QTest::currentDataTag()));
        Printers::setPdfFile(QString());
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(g_previous);
        Database::closeAll();
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestEmptyDatabase)
#include "tst_emptydatabase.moc"
