#include "DataTestSupport.h"
#include "MemoryFiles.h"
#include "data/observation_file.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace nimro10 {
namespace {

using platform::sjis;
using test::visible;

// A state with values in every section, a calm station and an unknown weather.
ProgramState filledState()
{
    ProgramState s = test::startedState();
    auto& t = s.TenkiData;
    t(0, 1) = 14, t(0, 2) = 3, t(0, 3) = 1, t(0, 4) = 1012, t(0, 5) = 25;
    t(1, 1) = 9, t(1, 2) = 0, t(1, 3) = 3, t(1, 4) = 1008, t(1, 5) = -2;
    t(2, 1) = 2, t(2, 2) = 4, t(2, 3) = 11, t(2, 4) = 1010, t(2, 5) = 12.5f;
    for (int i = 0; i < 3; ++i)
        s.stationList.replace(i, stationListLine(s, i));
    test::addShip(s, 34, 135, 6, 5, 3, 1008);
    test::addShip(s, 41, 150, 0, 0, 0, 0);
    test::addFishery(s, "低気圧", 40, 145, 996);
    test::addFishery(s, "温暖前線", 39, 147, 0);
    return s;
}

TEST(ObservationFile, SaveRightAfterStartUpMatchesTheFixture)
{
    ProgramState s = test::startedState();
    test::MemoryFiles fs;
    ASSERT_TRUE(saveObservationFile(s, fs, "A:\\START.DAT"));
    EXPECT_EQ(visible(fs.files["A:\\START.DAT"]), visible(test::readFixture("startup.DAT")));
}

TEST(ObservationFile, LoadThenSaveGivesTheSameBytes)
{
    ProgramState original = filledState();
    ASSERT_TRUE(prepareObservationSave(original));
    const std::string saved = observationFileText(original);

    ProgramState loaded = test::startedState();
    loaded.KiatuGrid(0, 0) = 101300;
    ASSERT_TRUE(loadObservationText(loaded, saved));
    ASSERT_TRUE(prepareObservationSave(loaded));
    EXPECT_EQ(visible(observationFileText(loaded)), visible(saved));

    // What the load changes: a calm row reads direction 0, 不明 reads 10, and the grid is
    // marked as not computed.
    EXPECT_EQ(loaded.TenkiData(1, 1), 0);
    EXPECT_EQ(loaded.TenkiData(3, 3), 10);
    EXPECT_EQ(loaded.TenkiData(2, 3), 11);
    EXPECT_EQ(loaded.TitenLast, 54);
    EXPECT_EQ(loaded.KiatuGrid(0, 0), 0);
    EXPECT_EQ(loaded.shipList.count(), 2);
    EXPECT_EQ(loaded.shipList.item(0), shipListLine(original, 0));
    EXPECT_EQ(loaded.SenpakuData(1, 3), 10);
    EXPECT_EQ(loaded.fisheryList.item(1), sjis("  39  147      温暖前線"));
    EXPECT_EQ(loaded.shipList.selected(), -1);
    EXPECT_EQ(loaded.stationList.selected(), 0);
}

TEST(ObservationFile, ShortStationSectionLeavesLaterStationsAlone)
{
    ProgramState s = filledState();
    const std::string file = sjis("各地の天気, 1 \r\nh\r\n石垣島,北,2,雨,1000,5\r\n\r\n"
                                  "船舶の報告, 0 \r\nh\r\n\r\n漁業気象, 0 \r\nh\r\n");
    const std::string line1 = s.stationList.item(1);
    ASSERT_TRUE(loadObservationText(s, file));
    EXPECT_EQ(s.TenkiSuu, 1);
    EXPECT_EQ(s.TenkiData(0, 3), 3);
    EXPECT_EQ(s.stationList.item(1), line1);
    EXPECT_EQ(s.TenkiData(1, 4), 1008);
    EXPECT_EQ(s.stationList.count(), 54);
    EXPECT_EQ(s.shipList.count(), 0);
    EXPECT_EQ(s.SenpakuData(0, 4), 0);
}

TEST(ObservationFile, MalformedFileChangesNothing)
{
    ProgramState good = filledState();
    ASSERT_TRUE(prepareObservationSave(good));
    const std::string valid = observationFileText(good);
    const std::string tail = sjis("\r\n船舶の報告, 0 \r\nh\r\n\r\n漁業気象, 0 \r\nh\r\n");
    auto stations = [](int n) {
        std::string out = sjis("各地の天気,") + std::to_string(n) + "\r\nh\r\n";
        for (int i = 0; i < n; ++i)
            out += "A,,0,,0,0\r\n";
        return out;
    };
    std::string ships = stations(54) + sjis("\r\n船舶の報告, 20 \r\nh\r\n");
    for (int i = 0; i < 20; ++i)
        ships += "30,130,,0,,0\r\n";
    std::string merged = ships + sjis("\r\n漁業気象, 27 \r\nh\r\n");
    for (int i = 0; i < 27; ++i)
        merged += "A,30,130,0\r\n";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string endsInStations = valid.substr(0, valid.find("\r\n", 300) + 2);
    const std::string endsInFishery = valid.substr(0, valid.size() - 10);
    const std::string countAbove = stations(0).replace(11, 1, "102") + tail;
    const std::string countNegative = stations(0).replace(11, 1, "-1") + tail;
    const std::string forceNoNumber = stations(1).replace(17, 9, "A,,x3,,0,0") + tail;
    const std::string nulBytes = std::string(4, '\0') + valid;
    const std::string halfCharacter = valid.substr(0, 1);
    const Case cases[] = {
        {"file ends inside the stations", endsInStations},
        {"file ends inside the fishery section", endsInFishery},
        {"empty file", ""},
        {"station count above 101", countAbove},
        {"negative count", countNegative},
        {"merged list beyond 101 entries", merged},
        {"force that is no number", forceNoNumber},
        {"NUL bytes", nulBytes},
        {"broken two-byte character", halfCharacter},
    };
    for (const Case& c : cases) {
        ProgramState s = filledState();
        s.KiatuGrid(0, 0) = 101300;
        const ProgramState before = s;
        const Status st = loadObservationText(s, c.bytes);
        EXPECT_FALSE(st.ok) << c.what;
        EXPECT_FALSE(st.message.empty()) << c.what;
        EXPECT_TRUE(sameData(s, before)) << c.what;
    }
}

// A file of one station (line 3), one ship (line 7) and one fishery row (line 11).
std::string oneOfEach(const std::string& station, const std::string& ship,
                      const std::string& fishery)
{
    return sjis("各地の天気,1\r\nh\r\n") + station + sjis("\r\n\r\n船舶の報告, 1 \r\nh\r\n") +
           ship + sjis("\r\n\r\n漁業気象, 1 \r\nh\r\n") + fishery + "\r\n";
}

// A value no entry form could give (or no single-precision value can hold) is refused where
// it is read, naming its line, so that the program never draws it or writes it back as "inf".
TEST(ObservationFile, ValueNoFormCouldGiveIsRefusedNamingItsLine)
{
    const std::string station = "A,,3,,1013,20";
    const std::string ship = "30,130,,3,,1008";
    const std::string fishery = "A,40,145,996";
    const std::string huge(40, '9');
    struct Case {
        std::string bytes;
        const char* message; // UTF-8; nullptr: the file loads
    };
    const Case cases[] = {
        {oneOfEach("A,,3,," + huge + ",20", ship, fishery), "3行目の気圧が正しくありません。"},
        {oneOfEach("A,,3,,9999,20", ship, fishery), "3行目の気圧が正しくありません。"},
        {oneOfEach("A,,3,,850,20", ship, fishery), "3行目の気圧が正しくありません。"},
        {oneOfEach("A,,99,,1013,20", ship, fishery), "3行目の風力が正しくありません。"},
        {oneOfEach("A,,3,,1013," + huge, ship, fishery), "3行目の気温が正しくありません。"},
        {oneOfEach("A,,3,,1013,-41", ship, fishery), "3行目の気温が正しくありません。"},
        {oneOfEach(station, "70,130,,3,,1008", fishery), "7行目の北緯が正しくありません。"},
        {oneOfEach(station, "30,99,,3,,1008", fishery), "7行目の東経が正しくありません。"},
        {oneOfEach(station, "30,130,,3,,1101", fishery), "7行目の気圧が正しくありません。"},
        {oneOfEach(station, ship, "A,40,170,996"), "11行目の東経が正しくありません。"},
        {oneOfEach(station, ship, "A,40,145,500"), "11行目の気圧が正しくありません。"},
        {oneOfEach("A,,3,,1e3,20", ship, fishery), "3行目に数値でないデータがあります。"},
        {oneOfEach("A,,3,,1013,nan", ship, fishery), "3行目に数値でないデータがあります。"},
        {oneOfEach(station, "0x10,130,,3,,1008", fishery), "7行目に数値でないデータがあります。"},
        {oneOfEach(station, ship, "A,40,145,inf"), "11行目に数値でないデータがあります。"},
        {sjis("各地の天気,-1\r\nh\r\n"), "1行目のデータの数が正しくありません。"},
        {oneOfEach("A,,12,,0,40.5", "14,168,,0,,0", "A,60,100,0"), nullptr},
        {oneOfEach("A,,0,,900,-40.5", "60,100,,12,,1100", "A,14,168,1100"), nullptr},
    };
    for (const Case& c : cases)
        test::expectLoadOutcome(test::startedState(), c.bytes, c.message, loadObservationText);
}

// Only a file with the three section titles, in order, and at most the 54 stations of the
// table is an observation file; anything else is refused and changes nothing.
TEST(ObservationFile, SectionTitlesAndStationCountAreChecked)
{
    const std::string startup = test::readFixture("startup.DAT");
    // The first station line (line 3), with its line end, written twice.
    const std::size_t line3 = startup.find("\r\n", startup.find("\r\n") + 2) + 2;
    const std::string stationLine = startup.substr(line3, startup.find("\r\n", line3) + 2 - line3);
    std::string fiftyFive = startup;
    fiftyFive.replace(fiftyFive.find("54"), 2, "55");
    fiftyFive.insert(line3, stationLine);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message; // UTF-8
    };
    auto swapped = [&](const char* from, const char* to) {
        std::string bytes = startup;
        bytes.replace(bytes.find(sjis(from)), sjis(from).size(), sjis(to));
        return bytes;
    };
    const Case cases[] = {
        {"55 stations", fiftyFive, "各地の天気が５４地点より多くなっています。"},
        {"no station title", swapped("各地の天気", "地点"),
         "気象観測データのファイルではありません。"},
        {"ship title missing", swapped("船舶の報告", "船"),
         "気象観測データのファイルではありません。"},
        {"fishery title missing", swapped("漁業気象", "漁業"),
         "気象観測データのファイルではありません。"},
        {"an isobar file", std::string(26, '1') + "\r\n",
         "気象観測データのファイルではありません。"},
    };
    for (const Case& c : cases) {
        ProgramState s = filledState();
        const ProgramState before = s;
        const Status st = loadObservationText(s, c.bytes);
        EXPECT_EQ(platform::sjisToUtf8(st.message), c.message) << c.what;
        EXPECT_TRUE(sameData(s, before)) << c.what;
    }
}

TEST(ObservationFile, UnreadableFileChangesNothing)
{
    ProgramState s = filledState();
    const ProgramState before = s;
    test::MemoryFiles fs;
    fs.failReads = true;
    EXPECT_FALSE(loadObservationFile(s, fs, "A:\\X.DAT"));
    EXPECT_TRUE(sameData(s, before));
}

TEST(ObservationFile, FailedSaveLeavesTheOldFile)
{
    ProgramState s = filledState();
    test::MemoryFiles fs;
    fs.files["A:\\X.DAT"] = "old";
    fs.failWrites = true;
    EXPECT_FALSE(saveObservationFile(s, fs, "A:\\X.DAT"));
    EXPECT_EQ(fs.files["A:\\X.DAT"], "old");
}

// The writer never writes a value the loader would refuse: a value too large for its text is
// not saved, and the old file stays.
TEST(ObservationFile, ValueTooLargeToWriteIsNotSaved)
{
    for (int column : {2, 4, 5}) {
        ProgramState s = test::startedState();
        s.TenkiData(3, column) = std::numeric_limits<SINGLE>::infinity();
        test::MemoryFiles fs;
        fs.files["A:\\X.DAT"] = "old";
        const Status st = saveObservationFile(s, fs, "A:\\X.DAT");
        EXPECT_FALSE(st) << column;
        EXPECT_FALSE(st.message.empty());
        EXPECT_EQ(fs.files["A:\\X.DAT"], "old");
    }
}

TEST(ObservationFile, SaveClearsNegativesButKeepsTemperatures)
{
    ProgramState s = test::startedState();
    s.TenkiData(0, 2) = -3;
    s.TenkiData(0, 4) = -1;
    s.TenkiData(0, 5) = -7;
    test::addShip(s, 34, 135, -1, 2, -1, 1000);
    test::addFishery(s, "高気圧", 40, 120, -5);
    s.SenpakuSuu = 9; // stale: the save counts the lists
    ASSERT_TRUE(prepareObservationSave(s));
    EXPECT_EQ(s.SenpakuSuu, 1);
    EXPECT_EQ(s.TenkiData(0, 2), 0);
    EXPECT_EQ(s.TenkiData(0, 4), 0);
    EXPECT_EQ(s.TenkiData(0, 5), -7);
    EXPECT_EQ(s.SenpakuData(0, 1), 0);
    EXPECT_EQ(s.SenpakuData(0, 3), 0);
    EXPECT_EQ(s.GyogyouData(0, 4), 0);
}

TEST(ObservationFile, ExtensionIsForcedOrTheSaveStops)
{
    struct Case {
        const char* name;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"ABC.TXT", "ABC.DAT"},
        {"ABC", "ABC.DAT"},
        {".ABC", std::nullopt},
        {"A.B.C", "A.B.DAT"}, // only the last extension is replaced
        {"WINTER.2024.DAT", "WINTER.2024.DAT"},
        {"WINTER.2024", "WINTER.DAT"}, // ".2024" is its last extension
        {"A.", "A.DAT"},
        {"winter.dat", "winter.dat"}, // the extension, in the case typed
        {".A.DAT", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixExtension(c.name, ".DAT"), c.expected) << c.name;
}

std::string sampleBytes(const char* name)
{
    std::ifstream in(std::string(NIMRO_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The merged-list limit is the file's: rows in memory that the load replaces do not count.
TEST(ObservationFile, LimitIsCheckedAgainstTheFilesOwnCounts)
{
    ProgramState s = test::startedState();
    for (int i = 0; i < 40; ++i)
        test::addFishery(s, "低気圧", 40, 145, 996);
    const Status st = loadObservationText(s, sampleBytes("SPRING.DAT"));
    ASSERT_TRUE(st) << platform::sjisToUtf8(st.message);
    EXPECT_LE(s.TenkiSuu + 1 + s.SenpakuSuu + s.GyogyouSuu, MergedListSize);
    EXPECT_EQ(s.fisheryList.count(), s.GyogyouSuu);
}

TEST(ObservationFile, SampleFilesLoadAndSaveBackUnchanged)
{
    for (const char* name : {"WINTER.DAT", "SUMMER.DAT", "SPRING.DAT"}) {
        const std::string bytes = sampleBytes(name);
        ProgramState s = test::startedState();
        ASSERT_TRUE(loadObservationText(s, bytes)) << name;
        EXPECT_EQ(s.TenkiSuu, 54) << name;
        EXPECT_GT(s.SenpakuSuu, 5) << name;
        EXPECT_GT(s.GyogyouSuu, 10) << name;
        ASSERT_TRUE(prepareObservationSave(s));
        EXPECT_EQ(observationFileText(s), bytes) << name;
    }
}

// A file cut right after its last comma would load its last value as 0 (the last isobar
// point's 1012 hPa): an empty last field with no line end is a cut file. A file that only
// lacks its last line end is whole.
TEST(ObservationFile, AFileCutRightAfterACommaIsRefusedNamingTheLine)
{
    const std::string winter = sampleBytes("WINTER.DAT");
    const std::string lastLine = winter.substr(winter.rfind("\r\n", winter.size() - 3) + 2);
    ASSERT_EQ(lastLine, sjis("等圧線  ,  38 , 140 , 1012\r\n"));
    const std::string beforeLastLine = winter.substr(0, winter.size() - lastLine.size());
    struct Case {
        const char* what;
        std::string bytes;
        const char* message; // UTF-8; nullptr: the file loads
    };
    const Case cases[] = {
        {"cut after the last comma", winter.substr(0, winter.rfind(',') + 1),
         "85行目の途中でファイルが終わっています。"},
        {"cut after the last comma, Ctrl-Z", winter.substr(0, winter.rfind(',') + 1) + "\x1A",
         "85行目の途中でファイルが終わっています。"},
        {"cut after the first comma of the last line",
         beforeLastLine + lastLine.substr(0, lastLine.find(',') + 1),
         "85行目の途中でファイルが終わっています。"},
        {"no line end after the last line", winter.substr(0, winter.size() - 2), nullptr},
        {"a last field left empty before the line end",
         winter.substr(0, winter.rfind(',') + 1) + "\r\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::expectLoadOutcome(test::startedState(), c.bytes, c.message, loadObservationText);
    }
}

// A UTF-8 copy of a file is the same text: it loads as the Shift-JIS file does, and is saved
// in Shift-JIS again.
TEST(ObservationFile, AUtf8CopyLoadsAsTheSameTextAndSavesInShiftJis)
{
    for (const char* name : {"WINTER.DAT", "SUMMER.DAT", "SPRING.DAT"}) {
        const std::string bytes = sampleBytes(name);
        for (const auto& [what, copy] : test::utf8Copies(bytes)) {
            ProgramState s = test::startedState();
            const Status st = loadObservationText(s, copy);
            ASSERT_TRUE(st) << name << ", " << what << ": " << platform::sjisToUtf8(st.message);
            ASSERT_TRUE(prepareObservationSave(s));
            EXPECT_EQ(observationFileText(s), bytes) << name << ", " << what;
        }
    }
}

// What cannot be read as text says what is wrong with it, and changes nothing.
TEST(ObservationFile, AFileInAnotherEncodingSaysWhatIsWrong)
{
    const std::string utf8 = platform::sjisToUtf8(sampleBytes("WINTER.DAT"));
    std::string emoji = utf8;
    emoji.insert(emoji.find("\r\n", emoji.find("\r\n") + 2) + 2, "\xF0\x9F\x98\x80");
    std::string broken = "\xEF\xBB\xBF" + utf8;
    broken.insert(broken.find("\r\n") + 2, "\xC0");
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("abc\r\n"))
        utf16 += std::string{c, '\0'};
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"UTF-8 with a character Shift-JIS lacks", emoji,
         "UTF-8のファイルの3行目に、シフトJISにない文字があります。"},
        {"marked UTF-8 with a byte that is no UTF-8", broken,
         "UTF-8のファイルの2行目に、UTF-8でないバイトがあります。"},
        {"UTF-16", utf16, "UTF-16のファイルは読めません（シフトJISかUTF-8で保存して下さい）。"},
        {"UTF-8 of control bytes", "\xEF\xBB\xBF\x01\x02", "テキストファイルではありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::expectLoadOutcome(filledState(), c.bytes, c.message, loadObservationText);
    }
}

} // namespace
} // namespace nimro10
