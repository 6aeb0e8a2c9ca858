/*
 * Provides the application object that the editor tests run under and checks the program's startup
 * and shutdown behaviour. The application is made by a global test environment, or by the
 * environment's constructor when a child process asks for it. The fixture tests check that the
 * windows are created in the program's order, destroyed in reverse, and that they write settings
 * as they go. They also check that closing the main window empties its preview. `dispatchGuarded`
 * is tested directly, and the application's own event dispatch is tested in a child process that
 * reruns this binary on the disabled tests. The templates window's modal editing is tested last.
 */
#include "app/application.h"
#include "editor/templates_window.h"
#include "color/window/color_reduction_window.h"
#include "draw/window/draw_window.h"
#include "widgets/preview_image.h"
#include "effects/window/painter_effects_window.h"
#include "effects/window/quick_back_window.h"
#include "explorer/gif_explorer_window.h"
#include "video/avi_to_gif_window.h"
#include "video/gif_to_avi_window.h"
#include "platform/bitmap.h"

#include "platform/exceptions.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// QApplication keeps references to argc and argv for its whole lifetime, so they live in static
// storage.
int g_argc = 1;
char g_arg0[] = "editor_tests";
char* g_argv[] = {g_arg0, nullptr};

// The tests need an application object. Normally it is created before the first test (unless
// another part of the test program made one first); with ZOETRA_TEST_OWN_APPLICATION set the
// program's own application object is made at once, before any other can be, so that its
// event dispatch can be tested in a child process.
class ZoetraApplicationEnvironment : public ::testing::Environment {
public:
    explicit ZoetraApplicationEnvironment(bool createNow)
    {
        if (createNow)
            app_ = std::make_unique<ZoetraApplication>(g_argc, g_argv);
    }
    void SetUp() override
    {
        // An application made elsewhere in the test program is left alone, and no second one is
        // created.
        if (!QCoreApplication::instance())
            app_ = std::make_unique<ZoetraApplication>(g_argc, g_argv);
    }
    // Only an application this environment created is destroyed after the last test.
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<ZoetraApplication> app_;
};

// Registration runs during static initialisation, before main, and googletest takes ownership of
// the environment. The variable exists only to force that call.
[[maybe_unused]] ::testing::Environment* const zoetraEnvironment = ::testing::AddGlobalTestEnvironment(
    new ZoetraApplicationEnvironment(qEnvironmentVariableIsSet("ZOETRA_TEST_OWN_APPLICATION")));

// An object whose event handling throws.
class Thrower : public QObject {
public:
    // Only QEvent::User throws. Every other event goes to QObject so the object still behaves
    // normally.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw EInvalidGraphic("Invalid GIF signature");
        return QObject::event(e);
    }
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        ASSERT_TRUE(dir_.isValid());
    }
    // Messages are collected instead of shown, so no dialog blocks the test and the test can
    // assert that none appeared.
    TZoetraF::Hooks quietHooks()
    {
        TZoetraF::Hooks hooks;
        hooks.message = [this](const QString&, const QString& text) { messages_.push_back(text); };
        return hooks;
    }
    QTemporaryDir dir_;
    std::vector<QString> messages_;
};

TEST_F(StartupTest, WindowsAreCreatedInTheProgramsOrderAndDestroyedInReverse)
{
    const QString settings = dir_.filePath("zoetra.ini");
    auto windows = createZoetraWindows(settings, quietHooks());
    const std::vector<QString> order{"ZoetraF", "GIFExplorerF", "PainterEffectsF", "PainterQBF", "DrawF",
                                     "avi2gifF", "gif2aviF", "PainterReduceF", "TemplatesF"};
    EXPECT_EQ(windows->creationOrder, order);

    struct Caption {
        QWidget* window;
        const char* name;
        const char* caption;
    };
    const Caption captions[] = {
        {windows->ZoetraF.get(), "ZoetraF", "Vels Zoetra 12"},
        {windows->GIFExplorerF.get(), "GIFExplorerF", "GIF Explorer"},
        {windows->PainterEffectsF.get(), "PainterEffectsF", "Painter Effects"},
        {windows->PainterQBF.get(), "PainterQBF", "QuickBack"},
        {windows->DrawF.get(), "DrawF", "Zoetra Draw"},
        {windows->avi2gifF.get(), "avi2gifF", "AVI to GIF converter"},
        {windows->gif2aviF.get(), "gif2aviF", "GIF to AVI converter"},
        {windows->PainterReduceF.get(), "PainterReduceF", "GIF Optimizer"},
        {windows->TemplatesF.get(), "TemplatesF", "Templates"},
    };
    for (const Caption& c : captions) {
        ASSERT_NE(c.window, nullptr) << c.name;
        EXPECT_EQ(c.window->objectName(), c.name);
        EXPECT_EQ(c.window->windowTitle(), c.caption);
        EXPECT_TRUE(c.window->isWindow());
        EXPECT_FALSE(c.window->isVisible()); // shown on demand
    }

    // The Tools menu's commands reach the windows created after the main window (the items stay
    // disabled until those windows are built).
    windows->ZoetraF->GIFExplorer1Click();
    EXPECT_TRUE(windows->GIFExplorerF->isVisible());
    windows->ZoetraF->AVItoGIFconverter1Click();
    EXPECT_TRUE(windows->avi2gifF->isVisible());
    windows->ZoetraF->GIFtoAVIconverter1Click();
    EXPECT_TRUE(windows->gif2aviF->isVisible());

    // The destroyed connections are made only now. The lambda copies the name because the loop
    // variable is gone by the time the signals fire.
    std::vector<QString> destroyed;
    for (const Caption& c : captions) {
        const QString name = c.name;
        QObject::connect(c.window, &QObject::destroyed, [&destroyed, name] { destroyed.push_back(name); });
    }
    // Nothing is written until the windows are destroyed.
    EXPECT_FALSE(QFileInfo::exists(settings));
    windows.reset();
    EXPECT_EQ(destroyed, std::vector<QString>(order.rbegin(), order.rend()));
    // The Draw window and the main window wrote their settings as they were destroyed, each
    // keeping the other's sections.
    ASSERT_TRUE(QFileInfo::exists(settings));
    QFile written(settings);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(written.readAll());
    EXPECT_TRUE(text.contains("[DrawF]")) << text.toStdString();
    EXPECT_TRUE(text.contains("[Window]")) << text.toStdString();
    EXPECT_TRUE(messages_.empty());
}

TEST_F(StartupTest, ClosingTheMainWindowEmptiesThePreviewAndAnnouncesTheEnd)
{
    TZoetraF window(dir_.filePath("zoetra.ini"), quietHooks());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A 10x10 red still picture, so the preview has something to lose on close.
    Bitmap still(10, 10, pf24bit);
    still.fill(clRed);
    window.ImageAnimate->showBitmap(still);
    ASSERT_TRUE(window.ImageAnimate->hasPicture());
    int closed = 0;
    QObject::connect(&window, &TZoetraF::closed, [&] { ++closed; });
    EXPECT_TRUE(window.close());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window.ImageAnimate->hasPicture());
}

// `dispatchGuarded` returns the callable's result when nothing is thrown. On any exception it
// passes a message to the handler and returns false. EReadError gives its own text, std::exception
// gives `what()`, and anything else gives a generic text.
TEST(DispatchGuard, AnExceptionBecomesAMessageAndTheDispatchReportsNotHandled)
{
    std::vector<QString> messages;
    const ZoetraApplication::ExceptionHandler handler = [&](const QString& m) { messages.push_back(m); };

    EXPECT_TRUE(ZoetraApplication::dispatchGuarded([] { return true; }, handler));
    EXPECT_FALSE(ZoetraApplication::dispatchGuarded([] { return false; }, handler));
    EXPECT_TRUE(messages.empty());

    EXPECT_FALSE(ZoetraApplication::dispatchGuarded([]() -> bool { throw EReadError(); }, handler));
    EXPECT_FALSE(ZoetraApplication::dispatchGuarded([]() -> bool { throw std::runtime_error("plain"); }, handler));
    EXPECT_FALSE(ZoetraApplication::dispatchGuarded([]() -> bool { throw 42; }, handler));
    EXPECT_EQ(messages, (std::vector<QString>{"Stream read error", "plain", "An unknown error occurred."}));

    // A handler that fails itself does not let the exception out either.
    EXPECT_NO_THROW(ZoetraApplication::dispatchGuarded([]() -> bool { throw std::runtime_error("x"); },
                                                       [](const QString&) { throw std::logic_error("y"); }));
}

// Runs the tests below in a child process whose application object is the program's own.
TEST(ZoetraApplicationTest, EventDispatchOfTheProgramsApplicationObject)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZOETRA_TEST_OWN_APPLICATION", "1");
    // The offscreen platform lets the child run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The DISABLED_ prefix keeps the child tests out of the normal run. The flag and the filter
    // run exactly those tests, under the application made at static initialisation.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=ZoetraApplicationInChild.*"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Both child tests must pass, which is checked from the child's printed summary.
    EXPECT_TRUE(output.contains("[  PASSED  ] 2 tests")) << output.toStdString();
}

// The application names are expected as set by ZoetraApplication. Closing the last window must not
// quit the program.
TEST(ZoetraApplicationInChild, DISABLED_TitleAndQuitting)
{
    auto* app = qobject_cast<ZoetraApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(QCoreApplication::applicationName(), "Zoetra 12");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Zoetra 12");
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
}

TEST(ZoetraApplicationInChild, DISABLED_ExceptionsFromEventHandlingAreShownAndTheProgramGoesOn)
{
    auto* app = qobject_cast<ZoetraApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    std::vector<QString> messages;
    app->setExceptionHandler([&](const QString& m) { messages.push_back(m); });

    Thrower thrower;
    QEvent sent(QEvent::User);
    // The guard catches the throw and makes `sendEvent` report the event as not handled.
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &sent));

    // Posted events and slots run by the event loop are guarded the same way.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTimer::singleShot(0, [] { throw std::runtime_error("Frame size must be positive"); });
    // The wait runs the event loop so the posted event and the zero timer fire. `processEvents`
    // then handles anything left over.
    QTest::qWait(50);
    QCoreApplication::processEvents();

    EXPECT_EQ(messages, (std::vector<QString>{"Invalid GIF signature", "Invalid GIF signature",
                                              "Frame size must be positive"}));
    // The handler captures the local `messages`, so it is cleared before that vector goes out of
    // scope.
    app->setExceptionHandler({});
}

TEST(TemplatesWindow, LayoutAndModalEditing)
{
    TTemplatesF window;
    EXPECT_EQ(window.objectName(), "TemplatesF");
    EXPECT_EQ(window.windowTitle(), "Templates");
    EXPECT_EQ(window.size(), QSize(378, 472));
    EXPECT_EQ(window.editor->font().family(), "Arial");
    EXPECT_EQ(window.editor->font().pixelSize(), 17);
    EXPECT_EQ(window.OKBtn->text(), "OK");
    EXPECT_EQ(window.CancelBtn->text(), "Cancel");

    QStringList lines{"Zoetra"};
    // The zero timer fires inside the modal loop of `editLines`, so it can edit the text and press
    // OK while the dialog is open.
    QTimer::singleShot(0, &window, [&] {
        window.editor->setPlainText("Hello\nanimated world\n");
        window.OKBtn->click();
    });
    // OK returns true and stores the editor's lines, and the trailing newline adds no empty line.
    EXPECT_TRUE(window.editLines(lines));
    EXPECT_EQ(lines, (QStringList{"Hello", "animated world"}));

    QTimer::singleShot(0, &window, [&] {
        // Reopening shows the current lines joined by newlines. Cancel then discards the edit and
        // leaves `lines` unchanged.
        EXPECT_EQ(window.editor->toPlainText(), "Hello\nanimated world");
        window.editor->setPlainText("thrown away");
        window.CancelBtn->click();
    });
    EXPECT_FALSE(window.editLines(lines));
    EXPECT_EQ(lines, (QStringList{"Hello", "animated world"}));

    window.setLines({"a", "", "b"});
    // Empty lines in the middle survive the round trip.
    EXPECT_EQ(window.lines(), (QStringList{"a", "", "b"}));
    window.setLines({});
    EXPECT_TRUE(window.lines().isEmpty());
}

} // namespace
