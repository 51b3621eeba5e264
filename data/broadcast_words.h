#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The words and numbers of a broadcast text, for its reader and its check. Texts are handled
// as code points after folding: full-width ASCII reads as ASCII (letters in lower case), the
// full-width blank as a blank, half-width kana as full-width kana (ｳﾗｼﾞｵ as ウラジオ), ℃ as 度.
namespace nimro10::broadcast {

using Text = std::u32string;

// The text of a file: UTF-8 when the bytes are UTF-8 (a byte-order mark is dropped), else
// Shift-JIS. Lines end in LF (CR LF and a lone CR are read as one).
Text decodeText(std::string_view bytes);
Text fromUtf8(std::string_view utf8);
std::string toUtf8(const Text& text);

Text fold(const Text& text);
// Blanks dropped (a run of blanks between two digits becomes ",", so numbers stay apart);
// line ends kept.
Text compact(const Text& text);
Text withoutLineEnds(const Text& text);
// The labels of a ship block ("（風向）" ...) as separators.
Text shipLabelsAsSeparators(Text text);

// The end of `word` when it stands at p (line ends before and inside it are passed over), or
// npos.
std::size_t matchAt(const Text& t, std::size_t p, std::u32string_view word);
// The first place at or after `from` where `word` stands, line ends inside it passed over.
std::size_t findAcrossLines(const Text& t, std::u32string_view word, std::size_t from);
// Passes over line ends, "、", ",", "." and ":".
std::size_t skipSeparators(const Text& t, std::size_t p);

struct Number {
    double value;
    std::size_t end;
};
// A digit, or a kanji numeral (〇 to 九, 十, 百, 千).
bool isNumeral(char32_t c);
// Digits (a line end between two of them is passed over) with an optional fraction, or a
// number in kanji ("千十六", "一〇一六").
std::optional<Number> readNumber(const Text& t, std::size_t p);
// One or two digits of a pressure are 10xx; three or four are whole.
double wholePressure(double spoken);

// The sixteen direction names with their codes, longest first.
const std::vector<std::pair<Text, int>>& directionWords();

// A weather word of the broadcast and the program's kind it reads as (0..10).
struct WeatherWord {
    std::u32string_view word;
    int kind;
};
// Longest first.
const std::vector<WeatherWord>& weatherWords();

namespace FisheryKind {
constexpr int High = 0;
constexpr int Low = 1;
constexpr int Typhoon = 2;
constexpr int Isobar = 7;
} // namespace FisheryKind

std::string weatherNameUtf8(int kind);
std::string directionNameUtf8(int code);
std::string fisheryKindUtf8(int kind);
std::string fisheryKindSjis(int kind);

// Station names of the table (entries 0..53, in table order, `index` their row) followed by
// other spellings of the same places.
struct StationName {
    Text folded;
    std::string utf8; // the table's name
    int index;
};
const std::vector<StationName>& stationNames();
// The station whose name (or another spelling) ends the text before a record, blanks,
// separators and a closing "では" or "は" left out; nullopt when none does.
std::optional<int> matchStation(const std::vector<StationName>& names, const Text& chunk);
// The last words of the text before a record (the name of a station the table lacks), or
// empty when they cannot be a name (long, or holding digits).
Text lastWords(const Text& chunk);

// A position: "北緯…度[…分]、東経…度[…分]" or "（…、…）"; minutes are kept as fractions.
struct Point {
    double latitude;
    double longitude;
    std::size_t begin;
    std::size_t end;
};
std::optional<Point> readPoint(const Text& t, std::size_t p);
std::vector<Point> readPoints(const Text& t);

// A centre's kind in a clause (台風第１０号 is 台風, 熱帯低気圧 is 低気圧).
struct CentreWord {
    std::string word; // UTF-8, as written
    int kind;
};
std::optional<CentreWord> findCentreWord(const Text& clause);

struct FrontWord {
    std::size_t begin;
    std::size_t end;
    int kind;
};
std::vector<FrontWord> findFrontWords(const Text& t);

// The sentences of a paragraph, split after "。".
std::vector<Text> sentences(const Text& t);
// "2026年12月19日正午" from the first date the text gives, or empty.
std::string findDate(const Text& t);

// A number as the report writes it (shortest form, no leading blank).
std::string numberWord(double value);
// "北緯38度 東経143度", with minutes where the position has them ("北緯22度30分").
std::string positionWords(double latitude, double longitude);

} // namespace nimro10::broadcast
