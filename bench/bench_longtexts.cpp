// Times every window a stored log reaches, clean and with its stored texts (IDs, channel names and
// units, and the texts of its detail rows) 1 KB, 1 MB and 10 MB long, as another program may have
// stored them: the tree grouped by serial number, station and user (the rows read again), the
// click on the log's kind folder and on its row (list and pane painted), the "Instrument" button,
// View Data (the table painted), the graph, the print to a PDF, the export to a file, the copy to
// the clipboard and the time summary of its instrument. Each
// window on an interval trend, an alarm trend, alarm events and a calibration
// history of a downloaded instrument. Prints the medians of three runs (`--runs N`) and each long
// figure's ratio to the clean one; the target is a ratio of at most 3 (exit code 1 when missed).
// `--kind "alarm trend"` times only that kind, `--size 1048576` only that length beside the clean.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "BenchRuns.h"
#include "browser/LogBrowser.h"
#include "browser/LogHeadQuery.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/ShownText.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/ItemText.h"
#include "support/DownloadedProgram.h"
#include "support/PdfPrint.h"
#include "support/TreeNodes.h"

namespace {
constexpr double kRatioTarget = 3;
// Figures below this are taken as this, so that a window of a few milliseconds is not judged by
// the noise of one.
constexpr double kFloor = 0.02;

struct Kind {
    const char *name;
    int types;
    QChar folder;        // the kind's folder letter in the tree
    const char *detail;  // its detail table, whose rows' texts are made long too
    bool graph;
};
const Kind kKinds[] = {{"interval trend", 1, u'I', nullptr, true},
                       {"alarm trend", 2, u'A', nullptr, true},
                       {"alarm events", 5, u'E', "Alarm_Event", false},
                       {"calibration history", 3, u'D', "cHistory", false}};

// Columns a log is found or located by: its data file is named after them, its model roots the tree.
bool locates(const QString &column)
{
    return column == QLatin1String("Names") || column == QLatin1String("FolderID") || column == QLatin1String("Model");
}

// The text columns of a table, as declared.
QStringList textColumns(const QString &table)
{
    QStringList out;
    QSqlQuery info(Database::connection(gDatabasePath));
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return out;
    while (info.next()) {
        const QString type = info.value(2).toString().toLower();
        const QString name = info.value(1).toString();
        if ((type.contains(QLatin1String("char")) || type.contains(QLatin1String("text"))) && !locates(name))
            out << name;
    }
    return out;
}

// The stored texts of one log, kept to be put back.
struct StoredTexts {
    QString table;
    QString where;
    qint32 key;
    QSqlRecord before;
};

bool setTexts(const QString &table, const QString &where, qint32 key, const QString &text, std::vector<StoredTexts> *kept)
{
    QSqlDatabase db = Database::connection(gDatabasePath);
    const QStringList columns = textColumns(table);
    if (kept) {
        QSqlQuery read(db);
        read.prepare(QStringLiteral("Select SeqNo, %1 From %2 Where %3 = ?").arg(columns.join(u','), table, where));
        read.addBindValue(key);
        if (!read.exec())
            return false;
        while (read.next())
            kept->push_back({table, QStringLiteral("SeqNo"), read.value(0).toInt(), read.record()});
    }
    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral(" = ?");
    QSqlQuery q(db);
    q.prepare(QStringLiteral("Update %1 Set %2 Where %3 = ?").arg(table, sets.join(u','), where));
    for (qsizetype i = 0; i < columns.size(); ++i)
        q.addBindValue(text);
    q.addBindValue(key);
    return q.exec();
}

bool putBack(const std::vector<StoredTexts> &kept)
{
    QSqlDatabase db = Database::connection(gDatabasePath);
    DbTransaction tx(db);
    for (const StoredTexts &t : kept) {
        QStringList sets;
        for (int i = 1; i < t.before.count(); ++i)
            sets << t.before.fieldName(i) + QStringLiteral(" = ?");
        QSqlQuery q(db);
        q.prepare(QStringLiteral("Update %1 Set %2 Where SeqNo = ?").arg(t.table, sets.join(u',')));
        for (int i = 1; i < t.before.count(); ++i)
            q.addBindValue(t.before.value(i));
        q.addBindValue(t.key);
        if (!q.exec())
            return false;
    }
    return tx.commit();
}

void paint() { QCoreApplication::processEvents(); }

void clickItem(QTreeWidget *view, QTreeWidgetItem *item)
{
    view->scrollToItem(item);
    paint();
    const QRect r = view->visualItemRect(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 24, r.center().y()));
    paint();
}

void clickBox(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
    paint();
}

void setBoxes(frmMain &w, int grouping)
{
    const QString path = gDatabasePath;
    gDatabasePath.clear();  // as the settings reader sets them: nothing is rebuilt
    for (int b = 0; b < 3; ++b)
        w.chkLog[size_t(b)]->setChecked(grouping & (1 << b));
    gDatabasePath = path;
}

// The first message the program said, empty when none.
QString messageSaid()
{
    for (const Dialogs::Shown &shown : Dialogs::shown())
        if (shown.kind == QLatin1String("message"))
            return shown.text.left(200);
    return QString();
}

// The windows of one log, each timed from the user's action until painted; false when one could not
// be reached.
class Windows {
public:
    Windows(frmMain &w, const Kind &kind, qint32 log) : m_w(w), m_kind(kind), m_log(log) {}

    bool time(std::map<QString, double> &seconds)
    {
        LogBrowser *browser = m_w.findChild<LogBrowser *>();
        // the tree of every grouping, its rows read again
        m_w.cmdInst_Click(2);
        setBoxes(m_w, 3);
        browser->chkLog_Click(0);
        paint();
        QSqlQuery(Database::connection(gDatabasePath)).exec(QStringLiteral("Update Log_head Set Dates = Dates Where SeqNo = 1"));
        seconds[QStringLiteral("tree")] = timed([&] { clickBox(m_w.chkLog[2]); });
        // the kind folder of the log's month, the list and the pane on its first row
        setBoxes(m_w, 0);
        browser->chkLog_Click(0);
        browser->MakeEveryNode();
        QTreeWidgetItem *folder = logFolder();
        if (!folder)
            return false;
        seconds[QStringLiteral("folder")] = timed([&] { clickItem(m_w.tvwLog, folder); });
        QTreeWidgetItem *row = listedRow();
        if (!row)
            return false;
        seconds[QStringLiteral("row")] = timed([&] { clickItem(m_w.lvwLog, row); });
        seconds[QStringLiteral("Instrument")] = timed([&] {
            QTest::mouseClick(m_w.cmdLogInst, Qt::LeftButton);
            paint();
        });
        if (!m_w.fraMenu[1]->isVisible())
            return false;
        // back to the log's row, as the user goes
        m_w.cmdInst_Click(2);
        browser->MakeEveryNode();
        folder = logFolder();
        if (!folder)
            return false;
        clickItem(m_w.tvwLog, folder);
        row = listedRow();
        if (!row)
            return false;
        clickItem(m_w.lvwLog, row);
        m_w.optBrowse[0]->setChecked(true);
        seconds[QStringLiteral("View Data")] = timed([&] {
            QTest::mouseClick(m_w.cmdDetail, Qt::LeftButton);
            paint();
        });
        if (!m_w.fraMenu[3]->isVisible())
            return false;
        if (m_kind.graph)
            seconds[QStringLiteral("graph")] = timed([&] {
                QTest::mouseClick(m_w.optBrowse[1], Qt::LeftButton);
                paint();
            });
        {
            TestSupport::PdfPrint pdf;
            pdf.choosePdf();
            seconds[QStringLiteral("print")] = timed([&] { m_w.cmdBrowse[0]->click(); });
            m_w.optBrowse[0]->click();  // the table's text is exported, not the graph's picture
            const QString path = pdf.dir.filePath(QStringLiteral("export.csv"));
            Dialogs::queueAnswer(QVariantList{path, 0});
            seconds[QStringLiteral("export")] = timed([&] { m_w.cmdBrowse[2]->click(); });
            m_written[QStringLiteral("export")] = double(QFileInfo(path).size());
            seconds[QStringLiteral("clipboard")] = timed([&] { m_w.cmdBrowse[1]->click(); });
            m_written[QStringLiteral("clipboard")] = double(QGuiApplication::clipboard()->text().size());
        }
        m_w.cmdBrowse[4]->click();
        // the time summary of the log's instrument
        QSqlQuery serial(Database::connection(gDatabasePath));
        serial.prepare(QStringLiteral("Select SerialNo From Log_head Where SeqNo = ?"));
        serial.addBindValue(m_log);
        if (!serial.exec() || !serial.next())
            return false;
        const QString number = serial.value(0).toString();
        m_w.cmbSerial->setCurrentIndex(-1);
        seconds[QStringLiteral("time summary")] = timed([&] {
            QTest::mouseClick(m_w.cmdInst[6], Qt::LeftButton);
            m_w.cmbSerial->setCurrentIndex(m_w.cmbSerial->findData(ShownStart(number)));
            paint();
        });
        m_w.cmdInst_Click(2);
        return messageSaid().isEmpty();
    }

    // What the export (bytes) and the copy (characters) wrote.
    const std::map<QString, double> &written() const { return m_written; }

private:
    static double timed(const std::function<void()> &action)
    {
        QElapsedTimer t;
        t.start();
        action();
        return double(t.nsecsElapsed()) / 1e9;
    }

    // The log's kind folder in the tree, expanded to be clicked; nullptr when none lists it.
    QTreeWidgetItem *logFolder()
    {
        const QString folderEnd = QStringLiteral(" ") + m_kind.folder;
        QTreeWidgetItem *folder = TestSupport::FindNode(m_w.tvwLog->topLevelItem(0), [&](QTreeWidgetItem *n) {
            if (!n->data(0, LogBrowser::KeyRole).toString().endsWith(folderEnd))
                return false;
            LogCondition c;
            return m_w.findChild<LogBrowser *>()->NodeWhereText(n->data(0, LogBrowser::KeyRole).toString(), c)
                   && folderHolds(n);
        });
        if (folder)
            folder->parent()->setExpanded(true);
        return folder;
    }

    // The log's row in the list, nullptr when it is not listed.
    QTreeWidgetItem *listedRow()
    {
        for (int i = 0; i < m_w.lvwLog->topLevelItemCount(); ++i)
            if (LogBrowser::RowKey(m_w.lvwLog->topLevelItem(i)).section(u' ', 0, 0).toInt() == m_log)
                return m_w.lvwLog->topLevelItem(i);
        return nullptr;
    }

    bool folderHolds(QTreeWidgetItem *folder)
    {
        LogCondition c;
        m_w.findChild<LogBrowser *>()->NodeWhereText(folder->data(0, LogBrowser::KeyRole).toString(), c);
        c.add(QStringLiteral("SeqNo"), m_log);
        QSqlQuery q(Database::connection(gDatabasePath));
        return SelectLogHead(q, QStringLiteral("SeqNo"), QStringLiteral("QM-7T"), c) && q.next();
    }

    frmMain &m_w;
    const Kind &m_kind;
    qint32 m_log;
    std::map<QString, double> m_written;
};
}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = BenchRuns::runs(argc, argv, 3);
    SetResLanguage(ResLanguage::English);
    Dialogs::setScripted(true);
    TestSupport::DownloadedProgram p;
    if (!p.start() || !p.download()) {
        std::fprintf(stderr, "cannot download the instrument\n");
        return 1;
    }
    const QByteArray onlyKind = BenchRuns::option(argc, argv, "--kind"),
                     onlySize = BenchRuns::option(argc, argv, "--size");
    bool met = true;
    for (const Kind &kind : kKinds) {
        if (!onlyKind.isEmpty() && onlyKind != kind.name)
            continue;
        const qint32 log = TestSupport::firstLog(kind.types);
        std::map<QString, double> clean;
        std::printf("%s (log %d), median of %d runs, seconds:\n", kind.name, log, runs);
        for (const int size : {0, 1024, 1024 * 1024, 10 * 1024 * 1024}) {
            if (size > 0 && !onlySize.isEmpty() && onlySize.toInt() != size)
                continue;
            std::vector<StoredTexts> kept;
            const QString text = QString(size - 6, u'L') + QStringLiteral("-end-L");
            if (size > 0
                && (!setTexts(QStringLiteral("Log_head"), QStringLiteral("SeqNo"), log, text, &kept)
                    || (kind.detail && !setTexts(QLatin1String(kind.detail), QStringLiteral("RelNo"), log, text, &kept)))) {
                std::fprintf(stderr, "cannot store the long texts\n");
                return 1;
            }
            std::map<QString, std::vector<double>> all;
            std::map<QString, double> written;
            for (int run = 0; run < runs; ++run) {
                std::map<QString, double> once;
                Dialogs::clearShown();
                Windows windows(*p.w, kind, log);
                if (!windows.time(once)) {
                    std::fprintf(stderr, "a window of the %s could not be reached: %s\n", kind.name,
                                 qPrintable(messageSaid()));
                    return 1;
                }
                for (const auto &[name, s] : once)
                    all[name].push_back(s);
                written = windows.written();
            }
            std::printf("  %-10s", size == 0 ? "clean" : size == 1024 ? "1 KB" : size == 1024 * 1024 ? "1 MB" : "10 MB");
            for (const auto &[name, times] : all) {
                const double m = BenchRuns::median(times);
                if (size == 0) {
                    clean[name] = m;
                    std::printf("  %s %.3f", qPrintable(name), m);
                    continue;
                }
                const double ratio = std::max(m, kFloor) / std::max(clean[name], kFloor);
                met = met && ratio <= kRatioTarget;
                std::printf("  %s %.3f (x%.1f%s)", qPrintable(name), m, ratio, ratio <= kRatioTarget ? "" : " MISSED");
            }
            for (const auto &[name, amount] : written)
                std::printf("  %s wrote %.1f MB", qPrintable(name), amount / 1e6);
            std::printf("\n");
            std::fflush(stdout);
            if (!putBack(kept)) {
                std::fprintf(stderr, "cannot put the texts back\n");
                return 1;
            }
        }
    }
    std::printf("target: every window within %.0f times the clean log's time (%s)\n", kRatioTarget, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
