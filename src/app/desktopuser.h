#pragma once
// The program's user interface: the Qt one, with a desktop "open" that says when the desktop has
// no way to open a file, so that the window can tell the user instead of ending as if it had.
#include "app/qtuserinterface.h"

namespace quorbin::app {

class DesktopUser : public QtUserInterface {
public:
    void openWithDesktop(const QString& hostPath) override;
    bool tryOpenWithDesktop(const QString& hostPath) override;
};

}  // namespace quorbin::app
