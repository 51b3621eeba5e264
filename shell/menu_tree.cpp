#include "shell/menu_tree.h"

namespace nimro10 {

const std::vector<MenuRow>& mainMenuRows()
{
    // clang-format off
    static const std::vector<MenuRow> rows = {
        {1, "ファイル", "cntFile"},
        {2, "気象観測データ読みこみ", "cntLoad"},
        {2, "気象観測データ保存", "cntSave"},
        {2, "気象観測データ削除", "cntDel"},
        {2, nullptr, "cntS1"},
        {2, "等圧線データ読みこみ", "cntTLoad"},
        {2, "等圧線データ保存", "cntTSave"},
        {2, "等圧線データ削除", "cntTDel"},
        {2, "放送原稿と照合", "cntCheck"},
        {1, "データ入力", "cntInput"},
        {2, "各地の天気", "cntTenki"},
        {2, "船舶の報告", "cntSenpaku"},
        {2, "漁業気象", "cntGyogyou"},
        {2, nullptr, "cntS2"},
        {2, "データを消す", "cntNew"},
        {3, "消えますよｏｋ？", "cntNew2"},
        {1, "天気図", "cntLine"},
        {2, "画面をきれいに", "cntCls"},
        {2, "地図を表示", "cntTizu"},
        {2, "等圧線の表示", "cntTouatu2"},
        {2, "天気記号の表示", "cntKigou"},
        {2, "風力の表示", "cntHuuryoku"},
        {2, "前線の表示", "cntZensen"},
        {2, nullptr, "cntS4"},
        {2, "気圧の立体表示", "cntRittai"},
        {2, "等圧線の修正、保存", "cntSyusei"},
        {2, "等圧線の連続表示", "cntRenzoku"},
        {2, "等圧線の計算方法", "cntKaiseki"},
        {3, "標準解析", "cntHyoujun"},
        {3, "精密解析", "cntSeimitu"},
        {1, "気象衛星画像", "cntHim"},
        {2, "雲の断面図", "cntDanmen"},
        {2, "モノクロ表示", "cntMono"},
        {2, "カラー表示", "cntColor"},
        {2, nullptr, "cntS3"},
        {2, "画像読みこみ", "cntHimawari"},
        {2, "画像の保存", "cntGazou"},
        {2, "画像の削除", "cntGDel"},
        {1, "終了", "cntEnd"},
        {2, "終了ｏｋ？", "entEnd2"},
        {1, "説明する？", "cntHelp"},
    };
    // clang-format on
    return rows;
}

} // namespace nimro10
