// Definition files written on the fly for tests, in a folder removed afterwards.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qt_print.h"

namespace labelon::testing {

class TestFiles {
public:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return path;
    }
    // The text as UTF-8 with a byte-order mark, which always decodes.
    QString writeDefinition(const QString& name, const QString& text)
    {
        return write(name, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

private:
    QTemporaryDir m_dir;
};

inline QString DataFile(const char* name)
{
    return QStringLiteral(LABELON_TEST_DATA "/definition/data/") + QString::fromLatin1(name);
}

} // namespace labelon::testing
