#pragma once

#include <QPointer>
#include <QWidget>

namespace sorvanta {

// A ring drawn around the control that has the focus, just outside it, so that it shows on the
// dark pictures of the windows as on their light parts: the style's own focus marks are faint
// lines meant for light grey.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    // Pixels of the ring around the control.
    static constexpr int kWidth = 3;

    explicit FocusRing(QWidget *parent);

    // Rings the widget from now on; null hides the ring.
    void follow(QWidget *widget);
    QWidget *target() const { return target_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QPointer<QWidget> target_;
};

} // namespace sorvanta
