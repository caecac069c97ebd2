/*
 * Checks the decoder that compares two settings images, given as hex text, and lists each changed
 * setting as its name, a tab and its value. Images start as zero bytes, patched() overwrites
 * chosen ones, hexOf() turns them into digits, and getChangeData() fills the list and its count.
 * changes() wraps that call for the tests on whole images; the tests on malformed or damaged text
 * call the decoder directly. Each slot ending in _data fills the table that its namesake runs
 * through row by row. The last two tests cover the number helpers apart from any image.
 */
#include <QtTest>

#include "core/ResourceStrings.h"
#include "logs/events/SettingChangeDecoder.h"

namespace {
using Patch = QList<QPair<int, QByteArray>>;
using Damage = QList<QPair<int, QString>>;  // a byte and the two characters stored for it

// Two digits per byte, so byte n stands at digits 2n and 2n + 1; damagedPairs() relies on this to
// hit a given byte.
QString hexOf(const QByteArray &image)
{
    return QString::fromLatin1(image.toHex().toUpper());
}

// A quiet image: every setting zero, so that a patch changes only what it names.
QByteArray baseImage()
{
    // The rows below address this layout: five channel blocks of 34 bytes from 0, 34, 68, 102 and
    // 136, the SEP No in bytes 170 to 179, then instrument-wide settings up to byte 247.
    return QByteArray(248, '\0');
}

QByteArray patched(QByteArray image, const Patch &patch)
{
    // Each replacement is as long as what it replaces, so the later offsets and the image's size
    // hold. The image is taken by value; the caller's stays as it was.
    for (const auto &[offset, bytes] : patch)
        image.replace(offset, bytes.size(), bytes);
    return image;
}

// Returns the listed changes, or an empty list when there are none. A failed call that counts 0
// looks the same, so a caller that must tell them apart passes ok.
QStringList changes(const QByteArray &previous, const QByteArray &current, bool *ok = nullptr)
{
    QStringList lines;
    // No valid count, so a call that never writes it fails the size comparison below.
    qint16 cnt = -1;
    const bool good = getChangeData(hexOf(previous), hexOf(current), lines, cnt);
    if (ok)
        *ok = good;
    if (cnt == 0) {
        // With no changes the decoder leaves one empty line, not an empty list. QCOMPARE returns
        // without a value when it fails, which this function's return type forbids, hence the
        // lambda; a mismatch is still recorded, but the function carries on.
        [&] { QCOMPARE(lines, QStringList{QString()}); }();
        return {};
    }
    [&] { QCOMPARE(int(cnt), lines.size()); }();
    return lines;
}
}  // namespace

// The macro takes one argument and must stand outside any namespace: the comma inside the QPair
// would split it, so the aliases are named instead.
Q_DECLARE_METATYPE(Patch)
Q_DECLARE_METATYPE(Damage)

class TestSettingChanges : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before the other slots. The notes expected for unreadable values are the
    // English ones, while the setting names stay Japanese.
    void initTestCase() { SetResLanguage(ResLanguage::English); }

    void changedSettings_data()
    {
        QTest::addColumn<Patch>("patch");
        QTest::addColumn<QStringList>("expected");
        // Takes ints because 0xDD and the like would not fit a char in a braced list, and keeps
        // zero bytes, at which a plain C string would end.
        const auto b = [](std::initializer_list<int> v) {
            QByteArray a;
            for (int x : v)
                a.append(static_cast<char>(x));
            return a;
        };
        QTest::newRow("nothing changed") << Patch{} << QStringList{};
        // The low digit of the unit byte gives the decimals: 0x12 means 2, so the count 0x0064 =
        // 100 prints as 1.00. The patch names the point first, yet the lines follow the image's
        // order.
        QTest::newRow("unit byte and first point, in block order")
            << Patch{{13, b({0x00, 0x64})}, {2, b({0x12})}}
            << QStringList{u"gas1 単位・小数桁\t00010010"_qs, u"gas1 1st警報点\t1.00"_qs};
        // Counts from 0xD000 go on in hundreds from 50000: 0xD001 is one step past, 50000 + 1 x
        // 100 = 50100.
        QTest::newRow("extended count") << Patch{{34 + 15, b({0xD0, 0x01})}}
                                        << QStringList{u"gas2 2nd警報点\t50100"_qs};
        QTest::newRow("marker pair") << Patch{{68 + 2, b({0x01})}, {68 + 13, b({0xDD, 0xDD})}}
                                     << QStringList{u"gas3 単位・小数桁\t00000001"_qs, u"gas3 1st警報点\tDDDD"_qs};
        // Only the full pair DD DD is kept as a marker. 0xDDFE is 3582 above 0xD000, so it reads
        // 50000 + 3582 x 100 = 408200.
        QTest::newRow("mixed pair is a number") << Patch{{21, b({0xDD, 0xFE})}}
                                                << QStringList{u"gas1 TWA警報点\t408200"_qs};
        // 0x3039 is 12345, which four decimals make 1.2345; it prints as a whole number, as in
        // decimalsFormat().
        QTest::newRow("four decimals print none") << Patch{{2, b({0x04})}, {23, b({0x30, 0x39})}}
                                                  << QStringList{u"gas1 単位・小数桁\t00000100"_qs, u"gas1 CAL濃度\t1"_qs};
        QTest::newRow("comb and subcomb") << Patch{{68, b({7, 3})}}
                                          << QStringList{u"★ gas3 COMB\t7"_qs, u"gas3 SUBCOMB\t3"_qs};
        // Only 1 is ON here: the 2 differs from the stored 0, so it is listed, but as OFF.
        QTest::newRow("suppression on, zero tracking other") << Patch{{102 + 32, b({1, 2})}}
                                                             << QStringList{u"サプレスのONOFF設定\tON"_qs,
                                                                            u"ゼロ追尾のONOFF設定\tOFF"_qs};
        // Zero bytes and blanks are the same text, so this is no change although ten bytes differ.
        QTest::newRow("name blank against zero") << Patch{{3, QByteArray(10, ' ')}} << QStringList{};
        QTest::newRow("name text keeps blanks") << Patch{{136 + 3, QByteArray("CO\0\0\0\0\0\0\0\0", 10)}}
                                                << QStringList{u"gas5 ガス名\tCO        "_qs};
        QTest::newRow("one date byte") << Patch{{26, b({24, 6, 1})}} << QStringList{u"gas1 メンテナンスお知らせ日\t24/6/1"_qs};
        QTest::newRow("group letter") << Patch{{25, b({1})}} << QStringList{u"gas1 CALグループ\tB"_qs};
        QTest::newRow("channels before instrument") << Patch{{247, b({1})}, {33, b({1})}}
                                                    << QStringList{u"ゼロ追尾のONOFF設定\tON"_qs, u"上書き設定\tON"_qs};
        QTest::newRow("backlight four digits") << Patch{{181, b({0, 30})}} << QStringList{u"バックライト時間\t0030"_qs};
        // 0xC350 is 50000, one digit too many for the four-digit field, which drops the leading 5.
        QTest::newRow("five digits keep last four") << Patch{{240, b({0xC3, 0x50})}}
                                                    << QStringList{u"USERﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ番号\t0000"_qs};
        QTest::newRow("second byte of a word") << Patch{{207, b({0x01, 0x6D})}} << QStringList{u"校正期限\t365"_qs};
        QTest::newRow("word in full") << Patch{{245, b({0xFF, 0xFF})}} << QStringList{u"インターバル周期\t65535"_qs};
        QTest::newRow("market and date format") << Patch{{180, b({255})}, {184, b({2})}}
                                                << QStringList{u"仕向け\t輸出"_qs, u"日付書式\tYear/Month/Day"_qs};
        // A code without a text still counts as a change; its line ends after the tab.
        QTest::newRow("code outside list") << Patch{{189, b({3})}, {200, b({4})}}
                                           << QStringList{u"可燃性LEL数値設定\t"_qs, u"ｺﾝﾌｧｰﾒｰｼｮﾝ選択\t"_qs};
        QTest::newRow("listed codes") << Patch{{200, b({3})}, {210, b({1})}, {211, b({1})}, {199, b({1})}}
                                      << QStringList{u"ブザー音量\tHI"_qs, u"ｺﾝﾌｧｰﾒｰｼｮﾝ選択\tLED+BUZZER"_qs,
                                                     u"校正期限ﾁｪｯｸ方法\t使用不可"_qs, u"校正期限ﾁｪｯｸガス\tALLガス"_qs};
        QTest::newRow("battery date") << Patch{{217, b({24, 3, 9})}} << QStringList{u"バッテリー交換日\t24/3/9"_qs};
        QTest::newRow("SEP No blank against zero") << Patch{{170, QByteArray(10, ' ')}} << QStringList{};
        QTest::newRow("SEP No") << Patch{{170, QByteArray("AB12 ", 5)}} << QStringList{u"SEP No\tAB12      "_qs};
    }
    void changedSettings()
    {
        QFETCH(Patch, patch);
        QFETCH(QStringList, expected);
        bool ok = false;
        QCOMPARE(changes(baseImage(), patched(baseImage(), patch), &ok), expected);
        // Equal images also succeed, so the empty list of the first row is told apart from a
        // failed call.
        QVERIFY(ok);
    }

    // The unit byte stays FF and is not listed, yet it still scales the changed point: 100 with 15
    // decimals is practically zero and prints as 0.
    void firstRowAgainstErasedImage()
    {
        // The viewer compares the first stored change with an image of FF bytes: every setting
        // holding something else is listed, FF points and on/off bytes are not.
        QByteArray current(248, '\xFF');
        current[0] = 2;            // COMB of channel 1
        current[13] = 0;           // first point, decimals 15 from the FF unit byte
        current[14] = 100;
        current[196] = 1;          // alarm function
        const QStringList lines = changes(QByteArray(248, '\xFF'), current);
        QCOMPARE(lines, (QStringList{u"★ gas1 COMB\t2"_qs, u"gas1 1st警報点\t0"_qs, u"アラーム機能\tON"_qs}));
    }

    void lowerCaseDigitsAndMalformedTexts()
    {
        QStringList lines;
        qint16 cnt = 0;
        const QString equal = hexOf(baseImage());
        QByteArray current = baseImage();
        current[0] = 0x0A;
        // lines and cnt are reused without clearing from here on, so the checks also show that a
        // call, even a failing one, replaces the earlier result.
        QVERIFY(getChangeData(equal, hexOf(current).toLower(), lines, cnt));
        QCOMPARE(lines, QStringList{u"★ gas1 COMB\t10"_qs});

        QVERIFY(!getChangeData(equal, QString(496, u'G'), lines, cnt));  // no byte reads
        QCOMPARE(cnt, qint16(0));
        QCOMPARE(lines, QStringList{QString()});
        QVERIFY(!getChangeData(QString(), QString(), lines, cnt));
        QVERIFY(!getChangeData(equal, QString(), lines, cnt));

        // The current image sizes the comparison: one short of a byte holds not every setting; a
        // short previous one reads as zeros past its end; digits past the settings are not read.
        current = baseImage();
        current[0] = 0x0A;
        current[196] = 0x01;  // alarm function ON
        QVERIFY(!getChangeData(equal, hexOf(current).left(494), lines, cnt));
        QCOMPARE(lines, QStringList{QString()});
        QVERIFY(!getChangeData(equal, hexOf(current).left(10), lines, cnt));
        // 495 digits are 247 whole bytes and one digit. That is enough to pass, while 494 digits
        // above are not.
        QVERIFY(getChangeData(equal, hexOf(current).left(495), lines, cnt));  // a last lone digit
        QCOMPARE(lines, (QStringList{u"★ gas1 COMB\t10"_qs, u"アラーム機能\tON"_qs}));
        // The previous text covers bytes 0 to 4 only. Its COMB equals the current one and gives no
        // line; byte 196 lies past its end, reads as 0 and so differs from 1.
        QVERIFY(getChangeData(hexOf(current).left(10), hexOf(current) + u"ZZ"_qs, lines, cnt));
        QCOMPARE(lines, QStringList{u"アラーム機能\tON"_qs});
        QVERIFY(getChangeData(QString(), hexOf(current), lines, cnt));
        QCOMPARE(lines, (QStringList{u"★ gas1 COMB\t10"_qs, u"アラーム機能\tON"_qs}));
    }

    // A damaged pair of digits loses the settings it belongs to, not the image: they are listed
    // as not read in the current image, with their value and a note when only the previous image
    // lost them, and every other change is listed as usual.
    void damagedPairs_data()
    {
        QTest::addColumn<Patch>("patch");          // the current image's changes
        QTest::addColumn<Damage>("damaged");       // pairs damaged in the current image
        QTest::addColumn<Damage>("damagedBefore");  // pairs damaged in the previous image
        QTest::addColumn<QStringList>("expected");
        const QString unread = u"cannot be read"_qs;
        // The line for a value that reads now but was damaged before: the value itself, then the
        // note.
        const auto unsure = [](const char *value) {
            return QString::fromUtf8(value) + u" (the value before it cannot be read: it may have changed)"_qs;
        };
        const QByteArray on(1, '\1');
        QTest::newRow("a point's high byte, nothing else changed")
            << Patch{} << Damage{{34 + 13, u"G0"_qs}} << Damage{}
            << QStringList{u"gas2 1st警報点\t"_qs + unread};
        QTest::newRow("a point's low byte, second digit; a change after it")
            << Patch{{34 + 33, on}} << Damage{{34 + 16, u"0x"_qs}} << Damage{}
            << QStringList{u"gas2 2nd警報点\t"_qs + unread, u"ゼロ追尾のONOFF設定\tON"_qs};
        // The new CAL count reads, but its decimals are lost with the unit byte. Points that did
        // not change are not listed, and the group letter needs no decimals.
        QTest::newRow("the unit byte: its changed points cannot be scaled")
            << Patch{{23, QByteArray("\x01\x00", 2)}, {25, on}} << Damage{{2, u"1?"_qs}} << Damage{}
            << QStringList{u"gas1 単位・小数桁\t"_qs + unread, u"gas1 CAL濃度\t"_qs + unread, u"gas1 CALグループ\tB"_qs};
        // The pair is a blank and a digit, which QString's number conversion would accept as 0; it
        // must count as damage. One bad pair loses the whole name.
        QTest::newRow("a name's middle byte")
            << Patch{{68 + 3, QByteArray("CO")}} << Damage{{68 + 7, u" 0"_qs}} << Damage{}
            << QStringList{u"gas3 ガス名\t"_qs + unread};
        // The pair -1 would likewise convert as a signed number, but a sign is no hex digit.
        QTest::newRow("one byte of a date")
            << Patch{{136 + 29, QByteArray("\x18\x06\x01", 3)}} << Damage{{136 + 31, u"-1"_qs}} << Damage{}
            << QStringList{u"gas5 センサ交換日\t"_qs + unread};
        QTest::newRow("instrument-wide, beside a change")
            << Patch{{195, on}, {197, on}} << Damage{{196, u"ZZ"_qs}} << Damage{}
            << QStringList{u"TWA / 積算\t積算"_qs, u"アラーム機能\t"_qs + unread, u"ステルス設定ONOFF\tON"_qs};
        // The escape takes four digits, so this is one accented letter and a 0: two characters, as
        // the digits' positions require.
        QTest::newRow("the SEP No")
            << Patch{} << Damage{{179, u"\u00E90"_qs}} << Damage{} << QStringList{u"SEP No\t"_qs + unread};
        QTest::newRow("the last byte") << Patch{} << Damage{{247, u"g1"_qs}} << Damage{}
                                       << QStringList{u"上書き設定\t"_qs + unread};
        QTest::newRow("before only, changed") << Patch{{196, on}} << Damage{} << Damage{{196, u"Z1"_qs}}
                                              << QStringList{u"アラーム機能\t"_qs + unsure("ON")};
        // Nothing differs, but the old name is unknown, so the current one, ten zero bytes shown
        // as blanks, is listed with the note.
        QTest::newRow("before only, the same value")
            << Patch{} << Damage{} << Damage{{34 + 3, u"4?"_qs}} << QStringList{u"gas2 ガス名\t"_qs + unsure("          ")};
        QTest::newRow("before only, a point")
            << Patch{{2, QByteArray("\x01")}, {13, QByteArray("\x00\x64", 2)}} << Damage{} << Damage{{14, u"6y"_qs}}
            << QStringList{u"gas1 単位・小数桁\t00000001"_qs, u"gas1 1st警報点\t"_qs + unsure("10.0")};
        // Damage in the current image decides: there is no value to show, so the note about the
        // previous one is left out.
        QTest::newRow("both images") << Patch{{245, QByteArray("\x00\x3C", 2)}} << Damage{{246, u"3."_qs}}
                                     << Damage{{245, u"--"_qs}} << QStringList{u"インターバル周期\t"_qs + unread};
    }
    void damagedPairs()
    {
        QFETCH(Patch, patch);
        QFETCH(Damage, damaged);
        QFETCH(Damage, damagedBefore);
        QFETCH(QStringList, expected);
        // Two characters replace two, so the digits of the later bytes keep their places.
        const auto damage = [](QString text, const Damage &pairs) {
            for (const auto &[byte, pair] : pairs)
                text.replace(2 * byte, 2, pair);
            return text;
        };
        const QString before = hexOf(baseImage());
        const QString now = hexOf(patched(baseImage(), patch));
        for (const bool lower : {false, true}) {
            QStringList lines;
            qint16 cnt = -1;
            // The case is changed before the damage is put in, so the damaged pairs stay exactly
            // as the row gives them.
            const auto cased = [&](const QString &text) { return lower ? text.toLower() : text; };
            QVERIFY(getChangeData(damage(cased(before), damagedBefore), damage(cased(now), damaged), lines, cnt));
            QCOMPARE(lines, expected);
            QCOMPARE(int(cnt), expected.size());
        }
    }

    void binaryDigits()
    {
        // Zero and negative numbers have no digits at all, not a "0".
        QCOMPARE(Dec2Bin(0), QString());
        QCOMPARE(Dec2Bin(6), u"110"_qs);
        QCOMPARE(Dec2Bin(-3), QString());
        qint16 v = 0;
        QVERIFY(Bin2Dec(u"101"_qs, v));
        QCOMPARE(v, qint16(5));
        // A character that is no binary digit adds nothing to the value and does not fail the
        // call.
        QVERIFY(Bin2Dec(u"x1"_qs, v));
        QCOMPARE(v, qint16(1));
        // Fifteen ones are 32767, the largest qint16; the sixteen digits below would be 32768 and
        // are refused.
        QVERIFY(Bin2Dec(QString(15, QLatin1Char('1')), v));
        QCOMPARE(v, qint16(32767));
        QVERIFY(!Bin2Dec(u"1"_qs + QString(15, QLatin1Char('0')), v));
    }

    void decimalsFormat()
    {
        QCOMPARE(FormatByDecimals(1.05f, 2), u"1.05"_qs);
        QCOMPARE(FormatByDecimals(12.0f, 3), u"12.000"_qs);
        // A count of decimals such as 4 or -1 drops the fraction entirely, and 2.5 does not go up
        // to 3.
        QCOMPARE(FormatByDecimals(2.5f, 4), u"2"_qs);
        QCOMPARE(FormatByDecimals(7.25f, -1), u"7"_qs);
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include below is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSettingChanges)
#include "tst_settingchanges.moc"
