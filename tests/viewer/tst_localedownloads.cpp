// Downloads as users in other countries make them: the program downloads the simulator's image
// (and imports its snapshots) under a locale with its own digits, decimal mark, direction marks or
// words in its dates, then exports every kind in every layout, copies it, exports the time summary
// and writes the raw data of its trends. The database and every file are read back and set against
// an en_US download of the same image: ASCII digits, a plain "-" and no direction mark anywhere,
// each cell equal to en_US's once the decimal mark is read as "." (a date in the locale's own form,
// the same date).
#include <QClipboard>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include "browser/LogBrowser.h"
#include "core/CommandLine.h"
#include "core/Database.h"
#include "core/FormatPattern.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "core/TextDirection.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/MemoryImage.h"
#include "instrument/clsInstrument.h"
#include "logs/snapshot/SnapShotImport.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "support/CsvRead.h"
#include "support/InstrumentWait.h"
#include "support/SimulatorProcess.h"
#include "support/ViewStoredLog.h"

namespace {
// Kinds a download stores and the snapshots; the filters each offers (the fourth puts units apart).
struct Kind {
    int types;
    int filters;
};
const Kind kKinds[] = {{1, 4}, {2, 4}, {3, 3}, {10, 3}, {5, 3}, {6, 3}, {7, 3}, {14, 3}, {11, 3}, {16, 3}, {13, 3}};

// What a download wrote: each table and file as records of cells, and each file's whole text.
struct Written {
    QMap<QString, QList<QStringList>> records;
    QMap<QString, QString> texts;
    QString failure;
    QDateTime started, ended;  // the stores write the time they ran
};

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every row of every table, its values as text, in the order they were stored.
void readDatabase(Written &out)
{
    QSqlDatabase db = Database::connection(gDatabasePath);
    QSqlQuery tables(db);
    tables.exec(QStringLiteral("Select name From sqlite_master Where type = 'table' Order By name"));
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        QSqlQuery q(db);
        q.exec(QStringLiteral("Select * From [%1] Order By rowid").arg(table));
        QList<QStringList> rows{{}};
        for (int c = 0; c < q.record().count(); ++c)
            rows[0] << q.record().fieldName(c);
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << q.value(c).toString();
            rows << row;
        }
        QString text;
        for (const QStringList &row : rows)
            text += row.join(u'|') + u'\n';
        out.records.insert(QStringLiteral("table ") + table, rows);
        out.texts.insert(QStringLiteral("table ") + table, text);
    }
}

// A text file the program wrote, with its cell separator.
void readFile(Written &out, const QString &name, const QByteArray &bytes, const QString &separator)
{
    const std::optional<QString> text = DecodeExport(bytes, false);
    if (!text || bytes.isEmpty()) {
        out.failure += name + QStringLiteral(" was not written or does not decode; ");
        return;
    }
    out.records.insert(name, ReadCsv(*text, separator));
    out.texts.insert(name, *text);
}

Written downloadUnder(const QLocale &locale)
{
    Written out;
    out.started = QDateTime::currentDateTime().addSecs(-1);
    QLocale::setDefault(locale);
    ResetGlobals();
    ApplyCommandLine(ParseCommandLine(QStringLiteral("-DEBUG -7T")));
    QTemporaryDir dir;
    MemoryImage image;
    CombinedScenario(image, {QStringLiteral("download"), QStringLiteral("snapshots")});
    const QString imagePath = dir.filePath(QStringLiteral("image.dat"));
    QFile ini(dir.filePath(QStringLiteral("QM7T.ini")));
    const bool folder = image.save(imagePath) && ini.open(QIODevice::WriteOnly)
                        && ini.write("Auto Load Mode\tFalse\tFalse\tFalse\r\n") > 0 && ini.flush();
    ini.close();
    SimulatorProcess sim;
    if (!folder || !sim.start({QStringLiteral("--image"), imagePath})) {
        out.failure = QStringLiteral("no program folder or simulator");
        return out;
    }
    qputenv("QM7T_PORT", sim.ptyPath().toLocal8Bit());
    QDir::setCurrent(dir.path());
    {
        frmMain w;
        if (!w.Form_Load()) {
            out.failure = QStringLiteral("the program did not load");
            return out;
        }
        w.show();
        auto *browser = w.findChild<LogBrowser *>();
        if (!TestSupport::waitForInstrument(w)) {
            out.failure = QStringLiteral("no instrument");
            return out;
        }
        QTest::mouseClick(w.cmdDown[0], Qt::LeftButton);
        QString error;
        if (!ImportSnapShots(imagePath, QStringLiteral("QM-7T"), &w.CurrentInstrument(), &error)) {
            out.failure = error;
            return out;
        }

        // the trends' raw data written as they open, every kind exported in every layout and copied
        QTest::mouseClick(w.chkRawData, Qt::LeftButton);
        for (const Kind &k : kKinds) {
            const QString why = TestSupport::viewStoredLog(w, *browser, k.types);
            if (!why.isEmpty()) {
                out.failure += why + QStringLiteral("; ");
                continue;
            }
            for (int filter = 0; filter < k.filters; ++filter) {
                const QString path = dir.filePath(QStringLiteral("kind%1_%2.csv").arg(k.types).arg(filter));
                Dialogs::queueAnswer(QVariantList{path, filter});
                w.cmdBrowse[2]->click();
                readFile(out, QFileInfo(path).fileName(), fileBytes(path), filter == 1 ? QStringLiteral("\t") : ListSeparator());
            }
            QGuiApplication::clipboard()->clear();
            w.cmdBrowse[1]->click();
            const QString copied = QGuiApplication::clipboard()->text();
            out.records.insert(QStringLiteral("copy of kind %1").arg(k.types), ReadCsv(copied, QStringLiteral("\t")));
            out.texts.insert(QStringLiteral("copy of kind %1").arg(k.types), copied);
        }
        for (const QFileInfo &raw : QDir(gStartFolder).entryInfoList({QStringLiteral("*.csv")}, QDir::Files))
            if (!raw.fileName().startsWith(QStringLiteral("kind")))
                readFile(out, QStringLiteral("raw data ") + raw.fileName(), fileBytes(raw.filePath()), QStringLiteral(","));

        QTest::mouseClick(w.cmdInst[6], Qt::LeftButton);
        const QString time = dir.filePath(QStringLiteral("Time.csv"));
        Dialogs::queueAnswer(time);
        w.cmdSave->click();
        readFile(out, QStringLiteral("Time.csv"), fileBytes(time), QStringLiteral(","));
        readDatabase(out);
        w.close();  // which writes the settings file
    }
    Database::closeAll();
    out.texts.insert(QStringLiteral("SerialLog.log"), QString::fromLatin1(fileBytes(dir.filePath(QStringLiteral("SerialLog.log")))));
    out.texts.insert(QStringLiteral("QM7T.ini"), QString::fromLatin1(fileBytes(dir.filePath(QStringLiteral("QM7T.ini")))));
    QDir::setCurrent(QDir::tempPath());
    out.ended = QDateTime::currentDateTime().addSecs(1);
    return out;
}

// What no stored or written text holds: another script's digit, a minus other than "-", a mark
// that sets a direction.
QString foreignCharacter(const QString &text)
{
    for (char32_t c : text.toUcs4())
        if ((QChar::isDigit(c) && c >= 128) || c == U'\u2212' || IsDirectionControl(c) || c == U'\u066B')
            return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    return QString();
}

// The date an en_US cell shows, in the forms the program writes: its own "yyyy/mm/dd hh:nn:ss" and
// "mm/dd hh:nn:ss", the database's, the general date.
std::optional<QDateTime> englishDate(const QString &cell)
{
    for (const char *format : {"yyyy/MM/dd HH:mm:ss", "MM/dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(cell, QString::fromLatin1(format));
        if (dt.isValid())
            return dt;
    }
    bool ok = false;
    const VbDate d = GeneralDateFormat(QLocale(QLocale::English, QLocale::UnitedStates)).parse(cell, &ok);
    return ok ? std::optional(d.toDateTime()) : std::nullopt;
}

// That date as the locale's cell may write it: the program's own forms with the locale's separators
// ("mm/dd" reads "03.07" under de_DE), the locale's general date; all in ASCII digits.
QStringList localeForms(const QDateTime &dt, const QLocale &locale)
{
    const VbDate d = VbDate::fromDateTime(dt);
    return {dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            PlainDigits(FormatDatePattern(d, QStringLiteral("mm/dd hh:nn:ss"), locale), locale),
            PlainDigits(FormatGeneralDate(d, locale), locale), FormatFileDate(dt, locale)};
}

// Why a cell differs from en_US's: empty when it is the same once its decimal mark is read as ".",
// or the same date in the locale's form or the files' form, or a time of a store or the database's identity (which
// differ from run to run).
QString cellFault(const QString &cell, const QString &english, const QLocale &locale, const Written &run,
                  const Written &englishRun)
{
    static const QRegularExpression decimalComma(QStringLiteral("(\\d),(\\d)"));
    QString read = cell;
    if (locale.decimalPoint() == QLatin1String(","))
        read.replace(decimalComma, QStringLiteral("\\1.\\2"));
    if (read == english || (!QUuid::fromString(cell).isNull() && !QUuid::fromString(english).isNull()))
        return QString();
    if (const std::optional<QDateTime> dt = englishDate(english)) {
        if (localeForms(*dt, locale).contains(cell))
            return QString();
        if (*dt >= englishRun.started && *dt <= englishRun.ended)
            for (QDateTime t = run.started; t <= run.ended; t = t.addSecs(1))
                if (localeForms(t, locale).contains(cell))
                    return QString();
    }
    return QStringLiteral("\"%1\" where en_US has \"%2\"").arg(cell, english);
}
}  // namespace

class TestLocaleDownloads : public QObject {
    Q_OBJECT

    Written m_english;

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
        m_english = downloadUnder(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY2(m_english.failure.isEmpty(), qPrintable(m_english.failure));
        QVERIFY(m_english.records.size() > 40);
    }

    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void storedAndWrittenInPlainDigits_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"fa_IR", "ar_EG", "he_IL", "bn_BD", "de_DE", "ja_JP"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void storedAndWrittenInPlainDigits()
    {
        QFETCH(QString, locale);
        const QLocale l(locale);
        const Written written = downloadUnder(l);
        QVERIFY2(written.failure.isEmpty(), qPrintable(written.failure));
        QCOMPARE(written.texts.keys(), m_english.texts.keys());
        QStringList foreign;
        for (auto it = written.texts.begin(); it != written.texts.end(); ++it)
            if (const QString bad = foreignCharacter(it.value()); !bad.isEmpty())
                foreign << it.key() + QStringLiteral(" holds ") + bad;
        for (const QString &f : foreign)
            qWarning().noquote() << f;
        QVERIFY2(foreign.isEmpty(), qPrintable(QStringLiteral("%1 texts hold such characters").arg(foreign.size())));
        // The program's own files are single-byte: a character of another script would be a "?".
        for (const char *own : {"SerialLog.log", "QM7T.ini"}) {
            const QString name = QString::fromLatin1(own);
            QVERIFY(written.texts[name].size() > 100);
            QCOMPARE(written.texts[name].count(u'?'), m_english.texts[name].count(u'?'));
        }
        for (auto it = written.records.begin(); it != written.records.end(); ++it) {
            const QList<QStringList> &expected = m_english.records[it.key()];
            QCOMPARE(it.value().size(), expected.size());
            for (qsizetype r = 0; r < expected.size(); ++r) {
                QCOMPARE(it.value()[r].size(), expected[r].size());
                for (qsizetype c = 0; c < expected[r].size(); ++c) {
                    const QString fault = cellFault(it.value()[r][c], expected[r][c], l, written, m_english);
                    QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1, line %2, cell %3: %4")
                                                             .arg(it.key()).arg(r + 1).arg(c + 1).arg(fault)));
                }
            }
        }
    }
};

QTEST_MAIN(TestLocaleDownloads)
#include "tst_localedownloads.moc"
