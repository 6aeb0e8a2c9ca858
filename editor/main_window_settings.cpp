// The main window's settings: its bounds, its last folders, the frame defaults and the memory the
// frames and the undo history may hold, read from the settings file at start and written back
// when the window goes.

#include "editor/main_window.h"

#include "editor/frames/frame_document.h"
#include "editor/window_design.h"
#include "platform/ini_file.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// Limits of window bounds read from the settings file.
constexpr int kMaxWindowExtent = 16384;
constexpr int kMaxWindowOffset = 1 << 20;

// The memory settings: 1 GiB of compressed frames, 512 MiB of undo history by default; at least
// 16 MiB, at most 1 TiB.
constexpr int kDefaultFrameMemoryMiB = 1024;
constexpr int kDefaultUndoMemoryMiB = 512;
constexpr int kMinMemoryMiB = 16;
constexpr int kMaxMemoryMiB = 1 << 20;

std::filesystem::path toPath(const QString& file) { return std::filesystem::path(file.toStdString()); }

} // namespace

void TZoetraF::LoadSettings()
{
    const IniFile ini(toPath(settingsFile_));
    auto readString = [&](const char* section, const char* key, const QString& defaultValue) {
        return QString::fromStdString(ini.ReadString(section, key, defaultValue.toStdString()));
    };

    if (ini.ReadBool("Window", "State", false)) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        const int left = ini.ReadInteger("Window", "Left", kDesignLeft);
        const int top = ini.ReadInteger("Window", "Top", kDesignTop);
        const int width = ini.ReadInteger("Window", "Width", kDesignClientWidth);
        const int height = ini.ReadInteger("Window", "Height", designHeight_);
        // Bounds from the file are kept within reach: no window larger than the desktop (its
        // backing store would be allocated at that size) and no position so far out that
        // the window's edges overflow.
        QSize largest(kMaxWindowExtent, kMaxWindowExtent);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            largest = screen->availableVirtualGeometry().size().expandedTo(QSize(kDesignClientWidth, designHeight_));
        setGeometry(std::clamp(left, -kMaxWindowOffset, kMaxWindowOffset),
                    std::clamp(top, -kMaxWindowOffset, kMaxWindowOffset), std::clamp(width, 1, largest.width()),
                    std::clamp(height, 1, largest.height()));
    }

    setDirboxDirectory(readString("Directories", "Frames", ExeDirectory));
    OpenDialog1InitialDir = readString("Directories", "Open", ExeDirectory);
    SaveDialog1InitialDir = readString("Directories", "Save", ExeDirectory);
    if (!OpenDialog1InitialDir.isEmpty())
        OpenDialog1->setDirectory(OpenDialog1InitialDir);
    if (!SaveDialog1InitialDir.isEmpty())
        SaveDialog1->setDirectory(SaveDialog1InitialDir);

    WizardFrameCount = std::min(std::max(ini.ReadInteger("Frames", "Count", 10), 4), 50);
    NewFrameWidth = ini.ReadInteger("Frames", "Width", 120);
    NewFrameHeight = ini.ReadInteger("Frames", "Height", 60);
    DefaultDelay = std::max(std::min(ini.ReadInteger("Frames", "Delay", 10), 255), 10);

    // The memory the frames keep compressed before they move to the cache folder on disk, and the
    // memory the undo history may hold, in MiB.
    const auto readMiB = [&](const char* key, int defaultValue) {
        return std::int64_t(std::clamp(ini.ReadInteger("Memory", key, defaultValue), kMinMemoryMiB, kMaxMemoryMiB)) << 20;
    };
    document_->store().setMemoryBudget(readMiB("FramesMiB", kDefaultFrameMemoryMiB));
    document_->setHistoryBudget(readMiB("UndoMiB", kDefaultUndoMemoryMiB));
}

void TZoetraF::SaveSettings()
{
    IniFile ini(toPath(settingsFile_));
    const bool maximized = isMaximized();
    ini.WriteBool("Window", "State", maximized);
    if (!maximized) {
        const QRect bounds = geometry();
        ini.WriteInteger("Window", "Left", bounds.x());
        ini.WriteInteger("Window", "Top", bounds.y());
        ini.WriteInteger("Window", "Width", bounds.width());
        ini.WriteInteger("Window", "Height", bounds.height());
    }
    ini.WriteString("Directories", "Frames", dirboxDirectory_.toStdString());
    ini.WriteString("Directories", "Open", OpenDialog1InitialDir.toStdString());
    ini.WriteString("Directories", "Save", SaveDialog1InitialDir.toStdString());
    ini.WriteInteger("Frames", "Count", WizardFrameCount);
    ini.WriteInteger("Frames", "Width", NewFrameWidth);
    ini.WriteInteger("Frames", "Height", NewFrameHeight);
    ini.WriteInteger("Frames", "Delay", DefaultDelay);
    ini.WriteInteger("Memory", "FramesMiB", int(document_->store().options().memoryBudget >> 20));
    ini.WriteInteger("Memory", "UndoMiB", int(document_->historyBudget() >> 20));
}

void TZoetraF::showLastSaveFolder(QFileDialog* dialog)
{
    // The folder the person last saved in ("Directories", "Save"), with the name alone proposed:
    // the dialog does not carry the full path of an earlier save into another folder.
    if (!SaveDialog1InitialDir.isEmpty())
        dialog->setDirectory(SaveDialog1InitialDir);
    const QStringList chosen = dialog->selectedFiles();
    dialog->selectFile(chosen.isEmpty() ? QString() : QFileInfo(chosen.constFirst()).fileName());
}

void TZoetraF::rememberSaveFolder(const QString& file)
{
    SaveDialog1InitialDir = QFileInfo(file).absolutePath();
    SaveDialog->setDirectory(SaveDialog1InitialDir);
    SaveDialog1->setDirectory(SaveDialog1InitialDir);
}
