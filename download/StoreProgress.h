#pragma once
#include <functional>

#include "platform/RefusedInput.h"

class frmUpload;
class QString;

// While a download's logs are stored: the windows go on painting, the transfer window says which
// kind is being stored with a bar of the kinds done, and what the user clicks or types meanwhile is
// refused (not held for later). The store cannot be cancelled: its Cancel is disabled meanwhile.
class StoreProgress {
public:
    StoreProgress(frmUpload &window, int kinds);
    ~StoreProgress();
    StoreProgress(const StoreProgress &) = delete;
    StoreProgress &operator=(const StoreProgress &) = delete;

    // The next kind begins; text says which.
    void beginKind(const QString &text);

private:
    frmUpload &m_window;
    RefusedInput m_refused;
    std::function<void()> m_formerPump;
    bool m_wasShown;
    bool m_canceled;
    int m_kinds;
    int m_begun = 0;
};
