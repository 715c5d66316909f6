#include "platform/qt/qt_backend.h"
#include "shell/frm_start.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[]) {
    QApplication qt(argc, argv);
    // The main window hides while a tool is open; the program ends when the main window closes.
    qt.setQuitOnLastWindowClosed(false);
    sorvanta::QtApp app;
    qt.setWindowIcon(QIcon(app.picture("sorvanta.png")));
    app.form<sorvanta::FrmStart>();
    return app.ended() ? 0 : qt.exec();
}
