#include "platform/dialogs/FileDialog.h"

#include "platform/dialogs/FileNames.h"
#include "platform/text/Sjis.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"

#include <functional>

namespace platform::dialogs {

namespace {

using ui::Rect;

constexpr Rect DialogBounds{2, 4, 21, 72};
constexpr int ListRows = 11;

// The tail of a long path, so that the end of it (the folder itself) stays readable.
std::string pathTail(const std::string& path, std::size_t width)
{
    if (path.size() <= width)
        return path;
    std::size_t start = 0;
    while (start < path.size() && path.size() - start > width - 3)
        start += sjisCharLength(path, start);
    return "..." + path.substr(start);
}

// A name inside a host directory, joined with the separator the directory already uses.
std::string childPath(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    const std::size_t last = sjisPreviousChar(directory, directory.size());
    if (last + 1 == directory.size() && (directory[last] == '/' || directory[last] == '\\'))
        return directory + name;
    const bool host = directory.find('/') != std::string::npos;
    return directory + (host ? "/" : "\\") + name;
}

std::string trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return std::string(s);
}

// A list whose rows act when pressed with the mouse (the folder and place lists) or double
// clicked (the file list, where a press only selects and puts the name in the name field),
// while the cursor keys only move the selection: a folder list that went into every folder
// the cursor passed over could not be used from the keyboard.
class PressList : public ui::ListBox {
  public:
    enum class ActOn { Press, DoubleClick };

    PressList(std::string name, ui::Rect bounds, int tabIndex, ActOn actOn)
        : ui::ListBox(std::move(name), bounds, tabIndex), m_actOn(actOn)
    {
    }

    // Raised when a row is pressed (double clicked) with the mouse.
    std::function<void()> onChoose;

    void mousePress(int row, int column, const MouseEvent& event) override
    {
        const int before = selectedIndex();
        setSelectedIndex(-1);
        ui::ListBox::mousePress(row, column, event);
        const bool hit = selectedIndex() >= 0;
        if (!hit)
            setSelectedIndex(before);
        const bool acts =
            m_actOn == ActOn::Press || (event.clicks >= 2 && selectedIndex() == before);
        if (hit && acts && onChoose)
            onChoose();
    }

  private:
    ActOn m_actOn;
};

// One showing of the dialog: its form, its controls and where it is.
class Session {
  public:
    Session(ui::EventLoop& loop, dosfs::FileSystem& fs, DialogFolders& folders, FileDialogKind kind,
            FileRequest& request)
        : m_loop(loop), m_fs(fs), m_folders(folders), m_kind(kind), m_request(request),
          m_pattern(request.pattern),
          m_form(loop, "FileDialog", request.title, DialogBounds, ui::Border::Single,
                 static_cast<std::uint8_t>(request.background == 0 ? 7 : request.background & 15))
    {
        build();
        enterFirstFolder();
        m_name->setText(request.fileName);
    }

    bool run()
    {
        m_loop.runModal(m_form, "file dialog \"" + sjisToUtf8(m_request.title) + "\"");
        return m_chosen;
    }

  private:
    void build()
    {
        m_where = &m_form.add<ui::Label>("Folder", Rect{0, 0, 1, 70}, "");
        m_form.add<ui::Label>("NameLabel", Rect{2, 0, 1, 11}, sjis("ファイル名"));
        m_name = &m_form.add<ui::TextBox>("FileName", Rect{1, 11, 3, 59}, "", 0);
        m_form.add<ui::Label>("FilesLabel", Rect{4, 0, 1, 30},
                              sjis("ファイル ") + m_request.pattern);
        m_form.add<ui::Label>("FoldersLabel", Rect{4, 30, 1, 22}, sjis("フォルダ"));
        m_form.add<ui::Label>("PlacesLabel", Rect{4, 52, 1, 18}, sjis("場所"));
        m_files = &m_form.add<PressList>("Files", Rect{5, 0, ListRows, 30}, 1,
                                         PressList::ActOn::DoubleClick);
        m_dirs = &m_form.add<PressList>("Folders", Rect{5, 30, ListRows, 22}, 2,
                                        PressList::ActOn::Press);
        m_places =
            &m_form.add<PressList>("Places", Rect{5, 52, ListRows, 18}, 3, PressList::ActOn::Press);
        auto& ok = m_form.add<ui::CommandButton>("OK", Rect{16, 36, 3, 16}, sjis("ＯＫ"), 4);
        auto& cancel =
            m_form.add<ui::CommandButton>("Cancel", Rect{16, 54, 3, 16}, sjis("キャンセル"), 5);
        for (const char* place : {"起動したフォルダ", "ホーム", "ルート"})
            m_places->addItem(sjis(place));
        wire(ok, cancel);
    }

    void wire(ui::CommandButton& ok, ui::CommandButton& cancel)
    {
        ok.onClick = [this] { accept(); };
        cancel.onClick = [this] { m_form.hide(); };
        m_form.onKeyDown = [this](const KeyEvent& key) {
            if (key.key != Key::Escape)
                return false;
            m_form.hide();
            return true;
        };
        m_name->onKeyPress = [this](ui::KeyPress& press) {
            if (press.code == 13)
                accept();
        };
        m_files->onClick = [this] {
            if (m_files->selectedIndex() >= 0) {
                m_listedName = m_files->itemText(m_files->selectedIndex());
                m_name->setText(m_listedName);
            }
        };
        m_files->onChoose = [this] { chooseSelectedFile(); };
        m_files->onEnter = [this] {
            if (m_files->selectedIndex() >= 0)
                chooseSelectedFile();
            else
                accept();
        };
        m_dirs->onChoose = [this] { enterSelectedFolder(); };
        m_dirs->onEnter = [this] { enterSelectedFolder(); };
        m_places->onChoose = [this] { goToPlace(); };
        m_places->onEnter = [this] { goToPlace(); };
    }

    // Opens in the folder asked for, else the remembered one, else the start folder, home or
    // the root. The first of them that cannot be listed (deleted since, or unreadable) is named
    // in a message, so that the dialog never opens somewhere else, or empty, without a word.
    void enterFirstFolder()
    {
        const std::string candidates[] = {m_request.directory, m_folders.lastFolder,
                                          m_folders.startFolder, m_folders.homeFolder, "/"};
        std::string told;
        for (const std::string& candidate : candidates) {
            if (candidate.empty())
                continue;
            const dosfs::Status status = list(candidate);
            if (status) {
                if (!told.empty())
                    ui::MessageBox::show(m_loop, told, ui::Buttons::Ok, m_request.title);
                return;
            }
            if (told.empty())
                told = status.message;
        }
        ui::MessageBox::show(m_loop, told, ui::Buttons::Ok, m_request.title);
    }

    // Lists a directory and makes it the current one; false (nothing changed) when it
    // cannot be listed, which is told in a message when complain is set.
    bool enter(const std::string& directory, bool complain)
    {
        const dosfs::Status status = list(directory);
        if (!status && complain)
            ui::MessageBox::show(m_loop, status.message, ui::Buttons::Ok, m_request.title);
        return status.ok;
    }

    dosfs::Status list(const std::string& directory)
    {
        std::vector<dosfs::DirectoryEntry> entries;
        dosfs::Status status = m_fs.listDirectory(directory, entries);
        if (!status)
            return status;
        m_directory = directory;
        m_listedName.clear();
        const SplitListing split = splitListing(entries, m_pattern);
        m_files->clear();
        for (const auto& f : split.files)
            m_files->addItem(f);
        m_dirs->clear();
        if (!isRootDirectory(directory))
            m_dirs->addItem("..");
        for (const auto& d : split.directories)
            m_dirs->addItem(d);
        m_where->setCaption(sjis("場所: ") + pathTail(directory, 62));
        return status;
    }

    std::string pathOf(const std::string& name) const
    {
        if (name == "..")
            return parentDirectory(m_directory);
        return isAbsolutePath(name) ? name : childPath(m_directory, name);
    }

    // A listed folder is entered as listed (a folder may be called "C:x"); only the first row
    // ".." of a folder that has a parent goes up.
    void enterSelectedFolder()
    {
        const int i = m_dirs->selectedIndex();
        if (i < 0)
            return;
        const bool up = i == 0 && !isRootDirectory(m_directory);
        const std::string target =
            up ? parentDirectory(m_directory) : childPath(m_directory, m_dirs->itemText(i));
        if (enter(target, true))
            m_name->setFocus();
    }

    void goToPlace()
    {
        const int i = m_places->selectedIndex();
        const std::string targets[] = {m_folders.startFolder, m_folders.homeFolder, "/"};
        if (i >= 0 && i < 3 && !targets[i].empty() && enter(targets[i], true))
            m_name->setFocus();
    }

    // A file taken from the list is chosen as listed: blanks, "*" or "?" in it are part of its
    // name, never trimmed or taken for a pattern.
    void chooseSelectedFile()
    {
        const int i = m_files->selectedIndex();
        if (i < 0)
            return;
        const std::string name = m_files->itemText(i);
        m_name->setText(name);
        chooseListed(name);
    }

    void chooseListed(const std::string& name)
    {
        m_request.fileName = name;
        m_request.directory = m_directory;
        m_folders.lastFolder = m_directory;
        m_chosen = true;
        m_form.hide();
    }

    // The name field as the user left it: a name that the file list put there and that was
    // not changed since is chosen as listed; a typed name follows the DOS rules (surrounding
    // blanks dropped, "*" and "?" make a pattern, folders in it are entered or split off).
    void accept()
    {
        if (!m_listedName.empty() && m_name->text() == m_listedName) {
            chooseListed(m_listedName);
            return;
        }
        const std::string name = trimmed(m_name->text());
        if (name.empty())
            return;
        if (name.find_first_of("*?") != std::string::npos) {
            m_pattern = name;
            m_name->setText("");
            enter(m_directory, true);
            return;
        }
        std::vector<dosfs::DirectoryEntry> probe;
        if (name == ".." || m_fs.listDirectory(pathOf(name), probe)) {
            if (enter(pathOf(name), true))
                m_name->setText("");
            return;
        }
        if (m_kind == FileDialogKind::Open && !m_fs.exists(pathOf(name))) {
            ui::MessageBox::show(m_loop, name + sjis(" が見つかりません"), ui::Buttons::Ok,
                                 m_request.title);
            return;
        }
        choose(name);
    }

    // A typed name with folders in it ("sub/x.dat", "/data/x.dat") is returned split, so that
    // the directory joined with the name leads to the file again.
    void choose(const std::string& typed)
    {
        const std::string path = pathOf(typed);
        const bool hasFolder = baseName(typed).size() != typed.size();
        const std::string name(hasFolder ? baseName(path) : typed);
        if (name.empty())
            return;
        m_request.fileName = name;
        m_request.directory = hasFolder ? parentDirectory(path) : m_directory;
        m_folders.lastFolder = m_request.directory;
        m_chosen = true;
        m_form.hide();
    }

    ui::EventLoop& m_loop;
    dosfs::FileSystem& m_fs;
    DialogFolders& m_folders;
    FileDialogKind m_kind;
    FileRequest& m_request;
    std::string m_pattern;
    std::string m_directory;
    std::string m_listedName; // the name the file list last put in the name field
    bool m_chosen = false;
    ui::Form m_form;
    ui::Label* m_where = nullptr;
    ui::TextBox* m_name = nullptr;
    PressList* m_files = nullptr;
    PressList* m_dirs = nullptr;
    PressList* m_places = nullptr;
};

} // namespace

FileDialog::FileDialog(ui::EventLoop& loop, dosfs::FileSystem& fs, DialogFolders& folders)
    : m_loop(loop), m_fs(fs), m_folders(folders)
{
}

bool FileDialog::run(FileDialogKind kind, FileRequest& request)
{
    Session session(m_loop, m_fs, m_folders, kind, request);
    return session.run();
}

} // namespace platform::dialogs
