#pragma once

// Dialogs worked as a user works them, once they are up.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace sorvanta::testing {

// The owner of the polls for dialogs; one still waiting when its test ends goes with the test, so
// that it never acts on a later test's dialog or on the ended test's variables.
inline QObject &dialogPolls() {
    static QObject *owner = new QObject(QCoreApplication::instance());
    return *owner;
}

class DialogPollsEndWithTheirTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override { qDeleteAll(dialogPolls().children()); }
};

inline const bool dialogPollsEnd = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DialogPollsEndWithTheirTest);
    return true;
}();

// Works the next modal dialog as a user would, once it is up.
inline void whenDialogShows(std::function<void(QWidget *)> act) {
    auto *poll = new QTimer(&dialogPolls());
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            poll->deleteLater();
            poll->stop();
            act(dialog);
        }
    });
    poll->start(10);
}

// Chooses the path in a file dialog as a user does, by typing it into the name box.
// QFileDialog::selectFile() leaves the box alone while it has the focus, which a dialog just shown
// gives it as soon as its window becomes active: the dialog would then be accepted with no name.
inline void chooseInFileDialog(QFileDialog *files, const QString &path) {
    auto *name = files->findChild<QLineEdit *>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    QMetaObject::invokeMethod(files, "accept");
}

} // namespace sorvanta::testing
