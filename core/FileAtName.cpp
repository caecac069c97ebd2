/*
 * Follows the path with SaveTarget and stores stat's device and inode, which stay 0 when nothing
 * is found.
 */
#include "core/FileAtName.h"

#include <QFile>

#include <sys/stat.h>

#include "core/SaveTarget.h"

FileAtName::FileAtName(const QString &path) : m_target(SaveTarget(path))
{
    struct stat st {};
    m_exists = ::stat(QFile::encodeName(m_target).constData(), &st) == 0;
    if (m_exists) {
        m_device = st.st_dev;
        m_inode = st.st_ino;
    }
}
