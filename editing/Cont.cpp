// The sequence form: isobar files collected in a list and shown one after another, each on a
// freshly cleared map with its isobars and centre marks.
#include "editing/Cont.h"

#include "data/isobar_file.h"
#include "editing/sequence_list.h"
#include "platform/dosfs/PathText.h"
#include "platform/text/Sjis.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"

#include <chrono>
#include <optional>
#include <type_traits>
#include <variant>

namespace nimro10 {

using platform::sjis;
namespace ui = platform::ui;

namespace {

// How long each map stays on the screen before the next one is drawn, unless the user moves
// on with a key or a mouse button.
constexpr std::chrono::milliseconds MapHold{1000};

// Whether an event asks to move on to the next map: any key, any text, a mouse press.
bool movesOn(const platform::Event& event)
{
    return std::visit(
        [](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, platform::QuitEvent>)
                return false;
            else if constexpr (std::is_same_v<T, platform::MouseEvent>)
                return e.kind == platform::MouseEvent::Kind::Press;
            else
                return true;
        },
        event);
}

// The text a key press sends after its key event, when it sends one: the space bar types a
// blank (with Ctrl or Alt held no text comes).
std::optional<std::string> textAfterKey(const platform::Event& event)
{
    const auto* key = std::get_if<platform::KeyEvent>(&event);
    if (!key || key->key != platform::Key::Space ||
        (key->modifiers & (platform::ModCtrl | platform::ModAlt)))
        return std::nullopt;
    return std::string(" ");
}

} // namespace

struct Cont::Impl {
    Impl(ProgramState& state, platform::Machine& machine, ui::EventLoop& loop,
         platform::dialogs::Prompts& prompts, platform::dosfs::FileSystem& fs, Analysis& analysis,
         MapDrawing& map)
        : s(state), m(machine), m_loop(loop), m_prompts(prompts), m_fs(fs), m_analysis(analysis),
          m_map(map), form(loop, "Cont", sjis("等圧線連続表示"), ui::Rect{8, 46, 17, 34})
    {
        build();
    }

    void build();
    void addButton(const char* name, ui::Rect bounds, const char* caption, int tab,
                   void (Impl::*handler)());
    ui::ListBox& files() const { return form.listBox("lstFiles"); }

    void cmdLoad_Click();
    void cmdDelete_Click();
    void cmdHyouzi_Click();
    void cmdEnd_Click();

    bool showFile(const std::string& path);
    void hold();

    ProgramState& s;
    platform::Machine& m;
    ui::EventLoop& m_loop;
    platform::dialogs::Prompts& m_prompts;
    platform::dosfs::FileSystem& m_fs;
    Analysis& m_analysis;
    MapDrawing& m_map;
    ui::Form form;
    // The text still to come from the key press that ended the last hold: it belongs to that
    // press and must not end the next hold as well.
    std::optional<std::string> m_textOfLastKey;
};

void Cont::Impl::build()
{
    form.add<ui::Label>("Label1", ui::Rect{0, 0, 1, 31}, sjis("「追加」でファイルを選んでから"));
    form.add<ui::Label>("Label2", ui::Rect{1, 0, 1, 31}, sjis("表示をクリックすると連続で等圧"));
    form.add<ui::Label>("Label3", ui::Rect{2, 0, 1, 31}, sjis("線を表示します。"));
    // A path wider than the list shows its end: its folder and its file name.
    form.add<ui::ListBox>("lstFiles", ui::Rect{3, 0, 12, 20}, 0)
        .setLongItems(ui::LongItems::ShowEnd);
    addButton("cmdLoad", {3, 20, 3, 12}, "追　加", 1, &Impl::cmdLoad_Click);
    addButton("cmdDelete", {6, 20, 3, 12}, "削　除", 2, &Impl::cmdDelete_Click);
    addButton("cmdHyouzi", {9, 20, 3, 12}, "表　示", 4, &Impl::cmdHyouzi_Click);
    addButton("cmdEnd", {12, 20, 3, 12}, "もどる", 3, &Impl::cmdEnd_Click);
}

void Cont::Impl::addButton(const char* name, ui::Rect bounds, const char* caption, int tab,
                           void (Impl::*handler)())
{
    auto& button = form.add<ui::CommandButton>(name, bounds, sjis(caption), tab);
    button.onClick = [this, handler] { (this->*handler)(); };
}

void Cont::Impl::cmdLoad_Click()
{
    for (;;) {
        // Each dialog starts with an empty name, as every file command's does; the dialog
        // itself opens in the folder of the last choice.
        std::string fileName;
        std::string directory;
        std::int16_t cancel = 0;
        m_prompts.FileOpen(fileName, directory, "*.cnt", sjis("等圧線ファイル読み込み"), 0, 7, 0,
                           cancel);
        if (cancel == -1)
            return;
        addSequenceEntry(files().list(), platform::dosfs::joinPath(directory, fileName));
    }
}

void Cont::Impl::cmdDelete_Click()
{
    removeSequenceEntry(files().list());
}

// Each readable file in turn replaces the grid and the centre and front entries and is drawn
// on a cleared map; a map stays on the screen for a moment before the next one replaces it. A
// file that cannot be read is named in a message and left out. The last file's data stay.
void Cont::Impl::cmdHyouzi_Click()
{
    const std::vector<std::string> paths = files().list().items();
    if (paths.empty())
        return;
    m_loop.hideAll();
    // The forms come back however the display ends, also when the program is to end.
    struct ShowAgain {
        ui::EventLoop& loop;
        ~ShowAgain() { loop.showAll(); }
    } showAgain{m_loop};
    m_map.GamenCls();
    s.SenpakuSuu = 0;
    bool anyShown = false;
    m_textOfLastKey.reset();
    for (const std::string& path : paths) {
        if (anyShown)
            hold();
        anyShown = showFile(path) || anyShown;
    }
}

// Reads one file and draws its map; false (after a message naming the file) when it cannot be
// read, in which case the data stay as they were.
bool Cont::Impl::showFile(const std::string& path)
{
    // The station count is set before the reading, not after it: the entries are placed from
    // index TenkiSuu + SenpakuSuu on and the marks are stamped from there, so after an
    // observation file with fewer stations the first map would otherwise lose its marks.
    s.TenkiSuu = 54;
    const platform::dosfs::Status read = loadIsobarFile(s, m_fs, path);
    if (!read) {
        // The path on one row (a deep folder would otherwise push the reason out of the box).
        std::string text = platform::dosfs::shortenedPath(path, 76) + "\r\n";
        if (!read.message.empty())
            text += read.message + "\r\n";
        text += sjis("このファイルはとばします。");
        m_prompts.messageBox(text, ui::Buttons::Ok, sjis("注　意"));
        return false;
    }
    m_map.GamenCls();
    m_map.TizuHyouzi();
    m_analysis.TouatuSenByouga(s.TouatuKankaku, s.TouatuHosei);
    m.present();
    return true;
}

// Keeps the map on the screen for MapHold, or until a key or a mouse press. Closing the window
// asks, as everywhere, whether to end the program: yes ends the display with every loop (the
// loop's QuitRequested passes through), no goes on holding the map. A back end that has no
// event to give (the headless one never sleeps) ends the hold at once.
void Cont::Impl::hold()
{
    platform::Backend* backend = m.backend();
    if (!backend)
        return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + MapHold;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return;
        const std::optional<platform::Event> event = backend->waitEventFor(left);
        if (!event)
            return;
        if (const auto* quit = std::get_if<platform::QuitEvent>(&*event)) {
            m_textOfLastKey.reset();
            m_loop.closeRequested(*quit);
            continue;
        }
        // One user action ends one hold: the text of the key that ended the previous hold
        // (and the release of a press, which never ends one) is passed over.
        const auto* text = std::get_if<platform::TextEvent>(&*event);
        const bool textOfLastKey = text && m_textOfLastKey && text->sjis == *m_textOfLastKey;
        m_textOfLastKey.reset();
        if (textOfLastKey)
            continue;
        if (movesOn(*event)) {
            m_textOfLastKey = textAfterKey(*event);
            return;
        }
    }
}

void Cont::Impl::cmdEnd_Click()
{
    form.hide();
}

Cont::Cont(ProgramState& state, platform::Machine& machine, platform::ui::EventLoop& loop,
           platform::dialogs::Prompts& prompts, platform::dosfs::FileSystem& fs, Analysis& analysis,
           MapDrawing& map)
    : m_impl(std::make_unique<Impl>(state, machine, loop, prompts, fs, analysis, map))
{
}

Cont::~Cont() = default;

platform::ui::Form& Cont::form()
{
    return m_impl->form;
}

} // namespace nimro10
