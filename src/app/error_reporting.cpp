/*
 * Finds a text for the exception being handled by its type, and passes it to a callback when the
 * program's run throws.
 */
#include "app/error_reporting.h"

#include <exception>
#include <new>

namespace labelon {

QString CurrentExceptionText()
{
    try {
        // Rethrown only to be sorted by the handlers below; with no exception being handled, this
        // would terminate the program.
        throw;
    } catch (const std::bad_alloc&) {
        return QStringLiteral("メモリが足りないため処理を続けられませんでした");
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        // An empty message falls through to the general text.
        if (!text.isEmpty())
            return text;
    } catch (...) {
    }
    return QStringLiteral("予期しないエラーが発生しました");
}

int RunShowingExceptions(
    const std::function<void()>& run, const std::function<void(const QString&)>& show)
{
    try {
        run();
    } catch (...) {
        show(CurrentExceptionText());
    }
    return 0;
}

} // namespace labelon
