// Frame building, checks and rendering: the bytes on the wire and in the serial log.
#include "link/LinkFrames.h"

#include <QtTest>

// Data-driven checks of the frame functions without a link or simulator: BuildFrame,
// ReplyCheckSum, PrintableFrame, ParseReplyFrame, FirstTerminatorPos and AckCommandPart. Each
// _data() slot fills the rows that Qt Test feeds, one at a time, to the slot of the same name.
// Only the buildFrame rows spell out their frames byte by byte; several later rows take their
// input from BuildFrame, so a fault there can show up in the other tests too.
class tst_linkframes : public QObject {
    Q_OBJECT
private slots:
    void buildFrame_data();
    void buildFrame();
    void printableFrame_data();
    void printableFrame();
    void parseReplyFrame_data();
    void parseReplyFrame();
    void firstTerminatorPos();
};

// Takes codes as numbers so that a frame may hold a zero byte, at which a QByteArray made from a
// plain string literal would end.
static QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray b;
    for (int c : codes)
        b.append(char(c));
    return b;
}

void tst_linkframes::buildFrame_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("terminator");
    QTest::addColumn<QByteArray>("frame");
    // The check digits bring the sum from STX to ETX up to a multiple of 256: here the bytes add
    // up to 517, which is 5 over 512, and 256 - 5 = 251 = FB.
    QTest::newRow("connect") << QByteArray("RC,R,") << 4 << (bytes({2}) + "0001RC,R," + bytes({3}) + "FB" + bytes({4}));
    QTest::newRow("block 10") << QByteArray("EP,R,000A") << 4
                              << (bytes({2}) + "0001EP,R,000A" + bytes({3}) + "2A" + bytes({4}));
    QTest::newRow("EF ack") << (QByteArray("EF,R,") + char(6)) << 23 << (bytes({2}) + "0001EF,R," + bytes({6, 3}) + "FF" + bytes({23}));
    QTest::newRow("EF nak") << (QByteArray("EF,R,") + char(21)) << 23 << (bytes({2}) + "0001EF,R," + bytes({21, 3}) + "F0" + bytes({23}));
    // 2 + 4*'0'.. chosen so that the sum STX..ETX is 768: checksum "00"
    QTest::newRow("sum multiple of 256") << QByteArray("AAAAAAAAAAAAAA") << 4 << QByteArray();
}

void tst_linkframes::buildFrame()
{
    QFETCH(QByteArray, command);
    QFETCH(int, terminator);
    QFETCH(QByteArray, frame);
    const QByteArray built = BuildFrame(command, char(terminator));
    // An empty frame column marks the row with nothing to compare; the search below makes its own
    // command instead.
    if (frame.isEmpty()) {
        // find a command whose sum is a multiple of 256 and check the "00"
        QByteArray c = "A";
        // The search must end: 26 letters in turn add 2015, an odd number, so whole rounds of the
        // alphabet bring the sum to every remainder of 256.
        while (ReplyCheckSum(bytes({2}) + "0001" + c + bytes({3})) != 0)
            c.append('A' + c.size() % 26);
        QCOMPARE(BuildFrame(c, 4).right(3), QByteArray("00") + char(4));
        return;
    }
    QCOMPARE(built, frame);
}

void tst_linkframes::printableFrame_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("text");
    QTest::newRow("connect") << BuildFrame("RC,R,", 4) << QStringLiteral("[STX]0001RC,R,[ETX]FB[EOT]");
    QTest::newRow("named") << bytes({5, 6, 21, 23, 26, 27}) << QStringLiteral("[ENQ][ACK][NAK][ETB][SUB][ESC]");
    QTest::newRow("other codes") << bytes({0, 7, 31}) << QStringLiteral("[00][07][1F]");
    // a line of the log stays one line, and a text byte is told from a byte's name
    QTest::newRow("CR and LF named") << QByteArray("a\rb\nc") << QStringLiteral("a[CR]b[LF]c");
    QTest::newRow("bytes above ASCII") << bytes({0x7F, 0x80, 0xB0, 'C', 0xFF}) << QStringLiteral("[7F][80][B0]C[FF]");
    // Brackets in the text are not escaped, so this prints just as an STX byte followed by "]"
    // would.
    QTest::newRow("bracket") << QByteArray("[STX]]") << QStringLiteral("[STX]]");
}

void tst_linkframes::printableFrame()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, text);
    QCOMPARE(PrintableFrame(frame), text);
}

void tst_linkframes::parseReplyFrame_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("check");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("data");
    const QByteArray ok15 = BuildFrame("RC,R,Q", 4);  // 15 characters
    QTest::newRow("15 characters") << ok15 << int(ReplyFrame::Accepted) << QByteArray("RC,R") << QByteArray("Q");
    QTest::newRow("14 characters") << BuildFrame("RC,R,", 4) << int(ReplyFrame::FormatError) << QByteArray() << QByteArray();
    QByteArray bad = BuildFrame("RC,R,QM-7T", 4);
    // Swaps the last check digit for another valid hex digit, whatever it was, so the frame stays
    // readable and just the sum is wrong.
    bad[bad.size() - 2] = bad.at(bad.size() - 2) == '0' ? '1' : '0';
    QTest::newRow("wrong checksum") << bad << int(ReplyFrame::ChecksumError) << QByteArray() << QByteArray();
    QByteArray shortBad = BuildFrame("RC,R,", 4);
    // This frame is also one character short, like the row "14 characters", yet Unreadable is
    // expected: the digits are judged before the length.
    shortBad[shortBad.size() - 3] = 'Z';
    QTest::newRow("digits not hex") << shortBad << int(ReplyFrame::Unreadable) << QByteArray() << QByteArray();
    QTest::newRow("too short for digits") << bytes({2, 4}) << int(ReplyFrame::Unreadable) << QByteArray() << QByteArray();
    QTest::newRow("CR becomes comma, high bytes dropped")
        << BuildFrame(QByteArray("XS,R,1\r2,A") + char(0xC1) + "B", 4) << int(ReplyFrame::Accepted) << QByteArray("XS,R")
        << QByteArray("1,2,AB");
    QTest::newRow("block of a multi-block reply") << BuildFrame("EF,R,0001,41", 23) << int(ReplyFrame::Accepted)
                                                  << QByteArray("EF,R") << QByteArray("0001,41");
}

void tst_linkframes::parseReplyFrame()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, check);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, data);
    const ReplyFrame r = ParseReplyFrame(frame);
    QCOMPARE(int(r.check), check);
    // For a refused frame just the verdict counts; the empty code and data in those rows are not
    // compared.
    if (check == ReplyFrame::Accepted) {
        QCOMPARE(r.code, code);
        QCOMPARE(r.data, data);
        // STX is at 0, 0001 at 1 to 4, the code at 5 to 8 and its comma at 9, so the data begin at
        // 10.
        QCOMPARE(r.firstData, frame.at(10));
    }
}

void tst_linkframes::firstTerminatorPos()
{
    // Zero stands for a terminator not found, so the smallest position above zero wins, and three
    // zeros give 0.
    QCOMPARE(FirstTerminatorPos(12, 0, 0), 12);
    QCOMPARE(FirstTerminatorPos(30, 18, 0), 18);
    QCOMPARE(FirstTerminatorPos(0, 0, 0), 0);
    // The part kept depends on the command: five characters for EF, as in the "EF ack" row, but
    // seven for IH.
    QCOMPARE(AckCommandPart(BuildFrame("EF,R,0001", 4)), QByteArray("EF,R,"));
    QCOMPARE(AckCommandPart(BuildFrame("IH,R,12,3", 4)), QByteArray("IH,R,12"));
}

QTEST_GUILESS_MAIN(tst_linkframes)
#include "tst_linkframes.moc"
