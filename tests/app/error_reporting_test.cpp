/*
 * Runs callables that throw different things, or nothing, through RunShowingExceptions and
 * collects the texts it passes to its callback. One table drives the test; each case expects
 * status 0 and either no text or exactly one that is not empty.
 */
#include "app/error_reporting.h"

#include "qt_print.h"

#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace labelon {
namespace {

struct NotAStandardException { };

// A what() that is empty must still lead to a visible text.
class SilentError : public std::exception {
public:
    const char* what() const noexcept override { return ""; }
};

TEST(RunShowingExceptions, ShowsWhateverIsThrownAndEndsWithStatusZero)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        // An empty string means that nothing may be shown; other strings must match exactly.
        std::optional<QString> shown; // nullopt: any text but an empty one
    };
    const Case cases[] = {
        {"nothing thrown", [] {}, QString()},
        {"standard exception", [] { throw std::runtime_error("ディスクが一杯です"); },
            QStringLiteral("ディスクが一杯です")},
        {"out of memory", [] { throw std::bad_alloc(); }, std::nullopt},
        {"standard exception without a message", [] { throw SilentError(); }, std::nullopt},
        {"not a standard exception", [] { throw NotAStandardException(); }, std::nullopt},
        {"an integer", [] { throw 42; }, std::nullopt},
        {"a C string", [] { throw "raw"; }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> shown;
        const int status
            = RunShowingExceptions(c.run, [&](const QString& text) { shown.push_back(text); });
        EXPECT_EQ(status, 0);
        if (c.shown && c.shown->isEmpty()) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        // Stops the test here on a wrong count, since shown[0] below needs an element.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_FALSE(shown[0].isEmpty());
        if (c.shown) {
            EXPECT_EQ(shown[0], *c.shown);
        }
    }
}

} // namespace
} // namespace labelon
