// The load boxes keep their texts and carry the problems as their details.
#include "app/main_window.h"
#include "app/message_box.h"

#include "definition/test_files.h"
#include "modal_answer.h"

#include <QApplication>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

namespace labelon {
namespace {

using testing::TestFiles;

// Each case gets a fresh window and folder, so a box from an earlier case cannot be counted here.
TEST(LoadDetails, BoxesOfALoadCarryItsProblems)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString caption;     // of the one box shown
        QString detailsPart; // the details name this
    };
    const Case cases[] = {
        {"typo in width: section error, the line in details",
            QByteArray("\xEF\xBB\xBF[LabelPaper]\nfont_name = Noto Sans CJK JP\nwidth = 21OO\n"),
            QStringLiteral("Section Read Error"), QStringLiteral("3 行目 [LabelPaper] width")},
        {"ASCII only: read error, how to mend in details",
            QByteArray("[LabelPaper]\nfont_name = Noto Sans CJK JP\n"),
            QStringLiteral("File Read Error"), QStringLiteral("BOM 付きの UTF-8")},
    };
    for (const Case& c : cases) {
        TestFiles files;
        TForm1 form(files.path(QStringLiteral("labelon.ini")));
        std::vector<Message> shown;
        form.setMessageSink([&](const Message& message) { shown.push_back(message); });
        form.LoadDefinitionFile(files.write(QStringLiteral("d.txt"), c.bytes));
        // Stops the test before shown[0] is read from an empty list.
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].caption, c.caption) << c.name;
        EXPECT_TRUE(shown[0].details.contains(c.detailsPart)) << c.name << "\n"
                                                              << shown[0].details.toStdString();
    }
}

TEST(LoadDetails, DecodingErrorOfADropNamesItsLine)
{
    TestFiles files;
    TForm1 form(files.path(QStringLiteral("labelon.ini")));
    std::vector<QString> details;
    form.setMessageSink([&](const Message& message) { details.push_back(message.details); });
    // 日, two line breaks, 日 and a lone lead byte: malformed UTF-8 on line 3.
    const QString bad = files.write(QStringLiteral("bad.txt"), "\xE6\x97\xA5\n\n\xE6\x97\xA5\xE3");
    // Declared before both events, which keep a pointer to it and do not own it.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(bad)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &drop);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_TRUE(details[0].startsWith(QStringLiteral("3 行目"))) << details[0].toStdString();
}

// What the box shows at once and behind its details button.
struct ShownBox {
    QString text, informative, details;
};

// ShowMessageBox blocks while its box is open, so the texts are copied out by the answering
// callback, which then closes the box. If no box comes up, the check fails and the three texts
// stay empty.
ShownBox ShowAndRead(const Message& message)
{
    ShownBox seen;
    EXPECT_TRUE(testing::AnswerNextModal<QMessageBox>([&] { ShowMessageBox(nullptr, message); },
        [&](QMessageBox& box) {
            seen = {box.text(), box.informativeText(), box.detailedText()};
            box.accept();
        }));
    return seen;
}

TEST(LoadDetails, ErrorBoxesShowTheirCauseFirstOnceEach)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString causeStart; // the first line of the details, shown under the text
        int detailLines;
    };
    // The heading stands only inside a comment line, so the eleven keys added below belong to no
    // section.
    QByteArray beforeAnySection("\xEF\xBB\xBF; no [LabelPaper] heading\n");
    for (const char* line : {"font_name = Noto Sans CJK JP", "width = 100", "height = 120",
             "top_margin = 5", "left_margin = 5", "label_width = 20", "label_height = 10",
             "columns = 4", "rows = 11", "column_margin = 2", "row_margin = 0"})
        beforeAnySection += QByteArray(line) + '\n';
    // The ASCII file also lacks most keys of its section, yet one detail line is expected: the
    // encoding alone is reported.
    const Case cases[] = {
        {"ASCII only: the encoding is the cause", QByteArray("[LabelPaper]\nwidth = 100\n"),
            QStringLiteral("エラー: 文字コードを判別できません"), 1},
        {"no [LabelPaper]: the missing section, then one line for 11 lines before it",
            beforeAnySection,
            QStringLiteral("[LabelPaper] (エラー): [LabelPaper] セクションがありません"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFiles files;
        TForm1 form(files.path(QStringLiteral("labelon.ini")));
        std::vector<Message> shown;
        form.setMessageSink([&](const Message& message) { shown.push_back(message); });
        form.LoadDefinitionFile(files.write(QStringLiteral("d.txt"), c.bytes));
        ASSERT_EQ(shown.size(), 1u);
        // The message caught by the sink is now put into a real box, so the load and the box are
        // tested as one path.
        const ShownBox box = ShowAndRead(shown[0]);
        EXPECT_EQ(box.text, shown[0].text);
        EXPECT_TRUE(box.informative.startsWith(c.causeStart)) << box.informative.toStdString();
        // split() gives one piece more than there are line breaks, so a break left at the end
        // would count as a further line.
        EXPECT_EQ(box.details.split(u'\n').size(), c.detailLines) << box.details.toStdString();
        // The cause shown under the text is repeated word for word at the start of the details.
        EXPECT_TRUE(box.details.startsWith(box.informative));
    }
    // The other half of the rule: the same kind of message with a warning icon puts nothing under
    // its text, though it has details.
    EXPECT_TRUE(ShowAndRead({QStringLiteral("?"), {}, MessageIcon::Warning, QStringLiteral("a")})
                    .informative.isEmpty())
        << "a warning keeps its details behind the button";
}

TEST(LoadDetails, MessageBoxShowsDetailsBelowItsText)
{
    QString seenText;
    QString seenDetails;
    const auto show = [] {
        ShowMessageBox(nullptr,
            {QStringLiteral("'[LabelPaper]' が見つからないか値が無効です"),
                QStringLiteral("Section Read Error"), MessageIcon::Error,
                QStringLiteral("3 行目 [LabelPaper] width (エラー): ...")});
    };
    // Asserted, because without an answered box both texts would stay empty and the comparisons
    // below would say nothing about the box.
    ASSERT_TRUE(testing::AnswerNextModal<QMessageBox>(show, [&](QMessageBox& box) {
        seenText = box.text();
        seenDetails = box.detailedText();
        box.accept();
    }));
    EXPECT_EQ(seenText, QStringLiteral("'[LabelPaper]' が見つからないか値が無効です"));
    EXPECT_EQ(seenDetails, QStringLiteral("3 行目 [LabelPaper] width (エラー): ..."));
}

} // namespace
} // namespace labelon
