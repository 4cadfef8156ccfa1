// How fast CheckEncoding tells the encoding of a 16 MiB text, beside memchr
// for a byte that is not there (about what reading the memory costs),
// uchardet, and the byte-at-a-time reference detector. Before measuring it
// makes sure CheckEncoding and the reference give the same answers and counts
// on every buffer, and that each buffer gets the answer it was made for.
#include "encoding/encoding_detect.h"
#include "reference_detect.h"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <uchardet/uchardet.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using labelon::EncodingCodeName;

// Upper limit for a buffer, 16,777,216 bytes. Repeat stops at the last whole copy that fits, so
// buffers end a little below it, and it is far inside the int range that LastIndex casts to.
constexpr std::size_t kBufferSize = 16u << 20;

// A shop's notes on its labels, written for this benchmark: ordinary
// Japanese prose, nearly all multi-byte.
constexpr std::string_view kJapaneseText
    = "商品ラベルの印刷について\n"
      "\n"
      "当店では、お弁当・お惣菜・焼き菓子のすべてに、製造日と賞味期限を記したラベルを貼っています。"
      "ラベルは毎朝、開店前に店長が印刷し、棚に並べる前にもう一度日付を確かめます。\n"
      "\n"
      "冷蔵が必要な商品には「要冷蔵（十度以下）」と赤い文字で記し、常温で保存できる焼き菓子には"
      "「直射日光、高温多湿を避けて保存してください」と記します。アレルギー物質（小麦・卵・乳成分・"
      "落花生・えび・かに）を含む場合は、原材料名の下に必ず書き添えます。\n"
      "\n"
      "季節の限定品は名前が長くなりがちです。ラベルに収まらないときは文字の大きさを一段小さくし、"
      "それでも収まらなければ、表示を二行に分けてください。\n"
      "\n"
      "お客様から日付が読みにくいとのご意見をいただいたため、来月からは日付の文字を太くする予定です"
      "。\n";

// A label sheet definition: mostly ASCII keys and numbers, Japanese only in
// the comment and the captions.
constexpr std::string_view kDefinitionText = "; 冷蔵ケース用ラベル (A4, 44 labels)\r\n"
                                             "[LabelPaper]\r\n"
                                             "font_name = MS Gothic\r\n"
                                             "width = 210\r\n"
                                             "height = 297\r\n"
                                             "columns = 4\r\n"
                                             "rows = 11\r\n"
                                             "label_width = 48\r\n"
                                             "label_height = 25\r\n"
                                             "margin_left = 9\r\n"
                                             "margin_top = 13\r\n"
                                             "\r\n"
                                             "[Date]\r\n"
                                             "format = yyyy/mm/dd\r\n"
                                             "days_to_add = 3\r\n"
                                             "left = 4\r\n"
                                             "top = 15\r\n"
                                             "font_size = 10\r\n"
                                             "\r\n"
                                             "[LabelString0]\r\n"
                                             "caption = 賞味期限\r\n"
                                             "left = 4\r\n"
                                             "top = 3\r\n"
                                             "font_size = 9\r\n"
                                             "\r\n"
                                             "[LabelString1]\r\n"
                                             "caption = 要冷蔵（十度以下）\r\n"
                                             "left = 24\r\n"
                                             "top = 3\r\n"
                                             "font_size = 7\r\n"
                                             "\r\n";

// Called while static objects are being set up, before main, so the abort ends the process before
// any time is measured. FindAbsentByte relies on the noreturn mark to end without a return value.
[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "check_encoding_bench: %s\n", message.c_str());
    std::abort();
}

// Converts the whole text in one iconv call. An unknown encoding, a character the target lacks or
// too little room all end in Fail, so a caller never gets a partial sample.
std::string Convert(std::string_view utf8, const char* encoding)
{
    iconv_t converter = iconv_open(encoding, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        Fail(std::string("iconv cannot convert to ") + encoding);
    // Four output bytes for each input byte, plus 16 for a closing sequence. A kana takes 3 bytes
    // in UTF-8 and 2 in CP932, and a lone ASCII letter between kanji in ISO-2022-JP becomes 4 with
    // its 3-byte escape, so the room suffices.
    std::string out(utf8.size() * 4 + 16, '\0');
    // iconv takes a pointer to non-const char for its input although it only reads from it, hence
    // the cast.
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* next = out.data();
    std::size_t outLeft = out.size();
    // The second call closes an open shift or escape state.
    if (iconv(converter, &in, &inLeft, &next, &outLeft) == static_cast<std::size_t>(-1)
        || iconv(converter, nullptr, nullptr, &next, &outLeft) == static_cast<std::size_t>(-1))
        Fail(std::string("iconv failed for ") + encoding + ": " + std::strerror(errno));
    iconv_close(converter);
    // outLeft is the room left unused, so this cuts the string to what was written. The length
    // can't be found by looking for a zero byte, because UTF-16 output contains zeros.
    out.resize(out.size() - outLeft);
    return out;
}

// Comparing single bytes is enough here: in UTF-8 the byte 0x0A occurs only as a line break, never
// inside a multi-byte character.
std::string WithoutLineBreaks(std::string_view text)
{
    std::string joined;
    for (char c : text) {
        if (c != '\n')
            joined += c;
    }
    return joined;
}

// Whole copies of the sample only, so no character is cut at the end.
std::vector<std::uint8_t> Repeat(std::string_view mark, const std::string& sample)
{
    // The mark goes in once, ahead of the first copy, as a byte order mark has to; an empty mark
    // adds nothing.
    std::vector<std::uint8_t> bytes(mark.begin(), mark.end());
    // The sample must not be empty, or the size would never grow and the loop would not end.
    while (bytes.size() + sample.size() <= kBufferSize)
        bytes.insert(bytes.end(), sample.begin(), sample.end());
    return bytes;
}

// One test text with the answer CheckEncoding has to give for it. MakeBuffers fills the first
// three fields by position, so their order matters.
struct Buffer {
    std::string name;
    int expected;
    std::vector<std::uint8_t> bytes;
    // Stays -1 until RegisterAll sets it. memchr would turn -1 into the byte 255, which may well
    // occur in the text, so it has to be set before BenchMemchr runs.
    int absentByte = -1;

    // The detectors take the index of the last byte, not the size; an empty buffer would give -1.
    int LastIndex() const { return static_cast<int>(bytes.size()) - 1; }
};

std::vector<Buffer> MakeBuffers()
{
    using namespace labelon;
    const std::string text(kJapaneseText);
    // iconv ends a UTF-7 shift sequence at a line break without a hyphen,
    // which the UTF-7 test rejects; one long line stays valid UTF-7.
    const std::string oneLine = WithoutLineBreaks(kJapaneseText);
    return {
        {"text_sjis", etSJIS, Repeat("", Convert(text, "CP932"))},
        {"text_euc", etEUC, Repeat("", Convert(text, "EUC-JP"))},
        {"text_utf8", etUTF8, Repeat("", text)},
        {"text_utf8_bom", etUTF8BOM, Repeat("\xEF\xBB\xBF", text)},
        {"text_iso2022jp", etJIS, Repeat("", Convert(text, "ISO-2022-JP"))},
        {"text_utf16le_bom", et16LE, Repeat("\xFF\xFE", Convert(text, "UTF-16LE"))},
        {"text_utf16be_bom", et16BE, Repeat("\xFE\xFF", Convert(text, "UTF-16BE"))},
        {"text_utf7", etUTF7, Repeat("", Convert(oneLine, "UTF-7"))},
        {"definition_utf8", etUTF8, Repeat("", std::string(kDefinitionText))},
        {"definition_sjis", etSJIS, Repeat("", Convert(kDefinitionText, "CP932"))},
    };
}

// Marks each byte value that occurs, then takes the highest one that doesn't. Plain UTF-8 never
// contains 0xFF, so there the answer is 255; the UTF-16 buffers hold 0xFF and 0xFE in their marks,
// so the search goes below 254.
int FindAbsentByte(const std::vector<std::uint8_t>& bytes)
{
    bool seen[256] = {};
    for (std::uint8_t byte : bytes)
        seen[byte] = true;
    for (int byte = 255; byte >= 0; --byte) {
        if (!seen[byte])
            return byte;
    }
    Fail("every byte value occurs; memchr would stop early");
}

// Runs all four counting tests on the buffer whatever its encoding is, so the counts have to match
// for rejected text too, not only where a test says yes.
void CheckAgreement(const Buffer& buffer)
{
    using CountingTest = bool (*)(const std::uint8_t*, int, int&, labelon::TIgnoreEncodes);
    struct Pair {
        const char* name;
        CountingTest fast;
        CountingTest plain;
    };
    const Pair pairs[] = {{"IsSJIS", labelon::IsSJIS, labelon::reference::IsSJIS},
        {"IsEUC", labelon::IsEUC, labelon::reference::IsEUC},
        {"IsUTF8", labelon::IsUTF8, labelon::reference::IsUTF8},
        {"IsUTF7", labelon::IsUTF7, labelon::reference::IsUTF7}};
    const std::uint8_t* data = buffer.bytes.data();
    for (const Pair& pair : pairs) {
        // Both counts start from 0 for each pair, so nothing carries over from the test before.
        int fastCount = 0;
        int plainCount = 0;
        const bool fast = pair.fast(data, buffer.LastIndex(), fastCount, {});
        const bool plain = pair.plain(data, buffer.LastIndex(), plainCount, {});
        if (fast != plain || fastCount != plainCount)
            Fail(buffer.name + ": " + pair.name + " disagrees with the reference");
    }
    const int code = labelon::CheckEncoding(data, buffer.LastIndex());
    if (code != labelon::reference::CheckEncoding(data, buffer.LastIndex()))
        Fail(buffer.name + ": CheckEncoding disagrees with the reference");
    // Agreement with the reference is not enough, since both could give the same wrong answer; the
    // code is also held against the one the buffer was made for.
    if (code != buffer.expected)
        Fail(buffer.name + ": CheckEncoding gives " + EncodingCodeName(code) + ", not "
            + EncodingCodeName(buffer.expected));
}

// Creates and frees a detector on every call, so BenchUchardet's times include that. The result is
// empty when uchardet names no charset.
std::string Uchardet(const Buffer& buffer)
{
    uchardet_t detector = uchardet_new();
    uchardet_handle_data(
        detector, reinterpret_cast<const char*>(buffer.bytes.data()), buffer.bytes.size());
    uchardet_data_end(detector);
    // Copied into a string because the returned pointer belongs to the detector, which is deleted
    // next.
    std::string charset = uchardet_get_charset(detector);
    uchardet_delete(detector);
    return charset;
}

void Processed(benchmark::State& state, const Buffer& buffer)
{
    // Both factors are widened before multiplying: 1000 iterations over 16 MiB are already about
    // 16.8 billion bytes, too many for 32 bits.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
        * static_cast<std::int64_t>(buffer.bytes.size()));
}

void BenchCheckEncoding(benchmark::State& state, const Buffer* buffer)
{
    // Declared outside the loop because the last answer becomes the label next to the time.
    int code = 0;
    for (auto _ : state) {
        code = labelon::CheckEncoding(buffer->bytes.data(), buffer->LastIndex());
        benchmark::DoNotOptimize(code);
    }
    Processed(state, *buffer);
    state.SetLabel(EncodingCodeName(code));
}

void BenchReference(benchmark::State& state, const Buffer* buffer)
{
    int code = 0;
    for (auto _ : state) {
        code = labelon::reference::CheckEncoding(buffer->bytes.data(), buffer->LastIndex());
        benchmark::DoNotOptimize(code);
    }
    Processed(state, *buffer);
    state.SetLabel(EncodingCodeName(code));
}

void BenchMemchr(benchmark::State& state, const Buffer* buffer)
{
    for (auto _ : state) {
        const void* found
            = std::memchr(buffer->bytes.data(), buffer->absentByte, buffer->bytes.size());
        benchmark::DoNotOptimize(found);
    }
    Processed(state, *buffer);
}

void BenchUchardet(benchmark::State& state, const Buffer* buffer)
{
    std::string charset;
    for (auto _ : state) {
        charset = Uchardet(*buffer);
        benchmark::DoNotOptimize(charset.data());
    }
    Processed(state, *buffer);
    state.SetLabel(charset.empty() ? "(none)" : charset);
}

// Builds the buffers, checks them and registers four benchmarks for each,
// all before main runs.
bool RegisterAll()
{
    // Static because the registered benchmarks keep pointers to its elements and run only after
    // this function has returned. The vector must not grow or be reordered once the first pointer
    // is handed out.
    static std::vector<Buffer> buffers = MakeBuffers();
    for (Buffer& buffer : buffers) {
        CheckAgreement(buffer);
        buffer.absentByte = FindAbsentByte(buffer.bytes);
        const Buffer* b = &buffer;
        benchmark::RegisterBenchmark(
            (buffer.name + "/CheckEncoding").c_str(), BenchCheckEncoding, b);
        benchmark::RegisterBenchmark((buffer.name + "/memchr").c_str(), BenchMemchr, b);
        benchmark::RegisterBenchmark((buffer.name + "/uchardet").c_str(), BenchUchardet, b);
        benchmark::RegisterBenchmark((buffer.name + "/reference").c_str(), BenchReference, b);
    }
    return true;
}

// Exists for its initializer, which calls RegisterAll before main; nothing reads the value.
[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace

// Flags are parsed only here, so even a run filtered to one benchmark first builds and checks all
// the buffers.
BENCHMARK_MAIN();
