#include "definition/definition_writer.h"

#include "definition/definition_diagnostics.h"
#include "definition/definition_keys.h"
#include "definition/definition_loader.h"
#include "definition/definition_reader.h"
#include "definition/integer_value.h"
#include "definition/labels_on_paper.h"
#include "definition/text_file.h"
#include "encoding/encoding_detect.h"
#include "platform/file_error_text.h"
#include "platform/file_lock.h"
#include "platform/whole_file.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace labelon {
namespace {

struct Layout {
    const char* name = nullptr; // for QStringEncoder / QStringDecoder; null for Qt's own
    QStringConverter::Encoding builtIn = QStringConverter::Utf8;
    int unitSize = 1;
    bool littleEndian = true;
    qsizetype markSize = 0;
};

std::optional<Layout> WritableLayout(int encoding)
{
    switch (encoding) {
    case etSJIS:
        return Layout {"Shift_JIS"};
    case etEUC:
        return Layout {"EUC-JP"};
    case etUTF8:
        return Layout {};
    case etUTF8BOM:
        return Layout {nullptr, QStringConverter::Utf8, 1, true, 3};
    case et16LE:
        return Layout {nullptr, QStringConverter::Utf16LE, 2, true, 2};
    case et16BE:
        return Layout {nullptr, QStringConverter::Utf16BE, 2, false, 2};
    default:
        return std::nullopt; // ISO-2022-JP and UTF-7 keep state across lines
    }
}

constexpr auto kFlags = QStringConverter::Flag::Stateless;

QString DecodeLine(const Layout& layout, const QByteArray& bytes)
{
    // A byte-order mark inside the text (a second one after the file's
    // mark) is a character of the line, as the reader sees it.
    constexpr auto flags = kFlags | QStringConverter::Flag::ConvertInitialBom;
    QStringDecoder decoder
        = layout.name ? QStringDecoder(layout.name, flags) : QStringDecoder(layout.builtIn, flags);
    return decoder.decode(bytes);
}

// The line's bytes, or empty when a character cannot be written in the encoding.
std::optional<QByteArray> EncodeLine(const Layout& layout, const QString& text)
{
    QStringEncoder encoder = layout.name ? QStringEncoder(layout.name, kFlags)
                                         : QStringEncoder(layout.builtIn, kFlags);
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || DecodeLine(layout, bytes) != text)
        return std::nullopt;
    return bytes;
}

// The bytes around a changed value, kept as they were: re-encoding them could
// change them (Shift_JIS has two codes for some characters).
struct KeptAround {
    QByteArray before;
    QString value;
    QByteArray after;
};

struct Line {
    QByteArray bytes;     // without its line break
    QByteArray lineBreak; // empty for a last line without one
    QString text;
    bool changed = false;
    std::optional<KeptAround> kept {}; // for a changed value, where its bytes were found
};

struct Document {
    Layout layout;
    QByteArray mark;
    std::vector<Line> lines;
    QByteArray lineBreak; // the file's first, for lines that are added

    QStringList texts() const
    {
        QStringList list;
        for (const Line& line : lines)
            list.append(line.text);
        return list;
    }
};

char16_t UnitAt(const QByteArray& bytes, qsizetype at, const Layout& layout)
{
    const auto byte = [&](qsizetype i) { return static_cast<std::uint8_t>(bytes[i]); };
    if (layout.unitSize == 1)
        return byte(at);
    return layout.littleEndian ? char16_t(byte(at) | byte(at + 1) << 8)
                               : char16_t(byte(at) << 8 | byte(at + 1));
}

// Cuts the bytes at CR LF, lone CR and lone LF, as the reader cuts the text.
std::vector<Line> SplitByteLines(const QByteArray& body, const Layout& layout)
{
    std::vector<Line> lines;
    const int unit = layout.unitSize;
    qsizetype start = 0;
    for (qsizetype at = 0; at + unit <= body.size(); at += unit) {
        const char16_t c = UnitAt(body, at, layout);
        if (c != u'\r' && c != u'\n')
            continue;
        qsizetype end = at + unit;
        if (c == u'\r' && end + unit <= body.size() && UnitAt(body, end, layout) == u'\n')
            end += unit;
        lines.push_back({body.mid(start, at - start), body.mid(at, end - at), {}, false});
        start = end;
        at = end - unit;
    }
    if (start < body.size())
        lines.push_back({body.mid(start), {}, {}, false});
    return lines;
}

QByteArray BreakFor(const Layout& layout)
{
    return *EncodeLine(layout, QStringLiteral("\n"));
}

// Why the lines cut from the bytes do not read as the reader reads the file.
QString UnmatchedLinesProblem(const QByteArray& original, const Layout& layout, const QString& text)
{
    // A U+0000 ends what the reader sees; lines after it could not be found again.
    if (text.contains(QChar(u'\0')))
        return QStringLiteral("ファイルに NUL 文字があるため書き込めません。");
    if ((original.size() - layout.markSize) % layout.unitSize != 0) {
        return QStringLiteral("UTF-16 のファイルが文字の途中 (奇数バイト目) で終わっているため"
                              "書き込めません。");
    }
    return QStringLiteral("ファイルを行ごとに読むと全体を読んだときと違う文字になるため"
                          "書き込めません。");
}

struct Parsed {
    std::optional<Document> document;
    QString problem;
};

Parsed ParseDocument(const QByteArray& original)
{
    DecodedText decoded;
    try {
        decoded = DecodeText(original, QString());
    } catch (const DecodeError& error) {
        return {std::nullopt, QStringLiteral("ファイルを読めません: ") + DecodeProblem(error).text};
    }
    const std::optional<Layout> layout = WritableLayout(decoded.encoding);
    if (!decoded.text || !layout) {
        return {std::nullopt,
            QStringLiteral("このファイルの文字コード (%1) では書き込めません。"
                           "BOM 付きの UTF-8 か Shift_JIS で保存し直してください。")
                .arg(QString::fromLatin1(EncodingCodeName(decoded.encoding)))};
    }
    Document document {*layout, original.left(layout->markSize), {}, {}};
    document.lines = SplitByteLines(original.mid(layout->markSize), *layout);
    for (Line& line : document.lines) {
        line.text = DecodeLine(*layout, line.bytes);
        if (document.lineBreak.isEmpty())
            document.lineBreak = line.lineBreak;
    }
    if (document.lineBreak.isEmpty())
        document.lineBreak = BreakFor(*layout);
    if (document.texts() != SplitLines(*decoded.text))
        return {std::nullopt, UnmatchedLinesProblem(original, *layout, *decoded.text)};
    return {std::move(document), {}};
}

QString ValueProblem(const ValueChange& change)
{
    const QString& value = change.value;
    for (QChar c : value) {
        if (c == u';' || c == u'\r' || c == u'\n' || c == u'\0') {
            return QStringLiteral(
                "%1.%2 の値に ; や改行は書けません（; から後はコメントになります）。")
                .arg(change.section, change.key);
        }
    }
    if (!value.isEmpty() && (value.front().unicode() <= 0x20 || value.back().unicode() <= 0x20))
        return QStringLiteral("%1.%2 の値の前後に空白は書けません（読むときに除かれます）。")
            .arg(change.section, change.key);
    return {};
}

void InsertLine(Document& document, std::size_t at, const QString& text)
{
    if (at > 0 && document.lines[at - 1].lineBreak.isEmpty())
        document.lines[at - 1].lineBreak = document.lineBreak;
    document.lines.insert(document.lines.begin() + static_cast<std::ptrdiff_t>(at),
        Line {{}, document.lineBreak, text, true});
}

void AppendSection(Document& document, const QString& section)
{
    if (!document.lines.empty() && !document.lines.back().text.isEmpty())
        InsertLine(document, document.lines.size(), QString());
    InsertLine(document, document.lines.size(), QStringLiteral("[%1]").arg(section));
}

// Where the value of a key line starts and ends in its bytes: after the '='
// and the blanks that follow it, up to the blanks before a ';' or the end.
// Neither byte can be part of a longer character in the encodings written
// (Shift_JIS trail bytes are 0x40 and above). Nothing when the bytes around
// do not read as the text around the value does.
std::optional<KeptAround> KeptBytes(
    const Layout& layout, const QByteArray& bytes, const QString& before, const QString& after)
{
    const int unit = layout.unitSize;
    const qsizetype units = bytes.size() / unit;
    const auto at = [&](qsizetype i) { return UnitAt(bytes, i * unit, layout); };
    qsizetype start = 0;
    while (start < units && at(start) != u'=')
        ++start;
    ++start;
    while (start < units && at(start) <= 0x20)
        ++start;
    qsizetype end = start;
    while (end < units && at(end) != u';')
        ++end;
    while (end > start && at(end - 1) <= 0x20)
        --end;
    if (start > units)
        return std::nullopt;
    KeptAround kept {bytes.left(start * unit), {}, bytes.mid(end * unit)};
    if (DecodeLine(layout, kept.before) != before || DecodeLine(layout, kept.after) != after)
        return std::nullopt;
    return kept;
}

void Apply(Document& document, const ValueChange& change)
{
    QStringList texts = document.texts();
    qsizetype header = FindSectionHeader(texts, change.section);
    if (header < 0) {
        AppendSection(document, change.section);
        texts = document.texts();
        header = FindSectionHeader(texts, change.section);
    }
    const QList<qsizetype> body = SectionBodyLines(texts, header);
    for (const qsizetype i : body) {
        if (const auto span = MatchKeyLine(texts[i], change.key)) {
            Line& line = document.lines[i];
            const QString before = line.text.left(span->start);
            const QString after = line.text.mid(span->start + span->length);
            line.kept = line.changed ? std::nullopt
                                     : KeptBytes(document.layout, line.bytes, before, after);
            if (line.kept)
                line.kept->value = change.value;
            line.text = before + change.value + after;
            line.changed = true;
            return;
        }
    }
    const qsizetype after = body.isEmpty() ? header : body.back();
    InsertLine(document, static_cast<std::size_t>(after + 1),
        QStringLiteral("%1 = %2").arg(change.key, change.value));
}

// The first character of text that the encoding cannot hold, whole (a pair
// of surrogates stays together).
QString FirstUnwritable(const Layout& layout, const QString& text)
{
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(at, length);
        if (!EncodeLine(layout, character))
            return character;
        at += length;
    }
    return {};
}

QString UnwritableProblem(const Layout& layout, const QString& lineText)
{
    const QString encoding = layout.name           ? QString::fromLatin1(layout.name)
        : layout.builtIn == QStringConverter::Utf8 ? QStringLiteral("UTF-8")
                                                   : QStringLiteral("UTF-16");
    const QString character = FirstUnwritable(layout, lineText);
    return QStringLiteral("「%1」の文字「%2」(U+%3) は、このファイルの文字コード (%4) では"
                          "書けません。その文字を使うには、編集の「新しいファイルに保存...」で"
                          "UTF-8 のファイルとして保存してください。")
        .arg(lineText, character,
            QString::number(character.isEmpty() ? 0 : character.toUcs4().value(0), 16)
                .toUpper()
                .rightJustified(4, u'0'),
            encoding);
}

struct Assembled {
    QByteArray bytes;
    QString problem;
};

Assembled Assemble(const Document& document)
{
    Assembled result {document.mark, {}};
    for (const Line& line : document.lines) {
        if (line.changed) {
            const auto encoded
                = EncodeLine(document.layout, line.kept ? line.kept->value : line.text);
            if (!encoded)
                return {{}, UnwritableProblem(document.layout, line.text.trimmed())};
            result.bytes += line.kept ? line.kept->before + *encoded + line.kept->after : *encoded;
        } else {
            result.bytes += line.bytes;
        }
        result.bytes += line.lineBreak;
    }
    return result;
}

bool SectionValid(
    const TLabelDefinition& definition, const QString& name, const DefinitionFormat& format)
{
    bool valid = false;
    ForEachSection(format, [&](const auto& section) {
        ForEachNumber(section, [&](int number) {
            if (SectionName(section, number) == name)
                valid = RecordOf(section, definition, number).valid;
        });
    });
    return valid;
}

bool SectionUsable(const std::optional<TLabelDefinition>& definition, const QString& section,
    const DefinitionFormat& format)
{
    return definition && SectionValid(*definition, section, format);
}

LoadResult LoadForCheck(
    const QString& name, const QByteArray& bytes, const DefinitionFormat& format)
{
    return LoadDefinitionBytes(name, bytes, AcceptAnyFontName, InstalledFaceFor, format);
}

// Sections present in the original but ignored when it loads.
QStringList IgnoredSections(const std::optional<TLabelDefinition>& before,
    const QStringList& originalLines, const DefinitionFormat& format)
{
    QStringList ignored;
    for (const QString& section : KnownSectionNames(format)) {
        if (SectionExists(originalLines, section) && !SectionUsable(before, section, format))
            ignored.append(section);
    }
    return ignored;
}

// What a key must read after the edit: the value set for it (or for another
// key that fills the same field), as the reader takes it (an integer by its
// value), or else what it read before the edit.
template <typename Record>
std::optional<QString> ExpectedValue(const SectionFormat<Record>& section, const QString& name,
    const KeyFormat<Record>& key, const std::vector<ValueChange>& changes,
    std::optional<QString> before)
{
    for (const ValueChange& change : changes) {
        const auto changed = std::find_if(section.keys.begin(), section.keys.end(),
            [&](const KeyFormat<Record>& k) { return k.name == change.key; });
        if (change.section != name || changed == section.keys.end() || changed->field != key.field)
            continue;
        before = change.value.trimmed();
        if (key.kind() == ValueKind::Integer) {
            if (const std::optional<std::int32_t> number = ParseIntegerValue(*before))
                before = QString::number(*number);
        }
    }
    return before;
}

// A file can read back otherwise than it was written: new bytes can make the
// encoding detector see another encoding (a Shift_JIS file whose only
// Japanese is a half-width kana value reads as EUC-JP). Every value of a
// section in use must read back as set, or as it read before.
QString ReadBackProblem(const std::optional<TLabelDefinition>& before,
    const TLabelDefinition& after, const std::vector<ValueChange>& changes,
    const DefinitionFormat& format)
{
    QString problem;
    ForEachSection(format, [&](const auto& section) {
        ForEachNumber(section, [&](int number) {
            const QString name = SectionName(section, number);
            if (!problem.isEmpty() || !SectionValid(after, name, format))
                return;
            const bool wasUsed = before && SectionValid(*before, name, format);
            for (const auto& key : section.keys) {
                const std::optional<QString> expected = ExpectedValue(section, name, key, changes,
                    wasUsed ? std::optional(ValueText(key, RecordOf(section, *before, number)))
                            : std::nullopt);
                const QString read = ValueText(key, RecordOf(section, after, number));
                if (!expected || read.trimmed() == *expected)
                    continue;
                problem = QStringLiteral(
                    "保存すると [%1] %2 が「%3」ではなく「%4」と読まれるため、保存しません。"
                    "ファイルの文字コードが読み違えられます。日本語のコメントを 1 行加えるか、"
                    "BOM 付きの UTF-8 で保存し直してから、もう一度変えてください。")
                              .arg(name, key.name, *expected, read);
                return;
            }
        });
    });
    return problem;
}

bool TouchesSection(const std::vector<ValueChange>& changes, const QString& section)
{
    return std::any_of(changes.begin(), changes.end(),
        [&](const ValueChange& change) { return change.section == section; });
}

// The errors that would make the edited file refuse to load as meant: it
// must load, and a changed section that was in use (or new) must stay so.
// A section that was already ignored may be mended one value at a time.
QString VerifyResult(const std::optional<TLabelDefinition>& before, const QByteArray& bytes,
    const std::vector<ValueChange>& changes, const QStringList& ignoredBefore,
    const DefinitionFormat& format)
{
    const LoadResult load = LoadForCheck(QStringLiteral("edited"), bytes, format);
    if (load.definition) {
        if (QString problem = ReadBackProblem(before, *load.definition, changes, format);
            !problem.isEmpty())
            return problem;
    }
    bool refused = !load.loaded;
    for (const ValueChange& change : changes) {
        refused = refused
            || (!ignoredBefore.contains(change.section)
                && !SectionUsable(load.definition, change.section, format));
    }
    if (!refused && TouchesSection(changes, format.paper.name)) {
        // A sheet that loads but has no label on its paper would print blank pages.
        if (QString problem = NoLabelOnPaperReason(load.definition->paper); !problem.isEmpty())
            return QStringLiteral("保存しません: ") + problem;
    }
    if (!refused)
        return {};
    Problems errors;
    for (const Problem& problem : load.problems) {
        if (problem.severity == Severity::Error)
            errors.push_back(problem);
    }
    return QStringLiteral("保存すると正しく読み込めない定義になるため、保存しません。\n")
        + ProblemsText(errors);
}

std::optional<ValueChange> Canonical(const ValueChange& change, const DefinitionFormat& format)
{
    const QString section = CanonicalSectionName(change.section, format);
    const QString key = CanonicalKeyName(section, change.key, format);
    if (section.isEmpty() || key.isEmpty())
        return std::nullopt;
    return ValueChange {section, key, change.value};
}

} // namespace

EditedBytes EditDefinitionBytes(const QByteArray& original, const std::vector<ValueChange>& changes,
    const DefinitionFormat& format)
{
    Parsed parsed = ParseDocument(original);
    if (!parsed.document)
        return {std::nullopt, parsed.problem};
    // Read once: what was ignored before, and what every value read before.
    const LoadResult before = LoadForCheck(QStringLiteral("original"), original, format);
    const QStringList ignoredBefore
        = IgnoredSections(before.definition, parsed.document->texts(), format);
    std::vector<ValueChange> canonical;
    for (const ValueChange& change : changes) {
        const auto known = Canonical(change, format);
        if (!known) {
            return {std::nullopt,
                QStringLiteral("%1.%2 はこのプログラムが読むキーではありません。")
                    .arg(change.section, change.key)};
        }
        if (const QString problem = ValueProblem(*known); !problem.isEmpty())
            return {std::nullopt, problem};
        Apply(*parsed.document, *known);
        canonical.push_back(*known);
    }
    Assembled assembled = Assemble(*parsed.document);
    if (!assembled.problem.isEmpty())
        return {std::nullopt, assembled.problem};
    if (assembled.bytes.size() > kMaxDefinitionBytes) {
        return {std::nullopt,
            QStringLiteral("保存すると %1 バイトになり、読み込める大きさ (%2 バイト) を超えるため"
                           "保存しません。")
                .arg(assembled.bytes.size())
                .arg(kMaxDefinitionBytes)};
    }
    if (const QString problem
        = VerifyResult(before.definition, assembled.bytes, canonical, ignoredBefore, format);
        !problem.isEmpty())
        return {std::nullopt, problem};
    return {std::move(assembled.bytes), {}};
}

QString SaveDefinitionChanges(const QString& path, const std::vector<ValueChange>& changes)
{
    QString problem;
    const std::optional<LockTimeout> busy = WithFileLock(path, [&] {
        const FileBytes file = ReadFileBytes(path);
        if (!file.bytes) {
            const QString why = file.messages.empty() ? QString() : file.messages.front().text;
            problem = QStringLiteral("%1 を読めません。%2").arg(path, why);
            return;
        }
        const EditedBytes edited = EditDefinitionBytes(*file.bytes, changes);
        if (!edited.bytes) {
            problem = edited.problem;
        } else if (*edited.bytes != *file.bytes) {
            const WriteResult written = WriteWholeFile(path, *edited.bytes);
            problem = written.written() ? QString() : WriteFailureInJapanese(written);
        }
    });
    if (busy) {
        return QStringLiteral("ほかのプログラム (プロセス %1) が %2 を書き換えているため、"
                              "保存しませんでした。終わるのを待ってから、もう一度保存してください"
                              " (%3 を使っているプログラムです)。")
            .arg(busy->holder)
            .arg(path, busy->lockPath);
    }
    return problem;
}

} // namespace labelon
