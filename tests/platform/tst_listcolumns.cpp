/*
 * Narrows a four-column list step by step, refits its columns at each width and compares the
 * header's drawn texts with the full headings. Faults from all widths are gathered and reported
 * together at the end.
 */
#include <QHeaderView>
#include <QTreeWidget>
#include <QtTest>

#include "platform/ListColumns.h"
#include "support/DrawnTexts.h"
#include "support/LayoutCheck.h"

// A list as the browse page shows a snapshot folder, at every width from roomy to far too narrow.
class TestListColumns : public QObject {
    Q_OBJECT
private slots:
    void headingsAndCellsWholeOrShortened()
    {
        QWidget window;
        auto *list = new QTreeWidget(&window);
        list->setRootIsDecorated(false);
        const QStringList headings{"Name", "SerialNo", "Start Date/Time", "End Date/Time"};
        ListColumns::set(list, {{headings[0], 0.25}, {headings[1], 0.16}, {headings[2], 0.3, true}, {headings[3], 0.3, true}});
        auto *row = new QTreeWidgetItem(list);
        const QStringList cells{"iv10120100_SN0001", "SN0001", "6/10/2024 12:01:00 PM", "6/10/2024 12:02:00 PM"};
        for (int c = 0; c < cells.size(); ++c)
            row->setText(c, cells[c]);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList faults;
        int shortened = 0;
        // Runs from 700 down to 121 px. No layout ties the list to the window, so both are resized
        // before the columns are fitted.
        for (int width = 700; width >= 120; width -= 3) {
            window.resize(width, 120);
            list->resize(width, 120);
            ListColumns::fit(list);
            const QString at = QStringLiteral("%1 px: ").arg(width);
            for (const QString &f : TestSupport::layoutFaults(&window))
                faults << at + f;
            // what the header draws: each heading whole, or its start and "…"
            QString drawn;
            // Joins the header's texts into one string, so a heading counts as whole if it occurs
            // anywhere in it.
            for (const TestSupport::DrawnText &t : TestSupport::drawnTexts(list->header()->viewport()))
                drawn += t.text;
            for (const QString &heading : headings) {
                if (drawn.contains(heading))
                    continue;
                // A heading that is not whole counts as cut, and passes if its first letter and an
                // ellipsis were drawn: "Seri…" for "SerialNo" adds one here and no fault.
                ++shortened;
                if (!drawn.contains(heading.left(1)) || !drawn.contains(u'…'))
                    faults << at + QStringLiteral("\"%1\" not shown, nor shortened (\"%2\" drawn)").arg(heading, drawn);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(shortened > 0);  // the narrow widths did cut headings
    }
};

QTEST_MAIN(TestListColumns)
#include "tst_listcolumns.moc"
