#pragma once

#include "platform/app.h"
#include "platform/qt/key_state.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <initializer_list>

namespace sorvanta {

class FormWindow;

// The platform's services on Qt Widgets. Needs a QApplication, made before it.
class QtBackend : public Services {
public:
    QtBackend();
    ~QtBackend() override;

    std::unique_ptr<FormView> createView(Form &form) override;
    void runModal(Form &form) override;

    Answer messageBox(Form *owner, const std::string &text, Icon icon, Buttons buttons,
                      const std::string &title) override;
    std::string inputBox(Form *owner, const std::string &prompt, const std::string &title,
                         const std::string &defaultText) override;
    std::vector<std::string> openDialog(Form *owner, const FileDialog &dialog,
                                        bool multiple) override;
    std::string saveDialog(Form *owner, const FileDialog &dialog) override;
    std::optional<Font> fontDialog(Form *owner, const FontDialog &dialog) override;
    std::optional<Color> colorDialog(Form *owner, Color preset) override;
    std::string folderDialog(Form *owner, const std::string &prompt,
                             const std::string &startFolder) override;

    void clearClipboard() override;
    void setClipboardText(const std::string &text) override;
    std::string clipboardText() override;

    void doEvents() override;
    // An event loop of its own with a timer for the end: the thread sleeps between events, and the
    // condition is asked whenever the loop is about to sleep.
    bool wait(double seconds, const std::function<bool()> &endEarly = {}) override;
    double timeOfDay() override;
    double monotonicSeconds() override;
    bool isKeyDown(int keyCode) override;

    bool startProgram(const std::string &program,
                      const std::vector<std::string> &arguments) override;
    bool openAddress(const std::string &address) override;
    void openDocument(const std::string &path, std::function<void()> onFailure) override;
    std::string programFolder() override;
    void endProgram() override;

    // A picture by name: a file of the program's folder, a path, or a resource; null when none.
    QPixmap picture(const std::string &name);
    // The window of a form; null for none.
    static FormWindow *windowOf(const Form *form);

private:
    // The folder a dialog opens in: the first of the given paths that leads to one (a file stands
    // for its folder), else the one chosen last, else the home folder; never the working folder,
    // which is wherever the program happened to be started from.
    QString openingFolder(std::initializer_list<std::string> paths) const;
    // Keeps the folder of what the user chose, for the next dialog.
    void remember(const QString &chosen);

    KeyStateTracker keys_;
    // Where the user chose a file or a folder last.
    QString lastFolder_;
    // Context of the openers' reports, which end with the backend.
    QObject openers_;
};

// The Qt backend and the registry of forms in one object, as the program uses them.
class QtApp : public QtBackend, public App {
public:
    QtApp() : App(static_cast<Services &>(*this)) {}
};

} // namespace sorvanta
