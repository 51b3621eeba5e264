#include "shell/Nimro10.h"

#include "data/broadcast_check.h"
#include "data/builtin_tables.h"
#include "data/report_rows.h"
#include "platform/graphics/Painter.h"
#include "platform/text/Sjis.h"
#include "satellite/plane_files.h"
#include "shell/help_pages.h"
#include "shell/menu_tree.h"

#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace nimro10 {

namespace {

using platform::sjis;
using platform::ui::Answer;
using platform::ui::Buttons;

constexpr platform::ui::Rect WholeScreen{0, 0, 25, 80};

// A picture chosen in a file dialog, as its base name; nullopt when cancelled or when the
// name gives no base.
std::optional<std::string> askPicture(platform::dialogs::Prompts& prompts, bool save,
                                      const char* title, int background, BaseNameUse use)
{
    std::string name;
    std::string directory;
    std::int16_t cancel = 0;
    if (save)
        prompts.FileSave(name, directory, "*.b1", sjis(title), 0, background, 0, cancel);
    else
        prompts.FileOpen(name, directory, "*.B1", sjis(title), 0, background, 0, cancel);
    if (cancel == -1)
        return std::nullopt;
    return pictureBaseName(directory, name, use);
}

} // namespace

Nimro10::Nimro10(const MainWindowServices& services, Introduction introduction)
    : p(services), s(services.state), m_introduction(introduction),
      m_form(services.loop, "Nimro10", "Nimro10", WholeScreen, platform::ui::Border::None, 0)
{
    buildMenu();
    bindHandlers();
    m_form.onLoad = [this] { Form_Load(); };
    // Closing the window asks what the exit menu asks; No goes back to the program.
    p.loop.onCloseRequest = [this] {
        return p.prompts.messageBox(sjis("終了ｏｋ？"), Buttons::YesNo, sjis("終了")) ==
               Answer::Yes;
    };
}

Nimro10::~Nimro10()
{
    p.loop.onCloseRequest = nullptr;
}

// The window's title names the program and the observation file last loaded or saved.
void Nimro10::showFileInTitle()
{
    const std::string& path = p.files.observationPath();
    platform::Backend* backend = p.machine.backend();
    if (path.empty() || !backend)
        return;
    const std::size_t slash = path.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    backend->setTitle("Nimro10 \xE2\x80\x94 " + platform::sjisToUtf8(name));
}

void Nimro10::buildMenu()
{
    // Each row hangs under the last row above it of one level less.
    std::vector<platform::ui::MenuItem*> parents(4, nullptr);
    for (const MenuRow& row : mainMenuRows()) {
        platform::ui::MenuItem* item = nullptr;
        if (row.level == 1)
            item = &m_form.menu().add(row.control, sjis(row.caption));
        else if (!row.caption)
            item = &parents[static_cast<std::size_t>(row.level - 1)]->addSeparator(row.control);
        else
            item = &parents[static_cast<std::size_t>(row.level - 1)]->add(row.control,
                                                                          sjis(row.caption));
        parents[static_cast<std::size_t>(row.level)] = item;
    }
}

void Nimro10::bindHandlers()
{
    const std::vector<std::pair<const char*, void (Nimro10::*)()>> handlers = {
        {"cntLoad", &Nimro10::cntLoad_Click},       {"cntSave", &Nimro10::cntSave_Click},
        {"cntDel", &Nimro10::cntDel_Click},         {"cntCheck", &Nimro10::cntCheck_Click},
        {"cntTLoad", &Nimro10::cntTLoad_Click},     {"cntTSave", &Nimro10::cntTSave_Click},
        {"cntTDel", &Nimro10::cntTDel_Click},       {"cntTenki", &Nimro10::cntTenki_Click},
        {"cntSenpaku", &Nimro10::cntSenpaku_Click}, {"cntGyogyou", &Nimro10::cntGyogyou_Click},
        {"cntNew2", &Nimro10::cntNew2_Click},       {"cntCls", &Nimro10::cntCls_Click},
        {"cntTizu", &Nimro10::cntTizu_Click},       {"cntTouatu2", &Nimro10::cntTouatu2_Click},
        {"cntHyoujun", &Nimro10::cntHyoujun_Click}, {"cntSeimitu", &Nimro10::cntSeimitu_Click},
        {"cntKigou", &Nimro10::cntKigou_Click},     {"cntHuuryoku", &Nimro10::cntHuuryoku_Click},
        {"cntZensen", &Nimro10::cntZensen_Click},   {"cntRittai", &Nimro10::cntRittai_Click},
        {"cntSyusei", &Nimro10::cntSyusei_Click},   {"cntRenzoku", &Nimro10::cntRenzoku_Click},
        {"cntDanmen", &Nimro10::cntDanmen_Click},   {"cntMono", &Nimro10::cntMono_Click},
        {"cntColor", &Nimro10::cntColor_Click},     {"cntHimawari", &Nimro10::cntHimawari_Click},
        {"cntGazou", &Nimro10::cntGazou_Click},     {"cntGDel", &Nimro10::cntGDel_Click},
        {"entEnd2", &Nimro10::entEnd2_Click},       {"cntHelp", &Nimro10::cntHelp_Click},
    };
    for (const auto& [name, handler] : handlers)
        m_form.menu().item(name).onClick = [this, h = handler] { (this->*h)(); };
}

void Nimro10::Form_Load()
{
    // The screen: both graphics pages black under the default palette, the text plane blank.
    p.machine.graphics.clearPage(0);
    p.machine.graphics.clearPage(1);
    p.machine.graphics.setPalette(platform::DefaultPalette);
    p.machine.text.clear();
    // The state at its start-up values, with the station and map tables read in.
    initialiseState(s);
    // The entry forms exist from now on, hidden, with their row lists filled.
    p.stationForm.load();
    p.shipForm.load();
    p.fisheryForm.load();
    if (m_introduction == Introduction::Show)
        p.prompts.messageBox(introductionText(), Buttons::Ok, introductionTitle());
}

void Nimro10::hideForms()
{
    p.loop.hideAll();
}

void Nimro10::showForms()
{
    p.loop.showAll();
}

void Nimro10::caution(std::string_view sjisText)
{
    p.prompts.messageBox(sjisText, Buttons::Ok, sjis("注　意"));
}

void Nimro10::cntLoad_Click()
{
    p.files.loadObservation();
    showFileInTitle();
}

void Nimro10::cntSave_Click()
{
    p.files.saveObservation();
    showFileInTitle();
}

// The differences between the rows and a broadcast text: the differing stations are ringed
// on the screen, then a box lists every differing entry.
void Nimro10::cntCheck_Click()
{
    const auto check = p.files.checkBroadcast();
    if (!check)
        return;
    markStations(check->stations);
    p.prompts.messageBox(broadcastCheckText(*check, 16), Buttons::Ok, broadcastCheckTitle());
}

void Nimro10::markStations(const std::vector<int>& stations)
{
    constexpr double Radius = 7;
    constexpr std::uint8_t Colour = 12;
    for (const int i : stations) {
        const double x = s.TenkiIti(i, Col::X);
        const double y = s.TenkiIti(i, Col::Y);
        if (x > 0 && y > 0)
            platform::drawCircle(p.machine.graphics, x, y, Radius, Colour);
    }
}

void Nimro10::cntDel_Click()
{
    p.files.deleteObservation();
}

// The forms are hidden once a file is chosen, so the dialog and a caution about the file are
// shown over the forms as every other command's are.
void Nimro10::cntTLoad_Click()
{
    bool hidden = false;
    const auto hide = [this, &hidden] {
        hideForms();
        hidden = true;
    };
    const auto show = [this, &hidden] {
        if (hidden)
            showForms();
        hidden = false;
    };
    if (p.files.loadIsobars(hide, show))
        p.analysis.TouatuSenByouga(s.TouatuKankaku, s.TouatuHosei);
    show();
}

void Nimro10::cntTSave_Click()
{
    p.files.saveIsobars();
}

void Nimro10::cntTDel_Click()
{
    p.files.deleteIsobars();
}

void Nimro10::openEntryForm(platform::ui::Form& form)
{
    // The next isobar command computes the grid again from what is typed in.
    s.KiatuGrid(0, 0) = 0;
    form.show();
}

void Nimro10::cntTenki_Click()
{
    openEntryForm(p.stationForm);
}

void Nimro10::cntSenpaku_Click()
{
    openEntryForm(p.shipForm);
}

void Nimro10::cntGyogyou_Click()
{
    openEntryForm(p.fisheryForm);
}

void Nimro10::cntNew2_Click()
{
    eraseData(s);
}

void Nimro10::cntCls_Click()
{
    hideForms();
    p.map.GamenCls();
    showForms();
}

void Nimro10::cntTizu_Click()
{
    hideForms();
    p.map.TizuHyouzi();
    showForms();
}

void Nimro10::cntTouatu2_Click()
{
    if (s.KiatuGrid(0, 0) > 0) {
        hideForms();
        p.analysis.TouatuSenByouga(s.TouatuKankaku, s.TouatuHosei);
        showForms();
        return;
    }
    if (!mergedListFits(s)) {
        caution(sjis("観測データが多すぎて、等圧線を描けません。"));
        return;
    }
    const int pressures = countStationPressures(s);
    if (pressures == 0) {
        caution(sjis("気圧が入力されていません"));
        return;
    }
    if (pressures < 20 &&
        p.prompts.messageBox(sjis("データの数が少ないですが\r\n等圧線を描きますか"), Buttons::YesNo,
                             "") != Answer::Yes)
        return;
    hideForms();
    const GridOutcome outcome = p.analysis.computeGrid();
    // A grid computed afresh holds no correction a recovery copy must keep.
    if (p.recovery)
        p.recovery->gridComputed();
    if (outcome == GridOutcome::Computed)
        p.analysis.TouatuSenByouga(s.TouatuKankaku, s.TouatuHosei);
    showForms();
    if (outcome == GridOutcome::TooFewReports)
        caution(sjis("観測データが少なすぎて、等圧線を描けません。"));
}

void Nimro10::chooseAnalysis(AnalysisMethod method)
{
    if (p.analysis.method() != method)
        s.KiatuGrid(0, 0) = 0;
    p.analysis.setMethod(method);
}

// The chosen method holds for the rest of the session; the message says which one is in use.
void Nimro10::cntHyoujun_Click()
{
    chooseAnalysis(AnalysisMethod::Classic);
    p.prompts.messageBox(sjis("標準解析で等圧線を計算します。"), Buttons::Ok,
                         sjis("等圧線の計算方法"));
}

void Nimro10::cntSeimitu_Click()
{
    chooseAnalysis(AnalysisMethod::Refined);
    p.prompts.messageBox(sjis("精密解析で等圧線を計算します。"), Buttons::Ok,
                         sjis("等圧線の計算方法"));
}

void Nimro10::cntKigou_Click()
{
    p.symbols.drawWeatherSymbols();
}

void Nimro10::cntHuuryoku_Click()
{
    p.wind.drawWindSymbols();
}

void Nimro10::cntZensen_Click()
{
    hideForms();
    p.fronts.drawFronts();
    showForms();
}

void Nimro10::cntRittai_Click()
{
    if (!gridComputed(s)) {
        caution(sjis("「天気図」の「等圧線」で計算してから\r\n「立体表示」を選んでください。"));
        return;
    }
    hideForms();
    p.view3d.RittaiHyouzi();
    showForms();
}

void Nimro10::cntSyusei_Click()
{
    hideForms();
    p.map.GamenCls();
    p.map.TizuHyouzi();
    p.analysis.TouatuSenByouga(s.TouatuKankaku, s.TouatuHosei);
    showForms();
    if (p.correctionForm)
        p.correctionForm->show();
}

void Nimro10::cntRenzoku_Click()
{
    if (p.sequenceForm)
        p.sequenceForm->show();
}

void Nimro10::cntDanmen_Click()
{
    if (p.sectionForm)
        p.sectionForm->show();
}

void Nimro10::cntMono_Click()
{
    s.MonoMode = -1;
    hideForms();
    p.map.MonoPalette();
    showForms();
}

void Nimro10::cntColor_Click()
{
    s.MonoMode = 0;
    hideForms();
    p.map.ColorPalette();
    showForms();
}

void Nimro10::cntHimawari_Click()
{
    const auto base =
        askPicture(p.prompts, false, "ひまわり画像読み込み", 7, BaseNameUse::LoadOrSave);
    if (!base)
        return;
    hideForms();
    const auto status = p.pictures.loadPicture(*base);
    showForms();
    if (!status)
        caution(status.message);
}

void Nimro10::cntGazou_Click()
{
    const auto base = askPicture(p.prompts, true, "画像の保存", 7, BaseNameUse::LoadOrSave);
    if (!base)
        return;
    if (const auto status = p.pictures.savePicture(*base); !status)
        caution(status.message);
}

void Nimro10::cntGDel_Click()
{
    while (const auto base =
               askPicture(p.prompts, false, "気象衛星画像ファイルの削除", 6, BaseNameUse::Delete)) {
        if (const auto status = p.pictures.deletePicture(*base); !status)
            caution(status.message);
    }
}

void Nimro10::entEnd2_Click()
{
    hideForms();
    p.loop.quit();
}

void Nimro10::cntHelp_Click()
{
    for (const HelpPage& page : helpPages()) {
        const Answer answer = p.prompts.messageBox(page.text, page.buttons, page.title);
        if (page.buttons == Buttons::YesNo && answer != Answer::Yes)
            return;
    }
}

} // namespace nimro10
