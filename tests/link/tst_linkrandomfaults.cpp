// A seeded random walk of line faults on neighbouring blocks of the instrument's image: answers cut
// at any length, first answers in up to three pieces at any delays (the last maybe never), answers
// lost, answers cut with the connect poll's answer after them lost, stalls whose connect polls are
// answered first, slow answers (cut or whole), on a line that splits its bytes or not. Every run
// holds three things: every block read is the instrument's, or the walk failed, said why and left
// the image there before as it was; every try of a block that took none says why; and every line
// of the serial log is one line of printable characters.
#include "core/ResourceStrings.h"
#include "link/uclQmif.h"
#include "support/SimulatedLink.h"
#include "LinkImageFixture.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <array>

class tst_linkrandomfaults : public QObject {
    Q_OBJECT
private slots:
    void everyOrderedPair_data();
    void everyOrderedPair();
    void everyTripleFirstThird_data();
    void everyTripleFirstThird();
    void everyTripleSecondThird_data();
    void everyTripleSecondThird();
    void everyTripleLastThird_data();
    void everyTripleLastThird();
    void aRestInPiecesBesideASlowCutAnswer_data();
    void aRestInPiecesBesideASlowCutAnswer();
};

using namespace LinkImageFixture;

namespace {
constexpr qint16 kTimeoutTicks = 10;  // 1 s: the delays drawn reach past it and stay within it

enum Kind { Cut, Pieces, Lost, CutPollLost, StallPollFirst, Slow, KindCount };
const char *const kKindNames[KindCount] = {"cut", "pieces", "lost", "cut, poll lost", "stall, poll first", "slow"};

// The faults of one block, drawn from the run's generator.
QStringList faultsOf(Kind kind, int b, QRandomGenerator &rng, int &markFirstMs)
{
    const QString block = QString::number(b);
    const auto n = [&rng](int from, int to) { return QString::number(rng.bounded(from, to + 1)); };
    switch (kind) {
    case Cut:
        return {"--cut-block", block + ':' + n(0, 255)};
    case Pieces: {
        const int first = rng.bounded(0, 200);
        QString spec = block + ':' + QString::number(first) + ':' + n(1, 255 - first) + ':' + n(200, 2500);
        if (rng.bounded(2) == 0)
            spec += ':' + n(200, 2500);
        return {"--pieces", spec};
    }
    case Lost:
        return {"--lose-block", block};
    case CutPollLost:
        return {"--cut-block", block + ':' + n(1, 255), "--lose-mark-after", block};
    case StallPollFirst:
        markFirstMs = rng.bounded(20, 2000);
        return {"--stall-block", block + ':' + n(1, 255) + ':' + n(1200, 4000)};
    case Slow: {
        QStringList args{"--late-block", block + ':' + n(1200, 2500)};
        if (rng.bounded(2) == 0)
            args << "--cut-block" << block + ':' + n(1, 255);
        return args;
    }
    case KindCount:
        break;
    }
    return {};
}

struct Run {
    QStringList faults;
    int first = 0, last = 0;  // the walk
};

// The run of a seed for the kinds on neighbouring blocks, in their order.
Run drawRun(quint32 seed, const QList<Kind> &kinds)
{
    QRandomGenerator rng(seed);
    Run run;
    const int b0 = rng.bounded(2, 2560 - kinds.size() - 2);
    int markFirstMs = 0;
    for (int i = 0; i < kinds.size(); ++i)
        run.faults += faultsOf(kinds[i], b0 + i, rng, markFirstMs);
    if (markFirstMs > 0)
        run.faults << "--mark-first" << QString::number(markFirstMs);
    if (rng.bounded(2) == 0)
        run.faults << "--split" << QString::number(rng.bounded(1, 64)) << "--split-gap-us" << QString::number(rng.bounded(10, 400));
    run.first = b0 - 2;
    run.last = b0 + int(kinds.size()) + 1;
    return run;
}

void addRow(quint32 seed, const QList<Kind> &kinds)
{
    QStringList names;
    for (const Kind k : kinds)
        names << QString::fromLatin1(kKindNames[k]);
    QTest::newRow(qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(names.join(QStringLiteral(", ")))))
        << seed << QVariant::fromValue(kinds);
}

// Every multiset of three kinds, each once, in an order drawn from its seed; the part-th third of them.
void addTriples(int part)
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QVariant>("kinds");
    quint32 seed = 1000;
    int index = 0;
    for (int a = 0; a < KindCount; ++a)
        for (int b = a; b < KindCount; ++b)
            for (int c = b; c < KindCount; ++c, ++seed, ++index) {
                if (index % 3 != part)
                    continue;
                QList<Kind> kinds{Kind(a), Kind(b), Kind(c)};
                QRandomGenerator order(seed);
                std::shuffle(kinds.begin(), kinds.end(), order);
                addRow(seed, kinds);
            }
}

// The lines of a serial log, split only at the CR LF that ends a line.
QList<QByteArray> logLines(const QByteArray &log)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    for (qsizetype end = log.indexOf("\r\n"); end >= 0; from = end + 2, end = log.indexOf("\r\n", from))
        lines << log.mid(from, end - from);
    if (from < log.size())
        lines << log.mid(from);
    return lines;
}

bool printable(const QByteArray &line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

void verifyRun(const Run &run, qint16 timeoutTicks)
{
    SimulatedLink s;
    const QByteArray image = instrumentImage();
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), image));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    const QByteArray before(int(uclQmif::ImageSize), char(0x11));
    QVERIFY(writeFile(dat, before));
    const QStringList args = QStringList{QStringLiteral("--image"), s.file(QStringLiteral("instrument.img"))} + run.faults;
    QVERIFY(s.start(args, true, 3, timeoutTicks));
    const bool ok = s.link().GetBinDump(dat, run.first, run.last);
    s.link().DisConnect();
    const QByteArray rawLog = readFile(s.file(QStringLiteral("SerialLog.log")));
    const QString context = args.join(' ') + QStringLiteral("\n") + QString::fromLatin1(rawLog.right(4000));

    // every block the instrument's, or failed, said and read again
    if (ok) {
        const QByteArray read = readFile(dat);
        QList<int> wrong;
        for (int b = run.first; b <= run.last; ++b)
            if (read.mid(b * uclQmif::BlockSize, uclQmif::BlockSize) != image.mid(b * uclQmif::BlockSize, uclQmif::BlockSize))
                wrong << b;
        QVERIFY2(wrong.isEmpty(), qPrintable(context));
    } else {
        QVERIFY2(s.link().BinaryRetry(), qPrintable(context));
        QVERIFY(readFile(dat) == before);
        const QString log = QString::fromLatin1(rawLog);
        const std::array failures{30736, 30734, 31001, 31002, 31003, 31004};
        QVERIFY2(std::any_of(failures.begin(), failures.end(), [&log](int id) { return log.contains(GetResText(id)); }),
                 qPrintable(context));
    }

    // every request of a block is followed by the block taken or the reason it was not
    const QList<QByteArray> lines = logLines(rawLog);
    QList<QByteArray> outcomes;
    for (const int id : {30729, 30734, 30735, 30736, 30738, 30739, 31000, 31001, 31002, 31003, 31004})
        outcomes << GetResText(id).toLatin1();
    const QByteArray taken = GetResText(5570, {QString()}).toLatin1().left(GetResText(5570, {QString()}).indexOf('('));
    bool open = false;
    for (const QByteArray &line : lines) {
        const bool request = line.contains(" > ") && line.contains("EP,R,");
        const bool outcome = line.contains(taken)
            || std::any_of(outcomes.begin(), outcomes.end(), [&line](const QByteArray &o) { return line.contains(o); });
        QVERIFY2(!(request && open), qPrintable(QStringLiteral("a try without its reason before: ") + QString::fromLatin1(line) + '\n' + context));
        open = request || (open && !outcome);
    }
    QVERIFY2(!open, qPrintable(context));

    // one line of printable characters each
    for (const QByteArray &line : lines)
        QVERIFY2(printable(line), line.toPercentEncoding(" []<>=-:.,/()").constData());
}

void verifySeed()
{
    QFETCH(quint32, seed);
    QFETCH(QVariant, kinds);
    verifyRun(drawRun(seed, kinds.value<QList<Kind>>()), kTimeoutTicks);
}
}  // namespace

Q_DECLARE_METATYPE(QList<Kind>)

// Each kind of fault, then each kind on the next block.
void tst_linkrandomfaults::everyOrderedPair_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QVariant>("kinds");
    for (int a = 0; a < KindCount; ++a)
        for (int b = 0; b < KindCount; ++b)
            addRow(quint32(100 + a * KindCount + b), {Kind(a), Kind(b)});
}

void tst_linkrandomfaults::everyOrderedPair() { verifySeed(); }

void tst_linkrandomfaults::everyTripleFirstThird_data() { addTriples(0); }

void tst_linkrandomfaults::everyTripleFirstThird() { verifySeed(); }

void tst_linkrandomfaults::everyTripleSecondThird_data() { addTriples(1); }

void tst_linkrandomfaults::everyTripleSecondThird() { verifySeed(); }

void tst_linkrandomfaults::everyTripleLastThird_data() { addTriples(2); }

void tst_linkrandomfaults::everyTripleLastThird() { verifySeed(); }

// A first answer whose rest comes in pieces, one of them into the next block's answer, slow and cut
// short by as many bytes, on the main window's Timeout (3 s) and Retry (3).
void tst_linkrandomfaults::aRestInPiecesBesideASlowCutAnswer_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("block");
    QTest::newRow("100 bytes, 56 after 3.6 s, the rest never") << QStringList{"--pieces", "260:100:56:3600", "--late-block", "261:1000", "--cut-block", "261:200"} << 260;
    QTest::newRow("50 bytes, 100 after 3.6 s, the rest never") << QStringList{"--pieces", "300:50:100:3600", "--late-block", "301:1000", "--cut-block", "301:156"} << 300;
    QTest::newRow("100 bytes, 56 after 3.6 s, the rest 0.5 s later") << QStringList{"--pieces", "260:100:56:3600:500", "--late-block", "261:1000", "--cut-block", "261:200"} << 260;
    QTest::newRow("100 bytes, 56 after 3.6 s, the rest after the walk") << QStringList{"--pieces", "260:100:56:3600:9000", "--late-block", "261:1000", "--cut-block", "261:200"} << 260;
}

void tst_linkrandomfaults::aRestInPiecesBesideASlowCutAnswer()
{
    QFETCH(QStringList, faults);
    QFETCH(int, block);
    verifyRun({faults, block - 2, block + 3}, 30);
}

QTEST_GUILESS_MAIN(tst_linkrandomfaults)
#include "tst_linkrandomfaults.moc"
