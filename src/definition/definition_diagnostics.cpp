/*
 * Explains to the user, line by line, what in a definition file is ignored or refused. Diagnosis
 * first checks the text before any section and all headers, then examines each known section's
 * keys, values and their combination, and finally sorts the findings by line. It locates sections
 * and keys with the reader's own functions, so its idea of a match follows theirs.
 * EncodingProblems and DecodeProblem stand apart: they report on the file's encoding and need no
 * lines.
 */
#include "definition/definition_diagnostics.h"

#include "definition/definition_keys.h"
#include "definition/definition_reader.h"
#include "definition/integer_value.h"
#include "definition/text_file.h"
#include "encoding/encoding_detect.h"

#include <QHash>
#include <algorithm>
#include <map>

namespace labelon {
namespace {

// List indexes count from 0, reported lines from 1.
int LineNumber(qsizetype index)
{
    return static_cast<int>(index) + 1;
}

// The line as the reader sees it: comment cut, blanks and controls trimmed.
QString Content(const QString& line)
{
    QString text = line;
    StripComment(text);
    // Trims code units up to 0x20, which includes tabs; a full-width space (U+3000) is content and
    // stays.
    qsizetype start = 0;
    while (start < text.size() && text[start].unicode() <= 0x20)
        ++start;
    qsizetype end = text.size();
    while (end > start && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(start, end - start);
}

// Levenshtein distance, for "did you mean" hints on short names.
int EditDistance(QStringView a, QStringView b)
{
    // Two rows of the distance table are enough: previous holds the distances from the first i - 1
    // characters of a to each prefix of b, current those from the first i.
    std::vector<int> previous(b.size() + 1);
    std::vector<int> current(b.size() + 1);
    // From an empty prefix of a, reaching j characters takes j insertions.
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const bool same = a[i - 1].toLower() == b[j - 1].toLower();
            // The cheapest of a deletion, an insertion and a substitution, which is free when the
            // characters match. Case is ignored, so fontname against Font_Name costs one
            // insertion.
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + !same});
        }
        std::swap(previous, current);
    }
    // The swap left the last finished row in previous; with an empty a it is still the starting
    // row, giving the length of b.
    return previous[b.size()];
}

QString NearestName(QStringView name, const QStringList& candidates)
{
    QString best;
    int bestDistance = 3; // farther than two edits is no likely typo
    for (const QString& candidate : candidates) {
        const int distance = EditDistance(name, candidate);
        // Strictly smaller, so the earlier candidate wins a tie.
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// An empty name gives an empty text, so callers can append the hint without testing it.
QString DidYouMean(const QString& nearest)
{
    return nearest.isEmpty() ? QString()
                             : QStringLiteral("「%1」の書き間違いではありませんか。").arg(nearest);
}

// U+FF10 to U+FF19 are the full-width digits 0 to 9. One such character anywhere in the value is
// enough to choose the more specific advice.
bool HasFullWidthDigitOrSign(QStringView value)
{
    return std::any_of(value.begin(), value.end(), [](QChar c) {
        return (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) || c == u'－' || c == u'＋';
    });
}

QString NotAnIntegerText(const QString& key, const QString& value)
{
    QString text = QStringLiteral("%1 の値「%2」は整数ではありません。").arg(key, value);
    if (HasFullWidthDigitOrSign(value))
        return text + QStringLiteral("全角の数字は読めません。半角の数字で書いてください。");
    return text
        + QStringLiteral("半角の数字だけで書いてください（小数点・単位・空白は書けません。"
                         "16 進数は $ か 0x で始めます）。");
}

// A section header line taken apart, kept even when malformed so that the message can quote it.
struct Header {
    qsizetype index;
    QString writtenName; // between "[" and "]", or the rest of the line without "]"
    bool closed;
};

// Expects a line that starts with "[". For [Date] the bracket closes at index 5, so 4 characters
// are taken from index 1; whatever follows the bracket is dropped.
Header ParseHeader(qsizetype index, const QString& line)
{
    const qsizetype close = line.indexOf(u']');
    if (close < 0)
        return {index, line.mid(1), false};
    return {index, line.mid(1, close - 1), true};
}

// One pass over one file. It keeps references to its constructor arguments, so they must outlive
// it, and run() moves the collected problems out, so each object is good for a single run.
class Diagnosis {
public:
    Diagnosis(const QStringList& lines, const FaceLookup& faceFor, const DefinitionFormat& format)
        : m_lines(lines)
        , m_faceFor(faceFor)
        , m_format(format)
    {
    }

    Problems run()
    {
        checkTextBeforeFirstSection();
        checkHeaders();
        for (const QString& section : KnownSectionNames(m_format))
            checkSection(section);
        std::stable_sort(
            m_problems.begin(), m_problems.end(), [](const Problem& a, const Problem& b) {
                return a.line.value_or(0) < b.line.value_or(0);
            });
        // A member is not moved implicitly on return; without the move the list would be copied.
        return std::move(m_problems);
    }

private:
    // Takes an index from 0 and stores a line from 1; no index means the problem belongs to no
    // line.
    void add(std::optional<qsizetype> index, const QString& section, const QString& key,
        Severity severity, const QString& text)
    {
        std::optional<int> line;
        if (index)
            line = LineNumber(*index);
        m_problems.push_back({line, section, key, severity, text});
    }

    void checkTextBeforeFirstSection()
    {
        // Stops at the first line with "[" in its first column. An indented bracket does not
        // count, and in a file without headers every line with content is reported.
        for (qsizetype i = 0; i < m_lines.size() && !m_lines[i].startsWith(u'['); ++i) {
            if (!Content(m_lines[i]).isEmpty()) {
                add(i, {}, {}, Severity::Warning,
                    QStringLiteral("最初のセクションより前の行は読まれません。"
                                   "[LabelPaper] などの見出しの下へ移すか、先頭に ; を付けて"
                                   "コメントにしてください。"));
            }
        }
    }

    void checkHeaders()
    {
        // Keyed by canonical name, so two headers that CanonicalSectionName maps to one section
        // count as a repeat even when written differently.
        QHash<QString, qsizetype> firstHeader;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (!m_lines[i].startsWith(u'['))
                continue;
            const Header header = ParseHeader(i, m_lines[i]);
            // An unclosed header gets no known name and so takes the unknown branch, which tells
            // the two cases apart.
            const QString known
                = header.closed ? CanonicalSectionName(header.writtenName, m_format) : QString();
            if (known.isEmpty()) {
                checkUnknownHeader(header);
            } else if (const auto first = firstHeader.constFind(known);
                       first != firstHeader.cend()) {
                add(i, known, {}, Severity::Warning,
                    QStringLiteral("[%1] が 2 度目です。最初の [%1]（%2 行目）だけが読まれ、"
                                   "ここからの行は無視されます。一つにまとめてください。")
                        .arg(known)
                        .arg(LineNumber(*first)));
            } else {
                // Stored at the first sighting and not replaced, so a third header also refers
                // back to the first.
                firstHeader.insert(known, i);
            }
        }
    }

    void checkUnknownHeader(const Header& header)
    {
        if (!header.closed) {
            add(header.index, {}, {}, Severity::Warning,
                QStringLiteral(
                    "見出しに ] がないため、どのセクションにもなりません"
                    "（前のセクションはこの行で終わります）。[%1] のように閉じてください。")
                    .arg(header.writtenName.trimmed()));
            return;
        }
        QString text = QStringLiteral("[%1] はこのプログラムが読まないセクションです。")
                           .arg(header.writtenName);
        // A name that begins like a numbered section probably has a wrong number, so the valid
        // range helps more than a similar spelling.
        if (const QString range = NumberedRange(header.writtenName); !range.isEmpty())
            text += range;
        else
            text += DidYouMean(
                NearestName(header.writtenName.trimmed(), KnownSectionNames(m_format)));
        add(header.index, header.writtenName, {}, Severity::Warning, text);
    }

    // Which headers there are when name looks like a numbered section's; else empty.
    QString NumberedRange(const QString& name) const
    {
        QString range;
        ForEachSection(m_format, [&](const auto& section) {
            // When several section names are a prefix of this one, the last in the format's order
            // supplies the range.
            if (section.numbers > 0 && name.startsWith(section.name, Qt::CaseInsensitive)) {
                range
                    = QStringLiteral("見出しは %1 から %2 までです。")
                          .arg(SectionName(section, section.firstNumber),
                              SectionName(section, section.numbers - 1));
            }
        });
        return range;
    }

    // Compares exactly, so name must be in the canonical spelling that SectionName produces.
    bool IsRequired(const QString& name) const
    {
        bool required = false;
        ForEachSection(m_format, [&](const auto& section) {
            ForEachNumber(section, [&](int number) {
                required = required || (section.required && SectionName(section, number) == name);
            });
        });
        return required;
    }

    // Checks one section from the outside in: presence, lines, single values, then the values
    // together. Each failure sets invalid without stopping the remaining keys, so the user sees
    // all bad values at once, followed by one message on what happens to the section.
    void checkSection(const QString& section)
    {
        const qsizetype header = FindSectionHeader(m_lines, section);
        if (header < 0) {
            // An absent optional section is simply not in use and needs no message.
            if (IsRequired(section)) {
                add(std::nullopt, section, {}, Severity::Error,
                    QStringLiteral("[%1] セクションがありません。用紙とラベルの大きさを書いた "
                                   "[%1] が必要です。")
                        .arg(section));
            }
            return;
        }
        const QList<qsizetype> body = SectionBodyLines(m_lines, header);
        const std::map<QString, qsizetype> keyLines = checkBodyLines(section, body);
        bool invalid = false;
        for (const KnownKey& key : KeysOf(section, m_format)) {
            const auto found = keyLines.find(key.name);
            if (found == keyLines.end() && key.hasDefault)
                continue;
            if (found == keyLines.end()) {
                add(header, section, key.name, Severity::Error,
                    QStringLiteral("[%1] に %2 がありません。「%2 = 値」の行を書き足してください。")
                        .arg(section, key.name));
                invalid = true;
                continue;
            }
            // checkValue stands on the left of || on purpose: the other way round, one earlier
            // error would skip the check and hide the problems of later keys.
            invalid = !checkValue(section, key, found->second) || invalid;
        }
        // The combined check needs a complete record, so it waits until each key has passed on its
        // own.
        if (!invalid) {
            if (const auto problem = recordProblemOf(section)) {
                const auto line = keyLines.find(problem->key);
                // The key at fault may be absent and running on its default; the header then
                // stands in for its line.
                add(line != keyLines.end() ? line->second : header, section, problem->key,
                    Severity::Error, problem->text);
                invalid = true;
            }
        }
        if (invalid)
            add(header, section, {}, Severity::Error, InvalidSectionText(section));
        // Independent of invalid, so a font warning still appears beside other errors. keyLines
        // holds known keys alone, so sections without a font_name key do not get here.
        if (const auto font = keyLines.find(QStringLiteral("font_name")); font != keyLines.end())
            checkFont(font->second);
    }

    // What the section's keys together refuse, once each of them reads.
    std::optional<KeyProblem> recordProblemOf(const QString& name) const
    {
        // Stays empty when the section has no combined rule, when the record does not read, or
        // when the rule is satisfied.
        std::optional<KeyProblem> problem;
        ForEachSection(m_format, [&](const auto& section) {
            if (!section.recordProblem)
                return;
            ForEachNumber(section, [&](int number) {
                if (SectionName(section, number) != name)
                    return;
                // Each kind of section has its own record type, so it is taken from the section
                // itself; the const reference must be stripped before RecordType can be named.
                typename std::remove_cvref_t<decltype(section)>::RecordType record;
                if (ReadSectionLeniently(section, number, record, m_lines).isEmpty())
                    problem = section.recordProblem(record);
            });
        });
        return problem;
    }

    QString InvalidSectionText(const QString& section) const
    {
        // The same fault has different effects: a required section stops the whole definition from
        // loading, any other is dropped alone.
        if (IsRequired(section))
            return QStringLiteral("[%1] の値が無効なため、この定義は読み込めません。").arg(section);
        return QStringLiteral("[%1] の値が無効なため、このセクションは無視されます。").arg(section);
    }

    // The first line of each known key; warnings for every other line.
    std::map<QString, qsizetype> checkBodyLines(
        const QString& section, const QList<qsizetype>& body)
    {
        std::map<QString, qsizetype> keyLines;
        const std::vector<KnownKey> keys = KeysOf(section, m_format);
        for (const qsizetype i : body) {
            // The trimmed text serves to skip blank and comment lines and to quote in messages.
            // Matching below uses the raw line, where the characters around the key still count.
            const QString content = Content(m_lines[i]);
            if (content.isEmpty())
                continue;
            const auto matched = std::find_if(keys.begin(), keys.end(), [&](const KnownKey& key) {
                return MatchKeyLine(m_lines[i], key.name).has_value();
            });
            if (matched == keys.end()) {
                checkUnreadLine(section, i, content);
                continue;
            }
            // emplace leaves an existing entry alone, so the first line of a key stays in the map
            // and first points to it for the message.
            const auto [first, inserted] = keyLines.emplace(matched->name, i);
            if (!inserted) {
                add(i, section, matched->name, Severity::Warning,
                    QStringLiteral("%1 が 2 度目です。最初の行（%2 行目）の値が使われ、"
                                   "この行は無視されます。")
                        .arg(matched->name)
                        .arg(LineNumber(first->second)));
            }
        }
        return keyLines;
    }

    // Called for a line that matched no key, and finds the reason in order: no equals sign, a
    // known key spoiled by what stands before the sign, or an unknown key.
    void checkUnreadLine(const QString& section, qsizetype index, const QString& content)
    {
        const qsizetype equals = content.indexOf(u'=');
        if (equals < 0) {
            add(index, section, {}, Severity::Warning,
                QStringLiteral("「%1」は「キー = 値」の形ではないため読まれません。").arg(content));
            return;
        }
        // trimmed() also removes tabs. A known key followed by a tab and = therefore gets its name
        // back here although MatchKeyLine refused the line, and the message can name the real
        // cause.
        const QString written = content.left(equals).trimmed();
        if (const QString key = CanonicalKeyName(section, written, m_format); !key.isEmpty()) {
            add(index, section, key, Severity::Warning,
                QStringLiteral("%1 と = の間に空白以外の文字（タブなど）があるため読まれません。"
                               "半角の空白にしてください。")
                    .arg(key));
            return;
        }
        QStringList names;
        for (const KnownKey& key : KeysOf(section, m_format))
            names.append(key.name);
        add(index, section, written, Severity::Warning,
            QStringLiteral("%1 は [%2] では使われないキーです。").arg(written, section)
                + DidYouMean(NearestName(written, names)));
    }

    // True when the value can be used. Tests run from general to specific and stop at the first
    // failure, so a value gets one message at most: empty, not an integer, then the key's own
    // rule.
    bool checkValue(const QString& section, const KnownKey& key, qsizetype index)
    {
        const QString& line = m_lines[index];
        // Dereferenced without a test: index comes from checkBodyLines, which recorded the line
        // because this key matched it.
        const ValueSpan span = *MatchKeyLine(line, key.name);
        const QString value = line.mid(span.start, span.length);
        if (value.isEmpty()) {
            add(index, section, key.name, Severity::Error,
                QStringLiteral("%1 の値が空です。= の後に値を書いてください。").arg(key.name));
            return false;
        }
        if (key.kind == ValueKind::Integer && !ParseIntegerValue(value)) {
            add(index, section, key.name, Severity::Error, NotAnIntegerText(key.name, value));
            return false;
        }
        // The rule is optional; a key without one accepts whatever passed the tests above.
        if (const auto problem = key.valueProblem ? key.valueProblem(value) : std::nullopt) {
            add(index, section, key.name, Severity::Error, *problem);
            return false;
        }
        return true;
    }

    void checkFont(qsizetype index)
    {
        const QString& line = m_lines[index];
        const ValueSpan span = *MatchKeyLine(line, u"font_name");
        const QString name = line.mid(span.start, span.length);
        // checkValue has already reported the empty value.
        if (name.isEmpty())
            return;
        const QString face = m_faceFor(name);
        // A lookup that returns the requested name, in whatever case, means the font itself was
        // found. Another name is the substitute, and an empty one means there is no font at all.
        if (face.compare(name, Qt::CaseInsensitive) == 0)
            return;
        const QString used = face.isEmpty()
            ? QStringLiteral("フォントが一つも見つからないため、文字が描けないことがあります。")
            : QStringLiteral("代わりに「%1」で描かれます。").arg(face);
        add(index, QStringLiteral("LabelPaper"), QStringLiteral("font_name"), Severity::Warning,
            QStringLiteral("「%1」に合うフォントがインストールされていません。").arg(name) + used
                + QStringLiteral("インストール済みのフォント名に書き換えてください。"));
    }

    const QStringList& m_lines;
    const FaceLookup& m_faceFor;
    const DefinitionFormat& m_format;
    Problems m_problems;
};

} // namespace

Problems DiagnoseDefinition(
    const QStringList& lines, const FaceLookup& faceFor, const DefinitionFormat& format)
{
    // The temporary lives until the end of this statement, so the references it holds stay valid
    // throughout run().
    return Diagnosis(lines, faceFor, format).run();
}

// An empty result means the encoding itself is no obstacle; the bytes may still fail to decode,
// which DecodeProblem reports.
Problems EncodingProblems(int encoding)
{
    if (encoding == et32LE || encoding == et32BE) {
        return {{std::nullopt, {}, {}, Severity::Error,
            QStringLiteral(
                "UTF-32 のファイルは読めません。BOM 付きの UTF-8 で保存し直してください。")}};
    }
    if (encoding == etUndecided) {
        return {{std::nullopt, {}, {}, Severity::Error,
            QStringLiteral(
                "文字コードを判別できません（半角英数字だけのファイルは判別できません）。"
                "BOM 付きの UTF-8 で保存するか、「; ラベル定義」のような日本語の"
                "コメント行を加えてください。")}};
    }
    return {};
}

Problem DecodeProblem(const DecodeError& error)
{
    std::optional<int> line;
    // A line of 0 or less is not a position, so the problem is then reported without one.
    if (error.line() > 0)
        line = error.line();
    return {line, {}, {}, Severity::Error,
        QStringLiteral("UTF-8 として正しくないバイトがあります。この行を書き直すか、"
                       "ファイルを UTF-8 で保存し直してください。")};
}

} // namespace labelon
