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
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(bad)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &drop);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_TRUE(details[0].startsWith(QStringLiteral("3 行目"))) << details[0].toStdString();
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
