#include "shell/help_pages.h"

#include "platform/text/Sjis.h"

#include <initializer_list>

namespace nimro10 {

namespace {

using platform::ui::Buttons;

// The lines (UTF-8) as one Shift-JIS text, each line followed by CR LF.
std::string joinLines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += platform::sjis(line) + "\r\n";
    return text;
}

constexpr const char* NextPageQuestion = "　　つぎの説明を表示しますか？";

HelpPage page1()
{
    return {platform::sjis("メニュー説明(1/4)"),
            joinLines({
                "ファイル・・・気象観測データ読みこみ：観測データを読みこみます。",
                "　　　　　　　気象観測データ保存　　：観測データを保存します。",
                "　　　　　　　気象観測データ削除　　：観測データを削除します。",
                "　　　　　　　等圧線データ読みこみ　：等圧線データを読みこみます。",
                "　　　　　　　等圧線データ保存　　　：等圧線データを保存します。",
                "　　　　　　　等圧線データ削除　　　：等圧線データを削除します。",
                "データ入力・・・各地の天気　：ラジオの気象観測データを。",
                "　　　　　　　　船舶の報告　：　　マウスまたは、キーボード",
                "　　　　　　　　漁業気象　　：　　で入力（くわしくは説明で）。",
                "　　　　　　　　データを消す：データを消します。",
                NextPageQuestion,
            }),
            Buttons::YesNo};
}

HelpPage page2()
{
    return {platform::sjis("メニュー説明(2/4)"),
            joinLines({
                "天気図・・・画面をきれいに：画面を真っ黒にします。",
                "　　　　　　地図を表示　　：日本地図を表示します。",
                "　　　　　　等圧線の表示　：気象観測データから等圧線を描きます。",
                "　　　　　　天気記号表示　：天気記号を重ねて表示します。",
                "　　　　　　風力の表示　　：風力記号を重ねて表示します。",
                "　　　　　　前線の表示　　：前線の記号を重ねて表示します。",
                "　　　　　　気圧の立体表示：等圧線を立体的に表示します",
                "　　　　　　等圧線の修正、保存：描いた等圧線を修正、保存します。",
                "　　　　　　等圧線の読みこみ　：等圧線の連続表示もできます。",
                "気象衛星画像・・雲の断面図　：雲の断面図を描きます。",
                "　　　　　　　　画像読みこみ：気象衛星画像を読みこみます。",
                "　　　　　　　　画像の保存　：表示している画像を保存します。",
                "　　　　　　　　画像の削除　：画像を削除します。",
                NextPageQuestion,
            }),
            Buttons::YesNo};
}

HelpPage page3()
{
    return {platform::sjis("メニュー説明(3/4)"),
            joinLines({
                "     このたびは、等圧線作成ソフト　「Ｎｉｍｒｏ２」 を",
                "　ご利用いただきありがとうございます。さて、このソフトで何が",
                "できるかといいますと・・・",
                "　１、ラジオの気象観測データから等圧線を描く。",
                "　２、観測データの保存、読みこみができる。",
                "　３、等圧線の修正ができる。",
                "　４、気象衛星ひまわりの画像と等圧線を重ねる。",
                "　まずは「ファイル」->「読みこみ」を行い、「データ入力」",
                "->「各地の天気」でデータを見てみましょう。",
                "「天気図」->「等圧線表示」で等圧線を作成します。",
                NextPageQuestion,
            }),
            Buttons::YesNo};
}

HelpPage page4()
{
    return {platform::sjis("メニュー説明 (4/4)"),
            joinLines({
                "  「地図表示」、「等圧線表示」　さらに「天気記号表示」、",
                "「風力表示」「前線表示」と画像の重ね合わせができます。",
                "",
                "「気象衛星画像」で「画像読みこみ」をしてから、",
                "「等圧線表示」を行うと、衛星画像と天気図の重ね合わせが",
                "できます！。",
                "",
                "　なお、ひまわり画像は付属してあるプログラムで変換しておいて。",
                "ください（ｹﾝｳｯﾄﾞ　ｳｪｻﾞｰｾﾝｻ　-> ﾍﾞﾀ ﾌｧｲﾙ）",
            }),
            Buttons::Ok};
}

} // namespace

std::string introductionText()
{
    return joinLines({
        "  このたびは、等圧線描画ソフト　「Ｎｉｍｒｏ２」 を",
        "　ご利用いただきありがとうございます。さて、このソフトで何が",
        "できるかといいますと・・・",
        "",
        "　１、ラジオの気象観測データから等圧線を描く。",
        "　２、観測データの保存、読みこみができる。",
        "　３、等圧線の修正ができる。",
        "　４、気象衛星ひまわりの画像と等圧線を重ねる。",
        "",
        "マウスを使う場合・・・メニューの項目をクリックして下さい。",
        "",
        "キーボードの場合・・・「ＧＲＰＨ」キーを押してから、カーソル",
        "                      キー（->）で項目を選びリターンキーを押",
        "　　　　　　　　　　　して下さい。",
    });
}

std::string introductionTitle()
{
    return platform::sjis("はじめに");
}

const std::vector<HelpPage>& helpPages()
{
    static const std::vector<HelpPage> pages = {page1(), page2(), page3(), page4()};
    return pages;
}

} // namespace nimro10
