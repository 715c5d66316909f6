#include "platform/qt/qt_backend.h"

#include "platform/qt/convert.h"
#include "platform/qt/file_filter.h"
#include "platform/qt/form_window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <utility>

namespace sorvanta {

namespace {

// Longest that letting pending events run goes on while events keep coming.
constexpr int kDoEventsLimitMs = 50;

// The window a dialog opens over: its owner while that shows, else the active window. With
// neither, none, and the dialog opens in the middle of the screen: over a hidden window (a window
// that asks while it loads, a tool that reports after it closed) it would open where that window
// would be shown, at the top left of the screen.
QWidget *parentOf(const Form *owner) {
    if (QWidget *window = QtBackend::windowOf(owner); window && window->isVisible())
        return window;
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

QMessageBox::Icon messageIcon(Icon icon) {
    switch (icon) {
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

std::vector<std::pair<QMessageBox::StandardButton, Answer>> messageButtons(Buttons buttons) {
    using B = QMessageBox;
    switch (buttons) {
    case Buttons::OkCancel:
        return {{B::Ok, Answer::Ok}, {B::Cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{B::Abort, Answer::Abort}, {B::Retry, Answer::Retry}, {B::Ignore, Answer::Ignore}};
    case Buttons::YesNoCancel:
        return {{B::Yes, Answer::Yes}, {B::No, Answer::No}, {B::Cancel, Answer::Cancel}};
    case Buttons::YesNo:
        return {{B::Yes, Answer::Yes}, {B::No, Answer::No}};
    case Buttons::RetryCancel:
        return {{B::Retry, Answer::Retry}, {B::Cancel, Answer::Cancel}};
    default:
        return {{B::Ok, Answer::Ok}};
    }
}

// The folder that the path names, or that holds the file it names; empty when there is none on
// disk. A relative path names none: it would lead into the working folder.
QString folderOf(const std::string &path) {
    const QFileInfo named(qt(path));
    if (path.empty() || named.isRelative())
        return {};
    if (named.isDir())
        return named.absoluteFilePath();
    const QFileInfo holder(named.absolutePath());
    return holder.isDir() ? holder.absoluteFilePath() : QString();
}

// The files chosen, none on Cancel. The windows ask their own question before a file is
// replaced, unless the dialog itself is to ask.
QStringList chooseFiles(QWidget *parent, const FileDialog &dialog, QFileDialog::AcceptMode accept,
                        QFileDialog::FileMode mode, const QString &folder) {
    QFileDialog files(parent, qt(dialog.title));
    files.setAcceptMode(accept);
    files.setFileMode(mode);
    files.setOption(QFileDialog::HideNameFilterDetails);
    files.setOption(QFileDialog::DontConfirmOverwrite, !dialog.confirmOverwrite);
    if (const QString filters = qtNameFilter(dialog.filter); !filters.isEmpty()) {
        const QStringList list = filters.split(";;");
        files.setNameFilters(list);
        files.selectNameFilter(list.value(dialog.filterIndex - 1, list.front()));
    }
    files.setDirectory(folder);
    // A name whose own folder is gone goes without it: the dialog shows another folder, and would
    // take the folder part as a path inside that one.
    if (!dialog.fileName.empty())
        files.selectFile(folderOf(dialog.fileName).isEmpty()
                             ? QFileInfo(qt(dialog.fileName)).fileName()
                             : qt(dialog.fileName));
    if (files.exec() != QDialog::Accepted)
        return {};
    return files.selectedFiles();
}

// The style of a family that plain text in it shows: regular weight, upright. The one that the
// family gives when asked for plainly, where the dialog offers it, else the first such style that
// it offers ("Condensed" can come before "Book"); empty when the family has none.
QString regularStyle(const QString &family) {
    const QStringList styles = QFontDatabase::styles(family);
    const auto regular = [&family](const QString &style) {
        return QFontDatabase::weight(family, style) == QFont::Normal &&
               QFontDatabase::font(family, style, 12).style() == QFont::StyleNormal;
    };
    const QString plain = QFontInfo(QFont(family)).styleName();
    if (styles.contains(plain) && regular(plain))
        return plain;
    const auto first = std::find_if(styles.begin(), styles.end(), regular);
    return first != styles.end() ? *first : QString();
}

// A family picked in the dialog keeps the style before it by its name; a family without that name
// ("Book" where the style was "Regular") gets the dialog's first style, often an oblique or a light
// one. Where the weight or the slant changed that way, the family's regular style is taken in its
// place. Deferred: the dialog is still filling its lists when it reports the change.
void keepRegularAcrossFamilies(QFontDialog &fonts) {
    const auto slanted = [](const QFont &font) { return font.style() != QFont::StyleNormal; };
    QObject::connect(
        &fonts, &QFontDialog::currentFontChanged, &fonts,
        [&fonts, slanted, before = fonts.currentFont()](const QFont &now) mutable {
            const QFont was = std::exchange(before, now);
            const bool firstStyle = QFontDatabase::styles(now.family()).value(0) == now.styleName();
            if (now.family() == was.family() || !firstStyle ||
                (now.weight() == was.weight() && slanted(now) == slanted(was)))
                return;
            const QString regular = regularStyle(now.family());
            if (regular.isEmpty() || regular == now.styleName())
                return;
            QFont font = now;
            font.setStyleName(regular);
            QTimer::singleShot(0, &fonts, [&fonts, font] { fonts.setCurrentFont(font); });
        });
}

} // namespace

QtBackend::QtBackend() {
    qApp->installEventFilter(&keys_);
}

QtBackend::~QtBackend() {
    qApp->removeEventFilter(&keys_);
}

FormWindow *QtBackend::windowOf(const Form *form) {
    if (!form)
        return nullptr;
    auto *view = dynamic_cast<QtFormView *>(form->view());
    return view ? view->window() : nullptr;
}

std::unique_ptr<FormView> QtBackend::createView(Form &form) {
    return std::make_unique<QtFormView>(form, *this);
}

void QtBackend::runModal(Form &form) {
    QPointer<FormWindow> window = windowOf(&form);
    if (!window || !form.loaded() || !form.visible())
        return;
    // Modality takes effect when the window is shown.
    window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    QEventLoop loop;
    auto stillUp = [&] { return window && window->form() && window->form()->visible(); };
    QObject::connect(window, &FormWindow::closedOrHidden, &loop, [&] {
        if (!stillUp())
            loop.quit();
    });
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (stillUp())
        loop.exec();
    if (window)
        window->setWindowModality(Qt::NonModal);
}

Answer QtBackend::messageBox(Form *owner, const std::string &text, Icon icon, Buttons buttons,
                             const std::string &title) {
    QMessageBox box(parentOf(owner));
    box.setWindowTitle(qt(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(qtLines(text));
    box.setIcon(messageIcon(icon));
    std::vector<std::pair<QAbstractButton *, Answer>> answers;
    for (auto [button, answer] : messageButtons(buttons))
        answers.emplace_back(box.addButton(button), answer);
    box.setDefaultButton(static_cast<QPushButton *>(answers.front().first));
    box.exec();
    for (auto [button, answer] : answers)
        if (box.clickedButton() == button)
            return answer;
    // Closed without a button: the answer of Cancel, or of the only button.
    return answers.size() == 1 ? answers.front().second : Answer::Cancel;
}

std::string QtBackend::inputBox(Form *owner, const std::string &prompt, const std::string &title,
                                const std::string &defaultText) {
    QInputDialog dialog(parentOf(owner));
    dialog.setWindowTitle(qt(title));
    dialog.setLabelText(qtLines(prompt));
    dialog.setTextValue(qt(defaultText));
    if (dialog.exec() != QDialog::Accepted)
        return "";
    return utf8(dialog.textValue());
}

QString QtBackend::openingFolder(std::initializer_list<std::string> paths) const {
    for (const std::string &path : paths)
        if (const QString folder = folderOf(path); !folder.isEmpty())
            return folder;
    if (QFileInfo(lastFolder_).isDir())
        return lastFolder_;
    return QDir::homePath();
}

void QtBackend::remember(const QString &chosen) {
    if (!chosen.isEmpty())
        lastFolder_ = QFileInfo(chosen).isDir() ? chosen : QFileInfo(chosen).absolutePath();
}

std::vector<std::string> QtBackend::openDialog(Form *owner, const FileDialog &dialog,
                                               bool multiple) {
    const QFileDialog::FileMode mode = multiple               ? QFileDialog::ExistingFiles
                                       : dialog.fileMustExist ? QFileDialog::ExistingFile
                                                              : QFileDialog::AnyFile;
    const QStringList chosen = chooseFiles(parentOf(owner), dialog, QFileDialog::AcceptOpen, mode,
                                           openingFolder({dialog.fileName, dialog.initialDir}));
    remember(chosen.value(0));
    std::vector<std::string> paths;
    for (const QString &file : chosen)
        paths.push_back(utf8(file));
    return paths;
}

std::string QtBackend::saveDialog(Form *owner, const FileDialog &dialog) {
    const QString chosen =
        chooseFiles(parentOf(owner), dialog, QFileDialog::AcceptSave, QFileDialog::AnyFile,
                    openingFolder({dialog.fileName, dialog.initialDir}))
            .value(0);
    remember(chosen);
    return utf8(chosen);
}

std::optional<Font> QtBackend::fontDialog(Form *owner, const FontDialog &dialog) {
    // A name that the system knows only as another's alias ("Times New Roman" on most Linux
    // desktops) is not in the dialog's list, which would open on some other family: it opens on
    // the family the name stands for, and OK on that family keeps the name as it was given.
    // Likewise the style: the dialog looks for the style by a name made from the weight and slant
    // ("Normal"), which many families call otherwise ("Book", "Regular"); not finding it, it chose
    // some other style of the family, an oblique one, which OK then gave every line. It opens on
    // the style that the font shown really has.
    QFont preset = qt(dialog.font, QApplication::font());
    const QFontInfo shown(preset);
    const QString family = shown.family();
    preset.setFamily(family);
    preset.setStyleName(shown.styleName());
    QFontDialog fonts(preset, parentOf(owner));
    keepRegularAcrossFamilies(fonts);
    if (fonts.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = fonts.selectedFont();
    Font result = font(chosen);
    if (!dialog.font.name.empty() && QFontInfo(chosen).family() == family)
        result.name = dialog.font.name;
    if (!dialog.effects) {
        result.underline = false;
        result.strikethrough = false;
    }
    return result;
}

std::optional<Color> QtBackend::colorDialog(Form *owner, Color preset) {
    const QColor chosen = QColorDialog::getColor(qt(preset), parentOf(owner));
    if (!chosen.isValid())
        return std::nullopt;
    return color(chosen);
}

std::string QtBackend::folderDialog(Form *owner, const std::string &prompt,
                                    const std::string &startFolder) {
    const QString folder = QFileDialog::getExistingDirectory(parentOf(owner), qt(prompt),
                                                             openingFolder({startFolder}));
    remember(folder);
    return utf8(folder);
}

void QtBackend::clearClipboard() {
    QGuiApplication::clipboard()->clear();
}

void QtBackend::setClipboardText(const std::string &text) {
    QGuiApplication::clipboard()->setText(qt(text));
}

std::string QtBackend::clipboardText() {
    return utf8(QGuiApplication::clipboard()->text());
}

void QtBackend::doEvents() {
    // Until none is left, not a single pass: one pass paints what the events before it asked to
    // repaint, before the pass's own timers (a list laying out its changed items) have run, so a
    // list changed between two passes, as in a long run, would be painted empty every time. The
    // time limit keeps a steady stream of events from holding up the caller.
    QCoreApplication::processEvents(QEventLoop::AllEvents, kDoEventsLimitMs);
}

bool QtBackend::wait(double seconds, const std::function<bool()> &endEarly) {
    const auto ended = [&] { return endEarly && endEarly(); };
    if (ended())
        return false;
    if (!(seconds > 0))
        return true;
    using namespace std::chrono;
    // A timer runs for at most an int of milliseconds; a longer wait sets it again at its end.
    constexpr double kLongestSeconds = 1e11;
    constexpr long long kLongestTimerMs = 24LL * 3600 * 1000;
    const auto deadline =
        steady_clock::now() +
        duration_cast<steady_clock::duration>(duration<double>(std::min(seconds, kLongestSeconds)));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    const auto setTimer = [&] {
        const long long left = ceil<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0)
            return false;
        timer.start(static_cast<int>(std::min(left, kLongestTimerMs)));
        return true;
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (!setTimer())
            loop.quit();
    });
    bool endedEarly = false;
    if (endEarly)
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
                             if (!endedEarly && endEarly()) {
                                 endedEarly = true;
                                 loop.quit();
                             }
                         });
    if (setTimer())
        loop.exec();
    return !endedEarly;
}

double QtBackend::timeOfDay() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

double QtBackend::monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool QtBackend::isKeyDown(int keyCode) {
    return keys_.isDown(keyCode);
}

bool QtBackend::startProgram(const std::string &program,
                             const std::vector<std::string> &arguments) {
    QStringList list;
    for (const std::string &argument : arguments)
        list << qt(argument);
    return QProcess::startDetached(qt(program), list);
}

bool QtBackend::openAddress(const std::string &address) {
    return QDesktopServices::openUrl(QUrl::fromUserInput(qt(address)));
}

void QtBackend::openDocument(const std::string &path, std::function<void()> onFailure) {
    // The opener runs as a child, not detached, so that its exit code says whether a viewer came
    // up; it often lasts as long as the viewer it started. Nothing owns it: it goes when it ends,
    // and one still running when the program ends is left running rather than killed, so the
    // viewer stays open.
    auto *opener = new QProcess;
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    QObject::connect(opener, &QProcess::finished, &openers_,
                     [onFailure](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             onFailure();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, &openers_,
                     [opener, onFailure](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         opener->deleteLater();
                         onFailure();
                     });
    opener->start("xdg-open", {qt(path)});
}

std::string QtBackend::programFolder() {
    return utf8(QCoreApplication::applicationDirPath());
}

void QtBackend::endProgram() {
    // Queued, so that it also ends a program whose event loop has not started yet.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

QPixmap QtBackend::picture(const std::string &name) {
    if (name.empty())
        return {};
    const QString file = qt(name);
    if (QFileInfo(file).isAbsolute())
        return QPixmap(file);
    const QString beside = QDir(qt(programFolder())).filePath(file);
    return QPixmap(QFileInfo::exists(beside) ? beside : ":/" + file);
}

} // namespace sorvanta
