#include "tests/shell/ShellTestSupport.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace shell_test {

platform::ui::Answer AnsweringPrompts::messageBox(std::string_view text,
                                                  platform::ui::Buttons buttons,
                                                  std::string_view title)
{
    if (whenAsked)
        whenAsked();
    shown.push_back({std::string(title), std::string(text), buttons});
    if (buttons == platform::ui::Buttons::Ok)
        return platform::ui::Answer::Ok;
    if (answers.empty())
        return platform::ui::Answer::No;
    const auto answer = answers.front();
    answers.pop_front();
    return answer;
}

void AnsweringPrompts::answerFile(std::string& name, std::string& dir, std::int16_t& cancel)
{
    if (whenAsked)
        whenAsked();
    if (files.empty()) {
        cancel = -1;
        return;
    }
    name = files.front();
    files.pop_front();
    dir.clear();
    cancel = 0;
}

TestApp::TestApp()
{
    nimro10::ApplicationSetup setup;
    setup.backend = &backend;
    setup.fileSystem = &disk;
    setup.prompts = &prompts;
    app = std::make_unique<nimro10::Application>(std::move(setup));
    app->start();
}

void TestApp::loadSample(const std::string& name)
{
    std::ifstream in(std::string(NIMRO_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
    if (!in)
        throw std::runtime_error("missing sample " + name);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    disk.addFile(name, bytes.str());
    prompts.files.push_back(name);
    main().cntLoad_Click();
}

} // namespace shell_test
