#pragma once

#include "analysis/Analysis.h"
#include "data/ProgramState.h"
#include "data/file_commands.h"
#include "drawing/Fronts.h"
#include "drawing/MapDrawing.h"
#include "drawing/PressureView3D.h"
#include "drawing/WeatherSymbols.h"
#include "drawing/WindSymbols.h"
#include "platform/Machine.h"
#include "platform/dialogs/Prompts.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Form.h"
#include "satellite/plane_files.h"
#include "shell/recovery.h"

#include <string_view>
#include <vector>

namespace nimro10 {

// Whether the load event greets the user with the introduction box (batch use skips it).
enum class Introduction { Show, Skip };

// What the main window works with: the program's state and services, the drawing and analysis
// modules and the secondary forms it shows. A form pointer may be null while that form does not
// exist; its command then does nothing.
struct MainWindowServices {
    ProgramState& state;
    platform::Machine& machine;
    platform::ui::EventLoop& loop;
    platform::dialogs::Prompts& prompts;
    MapDrawing& map;
    Analysis& analysis;
    WeatherSymbols& symbols;
    WindSymbols& wind;
    Fronts& fronts;
    PressureView3D& view3d;
    PlaneImages& pictures;
    FileCommands& files;
    platform::ui::Form& stationForm;              // Tenki_Nyuuryoku
    platform::ui::Form& shipForm;                 // Kaiyou1
    platform::ui::Form& fisheryForm;              // Gyogyou
    platform::ui::Form* correctionForm = nullptr; // Teisei
    platform::ui::Form* sequenceForm = nullptr;   // Cont
    platform::ui::Form* sectionForm = nullptr;    // Danmen
    SessionRecovery* recovery = nullptr;          // none: no recovery copy is kept
};

// The main form `Nimro10`: a transparent, borderless window over the whole 80 x 25 screen with
// the main menu bar and no other controls. Its load event prepares the program; every menu
// command is the click handler of its control.
class Nimro10 {
  public:
    Nimro10(const MainWindowServices& services, Introduction introduction = Introduction::Show);
    ~Nimro10();
    Nimro10(const Nimro10&) = delete;
    Nimro10& operator=(const Nimro10&) = delete;

    platform::ui::Form& form() { return m_form; }

    // The load event: the state from its start-up values and the built-in tables, the screen,
    // the entry forms loaded hidden, then the introduction box.
    void Form_Load();

    // ファイル
    void cntLoad_Click();
    void cntSave_Click();
    void cntDel_Click();
    void cntCheck_Click();
    void cntTLoad_Click();
    void cntTSave_Click();
    void cntTDel_Click();
    // データ入力
    void cntTenki_Click();
    void cntSenpaku_Click();
    void cntGyogyou_Click();
    void cntNew2_Click();
    // 天気図
    void cntCls_Click();
    void cntTizu_Click();
    void cntTouatu2_Click();
    void cntHyoujun_Click();
    void cntSeimitu_Click();
    // The method of the isobar command's grid computations from now on; the grid computed so
    // far counts as not computed when the method changes, so that the next isobar command
    // computes it by the chosen method.
    void chooseAnalysis(AnalysisMethod method);
    void cntKigou_Click();
    void cntHuuryoku_Click();
    void cntZensen_Click();
    void cntRittai_Click();
    void cntSyusei_Click();
    void cntRenzoku_Click();
    // 気象衛星画像
    void cntDanmen_Click();
    void cntMono_Click();
    void cntColor_Click();
    void cntHimawari_Click();
    void cntGazou_Click();
    void cntGDel_Click();
    // 終了, 説明する？
    void entEnd2_Click();
    void cntHelp_Click();

  private:
    void buildMenu();
    void bindHandlers();
    void openEntryForm(platform::ui::Form& form);
    void caution(std::string_view sjisText);
    void hideForms();
    void showForms();
    void showFileInTitle();
    void markStations(const std::vector<int>& stations);

    MainWindowServices p;
    ProgramState& s;
    Introduction m_introduction;
    platform::ui::Form m_form;
};

} // namespace nimro10
