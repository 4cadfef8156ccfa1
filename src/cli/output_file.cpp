#include "cli/output_file.h"

#include <QSaveFile>

namespace labelon::cli {

QString WriteWholeFile(const QString& path, const std::function<QString(QIODevice&)>& write)
{
    const auto cannotWrite = [&path](const QString& reason) {
        return QStringLiteral("cannot write %1: %2").arg(path, reason);
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(file.errorString());
    if (const QString problem = write(file); !problem.isEmpty()) {
        file.cancelWriting();
        return problem;
    }
    // Qt 6.4's commit() goes ahead after a failed flush of its buffer and
    // would put a cut file in place: flush first.
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return cannotWrite(reason);
    }
    if (!file.commit())
        return cannotWrite(file.errorString());
    return {};
}

} // namespace labelon::cli
