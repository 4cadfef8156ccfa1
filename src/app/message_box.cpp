#include "app/message_box.h"

#include <QMessageBox>

namespace labelon {
namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString ApplicationCaption()
{
    return QStringLiteral("ラベロン");
}

void ShowMessageBox(QWidget* parent, const Message& message)
{
    // A plain message has no caption of its own; it carries the program's.
    const QString title = message.caption.isEmpty() ? ApplicationCaption() : message.caption;
    QMessageBox box(BoxIcon(message.icon), title, message.text, QMessageBox::Ok, parent);
    box.setDetailedText(message.details);
    // An error's first detail is its cause: in sight, not behind the details button.
    if (message.icon == MessageIcon::Error && !message.details.isEmpty())
        box.setInformativeText(message.details.section(u'\n', 0, 0));
    // The details are sentences, one problem a line: give them room to be read.
    if (!message.details.isEmpty())
        box.setStyleSheet(QStringLiteral("QTextEdit { min-width: 36em; }"));
    box.exec();
}

bool AskOkCancel(QWidget* parent, const Message& question)
{
    QMessageBox box(BoxIcon(question.icon), question.caption, question.text,
        QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

bool AskYesNo(QWidget* parent, const Message& question)
{
    QMessageBox box(BoxIcon(question.icon), question.caption, question.text,
        QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No); // a slip of Enter prints nothing that may be wrong
    return box.exec() == QMessageBox::Yes;
}

} // namespace labelon
