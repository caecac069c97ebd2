/*
 * Queues an answer to the next modal dialog that picks the entry for file, held by copy until
 * then.
 */
#include "support/PdfPrinterChoice.h"

#include <QComboBox>
#include <QDialog>

#include "platform/Dialogs.h"
#include "platform/Printers.h"

void TestSupport::choosePdfPrinter(const QString &file)
{
    Dialogs::onNextModal([file](QDialog *d) {
        auto *list = d->findChild<QComboBox *>(QStringLiteral("cmbList"));
        list->setCurrentIndex(list->findText(Printers::PdfDeviceName(file)));
        return int(QDialog::Accepted);
    });
}
