/*
 * Stores and restores a window's placement in a settings file through TIniFile32, in a section
 * named after the window's objectName. Loading reads the maximised flag first. When the flag is
 * clear, it reads the four bounds, finds the screen they lie on and clamps them to that screen's
 * available area before moving and resizing the form. Saving always writes State, but writes the
 * bounds only for a window that is not maximised. A maximised window therefore keeps the bounds it
 * had when it was last saved in its normal state.
 */
#include "editor/controls/form_ini.h"

#include "editor/controls/ini_file32.h"
#include "editor/controls/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The available area of the screen the stored bounds lie on (the primary screen when they lie
// on none); empty without a screen.
QRect availableAreaFor(const QRect& bounds)
{
    // The screen is chosen by the centre of the limited stored rectangle, so a window whose centre
    // is off every screen goes to the primary screen.
    QScreen* screen = QGuiApplication::screenAt(bounds.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

TvxFormIni::TvxFormIni(std::filesystem::path settingsFile) : settingsFile_(std::move(settingsFile))
{
}

void TvxFormIni::LoadFormPlacement(QWidget& form) const
{
    // The file is read once here; a file that cannot be read gives no lines, so every read below
    // returns the form's current value.
    const TIniFile32 ini(settingsFile_);
    const std::string section = form.objectName().toStdString();
    // Only the window state changes for a maximised form; its normal bounds are left as they are.
    if (ini.ReadBool(section, "State", false)) {
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
        return;
    }
    const int left = ini.ReadInteger(section, "Left", form.x());
    const int top = ini.ReadInteger(section, "Top", form.y());
    int width = ini.ReadInteger(section, "Width", form.width());
    int height = ini.ReadInteger(section, "Height", form.height());
    // A window of no size could not be seen or reached again.
    if (width <= 0)
        width = form.width();
    if (height <= 0)
        height = form.height();
    // Each side takes the larger value, so a form minimum of 200x50 gives 200x80.
    const QSize minimum(std::max(form.minimumWidth(), kMinimumPlacedSize.width()),
                        std::max(form.minimumHeight(), kMinimumPlacedSize.height()));
    // The screen is looked up from the limited bounds, so a stored left of 5000000 is looked up at
    // 1048576.
    const QRect available = availableAreaFor(storedPlacement(left, top, width, height));
    const QRect placed = clampPlacement(left, top, width, height, available, minimum);
    form.move(placed.topLeft());
    form.resize(placed.size());
}

void TvxFormIni::SaveFormPlacement(const QWidget& form) const
{
    TIniFile32 ini(settingsFile_);
    const std::string section = form.objectName().toStdString();
    const bool maximized = form.isMaximized();
    ini.WriteBool(section, "State", maximized);
    if (maximized)
        return;
    // Each WriteInteger re-reads and rewrites the whole file, and a throw from any of them leaves
    // the earlier keys already written.
    ini.WriteInteger(section, "Left", form.x());
    ini.WriteInteger(section, "Top", form.y());
    ini.WriteInteger(section, "Width", form.width());
    ini.WriteInteger(section, "Height", form.height());
}
