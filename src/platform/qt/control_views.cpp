#include "platform/qt/control_views.h"

#include "engine/text.h"
#include "platform/qt/convert.h"
#include "platform/qt/form_window.h"
#include "platform/qt/media_player.h"
#include "platform/qt/qt_backend.h"
#include "platform/text_fit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHash>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace sorvanta {

namespace {

// The local files a drag carries; empty when it carries none.
std::vector<std::string> droppedFiles(const QMimeData *data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths.push_back(utf8(url.toLocalFile()));
    return paths;
}

Qt::Alignment horizontal(Alignment alignment) {
    switch (alignment) {
    case Alignment::Right:
        return Qt::AlignRight;
    case Alignment::Center:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// A tip stays on one line up to this many average characters, then breaks between words.
constexpr int kToolTipLineChars = 60;

// The tip with its lines broken here, as text that cannot break elsewhere: Qt's tips wrap rich
// text at a quarter of their usual width, which broke even short tips in two. Rich text all the
// same, so that a tip that happens to look like a tag shows as it is.
QString toolTipHtml(const std::string &tip) {
    if (tip.empty())
        return {};
    const QFontMetrics metrics(QToolTip::font());
    const int widest = metrics.averageCharWidth() * kToolTipLineChars;
    QStringList lines;
    for (const QString &paragraph : qtLines(tip).split('\n')) {
        QString line;
        for (const QString &word : paragraph.split(' ')) {
            const QString longer = line.isEmpty() ? word : line + ' ' + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > widest) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        lines << line;
    }
    for (QString &line : lines)
        line = line.toHtmlEscaped();
    return "<p style='white-space:pre'>" + lines.join("<br>") + "</p>";
}

// Enter presses a push button that has the focus, as Space does. Qt does that by itself only for
// the buttons of a dialog, and the windows are not dialogs.
void pressedByEnter(QPushButton &button) {
    button.setAutoDefault(true);
}

// Every property, in the order a new widget takes them: where it sits first, then how it looks.
constexpr Property kAllProperties[] = {
    Property::Container, Property::Style,     Property::Geometry,  Property::Visible,
    Property::Enabled,   Property::Font,      Property::ForeColor, Property::BackColor,
    Property::ToolTip,   Property::Alignment, Property::Range,     Property::Items,
    Property::Text,      Property::Value,     Property::ListIndex, Property::Selection,
    Property::Picture,   Property::Interval,
};

} // namespace

ControlWidget::ControlWidget(Control &control, FormWindow &window)
    : window_(window), control_(&control) {}

void ControlWidget::setWidget(QWidget *widget) {
    QPointer<QWidget> old = widget_;
    widget_ = widget;
    for (QWidget *w : {widget, inputWidget()}) {
        w->installEventFilter(this);
        w->setMouseTracking(true);
        w->setAcceptDrops(true);
    }
    if (old) {
        widget->stackUnder(old);
        old->hide();
        old->deleteLater();
    }
}

void ControlWidget::showAll() {
    for (Property what : kAllProperties)
        changed(what);
}

void ControlWidget::detach() {
    control_ = nullptr;
}

void ControlWidget::changed(Property what) {
    if (!control_ || !widget_)
        return;
    QWidget &w = *widget_;
    switch (what) {
    case Property::Container: {
        const bool shown = control_->visible();
        w.setParent(window_.containerWidget(control_->container()));
        changed(Property::Geometry);
        w.setVisible(shown);
        break;
    }
    case Property::Geometry:
        w.setGeometry(pixels(control_->left()), pixels(control_->top()),
                      std::max(0, pixels(control_->width())),
                      std::max(0, pixels(control_->height())));
        break;
    case Property::Visible:
        w.setVisible(control_->visible());
        break;
    case Property::Enabled:
        w.setEnabled(control_->enabled());
        break;
    case Property::Font:
        w.setFont(qt(control_->font(), QApplication::font(&w)));
        break;
    case Property::ForeColor:
    case Property::BackColor:
        applyColors();
        break;
    case Property::ToolTip:
        w.setToolTip(toolTipHtml(control_->toolTipText()));
        break;
    case Property::Focus:
        w.setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

bool ControlWidget::fillsBackground() const {
    return true;
}

void ControlWidget::applyColors() {
    QWidget &w = *widget_;
    QPalette palette = QApplication::palette(&w);
    if (!isDefaultColor(control_->foreColor()))
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, qt(control_->foreColor()));
    const bool back = !isDefaultColor(control_->backColor());
    if (back)
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(role, qt(control_->backColor()));
    w.setPalette(palette);
    w.setAutoFillBackground(back && fillsBackground());
}

bool ControlWidget::eventFilter(QObject *watched, QEvent *event) {
    if (!control_ || !widget_)
        return false;
    const bool input = watched == inputWidget();
    const bool own = watched == widget_;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (input) {
            const auto *e = static_cast<QMouseEvent *>(event);
            // The input widget lies inside the control's widget (a list's or a multi-line box's
            // viewport), so the point goes up to it.
            const QPoint at =
                static_cast<QWidget *>(watched)->mapTo(widget_, e->position().toPoint());
            control_->mouseMove(twips(at.x()), twips(at.y()), mouseButtons(e->buttons()),
                                shiftState(e->modifiers()));
        }
        break;
    case QEvent::MouseButtonPress:
        if (input && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            pressed_ = true;
        break;
    case QEvent::MouseButtonRelease:
        if (input && pressed_ && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            pressed_ = false;
            const auto *e = static_cast<QMouseEvent *>(event);
            const auto *from = static_cast<QWidget *>(watched);
            if (clickOnRelease() && from->rect().contains(e->position().toPoint()))
                control_->click();
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (input) {
            pressed_ = false;
            control_->dblClick();
        }
        break;
    case QEvent::KeyPress:
        if (own)
            return keyEvent(*static_cast<QKeyEvent *>(event));
        break;
    case QEvent::FocusIn:
        if (own)
            control_->focusedByView();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (input || own)
            return dragEvent(*static_cast<QDropEvent *>(event));
        break;
    default:
        break;
    }
    return false;
}

// A control with a drop handler takes the files that a drag carries, and nothing else. Every other
// control takes no files: a box would take their addresses as its text ("file:///..."), which no
// path box can use. A box without a handler still takes plain text, as if typed.
bool ControlWidget::dragEvent(QDropEvent &event) {
    const QMimeData *data = event.mimeData();
    if (control_->onFilesDropped) {
        const std::vector<std::string> paths = droppedFiles(data);
        if (paths.empty()) {
            event.ignore();
        } else {
            event.acceptProposedAction();
            if (event.type() == QEvent::Drop)
                control_->dropFiles(paths);
        }
        return true;
    }
    if (takesDroppedText() && data && !data->hasUrls())
        return false;
    event.ignore();
    return true;
}

bool ControlWidget::keyEvent(QKeyEvent &event) {
    if (const int code = keyCode(event); code != 0 && control_->onKeyDown) {
        if (control_->keyDown(code, shiftState(event.modifiers())) == 0 || !control_)
            return true;
    }
    if (const int typed = typedCharacter(event); typed != 0 && control_->onKeyPress) {
        const int key = control_->keyPress(typed);
        if (key == 0 || !control_)
            return true;
        if (key != typed) {
            insertCharacter(key);
            return true;
        }
    }
    return false;
}

namespace {

class ButtonWidget : public ControlWidget {
public:
    ButtonWidget(Control &control, FormWindow &window) : ControlWidget(control, window) {
        button_ = new QPushButton(&window);
        pressedByEnter(*button_);
        setWidget(button_);
        connect(button_, &QPushButton::clicked, this, [this] {
            if (control_)
                control_->click();
        });
    }
    void changed(Property what) override {
        if (what == Property::Text && control_)
            button_->setText(qt(control_->text()));
        else
            ControlWidget::changed(what);
        if (what == Property::BackColor && control_)
            showBackColor();
        if (what == Property::Style && control_ && control_->kind() == ControlKind::Button)
            button_->setDefault(static_cast<Button *>(control_)->isDefault());
    }

protected:
    bool clickOnRelease() const override { return false; }

private:
    // The style shades a button's own colour; a button given a colour shows exactly that one.
    void showBackColor() {
        const Color color = control_->backColor();
        button_->setStyleSheet(
            isDefaultColor(color)
                ? QString()
                : QString("QPushButton { background-color: %1; border: 1px solid gray; }"
                          "QPushButton:pressed { border: 2px inset gray; }")
                      .arg(qt(color).name()));
    }

    QPushButton *button_;
};

// A label that can show its whole text however long it is: a plain QLabel cuts a line longer than
// itself at both ends, and a wrapped one runs its rows on below itself, cut by its own bottom
// edge and over the label under it.
class FittingLabel : public QLabel {
public:
    using QLabel::QLabel;

    void setShrinkToFit(bool shrink) {
        shrink_ = shrink;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        // A font sized in pixels has no point size to shrink from.
        if (!shrink_ || text().isEmpty() || font().pointSizeF() <= 0) {
            QLabel::paintEvent(event);
            return;
        }
        const Fitted &shown = fitted();
        QPainter painter(this);
        painter.setFont(shown.font);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(textRect(), shown.flags, text());
    }

private:
    struct Fitted {
        QString text;
        QFont nominal;
        QSize size;
        QFont font;
        int flags = 0;
    };

    // Where the text goes: the label less a little on each side, since a glyph's ink can reach
    // beyond its advance (an italic's overhang) and must not touch the edge, where it would be cut.
    QRectF textRect() const { return QRectF(contentsRect()).adjusted(2, 0, -2, 0); }

    int flags(bool wrap) const {
        return static_cast<int>(alignment()) | (wrap ? Qt::TextWordWrap : 0);
    }

    const Fitted &fitted() {
        if (fitted_.text == text() && fitted_.nominal == font() && fitted_.size == size())
            return fitted_;
        const QRectF room = textRect();
        const auto at = [this](double points) {
            QFont f = font();
            f.setPointSizeF(points);
            return f;
        };
        const auto fits = [&](double points, bool wrap) {
            const QRectF needed = QFontMetricsF(at(points)).boundingRect(room, flags(wrap), text());
            constexpr double kSlack = 0.01;
            return needed.width() <= room.width() + kSlack &&
                   needed.height() <= room.height() + kSlack;
        };
        const TextFit fit = fitText(font().pointSizeF(), fits);
        fitted_ = {text(), font(), size(), at(fit.size), flags(fit.wrap)};
        return fitted_;
    }

    bool shrink_ = false;
    Fitted fitted_;
};

class LabelWidget : public ControlWidget {
public:
    LabelWidget(Label &label, FormWindow &window) : ControlWidget(label, window), label_(label) {
        text_ = new FittingLabel(&window);
        text_->setTextFormat(Qt::PlainText);
        setWidget(text_);
    }
    void changed(Property what) override {
        if (!control_)
            return;
        switch (what) {
        case Property::Text:
            text_->setText(qt(label_.text()));
            break;
        case Property::Alignment:
            text_->setAlignment(horizontal(label_.alignment()) | Qt::AlignTop);
            break;
        case Property::Style:
            text_->setWordWrap(label_.wordWrap());
            text_->setShrinkToFit(label_.shrinkToFit());
            ControlWidget::changed(Property::BackColor);
            break;
        default:
            ControlWidget::changed(what);
        }
    }

protected:
    bool fillsBackground() const override { return !label_.transparent(); }

private:
    Label &label_;
    FittingLabel *text_;
};

// A single-line box is a QLineEdit, a multi-line one a QPlainTextEdit; positions are counted as
// the form model counts them, in characters of the box's text with its CR LF line ends.
class TextBoxWidget : public ControlWidget {
public:
    TextBoxWidget(TextBox &box, FormWindow &window) : ControlWidget(box, window), box_(box) {
        build();
    }

    void changed(Property what) override {
        if (!control_)
            return;
        switch (what) {
        case Property::Style:
            if (box_.multiLine() != (plain_ != nullptr)) {
                build();
                showAll();
                return;
            }
            if (line_)
                line_->setReadOnly(box_.locked());
            if (plain_) {
                plain_->setReadOnly(box_.locked());
                // Read-only, Qt's multi-line box is selected with the mouse alone; a locked box,
                // like a single-line one, is selected with the keys too.
                if (box_.locked())
                    plain_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                    Qt::TextSelectableByKeyboard);
                plain_->setVerticalScrollBarPolicy(
                    box_.verticalScrollBar() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            }
            break;
        case Property::Text: {
            const QSignalBlocker blockLine(line_);
            const QSignalBlocker blockPlain(plain_);
            if (line_)
                line_->setText(qt(box_.text()));
            else
                plain_->setPlainText(qtLines(box_.text()));
            changed(Property::Selection);
            break;
        }
        case Property::Selection:
            showSelection();
            break;
        case Property::Alignment:
            if (line_)
                line_->setAlignment(horizontal(box_.alignment()) | Qt::AlignVCenter);
            else
                plain_->document()->setDefaultTextOption(QTextOption(horizontal(box_.alignment())));
            break;
        default:
            ControlWidget::changed(what);
        }
    }

protected:
    QWidget *inputWidget() const override {
        return plain_ ? plain_->viewport() : static_cast<QWidget *>(line_);
    }
    bool takesDroppedText() const override { return true; }
    void insertCharacter(int key) override {
        if (key == keys::Backspace) {
            if (line_)
                line_->backspace();
            else
                plain_->textCursor().deletePreviousChar();
            return;
        }
        QString text;
        if (key == keys::Enter || key == keys::LineFeed)
            text = plain_ ? QStringLiteral("\n") : QString();
        else if (key >= 32)
            text = QString::fromUcs4(reinterpret_cast<const char32_t *>(&key), 1);
        if (line_)
            line_->insert(text);
        else
            plain_->insertPlainText(text);
    }

private:
    void build() {
        line_ = nullptr;
        plain_ = nullptr;
        if (box_.multiLine()) {
            plain_ = new QPlainTextEdit(&window_);
            plain_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            plain_->setTabChangesFocus(true);
            setWidget(plain_);
            connect(plain_, &QPlainTextEdit::textChanged, this, &TextBoxWidget::edited);
            connect(plain_, &QPlainTextEdit::cursorPositionChanged, this, &TextBoxWidget::moved);
        } else {
            line_ = new QLineEdit(&window_);
            setWidget(line_);
            connect(line_, &QLineEdit::textEdited, this, &TextBoxWidget::edited);
            connect(line_, &QLineEdit::cursorPositionChanged, this, &TextBoxWidget::moved);
        }
    }

    QString shownText() const { return line_ ? line_->text() : plain_->toPlainText(); }
    std::string modelText(const QString &shown) const {
        return line_ ? utf8(shown) : crlfLines(shown);
    }
    int caret() const { return line_ ? line_->cursorPosition() : plain_->textCursor().position(); }
    // Characters of the model's text before the widget's position.
    int modelPosition(const QString &shown, int position) const {
        return static_cast<int>(charCount(modelText(shown.left(position))));
    }
    // The widget's position of the model's character position.
    int widgetPosition(int position) const {
        const std::string before = box_.text().substr(0, byteOffset(box_.text(), position + 1));
        return static_cast<int>((line_ ? qt(before) : qtLines(before)).size());
    }

    void showSelection() {
        const QSignalBlocker blockLine(line_);
        const QSignalBlocker blockPlain(plain_);
        const int from = widgetPosition(box_.selStart());
        const int to = widgetPosition(box_.selStart() + box_.selLength());
        if (line_) {
            line_->setSelection(from, to - from);
            if (from == to)
                line_->setCursorPosition(from);
        } else {
            QTextCursor cursor = plain_->textCursor();
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            plain_->setTextCursor(cursor);
        }
    }

    void edited() {
        if (!control_)
            return;
        const QString shown = shownText();
        box_.editedByView(modelText(shown), modelPosition(shown, caret()));
    }
    void moved() {
        if (control_)
            box_.editedByView(box_.text(), modelPosition(shownText(), caret()));
    }

    TextBox &box_;
    QLineEdit *line_ = nullptr;
    QPlainTextEdit *plain_ = nullptr;
};

// Check boxes and option buttons: the widget shows the control's value, and a click of the user
// goes to the control, which decides the value.
template <class Model> class CheckableWidget : public ControlWidget {
public:
    CheckableWidget(Model &model, FormWindow &window)
        : ControlWidget(model, window), model_(model) {
        build();
    }
    void changed(Property what) override {
        if (!control_)
            return;
        switch (what) {
        case Property::Text:
            button_->setText(qt(model_.text()));
            break;
        case Property::Value: {
            const QSignalBlocker block(button_);
            button_->setChecked(model_.value() == 1);
            break;
        }
        case Property::Style:
            if (graphical() != shownGraphical_) {
                build();
                showAll();
            }
            break;
        default:
            ControlWidget::changed(what);
        }
    }

protected:
    bool clickOnRelease() const override { return false; }

private:
    bool graphical() const {
        if constexpr (std::is_same_v<Model, CheckBox>)
            return model_.graphical();
        else
            return false;
    }
    void build() {
        shownGraphical_ = graphical();
        if (shownGraphical_) {
            auto *push = new QPushButton(&window_);
            push->setCheckable(true);
            pressedByEnter(*push);
            button_ = push;
        } else if constexpr (std::is_same_v<Model, CheckBox>) {
            button_ = new QCheckBox(&window_);
        } else {
            auto *radio = new QRadioButton(&window_);
            radio->setAutoExclusive(false);
            button_ = radio;
        }
        setWidget(button_);
        connect(button_, &QAbstractButton::clicked, this, [this] {
            if (!control_)
                return;
            control_->click();
            if (control_)
                changed(Property::Value);
        });
    }

    Model &model_;
    QAbstractButton *button_ = nullptr;
    bool shownGraphical_ = false;
};

// Paints a list's items with their texts laid out once and kept: the style draws an item without
// its text (background, focus) and the text, cut with "..." where it is too long as the style cuts
// it, goes over it. The style itself lays each text out four times on every paint,
// which made a list that changes after each file of a batch run cost more than the conversions.
class ListItemPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // The few selected items as the style paints them: its light text over the highlight
        // comes out a shade softer than the same text drawn here.
        if (option.state & QStyle::State_Selected)
            return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget *widget = item.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        // Where the style puts the text: its margin in from each side, centred from top to bottom.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect room = item.rect.adjusted(margin, 0, -margin, 0);
        const QStaticText &shown = laidOut(text, item, room.width());
        const QPalette::ColorGroup group =
            !(item.state & QStyle::State_Enabled)  ? QPalette::Disabled
            : !(item.state & QStyle::State_Active) ? QPalette::Inactive
                                                   : QPalette::Normal;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, QPalette::Text));
        painter->setClipRect(room, Qt::IntersectClip);
        painter->drawStaticText(
            QPointF(room.left(), room.top() + (room.height() - shown.size().height()) / 2), shown);
        painter->restore();
    }

private:
    struct Shown {
        QFont font;
        int width = 0;
        QStaticText text;
    };

    // The text as it shows in that font and width, laid out the first time it is asked for.
    const QStaticText &laidOut(const QString &text, const QStyleOptionViewItem &item,
                               int width) const {
        // Enough for the items a list shows and those that scroll in; more are laid out anew.
        constexpr qsizetype kKept = 4096;
        auto found = kept_.find(text);
        if (found == kept_.end() || found->font != item.font || found->width != width) {
            if (kept_.size() >= kKept)
                kept_.clear();
            QStaticText shown(item.fontMetrics.elidedText(text, item.textElideMode, width));
            shown.setTextFormat(Qt::PlainText);
            shown.setPerformanceHint(QStaticText::AggressiveCaching);
            shown.prepare(QTransform(), item.font);
            found = kept_.insert(text, {item.font, width, shown});
        }
        return found->text;
    }

    mutable QHash<QString, Shown> kept_;
};

class ListBoxWidget : public ControlWidget {
public:
    ListBoxWidget(ListBox &list, FormWindow &window) : ControlWidget(list, window), list_(list) {
        view_ = new QListWidget(&window);
        // Every item is one line in the list's font: the list lays itself out from the size of
        // one item instead of measuring each text again whenever an item comes or goes.
        view_->setUniformItemSizes(true);
        view_->setItemDelegate(new ListItemPainter(view_));
        setWidget(view_);
        connect(view_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (control_ && list_.multiSelect() == MultiSelect::None && row != list_.listIndex())
                list_.select(row);
            if (control_)
                changed(Property::ListIndex);
        });
        connect(view_, &QListWidget::itemSelectionChanged, this, [this] {
            if (!control_ || list_.multiSelect() == MultiSelect::None)
                return;
            for (int i = 0; control_ && i < view_->count(); ++i)
                if (view_->item(i)->isSelected() != list_.selected(i))
                    list_.select(i);
            if (control_)
                changed(Property::ListIndex);
        });
    }

    void changed(Property what) override {
        if (!control_)
            return;
        switch (what) {
        case Property::Items:
            showItems();
            changed(Property::ListIndex);
            break;
        case Property::ListIndex: {
            // The selection is handed over whole, as runs of selected items: selecting item by
            // item costs the selection model a search through every item each time, which made
            // a long list that loses its first item again and again slow beyond use.
            const QSignalBlocker block(view_);
            QItemSelection selection;
            const QAbstractItemModel &model = *view_->model();
            for (int i = 0; i < list_.listCount(); ++i) {
                if (!list_.selected(i))
                    continue;
                const int first = i;
                while (i + 1 < list_.listCount() && list_.selected(i + 1))
                    ++i;
                selection.select(model.index(first, 0), model.index(i, 0));
            }
            view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
            view_->setCurrentRow(list_.listIndex(), QItemSelectionModel::NoUpdate);
            if (list_.listIndex() >= 0)
                view_->scrollToItem(view_->item(list_.listIndex()));
            break;
        }
        case Property::Style: {
            const QSignalBlocker block(view_);
            view_->setSelectionMode(list_.multiSelect() == MultiSelect::None
                                        ? QAbstractItemView::SingleSelection
                                    : list_.multiSelect() == MultiSelect::Simple
                                        ? QAbstractItemView::MultiSelection
                                        : QAbstractItemView::ExtendedSelection);
            break;
        }
        default:
            ControlWidget::changed(what);
        }
    }

protected:
    QWidget *inputWidget() const override { return view_->viewport(); }
    bool clickOnRelease() const override { return false; }

private:
    // Replaces only the run of items that changed, so that adding items one by one stays quick.
    void showItems() {
        const QSignalBlocker block(view_);
        const auto &items = list_.items();
        const std::size_t shown = shown_.size();
        const std::size_t now = items.size();
        std::size_t head = 0;
        while (head < shown && head < now && shown_[head] == items[head])
            ++head;
        std::size_t tail = 0;
        while (tail < shown - head && tail < now - head &&
               shown_[shown - 1 - tail] == items[now - 1 - tail])
            ++tail;
        for (std::size_t i = shown - tail; i > head; --i)
            delete view_->takeItem(static_cast<int>(i - 1));
        shown_.erase(shown_.begin() + static_cast<long>(head),
                     shown_.begin() + static_cast<long>(shown - tail));
        for (std::size_t i = head; i < now - tail; ++i) {
            view_->insertItem(static_cast<int>(i), qt(items[i]));
            shown_.insert(shown_.begin() + static_cast<long>(i), items[i]);
        }
    }

    ListBox &list_;
    QListWidget *view_;
    std::vector<std::string> shown_;
};

class ProgressBarWidget : public ControlWidget {
public:
    ProgressBarWidget(ProgressBar &bar, FormWindow &window)
        : ControlWidget(bar, window), bar_(bar) {
        progress_ = new QProgressBar(&window);
        progress_->setTextVisible(false);
        setWidget(progress_);
    }
    void changed(Property what) override {
        if (!control_)
            return;
        if (what == Property::Range)
            progress_->setRange(static_cast<int>(std::lround(bar_.min())),
                                static_cast<int>(std::lround(bar_.max())));
        if (what == Property::Range || what == Property::Value)
            progress_->setValue(static_cast<int>(std::lround(bar_.value())));
        else
            ControlWidget::changed(what);
    }

private:
    ProgressBar &bar_;
    QProgressBar *progress_;
};

class TimerWidget : public ControlWidget {
public:
    TimerWidget(Timer &timer, FormWindow &window) : ControlWidget(timer, window), timer_(timer) {
        connect(&clock_, &QTimer::timeout, this, [this] {
            if (control_)
                timer_.tick();
        });
    }
    void changed(Property what) override {
        if (!control_ || (what != Property::Enabled && what != Property::Interval))
            return;
        if (timer_.enabled() && timer_.interval() > 0)
            clock_.start(timer_.interval());
        else
            clock_.stop();
    }
    void detach() override {
        clock_.stop();
        ControlWidget::detach();
    }

private:
    Timer &timer_;
    QTimer clock_;
};

class ImageWidget : public ControlWidget {
public:
    ImageWidget(Image &image, FormWindow &window) : ControlWidget(image, window), image_(image) {
        picture_ = new QLabel(&window);
        picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setWidget(picture_);
    }
    void changed(Property what) override {
        if (!control_)
            return;
        if (what == Property::Picture)
            picture_->setPixmap(window_.backend().picture(image_.picture()));
        else if (what == Property::Style)
            picture_->setScaledContents(image_.stretch());
        else
            ControlWidget::changed(what);
    }

protected:
    bool fillsBackground() const override { return false; }

private:
    Image &image_;
    QLabel *picture_;
};

// Draws a line between its ends; the widget covers the box the two ends span.
class LinePainter : public QWidget {
public:
    explicit LinePainter(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setLine(QPoint from, QPoint to, QColor color) {
        from_ = from;
        to_ = to;
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setPen(color_);
        painter.drawLine(from_, to_);
    }

private:
    QPoint from_;
    QPoint to_;
    QColor color_;
};

class LineWidget : public ControlWidget {
public:
    LineWidget(Line &line, FormWindow &window) : ControlWidget(line, window), line_(line) {
        painter_ = new LinePainter(&window);
        setWidget(painter_);
    }
    void changed(Property what) override {
        if (!control_)
            return;
        if (what == Property::Geometry || what == Property::ForeColor) {
            const QPoint a(pixels(line_.x1()), pixels(line_.y1()));
            const QPoint b(pixels(line_.x2()), pixels(line_.y2()));
            const QRect box = QRect(a, b).normalized();
            painter_->setGeometry(box);
            painter_->setLine(a - box.topLeft(), b - box.topLeft(),
                              isDefaultColor(line_.foreColor()) ? QColor(Qt::black)
                                                                : qt(line_.foreColor()));
        } else {
            ControlWidget::changed(what);
        }
    }

private:
    Line &line_;
    LinePainter *painter_;
};

class FrameWidget : public ControlWidget {
public:
    FrameWidget(Frame &frame, FormWindow &window) : ControlWidget(frame, window) {
        box_ = new QGroupBox(&window);
        setWidget(box_);
    }
    void changed(Property what) override {
        if (what == Property::Text && control_)
            box_->setTitle(qt(control_->text()));
        else
            ControlWidget::changed(what);
    }

private:
    QGroupBox *box_;
};

class MediaPlayerWidget : public ControlWidget {
public:
    MediaPlayerWidget(MediaPlayer &player, FormWindow &window)
        : ControlWidget(player, window), player_(player) {
        engine_ = new QtMediaPlayer(&window);
        engine_->onChanged = [this](Property what) { changed(what); };
        engine_->setRate(player.settings.rate());
        setWidget(engine_);
    }
    ControlView *view() override { return engine_; }
    void attach() override { player_.setEngine(engine_); }
    void changed(Property what) override {
        if (what == Property::Style && control_)
            engine_->setControlsVisible(player_.showControls());
        else
            ControlWidget::changed(what);
    }
    void detach() override {
        engine_->onChanged = nullptr;
        engine_->release();
        ControlWidget::detach();
    }

private:
    MediaPlayer &player_;
    QtMediaPlayer *engine_;
};

} // namespace

void ControlWidget::attach() {
    control_->setView(view());
}

std::unique_ptr<ControlWidget> makeControlWidget(Control &control, FormWindow &window) {
    switch (control.kind()) {
    case ControlKind::Button:
        return std::make_unique<ButtonWidget>(control, window);
    case ControlKind::Label:
        return std::make_unique<LabelWidget>(static_cast<Label &>(control), window);
    case ControlKind::TextBox:
        return std::make_unique<TextBoxWidget>(static_cast<TextBox &>(control), window);
    case ControlKind::CheckBox:
        return std::make_unique<CheckableWidget<CheckBox>>(static_cast<CheckBox &>(control),
                                                           window);
    case ControlKind::OptionButton:
        return std::make_unique<CheckableWidget<OptionButton>>(static_cast<OptionButton &>(control),
                                                               window);
    case ControlKind::ListBox:
        return std::make_unique<ListBoxWidget>(static_cast<ListBox &>(control), window);
    case ControlKind::ProgressBar:
        return std::make_unique<ProgressBarWidget>(static_cast<ProgressBar &>(control), window);
    case ControlKind::Timer:
        return std::make_unique<TimerWidget>(static_cast<Timer &>(control), window);
    case ControlKind::Image:
        return std::make_unique<ImageWidget>(static_cast<Image &>(control), window);
    case ControlKind::Line:
        return std::make_unique<LineWidget>(static_cast<Line &>(control), window);
    case ControlKind::Frame:
        return std::make_unique<FrameWidget>(static_cast<Frame &>(control), window);
    case ControlKind::MediaPlayer:
        return std::make_unique<MediaPlayerWidget>(static_cast<MediaPlayer &>(control), window);
    }
    return nullptr;
}

} // namespace sorvanta
