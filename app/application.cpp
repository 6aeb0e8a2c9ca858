/*
 * Sets up the Qt application, builds the program's windows and runs the event loop until the main
 * window closes. runZoetra parses the arguments before any QApplication exists, installs the
 * temporary-file cleanup, creates every window through createZoetraWindows, ties the main window's
 * closed signal to quit and shows the main window, plus the GIF Explorer when asked. While the
 * loop runs, notify passes each event through dispatchGuarded, which turns an escaping exception
 * into a message for the installed handler or showExceptionMessage. ZoetraWindows owns the windows
 * and destroys them in the reverse of the order they were created in.
 */
#include "app/application.h"

#include "app/command_line.h"

#include "editor/templates_window.h"
#include "color/window/color_reduction_window.h"
#include "draw/window/draw_window.h"
#include "effects/window/painter_effects_window.h"
#include "effects/window/quick_back_window.h"
#include "explorer/gif_explorer_window.h"
#include "platform/temporary_files.h"
#include "video/avi_to_gif_window.h"
#include "video/gif_to_avi_window.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <exception>
#include <iostream>

const char* const kApplicationTitle = "Zoetra 12";

ZoetraApplication::ZoetraApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The title is the application's name; message boxes show it as their caption. (A
    // display name would be appended to every window caption on X11.)
    setApplicationName(kApplicationTitle);
    // The program ends when the main window closes, not when the last window does.
    setQuitOnLastWindowClosed(false);
}

// Every event Qt delivers passes through here, so an exception thrown by any event handler is
// caught before it can leave through Qt's event loop. Without an installed handler,
// showExceptionMessage reports it.
bool ZoetraApplication::notify(QObject* receiver, QEvent* event)
{
    return dispatchGuarded([&] { return QApplication::notify(receiver, event); },
                           handler_ ? handler_ : ExceptionHandler(showExceptionMessage));
}

void ZoetraApplication::setExceptionHandler(ExceptionHandler handler) { handler_ = std::move(handler); }

// Returns dispatch's own result when it returns normally. On an exception it hands the text to
// handler and returns false, so the event counts as unhandled. The text comes from what() for
// std::exception and is a fixed sentence for anything else.
bool ZoetraApplication::dispatchGuarded(const std::function<bool()>& dispatch, const ExceptionHandler& handler)
{
    QString message;
    try {
        return dispatch();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("An unknown error occurred.");
    }
    // The handler may itself throw, for example while building a message box; the text then goes
    // to stderr so that nothing escapes notify.
    try {
        handler(message);
    } catch (...) {
        std::cerr << "Zoetra: " << message.toStdString() << std::endl;
    }
    return false;
}

void ZoetraApplication::showExceptionMessage(const QString& message)
{
    // A message box runs its own event loop; an error inside it must not open another one.
    static bool showing = false;
    // Falls back to stderr when the application object is missing or is not a QApplication, since
    // a message box needs widgets.
    if (showing || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::cerr << "Zoetra: " << message.toStdString() << std::endl;
        return;
    }
    showing = true;
    // The destructor clears the flag on every way out of this function, including an exception
    // thrown from critical().
    struct Reset {
        ~Reset() { showing = false; }
    } reset;
    QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(), message);
}

ZoetraWindows::ZoetraWindows() = default;

// Releases the windows in exactly the reverse of the construction order in createZoetraWindows,
// with the main window last.
ZoetraWindows::~ZoetraWindows()
{
    TemplatesF.reset();
    PainterReduceF.reset();
    gif2aviF.reset();
    avi2gifF.reset();
    DrawF.reset();
    PainterQBF.reset();
    PainterEffectsF.reset();
    GIFExplorerF.reset();
    ZoetraF.reset();
}

std::unique_ptr<ZoetraWindows> createZoetraWindows(const QString& settingsFile, TZoetraF::Hooks hooks)
{
    auto windows = std::make_unique<ZoetraWindows>();
    auto created = [&](QWidget* window) { windows->creationOrder.push_back(window->objectName()); };

    // The main window is built first because the quick-back and draw windows below take their file
    // locations from its settingsFile().
    windows->ZoetraF = std::make_unique<TZoetraF>(settingsFile, std::move(hooks));
    created(windows->ZoetraF.get());
    windows->GIFExplorerF = std::make_unique<TGIFExplorerF>();
    created(windows->GIFExplorerF.get());
    windows->PainterEffectsF = std::make_unique<TPainterEffectsF>();
    created(windows->PainterEffectsF.get());
    // The presets file lives where the settings file does (the same rule chose that folder).
    windows->PainterQBF = std::make_unique<TPainterQBF>(
        QFileInfo(windows->ZoetraF->settingsFile()).dir().filePath(kQuickBackPresetsFileName));
    created(windows->PainterQBF.get());
    windows->DrawF = std::make_unique<TDrawF>(windows->ZoetraF->settingsFile());
    created(windows->DrawF.get());
    windows->avi2gifF = std::make_unique<Tavi2gifF>();
    created(windows->avi2gifF.get());
    windows->gif2aviF = std::make_unique<Tgif2aviF>();
    created(windows->gif2aviF.get());
    windows->PainterReduceF = std::make_unique<TPainterReduceF>();
    created(windows->PainterReduceF.get());
    windows->TemplatesF = std::make_unique<TTemplatesF>();
    created(windows->TemplatesF.get());

    // The main window receives plain pointers to the other windows; ZoetraWindows keeps ownership
    // through its unique_ptr members.
    windows->ZoetraF->setToolWindows(windows->GIFExplorerF.get(), windows->avi2gifF.get(), windows->gif2aviF.get());
    windows->ZoetraF->setReduceWindow(windows->PainterReduceF.get());
    windows->ZoetraF->setTemplatesWindow(windows->TemplatesF.get());
    windows->ZoetraF->setEffectWindows(windows->PainterEffectsF.get(), windows->PainterQBF.get());
    windows->ZoetraF->setDrawWindow(windows->DrawF.get());
    return windows;
}

// Exit codes: 0 after --help, 2 for wrong usage, 1 when the windows cannot be built, otherwise the
// event loop's result.
int runZoetra(int argc, char** argv)
{
    // --help needs no display: answered before the application object exists.
    QStringList arguments;
    // argv[0], the program name, is skipped, as parseZoetraArguments expects.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ZoetraArguments parsed = parseZoetraArguments(arguments);
    // Help is checked before the error, so "--help --explorer" prints the usage and returns 0 even
    // though the missing file set an error.
    if (parsed.help) {
        std::cout << kZoetraUsage;
        return 0;
    }
    if (!parsed.error.isEmpty()) {
        std::cerr << "zoetra: " << parsed.error.toStdString() << "\n" << kZoetraUsage;
        return 2;
    }
    // A save or conversion stopped by Ctrl+C or SIGTERM leaves no temporary file behind.
    installTemporaryFileCleanup();
    ZoetraApplication app(argc, argv);
    std::unique_ptr<ZoetraWindows> windows;
    try {
        windows = createZoetraWindows();
    } catch (const std::exception& e) {
        ZoetraApplication::showExceptionMessage(QString::fromUtf8(e.what()));
        return 1;
    }
    // With quitOnLastWindowClosed off, this connection is what ends app.exec().
    QObject::connect(windows->ZoetraF.get(), &TZoetraF::closed, &app, &QCoreApplication::quit);
    windows->ZoetraF->show();
    if (!parsed.explorerFile.isEmpty()) {
        windows->GIFExplorerF->show();
        windows->GIFExplorerF->Open(parsed.explorerFile);
    }
    const int result = app.exec();
    // The widgets are destroyed here while the QApplication still exists, as Qt requires of
    // widgets.
    windows.reset();
    return result;
}
