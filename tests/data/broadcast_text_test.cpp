#include "data/broadcast_check.h"
#include "data/broadcast_text.h"
#include "data/broadcast_words.h"
#include "data/observation_file.h"
#include "tests/data/DataTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace nimro10 {
namespace {

using broadcast::numberWord;
using platform::sjis;
using test::readFixture;
using test::startedState;

// Station rows of the table.
constexpr int Ishigaki = 0, Naha = 1, Minamidaito = 2, Akita = 24, Urakawa = 26, Nemuro = 27,
              Wakkanai = 28, Poronaisk = 29, Vladivostok = 34, Seoul = 35, Busan = 37,
              Changchun = 42, HongKong = 49, Fuji = 53;

Broadcast read(const std::string& bytes)
{
    Broadcast b;
    std::string error;
    EXPECT_TRUE(readBroadcast(bytes, b, error)) << platform::sjisToUtf8(error);
    return b;
}

bool reports(const Broadcast& b, const std::string& entry)
{
    return std::find(b.unplaced.begin(), b.unplaced.end(), entry) != b.unplaced.end();
}

// One station line of the manuscript, Shift-JIS.
std::string stationLine(const std::string& name, const std::string& weather = "晴れ")
{
    return sjis(name + "　北　風力　１　" + weather + "　１５ｈＰａ　２０度\r\n");
}

std::vector<float> stationValues(const BroadcastStation& s)
{
    return {s.present ? 1.0f : 0.0f, s.direction, s.force, s.weather, s.pressure, s.temperature};
}

struct StationCase {
    const char* fixture;
    int station;
    BroadcastStation row;
};

// Every missing form, a name on its own line, a name running into the direction, both
// pressure forms, negative temperatures, full- and half-width digits, UTF-8 and Shift-JIS,
// values with their labels ("天気は曇り") and without any punctuation.
TEST(BroadcastText, ReadsStationValuesInEachForm)
{
    const StationCase cases[] = {
        {"day0_12.txt", Ishigaki, {true, 14, 4, 2, 1016, 21}},
        {"day0_12.txt", Naha, {true, 15, 4, 1, 1015, 22}},
        {"day0_12.txt", Minamidaito, {true, 11, 3, 3, 1017, 23}},
        {"day0_12.txt", Urakawa, {true, 3, 9, 4, 1000, -2}},
        {"day0_12.txt", Nemuro, {true, 4, 5, 2, 997, -4}},
        {"day0_12.txt", Wakkanai, {true, 0, 0, 0, 0, 0}},
        {"day0_12.txt", Poronaisk, {true, 1, 3, 4, 998, -12}},
        {"day0_12.txt", Vladivostok, {true, 1, 4, 0, 1026, -10}},
        {"day0_12.txt", Seoul, {true, 0, 0, 0, 0, 0}},
        {"day0_12.txt", Changchun, {true, 0, 0, 10, 1022, -15}},
        {"day0_12.txt", HongKong, {true, 12, 2, 8, 1011, 19}},
        {"day0_12.txt", Fuji, {true, 4, 8, 10, 0, -17}},
        {"day0_12.txt", 6, {false, 0, 0, 0, 0, 0}},
        {"tabular.txt", Ishigaki, {true, 11, 4, 2, 1025, 21}},
        {"tabular.txt", Akita, {true, 1, 3, 4, 1021, -2}},
        {"tabular.txt", Vladivostok, {true, 0, 2, 1, 1030, -15}},
        {"transcript_utf8.txt", Ishigaki, {true, 14, 4, 2, 1016, 21}},
        {"transcript_utf8.txt", Naha, {true, 15, 3, 0, 1015, 22}},
        {"transcript_utf8.txt", Vladivostok, {true, 0, 0, 0, 0, 0}},
        {"transcript_utf8.txt", Busan, {true, 2, 2, 1, 1023, 5}},
        {"transcript_utf8.txt", Changchun, {true, 0, 0, 0, 1022, -15}},
        {"transcript_sjis.txt", Busan, {true, 2, 2, 1, 1023, 5}},
        {"transcript_sjis.txt", Changchun, {true, 0, 0, 0, 1022, -15}},
        {"transcript_utf16.txt", Busan, {true, 2, 2, 1, 1023, 5}},
        {"transcript_labels.txt", Naha, {true, 15, 3, 2, 1015, -2}},
        {"transcript_labels.txt", Nemuro, {true, 4, 5, 4, 997, 0}},
    };
    for (const StationCase& c : cases) {
        const Broadcast b = read(readFixture(std::string("broadcast/") + c.fixture));
        const BroadcastStation& r = b.stations[static_cast<std::size_t>(c.station)];
        const auto values = [](const BroadcastStation& s) {
            return std::vector<float>{s.present ? 1.0f : 0.0f,
                                      s.direction,
                                      s.force,
                                      s.weather,
                                      s.pressure,
                                      s.temperature};
        };
        EXPECT_EQ(values(r), values(c.row)) << c.fixture << ", station " << c.station;
    }
}

// The report lists what the table lacks and what lies off the map, never dropping it.
TEST(BroadcastText, ReportsWhatCouldNotBePlaced)
{
    const Broadcast b = read(readFixture("broadcast/day0_12.txt"));
    EXPECT_EQ(b.date, "2026年12月19日正午");
    EXPECT_TRUE(reports(b, "地点表にない地点: 広島"));
    EXPECT_TRUE(reports(b, "船舶 北緯12度 東経115度（地図の範囲の外）"));
    EXPECT_EQ(b.unplaced.size(), 2u);
}

TEST(BroadcastText, ReadsShipsFromTheirBlocks)
{
    const Broadcast b = read(readFixture("broadcast/day0_12.txt"));
    ASSERT_EQ(b.ships.size(), 2u);
    const auto row = [](const BroadcastShip& s) {
        return std::vector<float>{s.latitude, s.longitude, s.direction,
                                  s.force,    s.weather,   s.pressure};
    };
    EXPECT_EQ(row(b.ships[0]), (std::vector<float>{38, 143, 6, 6, 3, 1004}));
    EXPECT_EQ(row(b.ships[1]), (std::vector<float>{35.5f, 160, 0, 3, 4, 998}));
}

// Centres (with minutes), a front from the low's centre, a front whose points come before its
// name, an isobar; the forecast circle and the warning area give no rows. The prose is
// wrapped inside words and numbers.
TEST(BroadcastText, ReadsCentresFrontsAndIsobarsAndLeavesForecastsAndWarningAreas)
{
    const Broadcast b = read(readFixture("broadcast/day0_12.txt"));
    struct Row {
        const char* kind;
        float latitude, longitude, pressure;
    };
    const Row expected[] = {
        {"低気圧", 44, 151, 968},  {"寒冷前線", 44, 151, 0},
        {"寒冷前線", 40, 148, 0},  {"寒冷前線", 36, 144, 0},
        {"寒冷前線", 33, 140, 0},  {"台風", 22.5f, static_cast<float>(139 + 50.0 / 60), 994},
        {"高気圧", 38, 125, 1030}, {"停滞前線", 30, 125, 0},
        {"停滞前線", 28, 135, 0},  {"停滞前線", 30, 145, 0},
        {"等圧線", 30, 120, 1012}, {"等圧線", 32, 128, 1012},
        {"等圧線", 34, 135, 1012},
    };
    ASSERT_EQ(b.fishery.size(), std::size(expected));
    for (std::size_t i = 0; i < b.fishery.size(); ++i) {
        const BroadcastFishery& f = b.fishery[i];
        EXPECT_EQ(platform::sjisToUtf8(f.kind), expected[i].kind) << "row " << i;
        EXPECT_FLOAT_EQ(f.latitude, expected[i].latitude) << "row " << i;
        EXPECT_FLOAT_EQ(f.longitude, expected[i].longitude) << "row " << i;
        EXPECT_EQ(f.pressure, expected[i].pressure) << "row " << i;
    }
}

std::string fisheryRows(const Broadcast& b)
{
    std::string out;
    for (const BroadcastFishery& f : b.fishery)
        out += platform::sjisToUtf8(f.kind) + " " + std::to_string(static_cast<int>(f.latitude)) +
               "," + std::to_string(static_cast<int>(f.longitude)) + " " +
               std::to_string(static_cast<int>(f.pressure)) + "; ";
    return out;
}

// The ways the fishery prose puts its sentences, each as rows.
TEST(BroadcastText, ReadsTheFisherySentencesAsTheyComeWorded)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"北緯４０度、東経１４０度には、１００２ｈＰａの低気圧があって、東へ進んでいます。"
         "低気圧の中心から温暖前線が北緯３９度、東経１４５度を通り、寒冷前線が北緯３５度、"
         "東経１３６度を通っています。",
         "低気圧 40,140 1002; 温暖前線 40,140 0; 温暖前線 39,145 0; 寒冷前線 40,140 0; "
         "寒冷前線 35,136 0; "},
        {"１０１２ｈＰａの等圧線は北緯３０度、東経１２０度、（３２、１２８）を通り、"
         "１０２０ｈＰａの等圧線は北緯４５度、東経１２０度を通っています。",
         "等圧線 30,120 1012; 等圧線 32,128 1012; 等圧線 45,120 1020; "},
        {"北緯３８度、東経１２５度に１０３０ｈＰａの高気圧があって東へ進んでいます"
         "北緯３０度、東経１２５度、（２８、１３５）を通って停滞前線がのびています",
         "高気圧 38,125 1030; 停滞前線 30,125 0; 停滞前線 28,135 0; "},
        {"９９６ｈＰａの熱帯低気圧が北緯２０度、東経１３０度にあって、ほとんど停滞しています。",
         "低気圧 20,130 996; "},
        {"台風第５号は北緯２０度、東経１３０度にあって、中心気圧は９６０ｈＰａです。"
         "等圧線１０１６ｈＰａは北緯４５度、東経１２０度を通っています。",
         "台風 20,130 960; 等圧線 45,120 1016; "},
        {"北緯４４度、東経１５１度には、９６８ｈＰａの低気圧があって、中心から北緯４０度、"
         "東経１４８度を通って寒冷前線がのびています。",
         "低気圧 44,151 968; 寒冷前線 44,151 0; 寒冷前線 40,148 0; "},
        {"台風第１４号は、北緯２５度、東経１３０度にあって、北へ毎時２０キロで進んでいます。"
         "中心気圧は９５５ｈＰａ、中心付近の最大風速は４５メートルです。",
         "台風 25,130 955; "},
        {"北緯４０度、東経１４０度には、１００２ｈＰａの低気圧があって、ほとんど停滞しています。"
         "低気圧の中心から北緯３８度、東経１４５度、（３６、１４８）を通って寒冷前線がのびています。",
         "低気圧 40,140 1002; 寒冷前線 40,140 0; 寒冷前線 38,145 0; 寒冷前線 36,148 0; "},
        {"北緯３０度、東経１２０度、（３２、１３０）を通って梅雨前線がのびています。"
         "北緯２８度、東経１４０度には、台風第３号から変わった１００６ｈＰａの低気圧があります。",
         "停滞前線 30,120 0; 停滞前線 32,130 0; 低気圧 28,140 1006; "},
        {"高気圧の中心は北緯４０度、東経１２０度にあって、１０３０ｈＰａです。",
         "高気圧 40,120 1030; "},
        {"北緯四十四度、東経百五十一度には、九百六十八ヘクトパスカルの低気圧があります。"
         "千十二ヘクトパスカルの等圧線は、北緯三十度、東経百二十度を通っています。",
         "低気圧 44,151 968; 等圧線 30,120 1012; "},
        {"北緯３０度、東経１２０度、（３２、１２８）を通る１０１２ｈＰａの等圧線と、"
         "１０２０ｈＰａの等圧線は北緯４５度、東経１２０度を通っています。",
         "等圧線 30,120 1012; 等圧線 32,128 1012; 等圧線 45,120 1020; "},
        {"北緯４５度、東経１５０度には、１０２０ｈＰａの高気圧があって、東へ進んでいます。"
         "高気圧は、２４時間後には北緯４５度、東経１５５度に達する見込みです。"
         "日本海北部に海上強風警報が発表されています。",
         "高気圧 45,150 1020; "},
    };
    // clang-format on
    for (const auto& [prose, rows] : cases) {
        const Broadcast b = read(sjis(std::string("つづいて漁業気象です。\r\n") + prose));
        EXPECT_EQ(fisheryRows(b), rows) << prose;
    }
}

// An outline of the broadcast before the stations names the ship and fishery parts; the
// parts begin where their own text does.
TEST(BroadcastText, AnOutlineBeforeTheStationsDoesNotStartAPart)
{
    const Broadcast b =
        read(sjis("はじめに各地の天気、次に船舶の報告、最後に漁業気象をお伝えします。\r\n") +
             stationLine("那覇") + stationLine("根室"));
    EXPECT_EQ(b.stationRecords, 2);
    EXPECT_FALSE(b.hasShips);
    EXPECT_FALSE(b.hasFishery);
}

// A weather word the list lacks reads as 不明 and is named; a ship read out among the
// stations of a transcript is a ship.
TEST(BroadcastText, ReadsWhatIsNotWhereItIsExpected)
{
    const Broadcast b = read(sjis("北緯４０度、東経１５０度には低気圧があります。\r\n") +
                             stationLine("那覇", "ふぶき") +
                             sjis("三陸沖、北緯38度、東経143度では、南西の風、風力6、雨、"
                                  "1004ヘクトパスカル。\r\n"));
    EXPECT_EQ(b.stations[Naha].weather, 10);
    EXPECT_EQ(b.stations[Naha].pressure, 1015);
    EXPECT_EQ(b.mappedWords.count("ふぶき → 不明"), 1u);
    ASSERT_EQ(b.ships.size(), 1u);
    EXPECT_EQ(b.ships[0].pressure, 1004);
    EXPECT_EQ(b.ships[0].force, 6);
    EXPECT_TRUE(b.hasShips);

    // A ship block whose wind is missing, a station whose pressure has no unit.
    const Broadcast c = read(sjis("根室では、西の風、風力5、雪、997、マイナス4度。\r\n"
                                  "次に、本日正午の船舶の報告をお知らせします\r\n"
                                  "（位置）　三陸沖　北緯　３８度　東経　１４３度\r\n"
                                  "（風向）　不明　（風力）　不明\r\n"
                                  "（天気）　雨　（気圧）　０４ｈＰａ\r\n"));
    EXPECT_EQ(c.stations[Nemuro].pressure, 997);
    EXPECT_EQ(c.stations[Nemuro].temperature, -4);
    ASSERT_EQ(c.ships.size(), 1u);
    EXPECT_EQ(c.ships[0].weather, 3);
    EXPECT_EQ(c.ships[0].force, 0);
    EXPECT_EQ(c.ships[0].pressure, 1004);
}

// The broadcast's 21 weather words (and a listener's 曇り) by the nearest kind; the report
// names each word read as another kind.
TEST(BroadcastText, WeatherWordsReadAsTheNearestKind)
{
    const std::pair<const char*, int> cases[] = {
        {"快晴", 0},      {"晴れ", 1},          {"くもり", 2},   {"曇り", 2},   {"煙霧", 10},
        {"ちり煙霧", 10}, {"砂じんあらし", 10}, {"地ふぶき", 4}, {"霧", 9},     {"霧雨", 3},
        {"雨", 3},        {"雨強し", 3},        {"にわか雨", 3}, {"みぞれ", 5}, {"雪", 4},
        {"雪強し", 4},    {"にわか雪", 4},      {"あられ", 6},   {"ひょう", 7}, {"雷", 8},
        {"雷強し", 8},    {"天気不明", 10},
    };
    for (const auto& [word, kind] : cases) {
        const Broadcast b = read(stationLine("那覇", word));
        EXPECT_EQ(b.stations[Naha].weather, kind) << word;
        const std::string name =
            platform::sjisToUtf8(weatherNames()[static_cast<std::size_t>(kind)]);
        EXPECT_EQ(b.mappedWords.count(std::string(word) + " → " + name), name == word ? 0u : 1u)
            << word;
    }
}

TEST(BroadcastText, StationNamesMatchAcrossWidthsBlanksAndOtherSpellings)
{
    const std::pair<const char*, int> cases[] = {
        {"石　垣　島", Ishigaki},
        {"石 垣 島", Ishigaki},
        {"ｳﾗｼﾞｵ", Vladivostok},
        {"ウラジオ", Vladivostok},
        {"ウラジオストク", Vladivostok},
        {"プサン", Busan},
        {"釜　山", Busan},
        {"ﾁｪｼﾞｭ島", 39},
        {"チェジュ島", 39},
        {"済州島", 39},
        {"ポロナイスク", Poronaisk},
        {"ﾎﾟﾛﾅｲｽｸ", Poronaisk},
        {"シャンハイ", 46},
        {"上海", 46},
        {"ﾃﾁｭｰﾍ", 33},
        {"ルドナヤプリスタニ", 33},
        {"清　水", 7},
        {"武　漢", 47},
        {"ウーハン", 47},
        {"ハバロフスク", 32},
        {"ラワーグ", 50},
        {"チンタオ", 45},
        {"台　北", 40},
    };
    for (const auto& [name, station] : cases) {
        const Broadcast b = read(stationLine(name));
        EXPECT_TRUE(b.stations[static_cast<std::size_t>(station)].present) << name;
        EXPECT_EQ(b.stationRecords, 1) << name;
    }
    // A place the table lacks is not taken for a station whose name it ends in.
    const Broadcast b = read(stationLine("奄美大島") + stationLine("那覇"));
    EXPECT_FALSE(b.stations[15].present);
    EXPECT_TRUE(reports(b, "地点表にない地点: 奄美大島"));
}

// Every station of the broadcast's list as the manuscript gives it: short names spread with
// blanks, long names on their own line or running into the direction, a calm, every missing
// form, both pressure forms, negative temperatures, and a name ending in a direction's first
// character (台北 北東).
TEST(BroadcastText, ReadsEveryStationOfTheBroadcastsList)
{
    const Broadcast b = read(readFixture("broadcast/day1_12.txt"));
    // clang-format off
    const std::pair<int, BroadcastStation> rows[] = {
        {0, {true, 7, 3, 1, 1008, 28}},   {1, {true, 6, 4, 2, 1009, 27}},
        {2, {true, 8, 2, 3, 1010, 26}},   {3, {true, 9, 1, 3, 1008, 25}},
        {4, {true, 12, 2, 3, 1010, 22}},  {5, {true, 13, 3, 9, 1011, 20}},
        {6, {true, 14, 2, 8, 1012, 19}},  {7, {true, 15, 4, 8, 1007, 23}},
        {8, {true, 11, 6, 3, 1005, 21}},  {9, {true, 0, 0, 2, 1011, 20}},
        {10, {true, 0, 1, 1, 1013, 18}},  {11, {true, 1, 2, 0, 1014, 17}},
        {12, {true, 5, 2, 10, 1012, 22}}, {13, {true, 12, 5, 3, 1006, 22}},
        {14, {true, 10, 5, 3, 1003, 23}}, {15, {true, 13, 4, 2, 1006, 21}},
        {16, {true, 12, 4, 3, 1005, 21}}, {17, {true, 14, 5, 2, 1007, 19}},
        {18, {true, 10, 1, 10, 1010, 18}}, {19, {true, 15, 3, 2, 1009, 17}},
        {20, {true, 4, 2, 5, 1012, 3}},   {21, {true, 3, 3, 6, 1013, 1}},
        {22, {true, 2, 2, 7, 1011, 0}},   {23, {true, 0, 3, 4, 1010, -1}},
        {24, {true, 1, 4, 4, 1012, -3}},  {25, {true, 4, 3, 4, 1013, -5}},
        {26, {true, 0, 0, 4, 1014, -7}},  {27, {true, 5, 7, 10, 999, -8}},
        {28, {true, 4, 8, 10, 1000, -9}}, {29, {true, 2, 3, 4, 998, -14}},
        {30, {false, 0, 0, 0, 0, 0}},     {31, {false, 0, 0, 0, 0, 0}},
        {32, {true, 15, 1, 0, 1028, -20}}, {33, {true, 2, 2, 1, 1024, -11}},
        {34, {true, 1, 4, 0, 1026, -10}}, {35, {true, 0, 0, 0, 0, 0}},
        {36, {true, 0, 0, 0, 0, 0}},      {37, {true, 1, 3, 1, 1020, 5}},
        {38, {true, 0, 4, 2, 1019, 6}},   {39, {true, 2, 5, 3, 1018, 8}},
        {40, {true, 14, 3, 2, 1017, 22}}, {41, {true, 12, 4, 1, 1013, 26}},
        {42, {true, 0, 2, 1, 1025, 0}},   {43, {true, 2, 3, 10, 1023, 5}},
        {44, {true, 1, 5, 1, 1021, 3}},   {45, {true, 0, 4, 1, 1018, 9}},
        {46, {true, 13, 3, 2, 1015, 16}}, {47, {true, 14, 2, 2, 0, 14}},
        {48, {true, 12, 3, 2, 1013, 20}}, {49, {true, 11, 3, 10, 1012, 23}},
        {50, {false, 0, 0, 0, 0, 0}},     {51, {true, 4, 2, 8, 1007, 30}},
        {52, {true, 11, 4, 1, 1015, 25}}, {53, {true, 4, 9, 10, 0, -17}},
    };
    // clang-format on
    for (const auto& [station, row] : rows)
        EXPECT_EQ(stationValues(b.stations[static_cast<std::size_t>(station)]), stationValues(row))
            << "station " << station;
    EXPECT_EQ(b.stationRecords, 51);
    EXPECT_EQ(b.date, "2026年10月5日正午");
    EXPECT_EQ(b.unplaced,
              (std::vector<std::string>{"地点表にない地点: セベロクリリスク",
                                        "地点表にない地点: バスコ", "地点表にない地点: 南鳥島",
                                        "等圧線 北緯45度 西経175度（地図の範囲の外）"}));
}

// The same stations as a dictated transcript (one long line, UTF-8 and Shift-JIS) and in the
// older tabular layout read as the manuscript does.
TEST(BroadcastText, TheSameStationsReadAlikeInEachForm)
{
    const auto stations = [](const Broadcast& b) {
        std::string out = std::to_string(b.stationRecords) + "|";
        for (const BroadcastStation& s : b.stations)
            for (const float v : stationValues(s))
                out += numberWord(v) + ",";
        for (const std::string& entry : b.unplaced)
            if (entry.starts_with("地点表"))
                out += "|" + entry;
        return out;
    };
    const std::string expected = stations(read(readFixture("broadcast/day1_12.txt")));
    const std::string transcript = readFixture("broadcast/transcript_full.txt");
    EXPECT_EQ(stations(read(transcript)), expected);
    EXPECT_EQ(stations(read(sjis(transcript))), expected);
    EXPECT_EQ(stations(read(readFixture("broadcast/tabular_full.txt"))), expected);
}

// Everything read, as one text, for comparing two readings.
std::string everything(const Broadcast& b)
{
    std::string out = b.date + "|" + std::to_string(b.stationRecords) + "|";
    for (const BroadcastStation& s : b.stations)
        for (const float v : stationValues(s))
            out += numberWord(v) + ",";
    for (const BroadcastShip& s : b.ships)
        out += "|" + numberWord(s.latitude) + "," + numberWord(s.longitude) + "," +
               numberWord(s.direction) + "," + numberWord(s.force) + "," + numberWord(s.weather) +
               "," + numberWord(s.pressure);
    out += "|" + fisheryRows(b);
    for (const BroadcastFishery& f : b.fishery)
        out += numberWord(f.latitude) + "," + numberWord(f.longitude) + ";";
    for (const auto& [word, count] : b.mappedWords)
        out += "|" + word + " " + std::to_string(count);
    for (const std::string& entry : b.unplaced)
        out += "|" + entry;
    return out;
}

// Ship blocks over one, two and three lines; fronts from the centre and from the end of the
// occluded front; a tropical low; an isobar point west of the date line; the forecast circle
// and the fog area give no rows.
TEST(BroadcastText, ReadsShipsAndFisheryOfEveryShape)
{
    const Broadcast b = read(readFixture("broadcast/day1_12.txt"));
    std::string ships;
    for (const BroadcastShip& s : b.ships)
        ships += numberWord(s.latitude) + "," + numberWord(s.longitude) + " " +
                 numberWord(s.direction) + " " + numberWord(s.force) + " " + numberWord(s.weather) +
                 " " + numberWord(s.pressure) + "; ";
    EXPECT_EQ(ships, "32,134 12 5 3 1002; 39.5,135 2 4 2 1015; 38,143 6 6 9 999; "
                     "28.25,140.75 0 0 10 0; ");
    EXPECT_EQ(fisheryRows(b), "低気圧 42,138 990; 閉塞前線 42,138 0; 閉塞前線 43,142 0; "
                              "温暖前線 43,142 0; 温暖前線 41,147 0; 寒冷前線 43,142 0; "
                              "寒冷前線 37,141 0; 寒冷前線 33,135 0; 台風 24,131 950; "
                              "低気圧 18,145 1002; 高気圧 45,120 1024; 停滞前線 30,122 0; "
                              "停滞前線 31,130 0; 等圧線 50,140 1012; 等圧線 48,150 1012; "
                              "等圧線 46,160 1012; ");
    // The same blocks without the line announcing them.
    const std::string text = readFixture("broadcast/day1_12.txt");
    const std::string announce = sjis("次に、本日正午の船舶の報告をお知らせします\r\n");
    const Broadcast unannounced = read(text.substr(0, text.find(announce)) +
                                       text.substr(text.find(announce) + announce.size()));
    EXPECT_EQ(everything(unannounced), everything(b));
    EXPECT_FLOAT_EQ(b.fishery[8].latitude, 24.5f);
    EXPECT_FLOAT_EQ(b.fishery[8].longitude, 131.25f);
    EXPECT_EQ(b.mappedWords.count("熱帯低気圧 → 低気圧"), 1u);
}

// The lines of a text (Shift-JIS or UTF-8, CR LF or LF), as UTF-8.
std::vector<std::string> utf8Lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : broadcast::toUtf8(broadcast::decodeText(bytes))) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

// The text with every line cut after `width` characters, and the fishery prose run together
// first and then cut, as the manuscript wraps it (anywhere, even inside a word or a number).
std::string wrapped(const std::string& bytes, int width)
{
    std::vector<std::string> lines;
    bool prose = false;
    for (const std::string& line : utf8Lines(bytes)) {
        if (prose && !lines.empty())
            lines.back() += line;
        else
            lines.push_back(line);
        prose = prose || line.starts_with("つづいて漁業気象です。");
    }
    std::string out;
    for (const std::string& line : lines) {
        int count = 0;
        for (const char c : line) {
            const bool lead = (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
            if (lead && count++ == width) {
                out += "\r\n";
                count = 1;
            }
            out += c;
        }
        out += "\r\n";
    }
    return sjis(out);
}

// Wrapping a text at any width reads the same: stations, ships, fishery and the report.
TEST(BroadcastText, WrappingAtAnyWidthReadsTheSame)
{
    for (const char* fixture :
         {"day0_12.txt", "day1_12.txt", "tabular.txt", "tabular_full.txt", "transcript_sjis.txt",
          "transcript_labels.txt", "transcript_full.txt"}) {
        const std::string text = readFixture(std::string("broadcast/") + fixture);
        const std::string expected = everything(read(text));
        for (int width = 16; width <= 60; ++width) {
            const std::string got = everything(read(wrapped(text, width)));
            const auto [at, _] = std::mismatch(got.begin(), got.end(), expected.begin());
            const std::size_t from =
                static_cast<std::size_t>(std::max<std::ptrdiff_t>(at - got.begin() - 20, 0));
            EXPECT_EQ(got, expected)
                << fixture << " at width " << width << ", from: " << got.substr(from, 80);
        }
    }
}

// The full-width digit d, UTF-8.
std::string fullWidthDigit(int d)
{
    return broadcast::toUtf8(broadcast::Text(1, U'０' + static_cast<char32_t>(d)));
}

std::string replaced(std::string text,
                     const std::vector<std::pair<std::string, std::string>>& pairs)
{
    for (const auto& [from, to] : pairs)
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

// Line ends, a closing Ctrl-Z, a byte-order mark, the encoding, the kind of blanks and the
// width of the digits do not change what is read.
TEST(BroadcastText, LineEndsMarksAndEncodingsReadTheSame)
{
    const std::string sjisText = readFixture("broadcast/day1_12.txt");
    const std::string utf8 = platform::sjisToUtf8(sjisText);
    std::string lf = sjisText;
    std::erase(lf, '\r');
    std::string cr = lf;
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    std::string utf8Lf = utf8;
    std::erase(utf8Lf, '\r');
    const std::string expected = everything(read(sjisText));
    std::vector<std::pair<std::string, std::string>> halfWidth{{"－", "-"}};
    for (int d = 0; d < 10; ++d)
        halfWidth.emplace_back(fullWidthDigit(d), std::to_string(d));
    const std::string halfBlanks = replaced(utf8, {{"　", " "}});
    const std::string tabs = replaced(utf8, {{"　", "\t"}});
    const std::string blankLines = replaced(utf8, {{"\r\n", " \r\n\r\n"}});
    // clang-format off
    const std::pair<const char*, std::string> variants[] = {
        {"LF", lf},
        {"CR", cr},
        {"Ctrl-Z", sjisText + "\x1A"},
        {"CR LF Ctrl-Z", sjisText + "\r\n\x1A"},
        {"UTF-8", utf8},
        {"UTF-8 LF", utf8Lf},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8},
        {"UTF-8 with BOM and Ctrl-Z", "\xEF\xBB\xBF" + utf8Lf + "\x1A"},
        {"half-width blanks", halfBlanks},
        {"tabs", tabs},
        {"blank lines and trailing blanks", blankLines},
        {"half-width digits", replaced(utf8, halfWidth)},
    };
    // clang-format on
    for (const auto& [what, bytes] : variants)
        EXPECT_EQ(everything(read(bytes)), expected) << what;
}

struct SpokenCase {
    const char* text; // UTF-8
    int station;
    BroadcastStation row;
};

// Transcripts as listeners and phones write them, and lines of the older tabular layout.
TEST(BroadcastText, ReadsStationsAsTheyAreSpokenOrTabled)
{
    // clang-format off
    const SpokenCase cases[] = {
        {"石垣島では、北東の風、風力4、天気曇り、気圧、1016ヘクトパスカル、気温21度。", Ishigaki, {true, 14, 4, 2, 1016, 21}},
        {"那覇では、北北東の風、風力3、快晴、15ヘクトパスカル、22度。", Naha, {true, 15, 3, 0, 1015, 22}},
        {"浦河では、西北西の風、風力9、雪強し、1000ヘクトパスカル、マイナス2度。", Urakawa, {true, 3, 9, 4, 1000, -2}},
        {"根室では、西の風、風力5、曇り、997ヘクトパスカル、氷点下4度。", Nemuro, {true, 4, 5, 2, 997, -4}},
        {"ウラジオストクは入電がありません。", Vladivostok, {true, 0, 0, 0, 0, 0}},
        {"ウラジオストクは、入電ありません。", Vladivostok, {true, 0, 0, 0, 0, 0}},
        {"長春では、風向・風力不明、快晴、22ヘクトパスカル、マイナス15度。", Changchun, {true, 0, 0, 0, 1022, -15}},
        {"富士山では、西の風、風力8、天気不明、気圧不明、マイナス17度。", Fuji, {true, 4, 8, 10, 0, -17}},
        {"那覇では、静穏、晴れ、15ヘクトパスカル、22度。", Naha, {true, 0, 0, 1, 1015, 22}},
        {"那覇では北北東の風 風力3 晴れ 15ヘクトパスカル 22度", Naha, {true, 15, 3, 1, 1015, 22}},
        {"那覇では、北北東の風、風力3、晴れ、15hPa、22℃。", Naha, {true, 15, 3, 1, 1015, 22}},
        {"那覇では、北北東の風、風力三、晴れ、十五ヘクトパスカル、二十二度。", Naha, {true, 15, 3, 1, 1015, 22}},
        {"石垣島では、北東の風、風力四、天気曇り、気圧、千十六ヘクトパスカル、気温二十一度。", Ishigaki, {true, 14, 4, 2, 1016, 21}},
        {"根室では、西の風、風力五、曇り、九百九十七ヘクトパスカル、マイナス四度。", Nemuro, {true, 4, 5, 2, 997, -4}},
        {"那覇では、北北東の風、風力１０、雨強し、９９６ヘクトパスカル、２２度。", Naha, {true, 15, 10, 3, 996, 22}},
        {"那覇では、風向不明、風力3、晴れ、15ヘクトパスカル、22度。", Naha, {true, 0, 3, 1, 1015, 22}},
        {"那覇では、風向不明、風力不明、晴れ、15ヘクトパスカル、22度。", Naha, {true, 0, 0, 1, 1015, 22}},
        {"那覇、北北東の風、風力3、晴れ、15ヘクトパスカル、22度。", Naha, {true, 15, 3, 1, 1015, 22}},
        {"那覇は入電していません。", Naha, {true, 0, 0, 0, 0, 0}},
        {"那　覇　　風向不明　風力　３　晴れ　１５ｈＰａ　２２度", Naha, {true, 0, 3, 1, 1015, 22}},
        {"那　覇　　静穏　風力　０　晴れ　１５ｈＰａ　２２度", Naha, {true, 0, 0, 1, 1015, 22}},
        {"石垣島では北北東の風、風力1で天気はくもり、気圧1018mb、気温18℃", Ishigaki, {true, 15, 1, 2, 1018, 18}},
        {"那覇では北の風、風力3、天気はれ気圧1013mb、気温20度", Naha, {true, 0, 3, 1, 1013, 20}},
        {"石垣島では、北東の風、風力4、天気曇り、気圧、1,016ヘクトパスカル、気温21度。", Ishigaki, {true, 14, 4, 2, 1016, 21}},
        {"那 覇 北北東 風力 3 晴れ 15mb 22度", Naha, {true, 15, 3, 1, 1015, 22}},
        {"秋 田 北北西 風力 3 にわか雪 21mb ー2度", Akita, {true, 1, 3, 4, 1021, -2}},
        {"ｳﾗｼﾞｵ 北 風力 2 晴れ 30mb ー15度", Vladivostok, {true, 0, 2, 1, 1030, -15}},
        {"根 室 西 風力 5 くもり 997mb -4度", Nemuro, {true, 4, 5, 2, 997, -4}},
    };
    // clang-format on
    for (const SpokenCase& c : cases) {
        for (const std::string& bytes : {std::string(c.text), sjis(c.text)}) {
            const Broadcast b = read(bytes);
            EXPECT_EQ(stationValues(b.stations[static_cast<std::size_t>(c.station)]),
                      stationValues(c.row))
                << c.text;
            EXPECT_EQ(b.stationRecords, 1) << c.text;
            EXPECT_TRUE(b.unplaced.empty()) << c.text << ": " << b.unplaced.front();
        }
    }
    // Several stations said to have sent nothing in one sentence.
    const Broadcast b =
        read(std::string("ポロナイスク・ウラジオストク・ソウルは、いずれも入電ありません。"
                         "那覇では、北北東の風、風力3、晴れ、15ヘクトパスカル、22度。"));
    for (const int station : {Poronaisk, Vladivostok, Seoul})
        EXPECT_EQ(stationValues(b.stations[static_cast<std::size_t>(station)]),
                  stationValues({true, 0, 0, 0, 0, 0}))
            << station;
    EXPECT_EQ(b.stations[Naha].pressure, 1015);
    EXPECT_TRUE(b.unplaced.empty()) << b.unplaced.front();
}

TEST(BroadcastLoad, ReplacesTheRowsAndReportsWhatWasRead)
{
    ProgramState s = startedState();
    test::addShip(s, 30, 130, 1, 2, 3, 1001);
    s.KiatuGrid(0, 0) = 5;
    std::string report;
    ASSERT_TRUE(loadBroadcastText(s, readFixture("broadcast/day0_12.txt"), report));
    EXPECT_EQ(s.SenpakuSuu, 2);
    EXPECT_EQ(s.shipList.count(), 2);
    EXPECT_EQ(s.GyogyouSuu, 13);
    EXPECT_EQ(s.fisheryList.count(), 13);
    EXPECT_EQ(s.TenkiData(Naha, 4), 1015);
    EXPECT_EQ(s.KiatuGrid(0, 0), 0);
    EXPECT_EQ(s.stationList.item(Naha), stationListLine(s, Naha));
    const std::string text = platform::sjisToUtf8(report);
    for (const char* part :
         {"気象庁の放送原稿（2026年12月19日正午）", "各地の天気: 15 地点", "船舶の報告: 2 件",
          "漁業気象: 13 行", "にわか雨 → 雨 (1)", "煙霧 → 不明 (1)", "地点表にない地点: 広島"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

// その２ alone replaces the ships and the fishery and leaves the stations; a transcript of the
// stations leaves the ships.
TEST(BroadcastLoad, APartOfTheBroadcastReplacesOnlyItsPart)
{
    ProgramState s = startedState();
    s.TenkiData(Naha, 4) = 1009;
    test::addShip(s, 30, 130, 1, 2, 3, 1001);
    std::string report;
    ASSERT_TRUE(loadBroadcastText(s, readFixture("broadcast/sono2.txt"), report));
    EXPECT_EQ(s.TenkiData(Naha, 4), 1009);
    EXPECT_EQ(s.SenpakuSuu, 2);
    EXPECT_EQ(s.SenpakuIti(0, 1), 38);

    ASSERT_TRUE(loadBroadcastText(s, readFixture("broadcast/transcript_utf8.txt"), report));
    EXPECT_EQ(s.TenkiData(Naha, 4), 1015);
    EXPECT_EQ(s.TenkiData(Urakawa, 4), 0);
    EXPECT_EQ(s.SenpakuSuu, 2);
    EXPECT_EQ(s.GyogyouSuu, 13);

    // その１ of another day, alone: its stations, the ships and fishery of before.
    const std::string day1 = readFixture("broadcast/day1_12.txt");
    const std::string sono1 = day1.substr(0, day1.find(sjis("漁業気象通報放送原稿　その２")));
    ASSERT_TRUE(loadBroadcastText(s, sono1, report));
    EXPECT_EQ(s.TenkiData(Naha, 4), 1009);
    EXPECT_EQ(s.TenkiData(Urakawa, 4), 1014);
    EXPECT_EQ(s.SenpakuSuu, 2);
    EXPECT_EQ(s.SenpakuIti(0, 1), 38);
    EXPECT_EQ(s.GyogyouSuu, 13);
}

TEST(BroadcastLoad, RefusesOtherTextAndChangesNothing)
{
    const ProgramState started = startedState();
    const std::string texts[] = {
        readFixture("broadcast/not_a_broadcast.txt"),
        observationFileText(started),
        "",
        std::string("\x00\x01\xFF\xFE\x80", 5),
        sjis("北西の風が強く、気温は平年より２度高くなっています。\r\n"),
    };
    for (const std::string& text : texts) {
        test::expectLoadOutcome(started, text,
                                "気象通報の原稿や書き取りとして読めるところがありません。",
                                [](ProgramState& s, const std::string& bytes) {
                                    std::string report;
                                    return loadBroadcastText(s, bytes, report);
                                });
        ProgramState untouched = started;
        std::string report;
        EXPECT_FALSE(loadIfBroadcast(untouched, text, report)) << test::visible(text);
    }
}

// The rows a broadcast loads, saved as an observation file and loaded again.
ProgramState throughObservationFile(const std::string& broadcast)
{
    ProgramState s = startedState();
    std::string report;
    EXPECT_TRUE(loadBroadcastText(s, broadcast, report));
    EXPECT_TRUE(prepareObservationSave(s));
    ProgramState again = startedState();
    EXPECT_TRUE(loadObservationText(again, observationFileText(s)));
    return again;
}

TEST(BroadcastCheck, ARoundTripThroughTheObservationFileAgreesWithTheBroadcast)
{
    for (const char* fixture :
         {"day0_12.txt", "day1_12.txt", "sono2.txt", "tabular.txt", "tabular_full.txt",
          "transcript_full.txt", "transcript_utf8.txt", "transcript_sjis.txt",
          "transcript_utf16.txt", "transcript_labels.txt"}) {
        const std::string broadcast = readFixture(std::string("broadcast/") + fixture);
        BroadcastCheck check;
        ASSERT_TRUE(checkBroadcastText(throughObservationFile(broadcast), broadcast, check));
        EXPECT_TRUE(check.lines.empty()) << fixture << ": " << check.lines.front();
        EXPECT_EQ(platform::sjisToUtf8(broadcastCheckText(check, 16)),
                  "放送原稿とすべて一致しています。");
    }
    // Read wrapped at one width, checked against the text wrapped at another.
    const std::string day1 = readFixture("broadcast/day1_12.txt");
    for (int width = 16; width <= 60; width += 11) {
        BroadcastCheck check;
        ASSERT_TRUE(checkBroadcastText(throughObservationFile(wrapped(day1, width)),
                                       wrapped(day1, 76 - width), check));
        EXPECT_TRUE(check.lines.empty()) << width << ": " << check.lines.front();
    }
}

struct Typo {
    std::function<void(ProgramState&)> change;
    const char* line;
    std::vector<int> stations;
};

// One typed value changed gives one line naming the entry and both values.
TEST(BroadcastCheck, FindsEachTypoOnOneLine)
{
    const std::string broadcast = readFixture("broadcast/day0_12.txt");
    const Typo typos[] = {
        {[](ProgramState& s) { s.TenkiData(Naha, 4) = 1016; },
         "那覇: 気圧 放送 1015 / 入力 1016",
         {Naha}},
        {[](ProgramState& s) { s.TenkiData(Nemuro, 5) = 4; },
         "根室: 気温 放送 -4 / 入力 4",
         {Nemuro}},
        {[](ProgramState& s) { s.TenkiData(Ishigaki, 1) = 12; },
         "石垣島: 風向 放送 北東 / 入力 東",
         {Ishigaki}},
        {[](ProgramState& s) { s.TenkiData(Seoul, 2) = 3; },
         "ソウル: 風力 放送 0 / 入力 3",
         {Seoul}},
        {[](ProgramState& s) { s.SenpakuData(0, 3) = 4; },
         "船舶 北緯38度 東経143度: 天気 放送 雨 / 入力 雪",
         {}},
        {[](ProgramState& s) { s.GyogyouData(0, 4) = 986; },
         "低気圧 北緯44度 東経151度: 気圧 放送 968 / 入力 986",
         {}},
        {[](ProgramState& s) { s.fisheryList.remove(s.fisheryList.count() - 1); },
         "等圧線 北緯34度 東経135度: 放送にあり、入力にない",
         {}},
    };
    for (const Typo& typo : typos) {
        ProgramState s = throughObservationFile(broadcast);
        typo.change(s);
        BroadcastCheck check;
        ASSERT_TRUE(checkBroadcastText(s, broadcast, check));
        EXPECT_EQ(check.lines, std::vector<std::string>{typo.line}) << typo.line;
        EXPECT_EQ(check.stations, typo.stations) << typo.line;
    }
}

} // namespace
} // namespace nimro10
