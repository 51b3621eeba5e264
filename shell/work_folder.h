#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nimro10 {

// Where Nimro10 keeps the user's files when it is started from the desktop rather than from a
// terminal: a folder "Nimro10" in the user's documents, made on the first start with a copy of
// the samples. Started from a terminal, the program works in the current folder instead.

// The parts of the environment the documents folder depends on. An empty configHome stands
// for home/.config.
struct UserEnvironment {
    std::filesystem::path home;
    std::filesystem::path configHome;
};

// The user's documents folder: XDG_DOCUMENTS_DIR from configHome/user-dirs.dirs when it names
// an existing folder, else home/Documents when it exists, else home itself.
std::filesystem::path documentsFolder(const UserEnvironment& environment);

// What preparing the work folder did.
struct WorkFolder {
    bool ready = false;                        // the folder exists and can be used
    bool created = false;                      // it was made now
    std::vector<std::filesystem::path> copied; // the sample files copied into it, by name
    std::string problem;                       // why it is not ready, or which copies failed
};

// Makes the work folder when it does not exist and copies every regular file of samples into
// it (samples may be missing: the folder is then made empty). A folder that exists already is
// used as it is: nothing is copied into it, so no file of the user's is ever replaced, nor a
// sample the user deleted brought back.
WorkFolder prepareWorkFolder(const std::filesystem::path& folder,
                             const std::filesystem::path& samples);

} // namespace nimro10
