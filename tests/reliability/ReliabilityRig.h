#pragma once

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/dosfs/MemoryFileSystem.h"
#include "shell/Application.h"
#include "tools/ScriptedPrompts.h"

#include <memory>
#include <string>
#include <string_view>

namespace reliability {

// The bytes of a file of samples/; throws when it is missing.
std::string sampleBytes(const std::string& name);

// A started application on a headless back end over an in-memory disk, with every file dialog
// answered beforehand and every message box recorded.
struct Rig {
    Rig();
    platform::HeadlessBackend backend;
    platform::dosfs::MemoryFileSystem disk;
    nimro10::ScriptedPrompts prompts;
    std::unique_ptr<nimro10::Application> app;

    nimro10::ProgramState& state() { return app->state(); }
    nimro10::Nimro10& main() { return app->mainWindow(); }

    // Copies a sample onto the disk as DATA/<name>.
    void addSample(const std::string& name);
    // Adds the sample and loads it through the observation load command.
    void loadObservation(const std::string& name);
    // Computes the isobars of the loaded reports and saves them as DATA/<name> through the
    // menu; the isobar file's bytes are returned.
    std::string saveComputedIsobars(const std::string& name);
    // Answers the next file dialog with this path ("DATA/X.DAT").
    void answer(const std::string& path) { prompts.queueFile(path); }

    // The text of the last message box, or the empty text when none was shown.
    std::string lastMessage() const;
    int messageCount() const { return static_cast<int>(prompts.messages().size()); }
};

} // namespace reliability
