#include "platform/qt/qt_backend.h"

#include <QApplication>

namespace sorvanta {
namespace {

// Stands for the main window until it is built: its caption, and closing it ends the program.
class PlainMain : public Form {
public:
    PlainMain() {
        setCaption("Sorvanta 3.1");
        setBorderStyle(BorderStyle::FixedSingle);
        setMinMaxButtons(false, false);
        setStartPosition(StartPosition::CenterScreen);
        move(0, 0, 9600, 6300);
        onUnload = [this] { app().end(); };
    }
};

} // namespace
} // namespace sorvanta

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    // The main window hides while a tool window is open; the program ends when it closes.
    QApplication::setQuitOnLastWindowClosed(false);
    sorvanta::QtApp app;
    app.show<sorvanta::PlainMain>();
    return QApplication::exec();
}
