// The access password window on real widgets, driven through the scripted dialog service: the right
// password (in any letter case) closes it accepted, a wrong one is reported and keeps it open, an
// empty "Continue" or the close box closes it not accepted; the change sequence; Enter and Esc.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "browser/frmPassword.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "support/InterfaceLanguage.h"
#include "support/MainWindowFolder.h"

namespace {
void type(frmPassword *w, const QString &text)
{
    w->txtPass->setText(text);
}

void press(frmPassword *w, int button)
{
    QTest::mouseClick(w->cmdPass[size_t(button)], Qt::LeftButton);
}

// The messages shown since the last call, as "title: text".
QStringList messages()
{
    QStringList texts;
    for (const Dialogs::Shown &s : Dialogs::shown())
        if (s.kind == QLatin1String("message"))
            texts << s.title + QStringLiteral(": ") + s.text;
    Dialogs::clearShown();
    return texts;
}

// Shows the window through the callers' road; steps drive it while it is open.
bool ask(const std::function<void(frmPassword *)> &steps)
{
    Dialogs::onNextModal([steps](QDialog *dialog) {
        auto *w = qobject_cast<frmPassword *>(dialog);
        if (w)
            steps(w);
        return dialog->result();
    });
    return AskAccessPassword(nullptr);
}
}  // namespace

class TestFrmPassword : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }
    void init()
    {
        gAccessPassword = QStringLiteral("qmt");
        gPasswordAccepted = true;  // the callers' road clears it
        Dialogs::clearAnswers();
        Dialogs::clearShown();
    }

    void atRest()
    {
        frmPassword w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Password"));
        QCOMPARE(w.lblPass->text(), QStringLiteral("Please input password."));
        QCOMPARE(w.cmdPass[0]->text(), QStringLiteral("Continue"));
        QCOMPARE(w.cmdPass[1]->text(), QStringLiteral("Change Password"));
        QVERIFY(w.txtPass->text().isEmpty());
        QCOMPARE(w.txtPass->echoMode(), QLineEdit::Password);
        QVERIFY(w.cmdPass[0]->isDefault());
        QVERIFY(w.cmdPass[0]->geometry().bottom() < w.height());
    }

    // What "Continue" does with what is typed, and what the caller then sees.
    void continueButton_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << "qmt" << true;
        QTest::newRow("other letter case") << "QmT" << true;
        QTest::newRow("empty") << "" << false;
    }
    void continueButton()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        bool open = true;
        QCOMPARE(ask([&](frmPassword *w) {
                     type(w, typed);
                     press(w, 0);
                     open = w->isVisible();
                 }),
                 accepted);
        QVERIFY(!open);
        QVERIFY(messages().isEmpty());
    }

    // A wrong password is reported, the window stays open with the text, and may be tried again.
    void wrongPasswordStaysOpen()
    {
        QStringList shown;
        bool openAfterWrong = false;
        QString kept;
        QVERIFY(ask([&](frmPassword *w) {
            type(w, QStringLiteral("qm"));
            press(w, 0);
            openAfterWrong = w->isVisible();
            kept = w->txtPass->text();
            shown = messages();
            type(w, QStringLiteral("QMT"));
            press(w, 0);
        }));
        QVERIFY(openAfterWrong);
        QCOMPARE(kept, QStringLiteral("qm"));
        QCOMPARE(shown, QStringList{QStringLiteral("Password: Incorrect Password Entered")});
    }

    void closeBoxIsNotAccepted()
    {
        QVERIFY(!ask([](frmPassword *w) {
            type(w, QStringLiteral("qmt"));
            w->close();
        }));
    }

    // Esc answers nothing; Enter presses "Continue" in every step, so the current password typed in
    // the change sequence is accepted.
    void keys()
    {
        bool openAfterEsc = false;
        QVERIFY(ask([&](frmPassword *w) {
            QTest::keyClick(w->txtPass, Qt::Key_Escape);
            openAfterEsc = w->isVisible();
            press(w, 1);
            type(w, QStringLiteral("qmt"));
            QTest::keyClick(w->txtPass, Qt::Key_Return);
        }));
        QVERIFY(openAfterEsc);
    }

    // The change sequence: a wrong current password and an empty new one are ignored without a message;
    // a confirmed new password replaces the old one at once (stored as typed, compared in any case),
    // and the box keeps it so that "Continue" accepts it.
    void changePassword()
    {
        QStringList steps;
        QVERIFY(ask([&](frmPassword *w) {
            const auto step = [&] { steps << w->cmdPass[1]->text() + QStringLiteral(" / ") + w->lblPass->text(); };
            type(w, QStringLiteral("left over"));
            press(w, 1);
            QVERIFY(w->txtPass->text().isEmpty());
            step();
            type(w, QStringLiteral("wrong"));
            press(w, 1);
            step();
            type(w, QStringLiteral("QMT"));
            press(w, 1);
            QVERIFY(w->txtPass->text().isEmpty());
            step();
            press(w, 1);  // empty new password
            step();
            type(w, QStringLiteral("New1"));
            press(w, 1);
            step();
            QVERIFY(messages().isEmpty());
            type(w, QStringLiteral("nEW1"));
            press(w, 1);
            step();
            QCOMPARE(messages(), QStringList{QStringLiteral("Change password: Change new password.")});
            QCOMPARE(gAccessPassword, QStringLiteral("nEW1"));
            QCOMPARE(w->txtPass->text(), QStringLiteral("nEW1"));
            QCOMPARE(w->focusWidget(), w->txtPass);
            press(w, 0);
        }));
        QCOMPARE(steps, (QStringList{QStringLiteral("Current password / Input current password."),
                                     QStringLiteral("Current password / Input current password."),
                                     QStringLiteral("New Password / Input new password."),
                                     QStringLiteral("New Password / Input new password."),
                                     QStringLiteral("Confirm New Password / Input new password again."),
                                     QStringLiteral("Change Password / Please input password.")}));
    }

    // A new password of any letters and any length, typed in the window, opens it after the program's
    // next start in the same folder, under the interface language it was set under and under the
    // other one; neither default password does any more.
    void aNewPasswordOpensItAfterTheNextStart_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<bool>("nextJapanese");
        QTest::addColumn<QString>("password");
        const std::pair<const char *, QString> scripts[] = {
            {"Latin", QStringLiteral(u"Gr\u00FC\u00DFe \u00C6\u00E9 \u20AC5")},
            {"Japanese", QStringLiteral(u"\u30D1\u30B9\u30EF\u30FC\u30C9\u6771\u4EAC")},
            {"Cyrillic", QStringLiteral(u"\u043F\u0430\u0440\u043E\u043B\u044C")},
            {"half-width kana", QStringLiteral(u"\uFF8A\uFF9F\uFF7D\uFF9C\uFF70\uFF84\uFF9E")},
            {"Greek", QStringLiteral(u"\u03BA\u03C9\u03B4\u03B9\u03BA\u03CC\u03C2")},
            {"Arabic", QStringLiteral(u"\u0643\u0644\u0645\u0629 \u0633\u0631")}};
        for (const bool japanese : {false, true})
            for (const bool nextJapanese : {japanese, !japanese})
                for (const auto &[script, letters] : scripts)
                    for (const int length : {1, 100, 1000})
                        QTest::addRow("%s, then %s, %s, %d", japanese ? "Japanese" : "English",
                                      nextJapanese ? "Japanese" : "English", script, length)
                            << japanese << nextJapanese << letters.repeated(length / letters.size() + 1).left(length);
    }
    void aNewPasswordOpensItAfterTheNextStart()
    {
        QFETCH(bool, japanese);
        QFETCH(bool, nextJapanese);
        QFETCH(QString, password);
        QTemporaryDir dir;
        // typed key by key, each giving its character as a keyboard layout of that script does
        const auto typeAndPress = [](frmPassword *w, const QString &text, int button) {
            w->txtPass->clear();
            for (const QChar c : text)
                QTest::sendKeyEvent(QTest::Click, w->txtPass, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QCOMPARE(w->txtPass->text(), text);
            press(w, button);
        };
        {
            const TestSupport::InterfaceLanguage language(japanese);
            const std::unique_ptr<frmMain> program = TestSupport::startedMainWindow(dir.path());
            QVERIFY(program);
            QVERIFY(ask([&](frmPassword *w) {
                press(w, 1);
                typeAndPress(w, japanese ? QStringLiteral("Qmadm") : QStringLiteral("qmt"), 1);
                typeAndPress(w, password, 1);
                typeAndPress(w, password, 1);
                press(w, 0);
            }));
            QCOMPARE(messages(), QStringList{GetResText(7104) + QStringLiteral(": ") + GetResText(7103)});
            QCOMPARE(gAccessPassword, password);
            program->closeWithoutQuestion();
            QTRY_VERIFY(!program->isVisible());
            Database::closeAll();
        }
        const TestSupport::InterfaceLanguage language(nextJapanese);
        const std::unique_ptr<frmMain> program = TestSupport::startedMainWindow(dir.path());
        QVERIFY(program);
        for (const QString &fallback : {QStringLiteral("qmt"), QStringLiteral("Qmadm")}) {
            QVERIFY(!ask([&](frmPassword *w) {
                typeAndPress(w, fallback, 0);
                w->reject();
            }));
            QCOMPARE(messages(), QStringList{GetResText(7102) + QStringLiteral(": ") + GetResText(7101)});
        }
        QVERIFY(ask([&](frmPassword *w) { typeAndPress(w, password, 0); }));
        program->closeWithoutQuestion();
        Database::closeAll();
    }

    // A paste longer than the box takes (32,767 units) fills it with whole characters: one that the
    // limit would cut in two (an emoji, a character beyond the 16-bit range) is left out. The same
    // paste sets the password, confirms it, and opens the window after the program's next start;
    // "qmt" no longer does.
    void aPasteThatFillsTheBoxOpensItAfterTheNextStart_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        const QString emoji = QStringLiteral(u"😀");
        const QString han = QStringLiteral(u"𠮟");  // a CJK character beyond the 16-bit range
        QTest::newRow("emoji") << emoji.repeated(16384) << emoji.repeated(16383);
        QTest::newRow("a letter, then emoji") << QStringLiteral("a") + emoji.repeated(16384)
                                              << QStringLiteral("a") + emoji.repeated(16383);
        QTest::newRow("CJK beyond 16 bits") << han.repeated(20000) << han.repeated(16383);
        QTest::newRow("Japanese") << QStringLiteral(u"東").repeated(40000) << QStringLiteral(u"東").repeated(32767);
        QTest::newRow("Latin") << QStringLiteral(u"é").repeated(40000) << QStringLiteral(u"é").repeated(32767);
    }
    void aPasteThatFillsTheBoxOpensItAfterTheNextStart()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QTemporaryDir dir;
        const auto pasteAndPress = [&pasted](frmPassword *w, int button) {
            w->txtPass->clear();
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(w->txtPass, Qt::Key_V, Qt::ControlModifier);
            QVERIFY(!w->txtPass->text().isEmpty());
            press(w, button);
        };
        {
            const std::unique_ptr<frmMain> program = TestSupport::startedMainWindow(dir.path());
            QVERIFY(program);
            QVERIFY(ask([&](frmPassword *w) {
                press(w, 1);
                type(w, QStringLiteral("qmt"));
                press(w, 1);
                pasteAndPress(w, 1);
                pasteAndPress(w, 1);
                press(w, 0);
            }));
            QCOMPARE(messages(), QStringList{GetResText(7104) + QStringLiteral(": ") + GetResText(7103)});
            QCOMPARE(gAccessPassword, kept);
            program->closeWithoutQuestion();
            QTRY_VERIFY(!program->isVisible());
            Database::closeAll();
        }
        const std::unique_ptr<frmMain> program = TestSupport::startedMainWindow(dir.path());
        QVERIFY(program);
        QCOMPARE(gAccessPassword, kept);
        QVERIFY(!ask([&](frmPassword *w) {
            type(w, QStringLiteral("qmt"));
            press(w, 0);
            w->reject();
        }));
        QCOMPARE(messages(), QStringList{GetResText(7102) + QStringLiteral(": ") + GetResText(7101)});
        QVERIFY(ask([&](frmPassword *w) { pasteAndPress(w, 0); }));
        program->closeWithoutQuestion();
        Database::closeAll();
    }

    // A confirmation that differs keeps the password, empties the box and starts over.
    void changeNotConfirmed()
    {
        QStringList shown;
        QString box, caption;
        QVERIFY(!ask([&](frmPassword *w) {
            press(w, 1);
            type(w, QStringLiteral("qmt"));
            press(w, 1);
            type(w, QStringLiteral("abc"));
            press(w, 1);
            type(w, QStringLiteral("abd"));
            press(w, 1);
            shown = messages();
            box = w->txtPass->text();
            caption = w->cmdPass[1]->text();
            press(w, 0);
        }));
        QCOMPARE(shown, QStringList{QStringLiteral("Change password: Not Changed password.")});
        QCOMPARE(gAccessPassword, QStringLiteral("qmt"));
        QVERIFY(box.isEmpty());
        QCOMPARE(caption, QStringLiteral("Change Password"));
    }
};

QTEST_MAIN(TestFrmPassword)
#include "tst_frmpassword.moc"
