#include "tests/reliability/ReliabilityRig.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace reliability {

std::string sampleBytes(const std::string& name)
{
    std::ifstream in(std::string(NIMRO_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
    if (!in)
        throw std::runtime_error("missing sample " + name);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Rig::Rig()
{
    disk.addDirectory("DATA");
    nimro10::ApplicationSetup setup;
    setup.backend = &backend;
    setup.fileSystem = &disk;
    setup.prompts = &prompts;
    setup.introduction = nimro10::Introduction::Skip;
    app = std::make_unique<nimro10::Application>(std::move(setup));
    app->start();
}

void Rig::addSample(const std::string& name)
{
    disk.addFile("DATA/" + name, sampleBytes(name));
}

void Rig::loadObservation(const std::string& name)
{
    addSample(name);
    answer("DATA/" + name);
    main().cntLoad_Click();
}

std::string Rig::saveComputedIsobars(const std::string& name)
{
    main().cntTouatu2_Click();
    answer("DATA/" + name);
    main().cntTSave_Click();
    const std::string* bytes = disk.file("DATA/" + name);
    if (!bytes)
        throw std::runtime_error("the isobar save wrote nothing");
    return *bytes;
}

std::string Rig::lastMessage() const
{
    return prompts.messages().empty() ? std::string() : prompts.messages().back().text;
}

} // namespace reliability
