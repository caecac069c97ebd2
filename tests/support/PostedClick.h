#pragma once

class QWidget;

namespace TestSupport {
// A left click on the widget's middle, posted to the event queue as the window system delivers one
// that comes while the program is busy: it arrives when the program next takes events.
void postClick(QWidget *widget);
}
