#include "data/broadcast_words.h"

#include "data/builtin_tables.h"
#include "platform/runtime/NumberText.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <cmath>

namespace nimro10::broadcast {

namespace {

constexpr std::size_t npos = Text::npos;

// UTF-8 decoding; false on any malformed sequence.
bool decodeUtf8(std::string_view b, Text& out)
{
    out.clear();
    for (std::size_t i = 0; i < b.size();) {
        const auto c = static_cast<unsigned char>(b[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= b.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(b[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0u) != 0x80u)
                return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out += cp;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Half-width katakana U+FF66..U+FF9D as full-width ones.
// clang-format off
constexpr char16_t HalfKana[] = {
    u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ',
    u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ',
    u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ', u'チ', u'ツ', u'テ',
    u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ',
    u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ',
    u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン'};
// clang-format on

bool isHaRow(char32_t c)
{
    return c == U'ハ' || c == U'ヒ' || c == U'フ' || c == U'ヘ' || c == U'ホ';
}

// The kana with a voiced (or, for the ハ row, semi-voiced) mark, or 0 when it takes none.
char32_t voiced(char32_t c, bool semi)
{
    if (semi)
        return isHaRow(c) ? c + 2 : 0;
    if (c == U'ウ')
        return U'ヴ';
    // カ..チ take the mark at every other code point; ツ, テ, ト and the ハ row one after.
    if ((c >= U'カ' && c <= U'チ' && (c - U'カ') % 2 == 0) || c == U'ツ' || c == U'テ' ||
        c == U'ト' || isHaRow(c))
        return c + 1;
    return 0;
}

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

int kanjiDigit(char32_t c)
{
    constexpr std::u32string_view Digits = U"〇一二三四五六七八九";
    if (c == U'零')
        return 0;
    const std::size_t at = Digits.find(c);
    return at == std::u32string_view::npos ? -1 : static_cast<int>(at);
}

int kanjiUnit(char32_t c)
{
    return c == U'十' ? 10 : c == U'百' ? 100 : c == U'千' ? 1000 : 0;
}

bool isSeparator(char32_t c)
{
    return c == U'\n' || c == U'、' || c == U',' || c == U'.' || c == U':' || c == U'，';
}

// Other spellings of the table's stations, as broadcasts and listeners write them.
// clang-format off
constexpr std::pair<std::u32string_view, std::u32string_view> OtherSpellings[] = {
    {U"ウラジオストク", U"ｳﾗｼﾞｵ"},   {U"ウラジオストック", U"ｳﾗｼﾞｵ"}, {U"ウラジオ", U"ｳﾗｼﾞｵ"},
    {U"プサン", U"釜山"},            {U"ブサン", U"釜山"},
    {U"ポロナイスク", U"ﾎﾟﾛﾅｲｽｸ"},    {U"シムシル島", U"ｼﾝｼﾙ島"},      {U"新知島", U"ｼﾝｼﾙ島"},
    {U"マツワ島", U"松輪島"},        {U"テチューへ", U"ﾃﾁｭｰﾍ"},
    {U"ルドナヤプリスタニ", U"ﾃﾁｭｰﾍ"}, {U"ルードナヤ・プリスタニ", U"ﾃﾁｭｰﾍ"},
    {U"鬱陵島", U"ｳﾙﾙﾝ島"},          {U"ウルルンド", U"ｳﾙﾙﾝ島"},     {U"木浦", U"モッポ"},
    {U"モクポ", U"モッポ"},          {U"済州島", U"ﾁｪｼﾞｭ島"},         {U"チェジュ", U"ﾁｪｼﾞｭ島"},
    {U"チェジュド", U"ﾁｪｼﾞｭ島"},     {U"タイペイ", U"台北"},          {U"タイホク", U"台北"},
    {U"ヘンチュン", U"恒春"},        {U"チャンチュン", U"長春"},      {U"ペキン", U"北京"},
    {U"ターリェン", U"大連"},        {U"ダーリエン", U"大連"},        {U"青島", U"ﾁﾝﾀｵ"},
    {U"チンタオ", U"ﾁﾝﾀｵ"},          {U"上海", U"ｼｬﾝﾊｲ"},             {U"シャンハイ", U"ｼｬﾝﾊｲ"},
    {U"武漢", U"漢口"},              {U"厦門", U"アモイ"},            {U"ホンコン", U"香港"},
    {U"ラオアグ", U"ﾗﾜｰｸﾞ"},         {U"ラウアグ", U"ﾗﾜｰｸﾞ"},         {U"ソウル", U"ソウル"},
    {U"隠岐西郷", U"西郷"},          {U"ウーハン", U"漢口"},          {U"ハンコウ", U"漢口"},
    {U"清水", U"足摺岬"},            {U"土佐清水", U"足摺岬"},        {U"伊豆大島", U"大島"},
    {U"南大東", U"南大東島"},
};
// clang-format on

// The weather words of the broadcast (and the spellings listeners use) with the program's
// kind each reads as: 快晴 0, 晴れ 1, くもり 2, 雨 3, 雪 4, みぞれ 5, あられ 6, ひょう 7, 雷 8,
// 霧 9, 不明 10.
// clang-format off
constexpr WeatherWord WeatherTable[] = {
    {U"快晴", 0},        {U"晴れ", 1},        {U"晴", 1},          {U"はれ", 1},
    {U"くもり", 2},      {U"曇り", 2},        {U"曇", 2},
    {U"雨", 3},          {U"霧雨", 3},        {U"雨強し", 3},      {U"強い雨", 3},
    {U"にわか雨", 3},    {U"しゅう雨", 3},
    {U"雪", 4},          {U"雪強し", 4},      {U"強い雪", 4},      {U"にわか雪", 4},
    {U"しゅう雪", 4},    {U"地ふぶき", 4},    {U"地吹雪", 4},
    {U"みぞれ", 5},      {U"霙", 5},          {U"あられ", 6},      {U"霰", 6},
    {U"ひょう", 7},      {U"雹", 7},          {U"雷", 8},          {U"雷強し", 8},
    {U"雷雨", 8},        {U"霧", 9},
    {U"煙霧", 10},       {U"ちり煙霧", 10},   {U"砂じんあらし", 10}, {U"砂じん嵐", 10},
    {U"砂塵嵐", 10},     {U"天気不明", 10},   {U"不明", 10},
};
// clang-format on

Text fromSjis(std::string_view sjisText)
{
    return fromUtf8(platform::sjisToUtf8(sjisText));
}

std::string nameAt(const std::vector<std::string>& names, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= names.size())
        return {};
    return names[static_cast<std::size_t>(i)];
}

// Drops separators and the particles that close a station's name in speech.
Text bareName(const Text& chunk)
{
    Text out;
    for (const char32_t c : chunk)
        if (!isSeparator(c) && c != U'。' && c != U'・' && c != U'(' && c != U')' && c != U' ')
            out += c;
    for (const auto tail : {U"では", U"は", U"で", U"の"})
        if (out.size() > 2 && out.ends_with(tail))
            out.resize(out.size() - std::u32string_view(tail).size());
    return out;
}

// Degrees with optional minutes: "38度", "22度30分", "38".
std::optional<Number> readAngle(const Text& t, std::size_t p)
{
    auto deg = readNumber(t, p);
    if (!deg)
        return std::nullopt;
    std::size_t e = matchAt(t, deg->end, U"度");
    if (e == npos)
        return deg;
    deg->end = e;
    if (const auto min = readNumber(t, e)) {
        if (const std::size_t m = matchAt(t, min->end, U"分"); m != npos) {
            deg->value += min->value / 60.0;
            deg->end = m;
        }
    }
    return deg;
}

} // namespace

Text fromUtf8(std::string_view utf8)
{
    Text out;
    if (!decodeUtf8(utf8, out))
        decodeUtf8(platform::sjisToUtf8(platform::utf8ToSjisLossy(utf8)), out);
    return out;
}

// UTF-16 after its byte-order mark, as some phones write their notes.
Text decodeUtf16(std::string_view b, bool bigEndian)
{
    Text out;
    for (std::size_t i = 2; i + 1 < b.size(); i += 2) {
        const auto hi = static_cast<unsigned char>(b[bigEndian ? i : i + 1]);
        const auto lo = static_cast<unsigned char>(b[bigEndian ? i + 1 : i]);
        const auto unit = static_cast<char32_t>(hi << 8 | lo);
        if (unit >= 0xDC00 && unit <= 0xDFFF && !out.empty() && out.back() >= 0xD800 &&
            out.back() <= 0xDBFF)
            out.back() = 0x10000 + ((out.back() - 0xD800) << 10) + (unit - 0xDC00);
        else
            out += unit;
    }
    return out;
}

// CR LF and a lone CR as LF.
static Text withLineFeeds(const Text& text)
{
    Text out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != U'\r')
            out += text[i];
        else if (i + 1 == text.size() || text[i + 1] != U'\n')
            out += U'\n';
    return out;
}

Text decodeText(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return withLineFeeds(decodeUtf16(bytes, bytes.front() == '\xFE'));
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    Text out;
    if (!decodeUtf8(bytes, out))
        out = fromSjis(bytes);
    return withLineFeeds(out);
}

std::string toUtf8(const Text& text)
{
    std::string out;
    for (const char32_t c : text) {
        const auto u = static_cast<std::uint32_t>(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

Text fold(const Text& text)
{
    Text out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'\t' || c == U'\u3000' || c == U'\u00A0' || (c >= U'\u2000' && c <= U'\u200B'))
            c = U' ';
        else if (c >= U'\uFF01' && c <= U'\uFF5E')
            c = c - 0xFEE0;
        else if (c == U'\u2212' || c == U'\u2010' || c == U'\u2013' || c == U'\u2015' ||
                 c == U'\uFE63')
            c = U'-';
        else if (c == U'\u2103' || c == U'\u00B0')
            c = U'度';
        else if (c == U'\uFF61')
            c = U'。';
        else if (c == U'\uFF64')
            c = U'、';
        else if (c == U'\uFF65')
            c = U'・';
        else if (c == U'\uFF62')
            c = U'「';
        else if (c == U'\uFF63')
            c = U'」';
        else if (c >= U'\uFF66' && c <= U'\uFF9D')
            c = HalfKana[c - U'\uFF66'];
        else if (c == U'\u3371') {
            out += U"hpa";
            continue;
        }
        const bool mark = c == U'\uFF9E' || c == U'\uFF9F' || c == U'\u3099' || c == U'\u309A' ||
                          c == U'\u309B' || c == U'\u309C';
        if (mark && !out.empty()) {
            const bool semi = c == U'\uFF9F' || c == U'\u309A' || c == U'\u309C';
            if (const char32_t v = voiced(out.back(), semi)) {
                out.back() = v;
                continue;
            }
        }
        if (c >= U'A' && c <= U'Z')
            c = c - U'A' + U'a';
        if (c == U'，')
            c = U',';
        out += c;
    }
    return out;
}

Text compact(const Text& text)
{
    Text out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U' ') {
            out += text[i];
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && text[j] == U' ')
            ++j;
        if (!out.empty() && isDigit(out.back()) && j < text.size() && isDigit(text[j]))
            out += U',';
        i = j - 1;
    }
    return out;
}

Text withoutLineEnds(const Text& text)
{
    Text out = text;
    std::erase(out, U'\n');
    return out;
}

Text shipLabelsAsSeparators(Text text)
{
    constexpr std::pair<std::u32string_view, std::u32string_view> Labels[] = {
        {U"(位置)", U"、"},
        {U"(風向)", U"、風向"},
        {U"(風力)", U"、風力"},
        {U"(天気)", U"、天気"},
        {U"(気圧)", U"、気圧"}};
    for (const auto& [label, as] : Labels)
        for (std::size_t p = text.find(label); p != npos; p = text.find(label, p + as.size()))
            text.replace(p, label.size(), as);
    // A value that repeats its label ("（風向）　風向・風力　不明", "（天気）　天気不明").
    for (const std::u32string_view twice : {U"風向風向", U"風力風力", U"天気天気", U"気圧気圧"})
        for (std::size_t p = text.find(twice); p != npos; p = text.find(twice, p))
            text.erase(p, twice.size() / 2);
    return text;
}

std::size_t matchAt(const Text& t, std::size_t p, std::u32string_view word)
{
    for (const char32_t c : word) {
        while (p < t.size() && t[p] == U'\n')
            ++p;
        if (p >= t.size() || t[p] != c)
            return npos;
        ++p;
    }
    return p;
}

std::size_t findAcrossLines(const Text& t, std::u32string_view word, std::size_t from)
{
    if (word.empty())
        return npos;
    for (std::size_t p = t.find(word.front(), from); p != npos; p = t.find(word.front(), p + 1))
        if (matchAt(t, p, word) != npos)
            return p;
    return npos;
}

std::size_t skipSeparators(const Text& t, std::size_t p)
{
    while (p < t.size() && isSeparator(t[p]))
        ++p;
    return p;
}

bool isNumeral(char32_t c)
{
    return isDigit(c) || kanjiDigit(c) >= 0 || kanjiUnit(c) > 0;
}

// A number in kanji as a listener writes it: "千十六" and "一〇一六" are 1016.
static std::optional<Number> readKanjiNumber(const Text& t, std::size_t p)
{
    double total = 0;
    double current = 0;
    double positional = 0;
    bool hasUnit = false;
    std::size_t e = p;
    for (; e < t.size(); ++e) {
        if (t[e] == U'\n' && e > p && e + 1 < t.size() &&
            (kanjiDigit(t[e + 1]) >= 0 || kanjiUnit(t[e + 1]) > 0))
            continue;
        if (const int d = kanjiDigit(t[e]); d >= 0) {
            current = d;
            positional = positional * 10 + d;
        } else if (const int unit = kanjiUnit(t[e]); unit > 0) {
            total += (current == 0 ? 1 : current) * unit;
            current = 0;
            hasUnit = true;
        } else {
            break;
        }
    }
    if (e == p)
        return std::nullopt;
    return Number{hasUnit ? total + current : positional, e};
}

std::optional<Number> readNumber(const Text& t, std::size_t p)
{
    while (p < t.size() && t[p] == U'\n')
        ++p;
    if (p < t.size() && !isDigit(t[p]))
        return readKanjiNumber(t, p);
    double value = 0;
    std::size_t digits = 0;
    std::size_t e = p;
    while (e < t.size() && (isDigit(t[e]) || (t[e] == U'\n' && digits > 0 && e + 1 < t.size() &&
                                              isDigit(t[e + 1])))) {
        if (isDigit(t[e]) && digits < 9) {
            value = value * 10 + static_cast<double>(t[e] - U'0');
            ++digits;
        }
        ++e;
    }
    if (digits == 0)
        return std::nullopt;
    // A thousands comma as dictation writes it: "1,016".
    if (digits == 1 && e + 3 < t.size() && t[e] == U',' && isDigit(t[e + 1]) && isDigit(t[e + 2]) &&
        isDigit(t[e + 3]) && (e + 4 == t.size() || !isDigit(t[e + 4]))) {
        for (std::size_t k = e + 1; k <= e + 3; ++k)
            value = value * 10 + static_cast<double>(t[k] - U'0');
        e += 4;
    }
    if (e + 1 < t.size() && t[e] == U'.' && isDigit(t[e + 1])) {
        double scale = 0.1;
        for (++e; e < t.size() && isDigit(t[e]); ++e, scale /= 10)
            value += scale * static_cast<double>(t[e] - U'0');
    }
    return Number{value, e};
}

double wholePressure(double spoken)
{
    return spoken < 100 ? 1000 + spoken : spoken;
}

const std::vector<std::pair<Text, int>>& directionWords()
{
    static const std::vector<std::pair<Text, int>> words = [] {
        std::vector<std::pair<Text, int>> w;
        const auto& names = directionNames();
        for (std::size_t i = 0; i < names.size(); ++i)
            w.emplace_back(fromSjis(names[i]), static_cast<int>(i));
        std::stable_sort(w.begin(), w.end(), [](const auto& a, const auto& b) {
            return a.first.size() > b.first.size();
        });
        return w;
    }();
    return words;
}

const std::vector<WeatherWord>& weatherWords()
{
    static const std::vector<WeatherWord> words = [] {
        std::vector<WeatherWord> w(std::begin(WeatherTable), std::end(WeatherTable));
        std::stable_sort(w.begin(), w.end(), [](const WeatherWord& a, const WeatherWord& b) {
            return a.word.size() > b.word.size();
        });
        return w;
    }();
    return words;
}

std::string weatherNameUtf8(int kind)
{
    return platform::sjisToUtf8(nameAt(weatherNames(), kind));
}

std::string directionNameUtf8(int code)
{
    return platform::sjisToUtf8(nameAt(directionNames(), code));
}

std::string fisheryKindUtf8(int kind)
{
    return platform::sjisToUtf8(fisheryKindSjis(kind));
}

std::string fisheryKindSjis(int kind)
{
    return nameAt(fisheryKindNames(), kind);
}

const std::vector<StationName>& stationNames()
{
    static const std::vector<StationName> names = [] {
        std::vector<StationName> all;
        BuiltInTableReader table;
        for (int i = 0; i < StationCount; ++i) {
            const std::string utf8(table.next());
            table.next();
            table.next();
            all.push_back({fold(fromUtf8(utf8)), utf8, i});
        }
        for (const auto& [other, own] : OtherSpellings) {
            const Text folded = fold(Text(own));
            for (int i = 0; i < StationCount; ++i)
                if (all[static_cast<std::size_t>(i)].folded == folded)
                    all.push_back({fold(Text(other)), all[static_cast<std::size_t>(i)].utf8, i});
        }
        return all;
    }();
    return names;
}

// The words after the last line end or separator, closing particles left out.
static Text lastLineWords(const Text& chunk)
{
    std::size_t end = chunk.size();
    while (end > 0 && (isSeparator(chunk[end - 1]) || chunk[end - 1] == U'。'))
        --end;
    const std::size_t cut = chunk.find_last_of(U"\n。、,", end == 0 ? 0 : end - 1);
    const std::size_t from = cut == npos || end == 0 ? 0 : cut + 1;
    return bareName(chunk.substr(from, end - from));
}

std::optional<int> matchStation(const std::vector<StationName>& names, const Text& chunk)
{
    const Text last = lastLineWords(chunk);
    for (const StationName& n : names)
        if (n.folded == last)
            return n.index;
    // A name wrapped onto two lines: longer than the part on the last line ("那覇" / "では").
    Text lastPart = last;
    for (const auto tail : {U"では", U"は", U"で"})
        if (lastPart.ends_with(tail)) {
            lastPart.resize(lastPart.size() - std::u32string_view(tail).size());
            break;
        }
    const Text bare = bareName(chunk);
    std::optional<int> best;
    std::size_t bestLength = lastPart.size();
    for (const StationName& n : names)
        if (n.folded.size() > bestLength && bare.ends_with(n.folded)) {
            best = n.index;
            bestLength = n.folded.size();
        }
    return best;
}

Text lastWords(const Text& chunk)
{
    const auto plausible = [](const Text& name) {
        return !name.empty() && name.size() <= 12 &&
               std::none_of(name.begin(), name.end(), isDigit);
    };
    // In the spoken form a name follows "。" or "、" and may be wrapped anywhere
    // ("…度。セベロクリ" / "リスクでは、").
    std::size_t end = chunk.size();
    while (end > 0 && (isSeparator(chunk[end - 1]) || chunk[end - 1] == U'。'))
        --end;
    if (const std::size_t mark = end == 0 ? npos : chunk.find_last_of(U"。、,", end - 1);
        mark != npos) {
        Text joined = bareName(withoutLineEnds(chunk.substr(mark + 1, end - mark - 1)));
        if (plausible(joined))
            return joined;
    }
    const Text name = lastLineWords(chunk);
    return plausible(name) ? name : Text{};
}

std::optional<Point> readPoint(const Text& t, std::size_t p)
{
    if (const std::size_t e = matchAt(t, p, U"北緯"); e != npos) {
        const auto lat = readAngle(t, e);
        if (!lat)
            return std::nullopt;
        const std::size_t from = skipSeparators(t, lat->end);
        std::size_t east = matchAt(t, from, U"東経");
        const std::size_t west = east == npos ? matchAt(t, from, U"西経") : npos;
        if (east == npos && west == npos)
            return std::nullopt;
        const auto lon = readAngle(t, west != npos ? west : east);
        if (!lon)
            return std::nullopt;
        return Point{lat->value, west != npos ? -lon->value : lon->value, p, lon->end};
    }
    if (p < t.size() && t[p] == U'(') {
        const auto lat = readAngle(t, p + 1);
        if (!lat || lat->end >= t.size() || !isSeparator(t[lat->end]))
            return std::nullopt;
        std::size_t from = skipSeparators(t, lat->end);
        double sign = 1;
        if (const std::size_t west = matchAt(t, from, U"西経"); west != npos) {
            from = west;
            sign = -1;
        } else if (const std::size_t east = matchAt(t, from, U"東経"); east != npos) {
            from = east;
        }
        const auto lon = readAngle(t, from);
        if (!lon || lon->end >= t.size() || t[lon->end] != U')')
            return std::nullopt;
        return Point{lat->value, sign * lon->value, p, lon->end + 1};
    }
    return std::nullopt;
}

std::vector<Point> readPoints(const Text& t)
{
    std::vector<Point> points;
    for (std::size_t p = 0; p < t.size(); ++p)
        if (const auto pt = readPoint(t, p)) {
            points.push_back(*pt);
            p = pt->end - 1;
        }
    return points;
}

std::optional<CentreWord> findCentreWord(const Text& clause)
{
    constexpr std::pair<std::u32string_view, int> Words[] = {
        {U"熱帯低気圧", FisheryKind::Low},
        {U"台風", FisheryKind::Typhoon},
        {U"低気圧", FisheryKind::Low},
        {U"高気圧", FisheryKind::High},
    };
    std::optional<CentreWord> found;
    std::size_t at = 0;
    std::size_t foundEnd = 0;
    for (const auto& [word, kind] : Words) {
        const std::size_t p = clause.rfind(word);
        // The last centre named wins; 低気圧 inside 熱帯低気圧 is no other one.
        if (p != npos && (!found || (p > at + 1 && p >= foundEnd))) {
            found = CentreWord{toUtf8(Text(word)), kind};
            at = p;
            foundEnd = p + word.size();
        }
    }
    return found;
}

std::vector<FrontWord> findFrontWords(const Text& t)
{
    // The seasonal fronts are stationary ones.
    constexpr std::pair<std::u32string_view, int> Names[] = {
        {U"温暖前線", 3}, {U"寒冷前線", 4}, {U"停滞前線", 5},
        {U"閉塞前線", 6}, {U"梅雨前線", 5}, {U"秋雨前線", 5},
    };
    std::vector<FrontWord> fronts;
    for (const auto& [w, kind] : Names)
        for (std::size_t p = t.find(w); p != npos; p = t.find(w, p + w.size()))
            fronts.push_back({p, p + w.size(), kind});
    std::sort(fronts.begin(), fronts.end(),
              [](const FrontWord& a, const FrontWord& b) { return a.begin < b.begin; });
    return fronts;
}

std::vector<Text> sentences(const Text& t)
{
    std::vector<Text> out;
    std::size_t from = 0;
    for (std::size_t p = 0; p < t.size(); ++p) {
        std::size_t end = npos;
        if (t[p] == U'。')
            end = p + 1;
        // A sentence whose "。" was left out still ends in its polite ending.
        else if ((matchAt(t, p, U"います") != npos || matchAt(t, p, U"です") != npos) &&
                 p + 3 < t.size() && t[p + (t[p] == U'い' ? 3 : 2)] != U'。' &&
                 t[p + (t[p] == U'い' ? 3 : 2)] != U'が' && t[p + (t[p] == U'い' ? 3 : 2)] != U'、')
            end = p + (t[p] == U'い' ? 3 : 2);
        if (end == npos)
            continue;
        out.push_back(t.substr(from, end - from));
        from = end;
        p = end - 1;
    }
    if (from < t.size())
        out.push_back(t.substr(from));
    return out;
}

std::string findDate(const Text& t)
{
    for (std::size_t p = t.find(U'年'); p != npos && p < 400; p = t.find(U'年', p + 1)) {
        std::size_t b = p;
        while (b > 0 && isDigit(t[b - 1]))
            --b;
        if (b == p)
            continue;
        const auto month = readNumber(t, p + 1);
        if (!month || matchAt(t, month->end, U"月") == npos)
            continue;
        const auto day = readNumber(t, month->end + 1);
        if (!day || matchAt(t, day->end, U"日") == npos)
            continue;
        std::size_t e = day->end + 1;
        if (const std::size_t noon = matchAt(t, e, U"正午"); noon != npos)
            e = noon;
        else if (const auto hour = readNumber(t, e); hour && matchAt(t, hour->end, U"時") != npos)
            e = hour->end + 1;
        return toUtf8(withoutLineEnds(t.substr(b, e - b)));
    }
    return {};
}

std::string numberWord(double value)
{
    std::string text = platform::numberText(static_cast<float>(value));
    if (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    return text;
}

std::string positionWords(double latitude, double longitude)
{
    const auto angle = [](double v) {
        const double whole = std::floor(v + 1e-6);
        const long minutes = std::lround((v - whole) * 60);
        std::string text = numberWord(whole) + "度";
        if (minutes > 0)
            text += (minutes < 10 ? "0" : "") + std::to_string(minutes) + "分";
        return text;
    };
    return "北緯" + angle(latitude) + (longitude < 0 ? " 西経" : " 東経") +
           angle(std::abs(longitude));
}

} // namespace nimro10::broadcast
