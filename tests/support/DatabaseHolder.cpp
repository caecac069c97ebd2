/*
 * Holds a database file from a second process by writing statements to an sqlite3 shell's input.
 * The constructor waits until the shell answers, ends or has used up thirty seconds; the
 * destructor rolls back and ends the shell, by force if it lingers.
 */
#include "support/DatabaseHolder.h"

#include <QDeadlineTimer>

namespace TestSupport {
DatabaseHolder::DatabaseHolder(const QString &path, Hold hold)
{
    m_shell.start(QStringLiteral("sqlite3"), {path});
    if (!m_shell.waitForStarted(-1))
        return;
    // The shell stops at a statement that fails, so "held" comes only once the transaction holds.
    static const char *const begin[] = {"BEGIN EXCLUSIVE;\n", "BEGIN IMMEDIATE;\n",
                                        "BEGIN;\nSELECT count(*) FROM sqlite_master;\n"};
    // The Hold value is the index into begin, so both must keep the same order. The reader needs
    // its SELECT because a plain BEGIN takes no lock yet.
    m_shell.write(QByteArrayLiteral(".bail on\n") + begin[hold] + QByteArrayLiteral("SELECT 'held';\n"));
    QByteArray out;
    const QDeadlineTimer deadline(30000);
    while (!out.contains("held") && m_shell.state() == QProcess::Running && !deadline.hasExpired()) {
        m_shell.waitForReadyRead(500);
        // Collected over several reads, as the answer may arrive in pieces.
        out += m_shell.readAllStandardOutput();
    }
    m_held = out.contains("held");
}

void DatabaseHolder::letGoAfter(int ms)
{
    // Returns at once; the shell does the waiting, 1500 ms becoming "sleep 1.5".
    m_shell.write(QStringLiteral(".shell sleep %1\nROLLBACK;\n").arg(ms / 1000.0).toLatin1());
}

DatabaseHolder::~DatabaseHolder()
{
    if (m_shell.state() == QProcess::NotRunning)
        return;
    m_shell.write("ROLLBACK;\n.quit\n");
    m_shell.closeWriteChannel();
    if (!m_shell.waitForFinished(10000)) {
        m_shell.kill();
        m_shell.waitForFinished(5000);
    }
}
}  // namespace TestSupport
