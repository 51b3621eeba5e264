#include "data/builtin_tables.h"

#include "platform/runtime/NumberText.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Sjis.h"

#include <algorithm>
#include <initializer_list>

namespace nimro10 {

namespace {

// Stations (name, x, y) in the order of the station rows, then the map polylines (x, y per
// point); a point 0, 0 ends each polyline. 富士山 has no place on the map and stands at 0, 0.
// 室戸岬 lies on the tip of Shikoku (257, 199) and 浜田 on the Shimane coast (244, 183).
// 松山, ｼﾝｼﾙ島, 松輪島, 北京, 漢口 and 父島 stand at their real places put through the map's
// projection and rounded (松山 on Shikoku, ｼﾝｼﾙ島 on Simushir rather than on Urup).
constexpr std::string_view TableText =
    "石垣島, 173, 270,\n"
    "那覇, 207, 260,\n"
    "南大東島, 229, 260,\n"
    "名瀬, 221, 239,\n"
    "鹿児島, 231, 216,\n"
    "福江, 219, 202,\n"
    "厳原, 224, 189,\n"
    "足摺岬, 248, 203,\n"
    "室戸岬, 257, 199,\n"
    "松山, 248, 192,\n"
    "浜田, 244, 183,\n"
    "西郷, 251, 173,\n"
    "大阪, 263, 187,\n"
    "潮岬, 267, 197,\n"
    "八丈島, 294, 195,\n"
    "大島, 292, 183,\n"
    "御前崎, 284, 187,\n"
    "銚子, 298, 177,\n"
    "前橋, 286, 173,\n"
    "小名浜, 300, 167,\n"
    "輪島, 275, 164,\n"
    "相川, 283, 159,\n"
    "仙台, 304, 151,\n"
    "宮古, 305, 143,\n"
    "秋田, 292, 143,\n"
    "函館, 291, 125,\n"
    "浦河, 306, 123,\n"
    "根室, 318, 111,\n"
    "稚内, 297, 97,\n"
    "ﾎﾟﾛﾅｲｽｸ, 301, 67,\n"
    "ｼﾝｼﾙ島, 349, 72,\n"
    "松輪島, 352, 62,\n"
    "ﾊﾊﾞﾛﾌｽｸ, 263, 72,\n"
    "ﾃﾁｭｰﾍ, 266, 107,\n"
    "ｳﾗｼﾞｵ, 245, 117,\n"
    "ソウル, 210, 160,\n"
    "ｳﾙﾙﾝ島, 237, 161,\n"
    "釜山, 226, 178,\n"
    "モッポ, 205, 183,\n"
    "ﾁｪｼﾞｭ島, 206, 192,\n"
    "台北, 153, 259,\n"
    "恒春, 142, 283,\n"
    "長春, 210, 104,\n"
    "北京, 154, 121,\n"
    "大連, 181, 138,\n"
    "ﾁﾝﾀｵ, 171, 160,\n"
    "ｼｬﾝﾊｲ, 167, 207,\n"
    "漢口, 116, 193,\n"
    "アモイ, 126, 257,\n"
    "香港, 85, 261,\n"
    "ﾗﾜｰｸﾞ, 128, 324,\n"
    "マニラ, 125, 360,\n"
    "父島, 318, 250,\n"
    "富士山, 0, 0,\n"
    // Polyline 1.
    "299,99, 296,101, 297,112, 296,115, 291,117, 289,122, 291,128, 294,130, 296,129,"
    "292,124, 294,122, 300,121, 308,125, 312,117, 320,112, 318,109, 317,105, 311,107,"
    "299,99, 0,0,\n"
    // Polyline 2.
    "300,135, 298,131, 296,130, 296,135, 294,134, 292,134, 292,142, 290,142, 292,144,"
    "289,157, 283,166, 276,168, 276,164, 273,164, 273,167, 272,172, 267,177, 263,179,"
    "249,181, 235,190, 235,192, 242,194, 246,190, 254,189, 263,188, 263,192, 267,197,"
    "271,193, 277,188, 275,185, 280,187, 286,187, 286,184, 289,187, 290,181, 293,181,"
    "295,178, 296,182, 299,177, 300,167, 299,158, 303,150, 304,143, 300,135, 0,0,\n"
    // Polyline 3.
    "234,192, 227,196, 225,199, 227,203, 230,200, 228,208, 228,213, 230,216, 235,216,"
    "239,208, 242,203, 241,196, 234,192, 0,0,\n"
    // Polyline 4.
    "249,191, 245,197, 247,203, 252,198, 257,199, 261,195, 260,190, 255,190, 252,193,"
    "249,191, 0,0,\n"
    // Polyline 5.
    "293,31, 291,47, 296,69, 297,90, 298,95, 301,88, 302,87, 302,83, 299,80, 301,68,"
    "308,70, 300,55, 297,41, 293,31, 0,0,\n"
    // Polyline 6.
    "221,240, 219,241, 222,241, 222,240, 0,0,\n"
    // Polyline 7.
    "209,254, 205,257, 205,259, 208,257, 210,254, 209,254, 0,0,\n"
    // Polyline 8.
    "173,269, 171,270, 172,271, 176,270, 176,268, 173,269, 0,0,\n"
    // Polyline 9.
    "156,258, 149,260, 141,269, 139,278, 142,283, 143,286, 151,275, 157,264, 158,259,"
    "156,258, 0,0,\n"
    // Polyline 10.
    "323,101, 319,105, 319,108, 322,104, 324,100, 323,101, 0,0,\n"
    // Polyline 11.
    "326,100, 332,93, 328,94, 326,99, 326,100, 0,0,\n"
    // Polyline 12.
    "263,29, 270,33, 273,36, 284,33, 289,40, 291,48, 288,72, 276,96, 255,121, 249,121,"
    "245,116, 244,129, 231,136, 224,141, 218,144, 225,158, 229,167, 226,179, 217,180,"
    "207,185, 205,179, 209,173, 208,164, 208,157, 201,154, 205,144, 199,138, 188,139,"
    "180,141, 182,137, 189,132, 182,126, 175,131, 165,136, 157,136, 164,147, 171,151,"
    "177,151, 186,156, 184,159, 169,163, 161,170, 166,186, 170,199, 167,207, 163,212,"
    "167,218, 163,224, 158,230, 142,248, 118,262, 99,265, 80,263, 58,263, 55,264, 53,268,"
    "49,269, 48,266, 50,259, 51,256, 39,248, 23,253, 11,260, 10,270, 13,287, 18,305,"
    "17,318, 12,334, 6,345, 0,0,\n"
    // Polyline 13.
    "46,269, 38,270, 32,276, 35,283, 41,286, 52,279, 56,273, 50,271, 46,269, 0,0,\n"
    // Polyline 14.
    "134,318, 129,325, 124,340, 121,339, 120,339, 119,348, 121,355, 126,356, 122,360,"
    "124,367, 133,366, 136,367, 138,374, 141,370, 145,375, 150,382, 154,382, 149,378,"
    "152,371, 146,369, 140,364, 133,363, 134,351, 141,344, 147,336, 148,324, 144,321,"
    "134,318, 0,0,\n"
    // Polyline 15.
    "129,398, 131,391, 135,392, 140,394, 142,397, 0,0,\n"
    // Polyline 16.
    "158,398, 157,393, 154,387, 163,387, 166,394, 166,399, 0,0,\n"
    // Polyline 17.
    "34,29, 7,57, 0,0,\n"
    // Polyline 18.
    "102,29, 7,172, 0,0,\n"
    // Polyline 19.
    "156,29, 7,364, 0,0,\n"
    // Polyline 20.
    "201,29, 107,398, 0,0,\n"
    // Polyline 21.
    "243,29, 212,398, 0,0,\n"
    // Polyline 22.
    "283,29, 313,398, 0,0,\n"
    // Polyline 23.
    "324,29, 386,272, 0,0,\n"
    // Polyline 24.
    "370,29, 386,66, 0,0,\n"
    // Polyline 25.
    "132,29, 151,39, 194,56, 240,64, 286,64, 331,56, 375,40, 386,33, 0,0,\n"
    // Polyline 26.
    "14,29, 24,39, 69,79, 120,109, 175,131, 233,141, 292,141, 350,131, 386,118, 0,0,\n"
    // Polyline 27.
    "7,135, 23,148, 86,186, 154,212, 226,226, 298,226, 371,212, 386,208, 0,0,\n"
    // Polyline 28.
    "7,247, 48,270, 132,302, 218,318, 307,318, 386,304, 0,0,\n"
    // Polyline 29.
    "7,366, 87,398, 0,0\n";

bool isItemBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::vector<std::string> toSjis(std::initializer_list<std::string_view> names)
{
    std::vector<std::string> out;
    for (std::string_view n : names)
        out.push_back(platform::sjis(n));
    return out;
}

} // namespace

std::string_view BuiltInTableReader::next()
{
    const std::size_t end = std::min(TableText.find(',', m_pos), TableText.size());
    std::size_t first = std::min(m_pos, TableText.size());
    std::size_t last = end;
    m_pos = end < TableText.size() ? end + 1 : end;
    while (first < last && isItemBlank(TableText[first]))
        ++first;
    while (last > first && isItemBlank(TableText[last - 1]))
        --last;
    return TableText.substr(first, last - first);
}

std::string BuiltInTableReader::nextText()
{
    return platform::sjis(next());
}

float BuiltInTableReader::nextNumber()
{
    return static_cast<float>(platform::textToNumber(next()));
}

const std::vector<std::string>& directionNames()
{
    static const std::vector<std::string> names =
        toSjis({"北", "北北西", "北西", "西北西", "西", "西南西", "南西", "南南西", "南", "南南東",
                "南東", "東南東", "東", "東北東", "北東", "北北東"});
    return names;
}

const std::vector<std::string>& weatherNames()
{
    static const std::vector<std::string> names = toSjis(
        {"快晴", "晴れ", "くもり", "雨", "雪", "みぞれ", "あられ", "ひょう", "雷", "霧", "不明"});
    return names;
}

const std::vector<std::string>& fisheryKindNames()
{
    static const std::vector<std::string> names = toSjis(
        {"高気圧", "低気圧", "台風", "温暖前線", "寒冷前線", "停滞前線", "閉塞前線", "等圧線"});
    return names;
}

void initialiseState(ProgramState& state)
{
    state = ProgramState{};
    state.GridMaxX = 25;
    state.GridMaxY = 25;
    // 400 is the side of the map area in pixels.
    state.GridStepX = platform::nearestLong(400.0 / state.GridMaxX);
    state.GridStepY = platform::nearestLong(400.0 / state.GridMaxY);
    state.TenkiSuu = StationCount;
    state.TitenLast = 0;
    state.KiatuScale = 100;
    state.TouatuKankaku = static_cast<SINGLE>(state.KiatuScale * 2);
    state.TouatuHosei = static_cast<SINGLE>(state.KiatuScale);

    BuiltInTableReader table;
    table.rewind();
    for (int i = 0; i < StationCount; ++i) {
        state.TitenName(i) = table.nextText();
        state.TenkiIti(i, Col::X) = table.nextNumber();
        state.TenkiIti(i, Col::Y) = table.nextNumber();
    }
    for (int i = 0; i < MapPointCount; ++i) {
        state.TizuTen(i, Col::X) = table.nextNumber();
        state.TizuTen(i, Col::Y) = table.nextNumber();
    }
}

} // namespace nimro10
