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

// A list whose rows act when pressed with the mouse or chosen with Return, while the cursor
// keys only move the selection: a folder list that went into every folder the cursor passed
// over could not be used from the keyboard.
class PressList : public ui::ListBox {
  public:
    using ui::ListBox::ListBox;

    // Raised when a row is pressed with the mouse or Return is pressed on the list.
    std::function<void()> onChoose;

    void mousePress(int row, int column, const MouseEvent& event) override
    {
        const int before = selectedIndex();
        setSelectedIndex(-1);
        ui::ListBox::mousePress(row, column, event);
        if (selectedIndex() < 0)
            setSelectedIndex(before);
        else if (onChoose)
            onChoose();
    }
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
        const std::string start = !request.directory.empty()    ? request.directory
                                  : !folders.lastFolder.empty() ? folders.lastFolder
                                                                : folders.startFolder;
        if (!enter(start, false))
            enter(folders.startFolder, false);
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
        m_files = &m_form.add<ui::ListBox>("Files", Rect{5, 0, ListRows, 30}, 1);
        m_dirs = &m_form.add<PressList>("Folders", Rect{5, 30, ListRows, 22}, 2);
        m_places = &m_form.add<PressList>("Places", Rect{5, 52, ListRows, 18}, 3);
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
            if (m_files->selectedIndex() >= 0)
                m_name->setText(m_files->itemText(m_files->selectedIndex()));
        };
        m_files->onEnter = [this] { accept(); };
        m_dirs->onChoose = [this] { enterSelectedFolder(); };
        m_dirs->onEnter = [this] { enterSelectedFolder(); };
        m_places->onChoose = [this] { goToPlace(); };
        m_places->onEnter = [this] { goToPlace(); };
    }

    // Lists a directory and makes it the current one; false (nothing changed) when it
    // cannot be listed.
    bool enter(const std::string& directory, bool complain)
    {
        std::vector<dosfs::DirectoryEntry> entries;
        const dosfs::Status status = m_fs.listDirectory(directory, entries);
        if (!status) {
            if (complain)
                ui::MessageBox::show(m_loop, status.message, ui::Buttons::Ok, m_request.title);
            return false;
        }
        m_directory = directory;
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
        return true;
    }

    std::string pathOf(const std::string& name) const
    {
        if (name == "..")
            return parentDirectory(m_directory);
        return isAbsolutePath(name) ? name : childPath(m_directory, name);
    }

    void enterSelectedFolder()
    {
        const int i = m_dirs->selectedIndex();
        if (i >= 0 && enter(pathOf(m_dirs->itemText(i)), true))
            m_name->setFocus();
    }

    void goToPlace()
    {
        const int i = m_places->selectedIndex();
        const std::string targets[] = {m_folders.startFolder, m_folders.homeFolder, "/"};
        if (i >= 0 && i < 3 && !targets[i].empty() && enter(targets[i], true))
            m_name->setFocus();
    }

    void accept()
    {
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
    bool m_chosen = false;
    ui::Form m_form;
    ui::Label* m_where = nullptr;
    ui::TextBox* m_name = nullptr;
    ui::ListBox* m_files = nullptr;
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
