#include "app/japanese.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QTranslator>
#include <QTreeView>
#include <algorithm>
#include <utility>

namespace labelon {
namespace {

void InstallTranslation(QCoreApplication& app, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese), name, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// The file dialog's columns: name, size, type, date modified.
constexpr int kNameColumn = 0; // Qt's width, for names, is wide enough
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;
// Room beside a column's text for the sort arrow and the cell's margins.
constexpr int kColumnPadding = 36;
// The dialog's own widgets around the list: the side bar and the frame.
constexpr int kRoomBesideList = 260;

// As the file dialog names a type, in the words of the desktop's database.
QString TypeName(const char* mimeType)
{
    return QMimeDatabase().mimeTypeForName(QLatin1String(mimeType)).comment();
}

// Qt sizes the detail columns for short English texts ("128.88 GB"), which
// cut the Japanese ones ("617 バイト" came out as "6…ト"): each column gets
// room for its header and the longest text it commonly shows.
void SizeDetailColumnsForJapanese(QFileDialog& dialog)
{
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return; // a native dialog sizes its own
    QHeaderView* header = list->header();
    const QFontMetrics metrics(list->font());
    const QLocale locale;
    const QDateTime longDate(QDate(2026, 12, 28), QTime(23, 58));
    const std::pair<int, QStringList> samples[] = {
        {kSizeColumn, {locale.formattedDataSize(1023), locale.formattedDataSize(1023LL << 20)}},
        {kTypeColumn, {TypeName("text/plain"), TypeName("inode/directory")}},
        {kDateColumn, {locale.toString(longDate, QLocale::ShortFormat)}},
    };
    int total = header->sectionSize(kNameColumn);
    for (const auto& [column, texts] : samples) {
        QStringList all = texts;
        all << header->model()->headerData(column, Qt::Horizontal).toString();
        int width = 0;
        for (const QString& text : all)
            width = std::max(width, metrics.horizontalAdvance(text));
        header->resizeSection(column, width + kColumnPadding);
        total += width + kColumnPadding;
    }
    dialog.resize(std::max(dialog.width(), total + kRoomBesideList), dialog.height());
}

class FileDetailsInDefaultLocale : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == kSizeColumn && !files->isDir(source))
            return QLocale().formattedDataSize(files->size(source));
        if (index.column() == kDateColumn)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

void ShowFileDetailsInJapanese(QFileDialog& dialog)
{
    dialog.setProxyModel(new FileDetailsInDefaultLocale(&dialog));
    SizeDetailColumnsForJapanese(dialog);
}

void UseJapanese(QCoreApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    InstallTranslation(
        app, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Installed last, so asked first: its words take the place of English ones.
    InstallTranslation(app, QStringLiteral("labelon"), QStringLiteral(":/i18n"));
}

} // namespace labelon
