#pragma once
#include <QLockFile>
#include <QString>

#include <memory>

// One running copy per program folder: a lock file in the folder, held while the program runs.
// A second copy only looks at the lock (it writes, removes and creates nothing). A lock left by a
// copy that ended abruptly, or one that names no program, is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString &folder);
    // False when another copy in this folder holds the lock. A folder where no lock can be made
    // (read-only) does not stop the program.
    bool acquire();
    // Removes the lock now, before the object ends.
    void release();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
