/*
 * Turns a filter list that separates descriptions and patterns with bars into Qt's ";;"-separated
 * name filters.
 */
#include "platform/qt/file_filter.h"

#include <QStringList>

namespace sorvanta {

QString qtNameFilter(const std::string &filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // Reads description/pattern pairs. A trailing description with no patterns after it is
    // dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            if (!trimmed.isEmpty())
                patterns << (trimmed == "*.*" ? QStringLiteral("*") : trimmed);
        }
        if (patterns.isEmpty())
            continue;
        // The dialog shows the description alone and matches the patterns in the last brackets.
        const QString description = parts[i].trimmed();
        // An empty description uses the patterns as its label. For example, "|*.c" gives "*.c
        // (*.c)".
        filters << (description.isEmpty() ? patterns.join(' ') : description) + " (" +
                       patterns.join(' ') + ')';
    }
    return filters.join(";;");
}

} // namespace sorvanta
