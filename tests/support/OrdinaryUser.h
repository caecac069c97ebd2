#pragma once
#include <QString>

#include <sys/types.h>

#include <functional>
#include <vector>

// The process acts as an ordinary user ("nobody") for as long as the object lives: its effective
// user and group and no supplementary groups, as a program started by that user would. Only root
// can do this (and undo it): elsewhere the object is not valid and the caller skips.
class OrdinaryUser {
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

    bool isValid() const { return m_valid; }
    // The user and group acted as, which the test gives its files and folders before it starts.
    static bool find(uid_t *uid, gid_t *gid);
    // Runs act as that user when ordinary is true, otherwise as the process is: what act gives, or
    // false when the process cannot act as that user.
    static bool run(bool ordinary, const std::function<bool()> &act);
    // The process can act as that user: it is root, and the user is there.
    static bool available();
    // Gives the folder and the files in it to that user, as a program folder of the user's own.
    static bool giveFolder(const QString &folder);

private:
    std::vector<gid_t> m_groups;
    gid_t m_group = 0;
    bool m_changed = false;
    bool m_valid = false;
};
