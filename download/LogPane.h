#pragma once
#include <QList>
#include <QPair>
#include <QRgb>
#include <QString>

class QTextEdit;

// The download page's log pane: one coloured line per step, only growing during a run.
namespace LogPane {
// Appends text and a line break in colour and scrolls to it; a text that ends in a line break
// leaves an empty line after it.
void AppendLogLine(QTextEdit *rtbLog, const QString &text, QRgb color);
// The pane's lines with the colour each was written in (empty lines keep the colour of their text).
QList<QPair<QString, QRgb>> Lines(const QTextEdit *rtbLog);
}  // namespace LogPane
