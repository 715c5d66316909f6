#pragma once

#include <QObject>

#include <set>

namespace sorvanta {

// Which keys are held down anywhere in the program, whichever window has the
// focus. Installed on the application; forgets every key when the program loses the focus, since
// a key let go elsewhere sends no release here.
class KeyStateTracker : public QObject {
    Q_OBJECT
public:
    explicit KeyStateTracker(QObject *parent = nullptr);

    // Key codes as in platform/types.h (F9 is 120, F10 is 121).
    bool isDown(int keyCode) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::set<int> down_;
};

} // namespace sorvanta
