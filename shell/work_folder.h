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

// Copies into an existing folder every regular file of samples whose name it does not hold
// yet; an existing file is never replaced. `copied` names the files copied.
WorkFolder copyMissingSamples(const std::filesystem::path& folder,
                              const std::filesystem::path& samples);

// Why HOME cannot lead to the user's folders (unset, empty, relative, not a folder), in
// English for the terminal; "" when it can.
std::string homeProblem(const char* home);

// The folder that keeps what the program remembers between sessions: configHome/nimro10
// (home/.config/nimro10 for an empty configHome).
std::filesystem::path rememberingFolder(const UserEnvironment& environment);

// The state folder that keeps a session's recovery copy: stateHome/nimro10 when stateHome is
// an absolute path, else home/.local/state/nimro10.
std::filesystem::path stateFolder(const std::filesystem::path& home,
                                  const std::filesystem::path& stateHome);

// The state folder held by one running program: its lock file (`lock` in the folder) stays
// locked while the object lives, so that a second window started meanwhile neither offers nor
// replaces the first one's recovery copy. The lock goes with the process, also when it is
// killed.
class StateFolderLock {
  public:
    explicit StateFolderLock(const std::filesystem::path& folder);
    ~StateFolderLock();
    StateFolderLock(const StateFolderLock&) = delete;
    StateFolderLock& operator=(const StateFolderLock&) = delete;

    // False when another program holds the folder. A folder whose lock file cannot be made at
    // all counts as held by nobody: the copy is still kept.
    bool held() const { return m_held; }

  private:
    int m_fd = -1;
    bool m_held = false;
};

// What a desktop start works with.
struct DesktopStart {
    std::filesystem::path folder;      // where to work: the work folder, or home when it cannot be
    std::vector<std::string> problems; // for the window and the terminal (UTF-8, Japanese)
};

// The work folder of a desktop start. The folder chosen at the first start is remembered (in
// the file work-folder of rememberingFolder) and used at every later start, wherever the
// documents folder is found then; when it is gone, the user is told and the program works in
// home, making no fresh folder. The samples are copied by the first start that finds them (a
// file of the same name is never replaced) and never again, so a sample the user deleted does
// not come back. A work folder that is no folder, cannot be made or cannot be written is told.
// Pre: homeProblem(home) is "".
DesktopStart startOnDesktop(const UserEnvironment& environment,
                            const std::filesystem::path& samples);

} // namespace nimro10
