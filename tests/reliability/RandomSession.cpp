#include "tests/reliability/RandomSession.h"

#include "platform/text/Sjis.h"
#include "platform/text/TextDump.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "shell/menu_tree.h"
#include "tests/reliability/ReliabilityRig.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <sstream>
#include <type_traits>

namespace reliability {

namespace {

using platform::Event;
using platform::Key;
using platform::KeyEvent;
using platform::MouseEvent;
using platform::sjis;

constexpr std::size_t RecentEvents = 16;

const std::array<Key, 27> Keys = {
    Key::Return, Key::Escape,   Key::Tab,  Key::Tab,  Key::Backspace, Key::Delete, Key::Insert,
    Key::Space,  Key::Up,       Key::Down, Key::Left, Key::Right,     Key::Home,   Key::End,
    Key::PageUp, Key::PageDown, Key::Grph, Key::F1,   Key::F2,        Key::F3,     Key::F4,
    Key::F5,     Key::F6,       Key::F7,   Key::F8,   Key::F9,        Key::F12,
};

// Typed texts: numbers as the entry fields see them, letters, kanji and punctuation.
const std::array<const char*, 24> Texts = {
    "0", "1", "5", "9", "12", "34", "135", "1013", "-5",   "-40",    "12.5", "99999",
    "a", "Z", "x", ",", ".",  "-",  " ",   "晴れ", "北東", "低気圧", "東京", "寒冷前線",
};

// Names typed into the file dialogs, or given as their answers: samples, new names, names
// without or with several dots, a leading dot, folders and patterns.
const std::array<const char*, 18> FileNames = {
    "WINTER.DAT", "SPRING.DAT", "summer.dat", "NEW.DAT",
    "MAP.CNT",    "A.CNT",      "HIMA.B1",    "PIC.B1",
    "PIC",        ".ABC",       "A.B.C",      "*.cnt",
    "..",         "DATA",       "/",          "長い名前のファイル.DAT",
    "X",          "",
};

const std::array<const char*, 10> Samples = {
    "WINTER.DAT", "SPRING.DAT", "SUMMER.DAT", "HIMA.B1",  "HIMA.R1",
    "HIMA.G1",    "HIMA.E1",    "HIMA.RGB",   "FORG.001", "FPN.MSG",
};

KeyEvent key(Key k, std::uint8_t modifiers = platform::ModNone)
{
    return KeyEvent{k, 0, modifiers};
}

// The keys that choose a menu entry: GRPH opens the bar on the first menu with nothing
// highlighted, Right moves along the bar, Down highlights the next entry, Return chooses or
// opens a submenu on its first entry.
std::vector<KeyEvent> menuKeys(int top, int down, int sub)
{
    std::vector<KeyEvent> keys{key(Key::Grph)};
    keys.insert(keys.end(), static_cast<std::size_t>(top), key(Key::Right));
    keys.insert(keys.end(), static_cast<std::size_t>(down), key(Key::Down));
    keys.push_back(key(Key::Return));
    if (sub > 0) {
        keys.insert(keys.end(), static_cast<std::size_t>(sub - 1), key(Key::Down));
        keys.push_back(key(Key::Return));
    }
    return keys;
}

bool isParent(const std::vector<nimro10::MenuRow>& rows, std::size_t i)
{
    return i + 1 < rows.size() && rows[i + 1].level > rows[i].level;
}

// Every command of the main menu but the exit, as the keys that choose it.
std::vector<std::vector<KeyEvent>> menuCommands()
{
    const std::vector<nimro10::MenuRow>& rows = nimro10::mainMenuRows();
    std::vector<std::vector<KeyEvent>> commands;
    int top = -1, down = 0, sub = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const nimro10::MenuRow& row = rows[i];
        if (row.level == 1) {
            ++top;
            down = 0;
        } else if (row.caption && row.level == 2) {
            ++down;
            sub = 0;
        } else if (row.caption) {
            ++sub;
        }
        if (!row.caption || isParent(rows, i) || std::string(row.control) == "entEnd2")
            continue;
        commands.push_back(menuKeys(top, row.level >= 2 ? down : 0, row.level == 3 ? sub : 0));
    }
    return commands;
}

std::string keyName(const KeyEvent& k)
{
    std::ostringstream out;
    out << "key " << static_cast<int>(k.key);
    if (k.key == Key::Character)
        out << " '" << k.character << "'";
    if (k.modifiers)
        out << " mod " << static_cast<int>(k.modifiers);
    return out.str();
}

// Names as the file dialogs return them: the folder up to the last "/", then the name.
void splitPath(const std::string& path, std::string& directory, std::string& name)
{
    const std::size_t slash = path.rfind('/');
    directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when the path ends in the extension of a dialog pattern ("*.Dat"), case-blind.
bool matchesPattern(const std::string& path, std::string_view pattern)
{
    const std::string_view ext = pattern.substr(std::min(pattern.size(), std::size_t{1}));
    if (path.size() < ext.size())
        return false;
    for (std::size_t i = 0; i < ext.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(path[path.size() - ext.size() + i])) !=
            std::toupper(static_cast<unsigned char>(ext[i])))
            return false;
    return true;
}

// Keeps a count of file dialogs drawn by the forms engine while one is open, also when the
// events run out inside it.
struct OpenDialog {
    explicit OpenDialog(int& count) : open(count) { ++open; }
    ~OpenDialog() { --open; }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;
    int& open;
};

} // namespace

std::string describe(const Event& event)
{
    return std::visit(
        [](const auto& e) -> std::string {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, KeyEvent>)
                return keyName(e);
            else if constexpr (std::is_same_v<T, platform::TextEvent>)
                return "text \"" + platform::sjisToUtf8(e.sjis) + "\"";
            else if constexpr (std::is_same_v<T, MouseEvent>)
                return "mouse " + std::to_string(static_cast<int>(e.kind)) + " button " +
                       std::to_string(static_cast<int>(e.button)) + " at " +
                       std::to_string(e.x_px) + "," + std::to_string(e.y_px);
            else
                return "close window";
        },
        event);
}

RandomInput::RandomInput(std::uint32_t seed) : m_random(seed), m_menuCommands(menuCommands()) {}

Event RandomInput::next(bool inFileDialog, const std::vector<Point>& controls)
{
    if (m_queued.empty()) {
        const int roll = std::uniform_int_distribution<int>(0, 999)(m_random);
        if (inFileDialog && roll < 400)
            queueTyping(true);
        else if (inFileDialog && roll < 550)
            m_queued.push_back(key(Key::Escape));
        else if (roll < 120)
            queueMenuCommand();
        else if (roll < 170)
            queueDrag();
        else if (roll < 200)
            queueTyping(false);
        else if (roll < 330 && !controls.empty())
            queueClick(controls[std::uniform_int_distribution<std::size_t>(0, controls.size() -
                                                                                  1)(m_random)],
                       std::uniform_int_distribution<int>(0, 5)(m_random) == 0
                           ? platform::MouseButton::Right
                           : platform::MouseButton::Left);
        else
            return single();
    }
    Event event = m_queued.front();
    m_queued.pop_front();
    return event;
}

void RandomInput::queueMenuCommand()
{
    const auto& keys = m_menuCommands[std::uniform_int_distribution<std::size_t>(
        0, m_menuCommands.size() - 1)(m_random)];
    m_queued.insert(m_queued.end(), keys.begin(), keys.end());
}

void RandomInput::queueDrag()
{
    std::uniform_int_distribution<int> x(0, 639), y(0, 399);
    const auto button = std::uniform_int_distribution<int>(0, 3)(m_random) == 0
                            ? platform::MouseButton::Right
                            : platform::MouseButton::Left;
    m_queued.push_back(MouseEvent{MouseEvent::Kind::Press, button, x(m_random), y(m_random)});
    const int moves = std::uniform_int_distribution<int>(1, 6)(m_random);
    for (int i = 0; i < moves; ++i)
        m_queued.push_back(MouseEvent{MouseEvent::Kind::Motion, button, x(m_random), y(m_random)});
    m_queued.push_back(MouseEvent{MouseEvent::Kind::Release, button, x(m_random), y(m_random)});
}

// One click, or now and then a user hammering the same control (an enter button pressed until
// the table is full).
void RandomInput::queueClick(Point at, platform::MouseButton button)
{
    const int clicks = std::uniform_int_distribution<int>(0, 19)(m_random) == 0
                           ? std::uniform_int_distribution<int>(10, 60)(m_random)
                           : 1;
    const int x = std::clamp(at.x_px, 0, platform::PlaneWidth - 1);
    const int y = std::clamp(at.y_px, 0, platform::PlaneHeight - 1);
    for (int i = 0; i < clicks; ++i) {
        m_queued.push_back(MouseEvent{MouseEvent::Kind::Press, button, x, y});
        m_queued.push_back(MouseEvent{MouseEvent::Kind::Release, button, x, y});
    }
}

void RandomInput::queueTyping(bool fileName)
{
    std::string text;
    if (fileName) {
        text = FileNames[std::uniform_int_distribution<std::size_t>(0, FileNames.size() -
                                                                           1)(m_random)];
    } else {
        const int words = std::uniform_int_distribution<int>(1, 3)(m_random);
        for (int i = 0; i < words; ++i)
            text +=
                Texts[std::uniform_int_distribution<std::size_t>(0, Texts.size() - 1)(m_random)];
    }
    m_queued.push_back(platform::TextEvent{sjis(text.c_str())});
    m_queued.push_back(
        key(std::uniform_int_distribution<int>(0, 1)(m_random) ? Key::Return : Key::Tab));
}

Event RandomInput::single()
{
    const int roll = std::uniform_int_distribution<int>(0, 999)(m_random);
    if (roll < 1)
        return platform::QuitEvent{};
    if (roll < 450) {
        KeyEvent k =
            key(Keys[std::uniform_int_distribution<std::size_t>(0, Keys.size() - 1)(m_random)]);
        if (k.key == Key::Tab && std::uniform_int_distribution<int>(0, 1)(m_random))
            k.modifiers = platform::ModShift;
        if (roll < 20)
            k = KeyEvent{Key::Character,
                         static_cast<char>(std::uniform_int_distribution<int>('a', 'z')(m_random)),
                         platform::ModCtrl};
        return k;
    }
    if (roll < 650) {
        const char* text =
            Texts[std::uniform_int_distribution<std::size_t>(0, Texts.size() - 1)(m_random)];
        return platform::TextEvent{sjis(text)};
    }
    const int pick = std::uniform_int_distribution<int>(0, 19)(m_random);
    const auto button = pick < 14   ? platform::MouseButton::Left
                        : pick < 19 ? platform::MouseButton::Right
                                    : platform::MouseButton::Middle;
    const MouseEvent press{MouseEvent::Kind::Press, button,
                           std::uniform_int_distribution<int>(0, 639)(m_random),
                           std::uniform_int_distribution<int>(0, 399)(m_random)};
    MouseEvent release = press;
    release.kind = MouseEvent::Kind::Release;
    m_queued.push_back(release);
    return press;
}

RandomSession::RandomSession(std::uint32_t seed, int events)
    : m_seed(seed), m_budget(events), m_input(seed)
{
    for (const char* name : Samples)
        m_disk.addFile(name, sampleBytes(name));
    m_disk.addFile("DATA/WINTER.DAT", sampleBytes("WINTER.DAT"));
    m_folders.homeFolder = "DATA";
    m_disk.addDirectory("STATE");
}

RandomSession::~RandomSession() = default;

void RandomSession::startProgram()
{
    m_engine.reset();
    m_app.reset();
    nimro10::ApplicationSetup setup;
    setup.backend = this;
    setup.fileSystem = &m_disk;
    setup.prompts = this;
    setup.introduction = nimro10::Introduction::Show;
    // The recovery copy is kept on the same failing disk, and offered at every restart.
    setup.stateFolder = "STATE";
    m_app = std::make_unique<nimro10::Application>(std::move(setup));
    m_engine = std::make_unique<platform::dialogs::EnginePrompts>(m_app->loop(), m_disk, m_folders);
    countCommands();
}

std::vector<RandomInput::Point> RandomSession::controlCentres() const
{
    std::vector<RandomInput::Point> centres;
    const platform::ui::Form* form = m_app->loop().activeForm();
    if (!form)
        return centres;
    const platform::ui::Rect client = form->client();
    for (const platform::ui::Control* control : form->tabOrder()) {
        const platform::ui::Rect b = control->bounds();
        centres.push_back({(client.column + b.column + b.width / 2) * platform::CellWidth_px + 4,
                           (client.row + b.row + b.height / 2) * platform::CellHeight_px + 8});
    }
    return centres;
}

// Every menu command is counted on its way to its handler, so that the figures show what the
// session ran.
void RandomSession::countCommands()
{
    platform::ui::Menu& menu = m_app->mainWindow().form().menu();
    for (const nimro10::MenuRow& row : nimro10::mainMenuRows()) {
        platform::ui::MenuItem* item = row.caption ? menu.find(row.control) : nullptr;
        if (!item || !item->onClick)
            continue;
        item->onClick = [this, name = std::string(row.control), original = item->onClick] {
            ++m_report.commands[name];
            original();
        };
    }
}

SessionReport RandomSession::run()
{
    while (m_report.fault.empty() && m_report.events < m_budget) {
        if (m_app)
            ++m_report.restarts;
        startProgram();
        try {
            m_app->run();
        } catch (const platform::ui::LoopEnded&) {
            // The events ran out inside a box, or the window was closed inside a command.
        }
    }
    if (m_report.fault.empty())
        m_report.fault = boundsFault();
    m_engine.reset();
    m_app.reset();
    return m_report;
}

void RandomSession::present(const platform::GraphicsPlane& graphics,
                            const platform::TextPlane& text)
{
    // Real pixels now and then; composing every frame would only slow the session down.
    if (++m_presents % 64 == 0)
        m_pixels.present(graphics, text);
    // A handler that throws is caught by the event loop and reported in a box titled エラー.
    static const std::string errorTitle = sjis("エラー");
    for (int row = 0; row < platform::TextRows; ++row) {
        std::string line;
        for (int column = 0; column < platform::TextColumns; ++column)
            line += static_cast<char>(text.cell(row, column).byte);
        if (line.find(errorTitle) != std::string::npos) {
            noteFault("a command failed with an error box:\n" + platform::dumpText(text));
            return;
        }
    }
}

std::optional<Event> RandomSession::waitEvent()
{
    if (m_report.fault.empty())
        if (const std::string fault = boundsFault(); !fault.empty())
            noteFault(fault);
    if (!m_report.fault.empty() || m_report.events >= m_budget)
        return std::nullopt;
    changeDiskFaults();
    const Event event = m_input.next(m_fileDialogs > 0, controlCentres());
    ++m_report.events;
    ++m_progress;
    {
        std::ostringstream line;
        line << "#" << m_report.events << " " << describe(event);
        const std::lock_guard lock(m_recentMutex);
        m_recent.push_back(line.str());
        if (m_recent.size() > RecentEvents)
            m_recent.pop_front();
    }
    return event;
}

std::optional<Event> RandomSession::waitEventFor(std::chrono::milliseconds)
{
    return waitEvent();
}

std::string RandomSession::recentEvents() const
{
    const std::lock_guard lock(m_recentMutex);
    std::string text;
    for (const std::string& line : m_recent)
        text += line + "\n";
    return text;
}

void RandomSession::noteFault(const std::string& what)
{
    if (!m_report.fault.empty())
        return;
    m_report.fault = "seed " + std::to_string(m_seed) + ", after event " +
                     std::to_string(m_report.events) + ": " + what + "\nlast events:\n" +
                     recentEvents();
}

std::string RandomSession::boundsFault() const
{
    if (!m_app)
        return {};
    const nimro10::ProgramState& s = m_app->state();
    struct Bound {
        const char* name;
        long value;
        long high;
    };
    const long rows = s.TenkiSuu + 1 + s.shipList.count() + s.fisheryList.count();
    const Bound bounds[] = {
        {"TenkiSuu", s.TenkiSuu, nimro10::MaxRows},
        {"SenpakuSuu", s.SenpakuSuu, nimro10::MaxRows},
        {"GyogyouSuu", s.GyogyouSuu, nimro10::MaxRows},
        {"TitenLast", s.TitenLast, nimro10::MergedListSize - 1},
        {"station list lines", s.stationList.count(), nimro10::MaxRows},
        {"ship list lines", s.shipList.count(), nimro10::MaxRows},
        {"fishery list lines", s.fisheryList.count(), nimro10::MaxRows},
        {"stations + placeholder + ship and fishery lines", rows, nimro10::MergedListSize},
    };
    for (const Bound& b : bounds)
        if (b.value < 0 || b.value > b.high)
            return std::string(b.name) + " = " + std::to_string(b.value) + " lies outside 0.." +
                   std::to_string(b.high);
    return {};
}

// Now and then the disk changes its mind: it refuses writes at one step, fills up, turns
// read-only, loses a file before it is read, or becomes sound again.
void RandomSession::changeDiskFaults()
{
    std::mt19937& random = m_input.random();
    if (std::uniform_int_distribution<int>(0, 399)(random) != 0)
        return;
    const std::vector<std::string> files = m_disk.filePaths();
    const int change = std::uniform_int_distribution<int>(0, 7)(random);
    m_report.diskFaults += change <= 3;
    switch (change) {
    case 0:
        m_disk.setReadOnly(true);
        break;
    case 1:
        m_disk.failSaveAt(static_cast<platform::dosfs::MemoryFileSystem::SaveStep>(
            std::uniform_int_distribution<int>(0, 2)(random)));
        break;
    case 2:
        m_disk.setFreeSpace(std::uniform_int_distribution<std::size_t>(0, 100000)(random));
        break;
    case 3:
        if (!files.empty())
            m_disk.vanishOnNextRead(
                files[std::uniform_int_distribution<std::size_t>(0, files.size() - 1)(random)]);
        break;
    default:
        m_disk.setReadOnly(false);
        m_disk.clearSaveFault();
        m_disk.setFreeSpace(std::nullopt);
        break;
    }
}

platform::ui::Answer RandomSession::messageBox(std::string_view text, platform::ui::Buttons buttons,
                                               std::string_view title)
{
    return m_engine->messageBox(text, buttons, title);
}

std::string RandomSession::inputBox(std::string_view prompt, std::string_view title,
                                    std::string_view defaultAnswer)
{
    return m_engine->inputBox(prompt, title, defaultAnswer);
}

// Half the file dialogs are answered at once (cancelled, a file the dialog would list, any
// file on the disk, or a typed name that may not exist); each such answer counts as one event.
bool RandomSession::answerAtOnce(std::string_view pattern, std::string& fileName,
                                 std::string& directory, std::int16_t& cancel)
{
    std::mt19937& random = m_input.random();
    if (m_report.events >= m_budget || std::uniform_int_distribution<int>(0, 1)(random) == 0)
        return false;
    ++m_report.events;
    ++m_progress;
    const int kind = std::uniform_int_distribution<int>(0, 9)(random);
    const std::vector<std::string> files = m_disk.filePaths();
    if (kind < 3) {
        cancel = -1;
        return true;
    }
    std::vector<std::string> listed;
    for (const std::string& file : files)
        if (matchesPattern(file, pattern))
            listed.push_back(file);
    const std::vector<std::string>& offered = kind < 6 && !listed.empty() ? listed : files;
    if (kind < 8 && !offered.empty()) {
        splitPath(
            offered[std::uniform_int_distribution<std::size_t>(0, offered.size() - 1)(random)],
            directory, fileName);
    } else {
        const std::array<const char*, 3> folders = {"", "DATA", "NOFOLDER"};
        directory = folders[std::uniform_int_distribution<std::size_t>(0, 2)(random)];
        fileName = sjis(
            FileNames[std::uniform_int_distribution<std::size_t>(0, FileNames.size() - 1)(random)]);
    }
    cancel = 0;
    return true;
}

void RandomSession::FileOpen(std::string& fileName, std::string& directory,
                             std::string_view pattern, std::string_view title, int foreground,
                             int background, int flags, std::int16_t& cancel)
{
    if (answerAtOnce(pattern, fileName, directory, cancel))
        return;
    OpenDialog open(m_fileDialogs);
    m_engine->FileOpen(fileName, directory, pattern, title, foreground, background, flags, cancel);
}

void RandomSession::FileSave(std::string& fileName, std::string& directory,
                             std::string_view pattern, std::string_view title, int foreground,
                             int background, int flags, std::int16_t& cancel)
{
    if (answerAtOnce(pattern, fileName, directory, cancel))
        return;
    OpenDialog open(m_fileDialogs);
    m_engine->FileSave(fileName, directory, pattern, title, foreground, background, flags, cancel);
}

} // namespace reliability
