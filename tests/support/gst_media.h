#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace sorvanta::testing {

// Real media made with GStreamer's command-line tool, for the tests and benchmarks that play it:
// the pipeline as gst-launch-1.0 takes it, with "location=@" where the file goes. False when the
// tool is missing or fails.
inline bool makeMedia(const QString &path, const QString &pipeline) {
    const QString tool = QStandardPaths::findExecutable("gst-launch-1.0");
    if (tool.isEmpty())
        return false;
    QStringList arguments = pipeline.split(' ', Qt::SkipEmptyParts);
    arguments.replaceInStrings("location=@", "location=" + path);
    QProcess gst;
    gst.start(tool, QStringList{"-q"} + arguments);
    return gst.waitForFinished(120000) && gst.exitCode() == 0 && QFileInfo(path).size() > 0;
}

} // namespace sorvanta::testing
