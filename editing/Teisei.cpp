// The correction form. Node (gx, gy) of the pressure grid lies at map pixel (16 gx, 16 gy);
// pressures are hundredths of hPa. A press on text cell (X, Y) of the map area picks node
// (X / 2 to the nearest, halves to even; Y + 1): the node at the lower edge of the clicked row.
#include "editing/Teisei.h"

#include "editing/isobar_interval.h"
#include "platform/graphics/Painter.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Sjis.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"

#include <utility>

namespace nimro10 {

using platform::sjis;
namespace ui = platform::ui;

namespace {

constexpr int MapColumns = 50; // presses right of this column belong to the control panel
constexpr LONG RightStep = 200;
constexpr LONG OtherStep = 50;
constexpr std::uint8_t CorrectionColour = 14;

const char* const CrLf = "\r\n";

std::string helpText()
{
    const char* const lines[] = {
        "気圧？　　　：地図上の気圧を調べます。調べたいところでクリック。",
        "気圧＋　　　：気圧を増やしたいところでクリック。右が＋２、左が+0.5hPa",
        "気圧－　　　：気圧を減らしたいところでクリック。右が－２、左が-0.5hPa",
        "",
        "間隔　　　　：等圧線を何ｈＰａごとに描くかを設定します。",
        "",
        "データの平均：気圧データを平均してから、等圧線を描きます。",
        "等圧線を描く：画面全体の等圧線を描きなおします。",
        "等圧線の保存：等圧線のデータを保存します。",
        "",
        "もどる　　　：等圧線の修正、保存を終わります。",
    };
    std::string text;
    for (const char* line : lines)
        text += sjis(line) + CrLf;
    return text;
}

} // namespace

struct Teisei::Impl {
    Impl(ProgramState& state, platform::Machine& machine, ui::EventLoop& loop,
         platform::dialogs::Prompts& prompts, Analysis& analysis, MapDrawing& map,
         FileCommands& files)
        : s(state), m(machine), m_loop(loop), m_prompts(prompts), m_analysis(analysis), m_map(map),
          m_files(files),
          form(loop, "Teisei", "", ui::Rect{0, 0, platform::TextRows, platform::TextColumns},
               ui::Border::None, 0)
    {
        build();
    }

    void build();
    void addButton(const char* name, ui::Rect bounds, const char* caption, int tab,
                   void (Impl::*handler)());
    void setStatus(std::string sjisText) { form.textBox("Text1").setText(std::move(sjisText)); }

    void Form_Load();
    void Form_MouseDown(const ui::FormMouse& press);
    void cmdKiatu_Click();
    void cmdPlus_Click();
    void cmdMinus_Click();
    void cmdKankaku_Click();
    void cmdHeikin_Click();
    void cmdDLine_Click();
    void cmdSave_Click();
    void cmdEnd_Click();
    void cmdHelp_Click();

    void redrawAll();
    void changeNode(LONG gx, LONG gy, LONG change);
    void SyuuseiByouga(LONG gx, LONG gy);

    ProgramState& s;
    platform::Machine& m;
    ui::EventLoop& m_loop;
    platform::dialogs::Prompts& m_prompts;
    Analysis& m_analysis;
    MapDrawing& m_map;
    FileCommands& m_files;
    std::function<void()> onCorrected;
    ui::Form form;
};

void Teisei::Impl::build()
{
    form.add<ui::Label>("Label1", ui::Rect{0, 58, 1, 20}, sjis("    等圧線の修正"));
    form.add<ui::TextBox>("Text1", ui::Rect{1, 58, 5, 20}, "", 7, ui::TextLines::Multi);
    addButton("cmdPlus", {6, 58, 3, 10}, "気圧　＋", 4, &Impl::cmdPlus_Click);
    addButton("cmdMinus", {6, 68, 3, 10}, "気圧　－", 3, &Impl::cmdMinus_Click);
    addButton("cmdKiatu", {9, 58, 3, 8}, "気圧？", 9, &Impl::cmdKiatu_Click);
    addButton("cmdKankaku", {9, 66, 3, 6}, "間隔", 10, &Impl::cmdKankaku_Click);
    addButton("cmdHelp", {9, 72, 3, 6}, "説明", 8, &Impl::cmdHelp_Click);
    addButton("cmdHeikin", {12, 58, 3, 20}, "データの平均", 0, &Impl::cmdHeikin_Click);
    addButton("cmdDLine", {15, 58, 3, 20}, "等圧線を描く", 1, &Impl::cmdDLine_Click);
    addButton("cmdSave", {18, 58, 3, 20}, "等圧線の保存", 5, &Impl::cmdSave_Click);
    addButton("cmdEnd", {21, 58, 3, 20}, "もどる", 2, &Impl::cmdEnd_Click);
    form.onLoad = [this] { Form_Load(); };
    form.onMouseDown = [this](const ui::FormMouse& press) { Form_MouseDown(press); };
}

void Teisei::Impl::addButton(const char* name, ui::Rect bounds, const char* caption, int tab,
                             void (Impl::*handler)())
{
    auto& button = form.add<ui::CommandButton>(name, bounds, sjis(caption), tab);
    button.onClick = [this, handler] { (this->*handler)(); };
}

void Teisei::Impl::Form_Load()
{
    setStatus(sjis("ボタンをクリック") + CrLf + sjis("して下さい。") + CrLf);
}

void Teisei::Impl::Form_MouseDown(const ui::FormMouse& press)
{
    if (press.column < 0 || press.column > MapColumns)
        return;
    const LONG gx = platform::nearestLong(press.column / 2.0);
    const LONG gy = static_cast<LONG>(press.row) + 1;
    // Only the nodes the grid uses can be picked; a press below the last node row picks none.
    if (gx < 0 || gx > s.GridMaxX || gy < 0 || gy > s.GridMaxY)
        return;
    const double hpa = static_cast<double>(s.KiatuGrid(gx, gy)) / s.KiatuScale;
    setStatus(platform::numberText(static_cast<float>(hpa)));
    const LONG step = press.button == platform::MouseButton::Right ? RightStep : OtherStep;
    if (s.WorkText == "+")
        changeNode(gx, gy, step);
    else if (s.WorkText == "-")
        changeNode(gx, gy, -step);
}

// The node moves by `change`; a change that would carry it past the range of a LONG stops at
// the range's end instead of wrapping round.
void Teisei::Impl::changeNode(LONG gx, LONG gy, LONG change)
{
    LONG& node = s.KiatuGrid(gx, gy);
    node = platform::saturate<LONG>(static_cast<std::int64_t>(node) + change);
    SyuuseiByouga(gx, gy);
    if (onCorrected)
        onCorrected();
}

// Erases the four cells that share node (gx, gy) and traces them again in yellow. Only the
// cells the full drawing traces (1..GridMax - 2 in each direction) are touched; the erase takes
// the map outline in those cells with it.
void Teisei::Impl::SyuuseiByouga(LONG gx, LONG gy)
{
    s.TouatuHosei = 3;
    for (LONG r = gy - 1; r <= gy; ++r) {
        for (LONG c = gx - 1; c <= gx; ++c) {
            if (!(0 < r && r < s.GridMaxY - 1 && 0 < c && c < s.GridMaxX - 1))
                continue;
            const double x = static_cast<double>(c * s.GridStepX);
            const double y = static_cast<double>(r * s.GridStepY);
            platform::fillBox(m.graphics, x, y, x + s.GridStepX, y + s.GridStepY, 0);
            m_analysis.traceCell(c, r, s.TouatuKankaku, s.TouatuHosei, CorrectionColour);
        }
    }
}

void Teisei::Impl::cmdKiatu_Click()
{
    s.WorkText.clear();
    setStatus(sjis("気圧を調べます　地図をクリックしてください。"));
}

void Teisei::Impl::cmdPlus_Click()
{
    s.WorkText = "+";
    setStatus(sjis("気圧増    左 ｸﾘｯｸ 右+２    +.5"));
}

void Teisei::Impl::cmdMinus_Click()
{
    s.WorkText = "-";
    setStatus(sjis("気圧減    左 ｸﾘｯｸ 右 -２    -.5"));
}

void Teisei::Impl::cmdKankaku_Click()
{
    const std::string prompt =
        sjis("等圧線は") +
        platform::numberText(s.TouatuKankaku / static_cast<SINGLE>(s.KiatuScale)) +
        sjis("hPaごとに描いています。") + CrLf + sjis("何hPaごとにしますか？") + CrLf +
        sjis("（0.5から10）");
    const std::string answer =
        m_prompts.inputBox(prompt, sjis("等圧線の間隔（かんかく）の設定"), "2");
    if (answer.empty())
        return;
    if (!setIsobarInterval(s, static_cast<SINGLE>(platform::textToNumber(answer)))) {
        m_prompts.messageBox(sjis("正しい入力をしてください！"), ui::Buttons::Ok, sjis("注意"));
        return;
    }
    redrawAll();
}

void Teisei::Impl::cmdHeikin_Click()
{
    setStatus(sjis("計算中"));
    m_analysis.GridHeikatu();
    redrawAll();
    setStatus("");
}

void Teisei::Impl::cmdDLine_Click()
{
    redrawAll();
}

void Teisei::Impl::redrawAll()
{
    m_loop.hideAll();
    m_map.GamenCls();
    m_map.TizuHyouzi();
    m_analysis.TouatuSenByouga(s.TouatuKankaku, s.TouatuHosei);
    m_loop.showAll();
}

void Teisei::Impl::cmdSave_Click()
{
    m_files.saveIsobars();
}

void Teisei::Impl::cmdEnd_Click()
{
    form.hide();
}

void Teisei::Impl::cmdHelp_Click()
{
    m_prompts.messageBox(helpText(), ui::Buttons::Ok, sjis("等圧線の修正,保存"));
}

Teisei::Teisei(ProgramState& state, platform::Machine& machine, platform::ui::EventLoop& loop,
               platform::dialogs::Prompts& prompts, Analysis& analysis, MapDrawing& map,
               FileCommands& files)
    : m_impl(std::make_unique<Impl>(state, machine, loop, prompts, analysis, map, files))
{
}

Teisei::~Teisei() = default;

platform::ui::Form& Teisei::form()
{
    return m_impl->form;
}

void Teisei::setOnCorrected(std::function<void()> handler)
{
    m_impl->onCorrected = std::move(handler);
}

void Teisei::SyuuseiByouga(LONG gx, LONG gy)
{
    m_impl->SyuuseiByouga(gx, gy);
}

} // namespace nimro10
