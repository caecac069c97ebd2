// Every stored column made Null in turn (every channel, every kind, the detail tables), in the
// database of a real download: each log opened as the user opens it (its row in the browse list, then
// "View Data") and exported. First the column is changed to another valid value: a road (the pane, or
// View Data with its export) whose cells do not change has no use for it, and neither a Null nor a
// value of another kind ('x') there may refuse that road; where both roads read it, a value of another
// kind gets one answer. Then the Null: the log is refused, naming the table and column, by the pane
// and by View Data alike, or both show it with an empty cell or the column's no-value; no cell shows a
// value the row does not hold (a default date, "True", -101, a guessed range), no row is left out
// without a word, and a channel switch that is not stored reads as the rule says. A database upgraded from one without the upper limits opens every trend whole, and
// each kind prints with every column Null that it is not refused for.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "browser/BrowseDatasType.h"
#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/GasFormat.h"
#include "core/Globals.h"
#include "core/IdText.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "core/ValueCodes.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/MemoryImage.h"
#include "logs/NullColumns.h"
#include "logs/snapshot/SnapShotImport.h"
#include "logs/trend/clsAlarm.h"
#include "logs/trend/clsInterval.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/CsvRead.h"
#include "support/DownloadedProgram.h"
#include "support/InstrumentWait.h"
#include "support/KeptTables.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"
#include "support/SimulatorProcess.h"
#include "support/ViewStoredLog.h"
#include "viewer/DataViewer.h"

namespace {
constexpr qint32 kSensorLog = 9000;  // the sensor history log the test adds to the download

QSqlDatabase db()
{
    return Database::connection(gDatabasePath);
}

// The columns of a table a test makes Null, those of the channels from..to (0: the table's own
// columns); not the keys that tie a row to its log.
QStringList nullableColumns(const QString &table, int from = 0, int to = 0)
{
    QSqlRecord record = db().record(table);
    static const QRegularExpression channel(QStringLiteral("^Gas([1-6])"));
    static const QStringList keys{QStringLiteral("SeqNo"), QStringLiteral("RelNo"), QStringLiteral("Types"),
                                  QStringLiteral("Model")};
    QStringList columns;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        const QRegularExpressionMatch m = channel.match(name);
        const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (!keys.contains(name) && (from == 0 ? n == 0 : n >= from && n <= to))
            columns << name;
    }
    return columns;
}

QSqlRecord logHead(qint32 log)
{
    QSqlQuery q(db());
    return DbSelect(q, QStringLiteral("Select * From Log_head Where SeqNo = ?"), {log}) && q.next() ? q.record()
                                                                                                   : QSqlRecord();
}

// Whether the rule refuses the log as it is stored now.
bool refusedByRule(const QString &table, int types, qint32 log)
{
    if (table == QLatin1String("Log_head"))
        return !LogHeadShowable(logHead(log), types, nullptr);
    if (table == QLatin1String("SnapShot") || table == QLatin1String("Leak"))
        return !LogRowsShowable(db(), table, log, types, nullptr);
    if (table == QLatin1String("cHistory") || table == QLatin1String("Bump"))
        return !LogRowsShowable(db(), table, log, types, nullptr);
    return false;
}

enum class ColumnKind { Text, Number, Date, Switch };

ColumnKind valueKind(const QString &column)
{
    static const QStringList texts{QStringLiteral("Names"), QStringLiteral("FolderID"), QStringLiteral("SerialNo"),
                                   QStringLiteral("UserID"), QStringLiteral("StationID"), QStringLiteral("Mode"),
                                   QStringLiteral("gasName"), QStringLiteral("SensorNo"), QStringLiteral("SettingData")};
    if (texts.contains(column))
        return ColumnKind::Text;
    for (const char *end : {"Name", "Unit", "Unit_l"})
        if (column.endsWith(QLatin1String(end)))
            return ColumnKind::Text;
    if (column.endsWith(QLatin1String("Enable")) || column == QLatin1String("Power_Type"))
        return ColumnKind::Switch;
    if (column.endsWith(QLatin1String("Date")) || column.endsWith(QLatin1String("Dates")) || column == QLatin1String("Last"))
        return ColumnKind::Date;
    return ColumnKind::Number;
}

// Another value of the column's kind: a longer text, a day later, the other switch, decimals within
// 0 to 3, a number one more.
QVariant otherValue(const QString &column, const QVariant &stored)
{
    switch (valueKind(column)) {
    case ColumnKind::Text: return stored.toString() + QStringLiteral("Z");
    case ColumnKind::Switch: return stored.toDouble() != 0 ? 0 : 1;
    case ColumnKind::Date: {
        const std::optional<VbDate> d = DbReadDate(stored);
        return d ? QVariant(DbDate(VbDate::fromDateTime(d->toDateTime().addDays(1)))) : QVariant(stored);
    }
    case ColumnKind::Number: break;
    }
    const double v = stored.toDouble();
    if (column.endsWith(QLatin1String("Point")) || column.endsWith(QLatin1String("Point_l")))
        return v < 3 ? v + 1 : v - 1;
    return v + 1;
}

// What another program may have stored in a column, Null aside: texts where a number, a date or a
// switch belongs, numbers no column holds, fractions and negatives where whole counts belong, a long
// text. Of the values every reader takes alike for the column's kind, one: a number or a date column
// reads "yes" and a long text as it reads "x", a date column 99999 and -5 as any day number, a text
// column any number as a text.
QVariantList oddValues(ColumnKind kind)
{
    const QString word = QStringLiteral("x"), empty(""), longText(10 * 1024, u'k');
    switch (kind) {
    case ColumnKind::Text: return {empty, 0, 1e300, longText};
    case ColumnKind::Switch: return {word, QStringLiteral("yes"), empty, 1e300, -5, 0, 362.5};
    case ColumnKind::Date: return {word, empty, 1e12, 1e300, 0, 362.5};
    case ColumnKind::Number: break;
    }
    return {word, empty, 1e12, 1e300, 99999, -5, 0, 362.5};
}

QString shortText(const QVariant &value)
{
    const QString text = value.toString();
    return text.size() > 20 ? QStringLiteral("a text of %1 characters").arg(text.size()) : u'\'' + text + u'\'';
}

// Digit runs of a text: a cell that lost some characters keeps its numbers whole or not at all.
QStringList digitRuns(const QString &text)
{
    static const QRegularExpression runs(QStringLiteral("\\d+"));
    QStringList out;
    for (auto it = runs.globalMatch(text); it.hasNext();)
        out << it.next().captured();
    return out;
}

// Whether after is before with some of its characters left out, each number whole or gone: what a
// cell may become when one of its values is not stored ("CH4(%LEL)" of "CH4(100%LEL)").
bool onlyLeftOut(const QString &after, const QString &before)
{
    qsizetype at = 0;
    for (QChar c : after) {
        at = before.indexOf(c, at);
        if (at < 0)
            return false;
        ++at;
    }
    const QStringList runs = digitRuns(before);
    for (const QString &run : digitRuns(after))
        if (!runs.contains(run))
            return false;
    return true;
}
}  // namespace

class TestNullColumns : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    SimulatorProcess m_sim;
    std::unique_ptr<frmMain> w;
    LogBrowser *b = nullptr;
    DataViewer *v = nullptr;
    QMap<int, QList<QStringList>> m_before;  // what each kind shows with every column stored

    // Kinds the browse list shows by month; the power and setting logs are one per instrument.
    static bool listed(int types) { return types != 7 && types != 14; }

    // The log opened on the viewer page as the browser's selection; empty when it opened.
    QString openDirectly(int types)
    {
        BrowseDatasType &s = b->BrowseSelection();
        QSqlQuery q(db());
        const qint32 log = TestSupport::firstLog(types);
        if (!DbSelect(q, QStringLiteral("Select Model From Log_head Where SeqNo = ?"), {log}) || !q.next())
            return QStringLiteral("no log of kind %1").arg(types);
        s.Types = types;
        s.SeqNo = log;
        s.setModelName(q.value(0).toString());
        w->optBrowse[0]->setChecked(true);
        m_refusal.clear();
        v->OpenDataView(&m_refusal);
        return QString();
    }
    QString m_refusal;  // why View Data, opened directly, refused the log
    bool m_viewerOpened = false;  // the viewer page came up for the log
    bool m_paneRefused = false;   // choosing the log's row in the list showed a refusal
    bool m_viewerRefused = false; // View Data refused the log

    // What the user was told instead of the log.
    QStringList refusals() const
    {
        QStringList out;
        for (const Dialogs::Shown &m : messages())
            out << m.text;
        if (!m_refusal.isEmpty())
            out << m_refusal;
        return out;
    }

    QList<Dialogs::Shown> messages() const
    {
        QList<Dialogs::Shown> out;
        for (const Dialogs::Shown &s : Dialogs::shown())
            if (s.kind == QLatin1String("message"))
                out << s;
        return out;
    }

    static QList<QStringList> gridCells(const QmGrid *g)
    {
        QList<QStringList> cells;
        for (int r = 0; r < g->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < g->cols(); ++c)
                row << g->textMatrix(r, c);
            cells << row;
        }
        return cells;
    }

    // What the user sees of the kind's first log: its pane, its table and sheet in View Data and its
    // export, cell by cell; empty with refused set when a message was shown instead. Each road's
    // cells are kept apart too (m_pane, m_viewer: empty where that road refused).
    QList<QStringList> seen(int types, bool &refused)
    {
        Dialogs::clearShown();
        m_refusal.clear();
        m_pane.clear();
        m_viewer.clear();
        int paneMessages = 0;
        const QString why =
            listed(types) ? TestSupport::viewStoredLog(*w, *b, types, TestSupport::firstLog(types), &paneMessages)
                          : openDirectly(types);
        refused = !refusals().isEmpty();
        m_unlisted = !why.isEmpty();
        m_paneRefused = paneMessages > 0;
        if (listed(types) && !m_paneRefused)
            m_pane = gridCells(w->vfgLog);
        m_viewerOpened = !w->fraMenu[3]->isHidden();
        m_viewerRefused = listed(types) ? messages().size() > paneMessages || !m_viewerOpened : refused;
        // what the pane refused, View Data is asked directly too: both roads give one answer
        if (m_paneRefused && why.isEmpty()) {
            openDirectly(types);
            m_viewerRefused = !m_refusal.isEmpty();
            m_viewerOpened = !m_viewerRefused;
        }
        if (!why.isEmpty()) {
            qWarning() << why;
            return {};
        }
        if (m_viewerRefused)
            return {};
        const qsizetype shownBefore = messages().size();
        // (a bar hole's page has no table: the grid keeps what the log before left in it)
        m_viewer = (types == 9 ? QList<QStringList>() : gridCells(w->vfgBrowse)) + gridCells(w->vfgSummary);
        const QString path = m_dir.filePath(QStringLiteral("out.csv"));
        QFile::remove(path);
        Dialogs::queueAnswer(QVariantList{path, 0});
        w->cmdBrowse[2]->click();
        QFile f(path);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        m_viewerRefused = messages().size() > shownBefore;
        m_viewer += ReadCsv(DecodeExport(bytes, false).value_or(QString()), ListSeparator());
        refused = !messages().isEmpty();
        if (refused || m_viewerRefused) {
            m_viewer.clear();
            return {};
        }
        return m_pane + m_viewer;
    }
    QList<QStringList> m_pane, m_viewer;
    bool m_unlisted = false;  // the log could not be chosen: the browse list does not show it

    // The roads' cells of the kind with every column stored.
    struct Clean {
        QList<QStringList> pane, viewer;
    };
    QMap<int, Clean> m_clean;

    // A cell of what the roads show now that no stored value gives: an infinity, no number, or the
    // no-value code -101 where the log as stored has none. Empty when there is none.
    QString madeUpCell(const Clean &clean) const
    {
        static const QRegularExpression notANumber(QStringLiteral("(^|[^A-Za-z])(inf|nan)($|[^A-Za-z])"),
                                                   QRegularExpression::CaseInsensitiveOption);
        const auto count = [](const QList<QStringList> &cells, const QString &text) {
            qsizetype n = 0;
            for (const QStringList &row : cells)
                for (const QString &cell : row)
                    n += cell.contains(text) ? 1 : 0;
            return n;
        };
        for (const QList<QStringList> *cells : {&m_pane, &m_viewer})
            for (const QStringList &row : *cells)
                for (const QString &cell : row)
                    if (notANumber.match(cell).hasMatch())
                        return cell;
        const QString noValue = QStringLiteral("-101");
        if (count(m_pane, noValue) > count(clean.pane, noValue) || count(m_viewer, noValue) > count(clean.viewer, noValue))
            return noValue;
        return QString();
    }

    // The words of the viewed log printed (its Print command) to a PDF, but the time of printing (the
    // right half of each page's top line); messages() tells what was said.
    QStringList printedWords()
    {
        TestSupport::PdfPrint pdf;
        Dialogs::clearShown();
        pdf.choosePdf();
        w->cmdBrowse[0]->click();
        QStringList words;
        for (const TestSupport::PdfPage &page : TestSupport::pdfLayout(pdf.file)) {
            double top = page.height;
            for (const TestSupport::PdfWord &word : page.words)
                top = std::min(top, word.yMin);
            for (const TestSupport::PdfWord &word : page.words)
                if (word.yMin > top + 3 || word.xMin < page.width / 2)
                    words << word.text;
        }
        return words;
    }

    const QList<QStringList> &before(int types)
    {
        if (!m_before.contains(types)) {
            bool refused = false;
            m_before.insert(types, seen(types, refused));
            m_clean.insert(types, Clean{m_pane, m_viewer});
        }
        return m_before[types];
    }

    static void columns()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
    }

    static void addRows(const QString &table, const QList<int> &kinds, int from = 0, int to = 0)
    {
        for (int types : kinds)
            for (const QString &column : nullableColumns(table, from, to))
                // (the comparison after an unreadable image is a concern of its own)
                if (column != QLatin1String("SettingData"))
                    QTest::addRow("%d %s.%s", types, qPrintable(table), qPrintable(column)) << types << table << column;
    }

    // The column made Null in the first log of the kind (the first of its rows in a detail table),
    // the log opened and exported.
    void checkNull()
    {
        QFETCH(int, types);
        QFETCH(QString, table);
        QFETCH(QString, column);
        const QList<QStringList> &stored = before(types);
        QVERIFY(!stored.isEmpty());
        const qint32 log = TestSupport::firstLog(types);
        const bool head = table == QLatin1String("Log_head");
        const bool isSwitch = column.endsWith(QLatin1String("Enable"));
        // a channel without its name is an unnamed one
        const bool nameless = column.endsWith(QLatin1String("Name"));
        // the time of an extreme not stored is no data
        const bool extremeTime = column.endsWith(QLatin1String("MaxDate")) || column.endsWith(QLatin1String("MinDate"));
        const KeptTables kept({table});
        QVERIFY(kept.ok());
        const QString row = head ? QStringLiteral("?")
                                 : QStringLiteral("(Select rowid From %1 Where RelNo = ? Order By rowid Limit 1)").arg(table);
        const QString key = head ? QStringLiteral("SeqNo") : QStringLiteral("rowid");
        QSqlQuery q(db());
        QVERIFY(DbSelect(q, QStringLiteral("Select Count(*) From %1 Where %2 = %3").arg(table, key, row), {log}));
        QVERIFY2(q.next() && q.value(0).toInt() == 1, "the log has no such row");
        q.finish();
        // The oracle from outside the rule: the column changed to another valid value. A road whose
        // cells do not change has no use for the column, and a Null or a value of another kind
        // there must not refuse it (the pane may refuse a log as View Data refuses it: one answer).
        const QString where = QStringLiteral(" Where %1 = %2").arg(key, row);
        QVERIFY(DbSelect(q, QStringLiteral("Select %1 From %2").arg(column, table) + where, {log}) && q.next());
        const QVariant value = q.value(0);
        q.finish();
        const auto store = [&](const QVariant &value) {
            return DbExec(db(), QStringLiteral("Update %1 Set %2 = ?").arg(table, column) + where, {value, log});
        };
        const Clean &clean = m_clean[types];
        bool paneUses = true, viewerUses = true;
        if (!value.isNull()) {
            QVERIFY(store(otherValue(column, value)));
            bool moved = false;
            seen(types, moved);
            paneUses = listed(types) && (m_paneRefused || m_pane != clean.pane);
            viewerUses = m_viewerRefused || m_viewer != clean.viewer;
            // (a valid value a road refuses too, a trend file's other name, is refused for its own reason)
            const bool otherRefused = m_paneRefused || m_viewerRefused;
            // Left out: the alarm trend's pane does not judge its file by the count.
            const bool alarmCount = types == 2 && column == QLatin1String("Dcount");
            for (const QVariant &odd : oddValues(valueKind(column))) {
                QVERIFY(store(odd));
                seen(types, moved);
                // whatever a column holds, the log stays in the browse list
                QVERIFY2(!m_unlisted, qPrintable(QStringLiteral("not listed with %1 = %2").arg(column, shortText(odd))));
                const QString said = shortText(odd) + QStringLiteral(": ") + refusals().join(u'|');
                QVERIFY2(paneUses || !m_paneRefused || m_viewerRefused, qPrintable("refused the pane: " + said));
                QVERIFY2(viewerUses || !m_viewerRefused, qPrintable("refused View Data: " + said));
                // where both roads read the value, one answer, naming where it is stored
                if (paneUses && viewerUses && !otherRefused && !alarmCount)
                    QVERIFY2(m_paneRefused == m_viewerRefused, qPrintable(said));
                for (const QString &text : refusals())
                    QVERIFY2(otherRefused || text.contains(table + u'.' + column), qPrintable(said));
                const QString madeUp = madeUpCell(clean);
                QVERIFY2(madeUp.isEmpty(), qPrintable(shortText(odd) + QStringLiteral(" shows ") + madeUp));
            }
            QVERIFY(store(value));
        }
        // a switch not stored reads as the stored switch the rule gives it
        QList<QStringList> expected = stored;
        if (isSwitch) {
            // (a detail row's own switch not stored is off: the leak check's mark of its fourth channel)
            const int channel = column.mid(3, 1).toInt();
            const bool named = !logHead(log).value(GasColumn(channel, "Name")).toString().trimmed().isEmpty();
            const bool on = head && NullSwitchOn(types, channel, named);
            QVERIFY(DbExec(db(), QStringLiteral("Update %1 Set %2 = ? Where %3 = %4").arg(table, column, key, row),
                           {on ? 1 : 0, log}));
            bool refused = false;
            expected = seen(types, refused);
            QVERIFY(!refused);
        }
        QVERIFY(DbExec(db(), QStringLiteral("Update %1 Set %2 = Null Where %3 = %4").arg(table, column, key, row),
                       {log}));
        const bool ruled = refusedByRule(table, types, log);

        bool refused = false;
        const QList<QStringList> after = seen(types, refused);
        QVERIFY2(!m_unlisted, "a Null left the log out of the browse list");
        QVERIFY2(paneUses || !m_paneRefused || m_viewerRefused,
                 qPrintable("the pane refused a Null it has no use for: " + refusals().join(u'|')));
        QVERIFY2(viewerUses || !m_viewerRefused,
                 qPrintable("View Data refused a Null it has no use for: " + refusals().join(u'|')));
        // the rule's answer, on every road
        if (listed(types))
            QVERIFY2(m_paneRefused == ruled, ruled ? "the pane showed a log the rule refuses" : "the pane refused a log the rule shows");
        QVERIFY2(m_viewerRefused == ruled,
                 ruled ? "View Data showed a log the rule refuses" : "View Data refused a log the rule shows");
        QVERIFY2(refused == ruled, qPrintable(refusals().join(u'|')));
        if (refused) {
            QVERIFY2(!isSwitch, "a switch not stored refused the log");
            // the pane and View Data say the same: the value is missing, where it is stored
            const QString said = GetResText(30741, {table, column});
            for (const QString &text : refusals())
                QVERIFY2(text.contains(said), qPrintable(text));
            return;
        }
        QCOMPARE(after.size(), expected.size());  // no row left out, none added
        // the benzene-select log shows its first named channel: without the name, the next one's
        if (types == 16 && nameless)
            return;
        if (isSwitch) {
            QCOMPARE(after, expected);
            return;
        }
        // an ID not stored is a blank one, shown as its dashes
        const int idKind = !head ? -1 : column == QLatin1String("UserID") ? IdUser
                                   : column == QLatin1String("StationID") ? IdStation
                                   : column == QLatin1String("SerialNo")  ? IdSerial
                                                                          : -1;
        const QString blankId = idKind < 0 ? QString() : BlankIdText(QString(), idKind);
        // a placeholder shows as none: "-----" for a number, or the placeholder's own text
        const QString noValue = QStringLiteral("-----");
        const QString placeholder = !head ? QString()
                                    : column == QLatin1String("Names")    ? QStringLiteral("Name None")
                                    : column == QLatin1String("FolderID") ? QStringLiteral("00/00")
                                                                          : QString();
        // each row as it was, but for values left out; a row without its time may stand elsewhere
        const auto sameRow = [&](const QStringList &now, const QStringList &was, qsizetype from = 0) {
            if (now.size() != was.size())
                return false;
            for (qsizetype c = from; c < now.size(); ++c)
                if (now[c] != was[c] && !onlyLeftOut(now[c].trimmed(), was[c]) && (blankId.isEmpty() || now[c] != blankId)
                    && !now[c].startsWith(noValue) && (placeholder.isEmpty() || !now[c].contains(placeholder))
                    && !(nameless && (now[c] == QLatin1String("----(---)") || now[c] == QLatin1String("---(---)")))
                    && !(extremeTime && now[c] == QLatin1String("*****")))
                    return false;
            return true;
        };
        QList<bool> used(expected.size(), false);
        for (qsizetype r = 0; r < after.size(); ++r) {
            qsizetype match = sameRow(after[r], expected[r]) && !used[r] ? r : -1;
            // (a row that moved has another running number)
            for (qsizetype o = 0; match < 0 && o < expected.size(); ++o)
                if (!used[o] && sameRow(after[r], expected[o], 1))
                    match = o;
            QVERIFY2(match >= 0, qPrintable(QStringLiteral("row %1 \"%2\": no such row was shown")
                                                .arg(r)
                                                .arg(after[r].join(u'|'))));
            used[match] = true;
        }
    }

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Dialogs::setScripted(true);
        QVERIFY(m_dir.isValid());
        MemoryImage image;
        CombinedScenario(image, {QStringLiteral("download"), QStringLiteral("snapshots")});
        QFile dat(m_dir.filePath(QStringLiteral("image.dat")));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write(image.bytes());
        dat.close();
        QVERIFY(m_sim.start({QStringLiteral("--image"), dat.fileName()}));
        qputenv("QM7T_PORT", m_sim.ptyPath().toLocal8Bit());
        QDir::setCurrent(m_dir.path());
        w = std::make_unique<frmMain>();
        QVERIFY(w->Form_Load());
        w->show();
        b = w->findChild<LogBrowser *>();
        v = w->findChild<DataViewer *>();
        QVERIFY(b && v);
        QVERIFY(TestSupport::waitForInstrument(*w));
        QTest::mouseClick(w->cmdDown[0], Qt::LeftButton);
        QString error;
        QVERIFY2(ImportSnapShots(dat.fileName(), QStringLiteral("QM-7T"), &w->CurrentInstrument(), &error),
                 qPrintable(error));
        // a sensor history of the instrument, as another program stored it
        QVERIFY(DbExec(db(), QStringLiteral("Insert Into Log_head (SeqNo, Types, Model, SerialNo, UserID, StationID, "
                                            "FolderID, Names, Dates) Select ?, 8, Model, SerialNo, UserID, StationID, "
                                            "FolderID, 'Sensor History', Dates From Log_head Where Types = 1 Limit 1"),
                       {kSensorLog}));
        QVERIFY(DbExec(db(), QStringLiteral("Insert Into SensorHistory (RelNo, Dates, SensorNo, gasName, FullScale) "
                                            "Values (?, '2024-02-03 04:05:06', 'S-1', 'CH4', 100)"),
                       {kSensorLog}));
        w->ShowPage(3);
    }

    void init()
    {
        Dialogs::clearShown();
        Dialogs::clearAnswers();
    }

    void cleanupTestCase()
    {
        w.reset();
        Database::closeAll();
        QDir::setCurrent(QDir::tempPath());
    }

    // The rule itself, where the reasons are plain: a column no view of the kind needs never refuses
    // it; a placeholder is applied; only what locates, sizes or times a log's values refuses it.
    void theRule_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<int>("meaning");
        const QList<int> all{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 13, 14, 16};
        const int placeholder = int(NullMeaning::Placeholder), refused = int(NullMeaning::Refused);
        for (int n = 1; n <= 6; ++n)
            QTest::addRow("upper limit %d", n) << "Log_head" << GasColumn(n, "UpperLimit") << all << placeholder;
        for (const char *c : {"Names", "FolderID", "Gas3Warning", "Gas2Max", "Dcount", "Sampling", "LunchBreak",
                              "Interval", "Gas1Full", "Gas4Enable"})
            QTest::addRow("event kinds %s", c) << "Log_head" << QString::fromLatin1(c) << QList<int>{5, 6, 7, 14}
                                               << placeholder;
        for (const char *c : {"Interval", "Sampling", "Gas1Avr", "Gas1Max", "Gas1Warning", "Gas1LoFlag", "Names", "FolderID", "Gas2Name"})
            QTest::addRow("snapshots %s", c) << "Log_head" << QString::fromLatin1(c) << QList<int>{11, 13, 16}
                                             << placeholder;
        QTest::addRow("snapshot lunch break") << "Log_head" << "LunchBreak" << QList<int>{11, 13} << placeholder;
        QTest::addRow("benzene mode") << "Log_head" << "LunchBreak" << QList<int>{16} << int(NullMeaning::Empty);
        for (const char *c : {"Gas1Max", "Gas2Avr", "Gas3Warning", "Gas4STEL", "Gas5TWA", "Gas6Alarm"})
            QTest::addRow("trend statistics %s", c) << "Log_head" << QString::fromLatin1(c) << QList<int>{1, 9, 2}
                                                    << placeholder;
        QTest::addRow("interval sampling") << "Log_head" << "Sampling" << QList<int>{1, 9} << placeholder;
        QTest::addRow("history names") << "Log_head" << "Names" << QList<int>{3, 10, 8} << placeholder;
        QTest::addRow("snapshot readings") << "SnapShot" << "Gas3val" << QList<int>{11, 16} << placeholder;
        QTest::addRow("snapshot status") << "SnapShot" << "Gas2sts" << QList<int>{11, 16} << placeholder;
        QTest::addRow("trend file name") << "Log_head" << "Names" << QList<int>{1, 9, 2} << refused;
        QTest::addRow("trend file folder") << "Log_head" << "FolderID" << QList<int>{1, 9, 2} << refused;
        QTest::addRow("trend count") << "Log_head" << "Dcount" << QList<int>{1, 9, 2} << refused;
        QTest::addRow("snapshot period") << "Log_head" << "Dates" << QList<int>{11, 13, 16} << refused;
        QTest::addRow("snapshot row time") << "SnapShot" << "Dates" << QList<int>{11, 16} << refused;
        QTest::addRow("leak row serial") << "Leak" << "SerialNo" << QList<int>{13} << refused;
        QTest::addRow("history entry values") << "cHistory" << "Gas5Full_l" << QList<int>{3} << placeholder;
        QTest::addRow("snapshot row titles") << "SnapShot" << "Gas2Full" << QList<int>{11, 16} << placeholder;
        QTest::addRow("snapshot ranges") << "Log_head" << "Gas1Point_l" << QList<int>{11, 13, 16} << placeholder;
        QTest::addRow("time of a maximum") << "Log_head" << "Gas2MaxDate" << all << int(NullMeaning::Empty);
        QTest::addRow("last download") << "Log_head" << "Dates" << QList<int>{3, 10, 8, 5, 6, 7, 14}
                                       << int(NullMeaning::Empty);
        // a trend's samples are timed by its file: its start and interval are labels
        QTest::addRow("trend start") << "Log_head" << "Dates" << QList<int>{1, 9, 2} << int(NullMeaning::Empty);
        QTest::addRow("trend interval") << "Log_head" << "Interval" << QList<int>{1, 9, 2} << int(NullMeaning::Empty);
    }
    void theRule()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QList<int>, kinds);
        QFETCH(int, meaning);
        for (int types : kinds)
            QVERIFY2(int(NullMeaningOf(table, column, types)) == meaning, qPrintable(QString::number(types)));
        // a switch not stored: as the Part of the view says
        QVERIFY(NullSwitchOn(1, 2, true));
        QVERIFY(!NullSwitchOn(1, 2, false));
        QVERIFY(NullSwitchOn(13, 4, true));
    }

    void trendHeads_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {1, 2});
    }
    void trendHeads() { checkNull(); }
    void trendChannels12_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {1, 2}, 1, 2);
    }
    void trendChannels12() { checkNull(); }
    void trendChannels34_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {1, 2}, 3, 4);
    }
    void trendChannels34() { checkNull(); }
    void trendChannels56_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {1, 2}, 5, 6);
    }
    void trendChannels56() { checkNull(); }
    // The bar hole, every column as the schema has it (its page opens slowly: four parts)
    void barHoleHead_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {9});
    }
    void barHoleHead() { checkNull(); }
    void barHoleChannels12_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {9}, 1, 2);
    }
    void barHoleChannels12() { checkNull(); }
    void barHoleChannels34_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {9}, 3, 4);
    }
    void barHoleChannels34() { checkNull(); }
    void barHoleChannels56_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {9}, 5, 6);
    }
    void barHoleChannels56() { checkNull(); }
    void historyHeads_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {3, 10, 8});
        addRows(QStringLiteral("Log_head"), {3, 10, 8}, 1, 2);
    }
    void historyHeads() { checkNull(); }
    void historyChannels_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {3, 10, 8}, 3, 6);
    }
    void historyChannels() { checkNull(); }
    void eventHeads_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {5, 6, 7, 14});
        addRows(QStringLiteral("Log_head"), {5, 6, 7, 14}, 1, 1);
    }
    void eventHeads() { checkNull(); }
    void eventChannels_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {5, 6, 7, 14}, 2, 6);
    }
    void eventChannels() { checkNull(); }
    void snapshotHeads_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {11, 16, 13});
        addRows(QStringLiteral("Log_head"), {11, 16, 13}, 1, 2);
    }
    void snapshotHeads() { checkNull(); }
    void snapshotChannels_data()
    {
        columns();
        addRows(QStringLiteral("Log_head"), {11, 16, 13}, 3, 6);
    }
    void snapshotChannels() { checkNull(); }
    void historyEntries_data()
    {
        columns();
        for (const auto &[table, types] : {std::pair{"cHistory", 3}, {"Bump", 10}, {"SensorHistory", 8}}) {
            addRows(QString::fromLatin1(table), {types});
            addRows(QString::fromLatin1(table), {types}, 1, 6);
        }
    }
    void historyEntries() { checkNull(); }
    void eventRows_data()
    {
        columns();
        for (const auto &[table, types] : {std::pair{"Interval_Event", 1}, {"Alarm_Event", 5}, {"Trouble_Event", 6},
                                           {"Power_Event", 7}, {"Setting_Event", 14}})
            addRows(QString::fromLatin1(table), {types});
    }
    void eventRows() { checkNull(); }
    void snapshotRows_data()
    {
        columns();
        for (const auto &[table, types] : {std::pair{"SnapShot", 11}, {"SnapShot", 16}, {"Leak", 13}}) {
            addRows(QString::fromLatin1(table), {types});
            addRows(QString::fromLatin1(table), {types}, 1, 6);
        }
    }
    void snapshotRows() { checkNull(); }

    // The leak check whose header holds no switch for its fourth channel: each road by one switch. The
    // pane gives the channel its column by the reading's switch and shows the reading there; View
    // Data loads the channel on, as every named channel, and shows it in a column of its own.
    void leakCheckFourthChannelSwitch()
    {
        const qint32 log = TestSupport::firstLog(13);
        QSqlQuery q(db());
        QVERIFY(DbSelect(q, QStringLiteral("Select Gas4val, Gas4Enable From Leak Where RelNo = ?"), {log}) && q.next());
        QVERIFY2(q.value(1).toInt() != 0, "the fixture's leak check shows no fourth channel");
        const QString stored = FormatFixed(q.value(0).toDouble(), 0);
        q.finish();
        const QString title = GasTitleText(logHead(log).value(GasColumn(4, "Name")).toString(),
                                           logHead(log).value(GasColumn(4, "Unit")).toString(),
                                           float(logHead(log).value(GasColumn(4, "Full")).toDouble()),
                                           logHead(log).value(GasColumn(4, "Point")).toInt());
        const KeptTables kept({QStringLiteral("Log_head")});
        QVERIFY(kept.ok());
        QVERIFY(DbExec(db(), QStringLiteral("Update Log_head Set Gas4Enable = Null Where SeqNo = ?"), {log}));
        bool refused = false;
        seen(13, refused);
        QVERIFY2(!refused, qPrintable(refusals().join(u'|')));
        // the pane: a third column, its reading shown
        QCOMPARE(w->vfgLog->cols(), 3);
        QVERIFY2(w->vfgLog->textMatrix(9, 2).startsWith(stored), qPrintable(w->vfgLog->textMatrix(9, 2)));
        // View Data: the channel's column, titled from the header, with the readings
        QCOMPARE(w->vfgBrowse->cols(), 7);
        QCOMPARE(w->vfgBrowse->textMatrix(0, 6), title);
        QVERIFY(w->vfgBrowse->textMatrix(1, 6) != QLatin1String("-----"));
    }

    // An event log's IDs not stored are their dashes on every road: View Data, export and print.
    void eventIdsNotStored_data()
    {
        QTest::addColumn<int>("types");
        for (int types : {5, 6, 7})
            QTest::addRow("kind %d", types) << types;
    }
    void eventIdsNotStored()
    {
        QFETCH(int, types);
        const qint32 log = TestSupport::firstLog(types);
        const KeptTables kept({QStringLiteral("Log_head")});
        QVERIFY(kept.ok());
        QVERIFY(DbExec(db(), QStringLiteral("Update Log_head Set UserID = Null, SerialNo = Null Where SeqNo = ?"), {log}));
        bool refused = false;
        seen(types, refused);
        QVERIFY2(!refused, qPrintable(refusals().join(u'|')));
        const QString user = BlankIdText(QString(), IdUser), serial = BlankIdText(QString(), IdSerial);
        // on the screen and in the export alike (the export is the viewer's last cells)
        for (const QString &dashes : {user, serial}) {
            int cells = 0;
            for (const QStringList &row : m_viewer)
                cells += int(row.count(dashes));
            QVERIFY2(cells >= 2, qPrintable(dashes));
        }
        const QStringList words = printedWords();
        QVERIFY2(messages().isEmpty(), qPrintable(refusals().join(u'|')));
        QVERIFY2(words.contains(user) && words.contains(serial), qPrintable(words.join(u' ')));
    }

    // The channel of an alarm or trouble event as stored: a whole number names it (15 the body), any
    // other value is an empty cell on the pane and in View Data, never a neighbouring channel.
    void eventChannelNumbers_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        for (int types : {5, 6}) {
            const auto row = [types](const char *name, const QVariant &stored, const char *shown) {
                QTest::addRow("%d %s", types, name) << types << stored << QString::fromLatin1(shown);
            };
            row("first", 0, "1");
            row("last", 5, "6");
            row("a fraction", 1.5, "");
            row("a half", 0.5, "");
            row("past the channels", 6, "");
            row("negative", -1, "");
            row("huge", 1e12, "");
            row("a letter", u"x"_qs, "");
            row("empty", u""_qs, "");
        }
        QTest::addRow("6 the body") << 6 << QVariant(15) << "-";
    }
    void eventChannelNumbers()
    {
        QFETCH(int, types);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        const QString table = types == 5 ? QStringLiteral("Alarm_Event") : QStringLiteral("Trouble_Event");
        const KeptTables kept({table});
        QVERIFY(kept.ok());
        QVERIFY(DbExec(db(), QStringLiteral("Update %1 Set GasNo = ? Where RelNo = ?").arg(table),
                       {stored, TestSupport::firstLog(types)}));
        bool refused = false;
        seen(types, refused);
        QVERIFY2(!refused, qPrintable(refusals().join(u'|')));
        // the pane's (hidden) channel column, but its total row; View Data's "Ch"
        QStringList pane, viewer;
        for (int r = 1; r < w->vfgLog->rows(); ++r)
            if (w->vfgLog->textMatrix(r, 0) != QLatin1String("..."))
                pane << w->vfgLog->textMatrix(r, 1);
        for (int r = 1; r < w->vfgBrowse->rows(); ++r)
            viewer << w->vfgBrowse->textMatrix(r, 2);
        QVERIFY(!pane.isEmpty() && !viewer.isEmpty());
        QCOMPARE(pane, QStringList(pane.size(), shown));
        QCOMPARE(viewer, QStringList(viewer.size(), shown));
    }

    // A calibration or bump test whose time is not stored, or is no time, is listed after the dated
    // ones with an empty time: the pane and View Data show the log, and every other entry as it was.
    void undatedHistoryEntry_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QVariant>("stored");
        for (int types : {3, 10}) {
            QTest::addRow("%d none", types) << types << QVariant();
            QTest::addRow("%d a word", types) << types << QVariant(u"x"_qs);
            QTest::addRow("%d past the calendar", types) << types << QVariant(1e12);
        }
    }
    void undatedHistoryEntry()
    {
        QFETCH(int, types);
        QFETCH(QVariant, stored);
        const QString table = types == 3 ? QStringLiteral("cHistory") : QStringLiteral("Bump");
        const qint32 log = TestSupport::firstLog(types);
        QVERIFY(!before(types).isEmpty());
        const KeptTables kept({table});
        QVERIFY(kept.ok());
        // two older tests beside the log's own, a day and two days before it
        QStringList copied = nullableColumns(table) + nullableColumns(table, 1, 6);
        copied.removeAll(QStringLiteral("Dates"));
        copied << QStringLiteral("RelNo");
        for (int days : {1, 2})
            QVERIFY(DbExec(db(), QStringLiteral("Insert Into %1 (%2, Dates) Select %2, datetime(Dates, '-%3 days') "
                                                "From %1 Where RelNo = ? Order By rowid Limit 1")
                                     .arg(table, copied.join(u','))
                                     .arg(days),
                           {log}));
        // the entries' times in View Data, newest first
        const auto viewerDates = [this] {
            QStringList dates;
            for (int r = 1; r < w->vfgBrowse->rows(); ++r)
                if (w->vfgBrowse->textMatrix(r, 2) == GetResText(5631))
                    dates << w->vfgBrowse->textMatrix(r, 1);
            return dates;
        };
        bool refused = false;
        seen(types, refused);
        QStringList expected = viewerDates();
        QCOMPARE(expected.size(), 3);
        const QString newestPane = w->vfgLog->textMatrix(1, 0);
        QCOMPARE(newestPane, expected.first());
        QSqlQuery q(db());
        QVERIFY(DbSelect(q, QStringLiteral("Select SeqNo From %1 Where RelNo = ? Order By Dates Desc Limit 1").arg(table),
                         {log}) && q.next());
        const qint32 newest = q.value(0).toInt();
        q.finish();
        QVERIFY(DbExec(db(), QStringLiteral("Update %1 Set Dates = ? Where SeqNo = ?").arg(table), {stored, newest}));
        seen(types, refused);
        QVERIFY2(!refused, qPrintable(refusals().join(u'|')));
        expected.removeFirst();
        expected << QString();
        QCOMPARE(viewerDates(), expected);
        // the pane's newest test is now the one dated after it
        QCOMPARE(w->vfgLog->textMatrix(1, 0), expected.first());
    }

    // The interval preview shows the times of the temperature's extremes (rows 11 and 13, as the gas
    // channels': month, day and time); one not stored is "*****".
    void temperatureExtremeTimes()
    {
        const qint32 log = TestSupport::firstLog(1);
        const KeptTables kept({QStringLiteral("Log_head")});
        QVERIFY(kept.ok());
        QVERIFY(DbExec(db(), QStringLiteral("Update Log_head Set Gas6Max = 31.5, Gas6MaxDate = '2024-03-07 08:30:05', "
                                            "Gas6Min = 12.5, Gas6MinDate = '2024-03-07 06:10:00' Where SeqNo = ?"),
                       {log}));
        bool refused = false;
        seen(1, refused);
        QVERIFY(!refused);
        QCOMPARE(w->vfgLog->textMatrix(11, 6), QStringLiteral("03/07 08:30:05"));
        QCOMPARE(w->vfgLog->textMatrix(13, 6), QStringLiteral("03/07 06:10:00"));
        QVERIFY(DbExec(db(), QStringLiteral("Update Log_head Set Gas6MaxDate = Null Where SeqNo = ?"), {log}));
        seen(1, refused);
        QVERIFY(!refused);
        QCOMPARE(w->vfgLog->textMatrix(11, 6), QStringLiteral("*****"));
        QCOMPARE(w->vfgLog->textMatrix(13, 6), QStringLiteral("03/07 06:10:00"));
    }

    // Each kind printed with every Log_head column Null that the rule does not refuse it for: the
    // printout comes, without a message and without a made-up value.
    void printouts_data()
    {
        QTest::addColumn<int>("types");
        for (int types : {1, 9, 2, 3, 10, 5, 6, 7, 14, 11, 16, 13})
            QTest::addRow("kind %d", types) << types;
    }
    void printouts()
    {
        QFETCH(int, types);
        const qint32 log = TestSupport::firstLog(types);
        const KeptTables kept({QStringLiteral("Log_head")});
        QVERIFY(kept.ok());
        const QSqlRecord head = logHead(log);
        QStringList nulls;
        for (int i = 0; i < head.count(); ++i) {
            const QString column = head.fieldName(i);
            if (QStringList{"SeqNo", "Types", "Model"}.contains(column))
                continue;
            const int channel = column.startsWith(QLatin1String("Gas")) ? column.mid(3, 1).toInt() : 0;
            const bool ruled = NullMeaningOf(QStringLiteral("Log_head"), column, types) == NullMeaning::Refused
                               && (channel == 0 || ChannelInUse(head, channel));
            if (!ruled && !column.endsWith(QLatin1String("Enable")) && !column.endsWith(QLatin1String("Name")))
                nulls << column + QStringLiteral(" = Null");
        }
        QVERIFY(DbExec(db(), QStringLiteral("Update Log_head Set %1 Where SeqNo = ?").arg(nulls.join(u',')), {log}));
        QVERIFY(!refusedByRule(QStringLiteral("Log_head"), types, log));
        bool refused = false;
        seen(types, refused);
        QVERIFY2(!refused, qPrintable(refusals().join(u'|')));
        const QStringList words = printedWords();
        QVERIFY2(messages().isEmpty(), qPrintable(refusals().join(u'|')));
        QVERIFY2(!words.isEmpty(), "nothing printed");
        for (const QString &word : words)
            for (const char *madeUp : {"-101", "1899", "1900"})
                QVERIFY2(!word.contains(QLatin1String(madeUp)), qPrintable(word));
    }

    // A trend's start and interval are labels of its head (its file times the samples): a value of
    // another kind there, or one outside what the label holds, shows on the pane, in View Data, in
    // its export and on paper as the value it stands for (none for a word, a negative or a huge
    // interval; the whole second of a fraction; the day a number counts): the log opens, and nothing
    // else changes. A number past what the record holds refuses a log only where it is computed
    // with, never in a label. Which cells are the label's is found from outside the rule: those another valid
    // value changes.
    void trendLabelsOfAnotherKind_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("meant");  // the stored value it reads as on the pane
        const QVariant none;
        for (int types : {1, 2}) {
            const auto row = [types](const char *name, const char *column, const QVariant &value, const QVariant &meant) {
                QTest::addRow("%d %s %s", types, column, name) << types << QString::fromLatin1(column) << value << meant;
            };
            row("a letter", "Interval", u"x"_qs, none);
            row("a word", "Interval", u"garbage"_qs, none);
            row("a fraction", "Interval", 59.5, 60);
            row("negative", "Interval", -60, none);
            row("huge", "Interval", 1e12, none);
            row("past 32 bits", "Interval", 4294967356.0, none);
            row("a letter", "Dates", u"x"_qs, none);
            row("a word", "Dates", u"garbage"_qs, none);
            row("a day number", "Dates", 45444.5, u"2024-06-01 12:00:00"_qs);
            row("a number past the calendar", "Dates", 1e12, none);
        }
        QTest::addRow("9 Interval a word") << 9 << u"Interval"_qs << QVariant(u"garbage"_qs) << none;
        QTest::addRow("9 Dates a word") << 9 << u"Dates"_qs << QVariant(u"garbage"_qs) << none;
    }
    void trendLabelsOfAnotherKind()
    {
        QFETCH(int, types);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QVariant, meant);
        const qint32 log = TestSupport::firstLog(types);
        QVERIFY(!before(types).isEmpty());
        const Clean clean = m_clean[types];
        const KeptTables kept({QStringLiteral("Log_head")});
        QVERIFY(kept.ok());
        const QVariant stored = logHead(log).value(column);
        const auto store = [&](const QVariant &v) {
            return DbExec(db(), QStringLiteral("Update Log_head Set %1 = ? Where SeqNo = ?").arg(column), {v, log});
        };
        struct Seen {
            QList<QStringList> pane, viewer;
            QStringList printed;
        };
        const auto look = [&](const QVariant &v) {
            Seen out;
            bool refused = false;
            if (!store(v))
                return out;
            seen(types, refused);
            if (refused || m_viewerRefused)
                qWarning() << v << refusals();
            else
                out = {m_pane, m_viewer, printedWords()};
            return out;
        };
        // the label's cells: those another valid value changes, road by road
        const Seen other = look(otherValue(column, stored));
        QVERIFY(!other.viewer.isEmpty());
        const auto labelCells = [](const QList<QStringList> &was, const QList<QStringList> &now) {
            QSet<std::pair<qsizetype, qsizetype>> cells;
            for (qsizetype r = 0; r < was.size() && r < now.size(); ++r)
                for (qsizetype c = 0; c < was[r].size() && c < now[r].size(); ++c)
                    if (was[r][c] != now[r][c])
                        cells.insert({r, c});
            return cells;
        };
        const auto paneLabel = labelCells(clean.pane, other.pane);
        const auto viewerLabel = labelCells(clean.viewer, other.viewer);
        QVERIFY(!viewerLabel.isEmpty());
        QVERIFY(!listed(types) || !paneLabel.isEmpty());

        const Seen expected = look(meant);
        const Seen shown = look(value);
        QVERIFY2(!shown.viewer.isEmpty(), "the log did not open");
        QVERIFY(messages().isEmpty());
        QCOMPARE(shown.pane, expected.pane);
        QCOMPARE(shown.viewer, expected.viewer);
        QCOMPARE(shown.printed, expected.printed);
        // nothing but the label's cells differs from the log as stored
        QCOMPARE(shown.pane.size(), clean.pane.size());
        QCOMPARE(shown.viewer.size(), clean.viewer.size());
        QVERIFY(labelCells(clean.pane, shown.pane).subtract(paneLabel).isEmpty());
        QVERIFY(labelCells(clean.viewer, shown.viewer).subtract(viewerLabel).isEmpty());
    }

    // A stored interval of 0 is "0" wherever another interval shows as its number (the cells another
    // valid value changes): the pane, the summary sheet and the export; a Null stays empty there.
    void intervalOfZero_data()
    {
        QTest::addColumn<int>("types");
        for (int types : {1, 2})
            QTest::addRow("kind %d", types) << types;
    }
    void intervalOfZero()
    {
        QFETCH(int, types);
        const qint32 log = TestSupport::firstLog(types);
        QVERIFY(!before(types).isEmpty());
        const KeptTables kept({QStringLiteral("Log_head")});
        QVERIFY(kept.ok());
        const auto look = [&](const QVariant &interval) {
            bool refused = false;
            if (!DbExec(db(), QStringLiteral("Update Log_head Set Interval = ? Where SeqNo = ?"), {interval, log}))
                return QList<QStringList>();
            seen(types, refused);
            return refused ? QList<QStringList>() : m_pane + m_viewer;
        };
        // the interval's cells: those that show 97, and 98 when it is 98
        const QList<QStringList> other = look(97), next = look(98), zero = look(0), none = look(QVariant());
        QVERIFY(!other.isEmpty() && other.size() == next.size() && other.size() == zero.size()
                && zero.size() == none.size());
        int cells = 0;
        for (qsizetype r = 0; r < other.size(); ++r)
            for (qsizetype c = 0; c < other[r].size(); ++c)
                if (other[r][c].trimmed() == QLatin1String("97") && next[r].value(c).trimmed() == QLatin1String("98")) {
                    ++cells;
                    QCOMPARE(zero[r][c].trimmed(), QStringLiteral("0"));
                    QCOMPARE(none[r][c].trimmed(), QString());
                }
        QVERIFY(cells >= 2);  // the pane and the sheet, and the export
    }

    // A dual-unit channel whose low range is not stored has no factor to convert its readings by: its
    // roads show what they show with the factor itself not stored, never readings brought to 0.
    void dualUnitWithoutItsLowRange_data()
    {
        QTest::addColumn<int>("types");
        for (int types : {1, 2})
            QTest::addRow("kind %d", types) << types;
    }
    void dualUnitWithoutItsLowRange()
    {
        QFETCH(int, types);
        const qint32 log = TestSupport::firstLog(types);
        QVERIFY(!before(types).isEmpty());
        const KeptTables kept({QStringLiteral("Log_head")});
        QVERIFY(kept.ok());
        const auto look = [&](const QVariant &factor, const QVariant &lowPoint) {
            bool refused = false;
            if (!DbExec(db(), QStringLiteral("Update Log_head Set Gas1Unit = 'vol%', Gas1Unit_l = '%LEL', Gas1Full = 5, "
                                             "Gas1Point = 2, Gas1Full_l = -101, Gas1Point_l = ?, Gas1Factor = ?, "
                                             "Gas1Desit = 0.05, Gas1LoFlag = 0 Where SeqNo = ?"),
                        {lowPoint, factor, log}))
                return QList<QStringList>();
            seen(types, refused);
            return refused ? QList<QStringList>{{refusals().join(u'|')}} : m_pane + m_viewer;
        };
        const QList<QStringList> withoutFactor = look(QVariant(), -101);
        const QList<QStringList> withoutLowRange = look(20, -101);
        QVERIFY(!withoutLowRange.isEmpty());
        QCOMPARE(withoutLowRange, withoutFactor);
        QVERIFY2(madeUpCell(m_clean[types]).isEmpty(), qPrintable(madeUpCell(m_clean[types])));
    }

    // A count that is not the number of whole records in the trend file (none, or two and a half
    // off) of the kinds that read it by the count: every road that refuses the log names the count,
    // not a damaged file, and with View Data refused nothing of it can be printed or exported.
    void countOtherThanTheFile_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<bool>("half");  // two and a half off the stored count (within what the kind holds), else none
        for (int types : {2, 9}) {
            QTest::addRow("%d count 0", types) << types << false;
            QTest::addRow("%d count and a half", types) << types << true;
        }
    }
    void countOtherThanTheFile()
    {
        QFETCH(int, types);
        QFETCH(bool, half);
        const qint32 log = TestSupport::firstLog(types);
        const KeptTables kept({QStringLiteral("Log_head")});
        QVERIFY(kept.ok());
        const double off = types == 2 ? -2.5 : 2.5;  // (the alarm trend's file is full)
        const double count = half ? logHead(log).value(QStringLiteral("Dcount")).toDouble() + off : 0;
        QVERIFY(DbExec(db(), QStringLiteral("Update Log_head Set Dcount = ? Where SeqNo = ?"), {count, log}));
        bool refused = false;
        seen(types, refused);
        QVERIFY2(m_viewerRefused && !m_viewerOpened, "View Data showed a log its file does not match");
        const QString file = QFileInfo(types == 2 ? b->BrowseSelection().Alarm().TrendFilePath()
                                                  : b->BrowseSelection().Interval().TrendFilePath())
                                 .fileName();
        QVERIFY(!refusals().isEmpty());
        for (const QString &text : refusals())
            QVERIFY2(text.contains(QLatin1String("Log_head.Dcount")) && text.contains(file)
                         && !text.contains(QLatin1String("damaged")),
                     qPrintable(text));
        QVERIFY(!w->cmdBrowse[0]->isEnabled() && !w->cmdBrowse[2]->isEnabled());
    }

    // A database of a version without the upper limits, upgraded as the program opens it: every
    // trend opens whole, its readings without "-OVER".
    void upgradedDatabase()
    {
        for (int types : {1, 2})
            before(types);
        w.reset();
        Database::closeAll();
        {
            QSqlDatabase older = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            older.setDatabaseName(gDatabasePath);
            QVERIFY(older.open());
            for (int n = 1; n <= 6; ++n)
                QVERIFY(QSqlQuery(older).exec(QStringLiteral("Alter Table Log_head Drop Column Gas%1UpperLimit").arg(n)));
            older.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("older"));
        w = std::make_unique<frmMain>();
        QVERIFY(w->Form_Load());
        w->show();
        b = w->findChild<LogBrowser *>();
        v = w->findChild<DataViewer *>();
        QVERIFY(b && v);
        w->ShowPage(3);
        QSqlQuery q(db());
        QVERIFY(DbSelect(q, QStringLiteral("Select Count(*) From Log_head Where Gas1UpperLimit Is Not Null")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);  // the rows stored before keep Null
        for (int types : {1, 2}) {
            bool refused = false;
            const QList<QStringList> now = seen(types, refused);
            QVERIFY2(!refused, qPrintable(refusals().join(u'|')));
            const QList<QStringList> &was = m_before[types];
            QCOMPARE(now.size(), was.size());
            for (qsizetype r = 0; r < now.size(); ++r)
                for (qsizetype c = 0; c < now[r].size() && c < was[r].size(); ++c)
                    QVERIFY2(now[r][c] == QString(was[r][c]).remove(QStringLiteral("-OVER")),
                             qPrintable(now[r][c] + QStringLiteral(" for ") + was[r][c]));
        }
    }
};

QTEST_MAIN(TestNullColumns)
#include "tst_nullcolumns.moc"
