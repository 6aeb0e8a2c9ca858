#pragma once
// A test fixture for the main window with its dialogs answered by the test: message boxes are
// recorded (warnings in messages_ and in warnings_ as well), questions are answered yes, the
// browser always opens, input boxes take the queued answers (each prompt recorded as
// "title|prompt|initial"; with no answer queued an input box is cancelled and returns its
// initial text), a modal window is handed to modal_, which answers it (Cancel when unset), and a
// file dialog records its default suffix and filters and returns chosenFile_ (empty: cancelled);
// progress of long work is recorded in progress_ and cancelled at step cancelAtStep_.

#include "editor/main_window.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

class ScriptedMainWindowTest : public ::testing::Test {
protected:
    // The hooks described above; the caller adds any others before making the window.
    TZoetraF::Hooks scriptedHooks()
    {
        TZoetraF::Hooks hooks;
        hooks.message = [this](const QString&, const QString& text) { messages_.push_back(text); };
        hooks.warning = [this](const QString&, const QString& text) {
            messages_.push_back(text);
            warnings_.push_back(text);
        };
        hooks.showModal = [this](QDialog* dialog) { return modal_ ? modal_(dialog) : int(QDialog::Rejected); };
        hooks.confirm = [](const QString&, const QString&) { return true; };
        hooks.openUrl = [](const QUrl&) { return true; };
        hooks.input = [this](const QString& title, const QString& prompt, const QString& initial) {
            prompts_.push_back(title + "|" + prompt + "|" + initial);
            if (answers_.empty())
                return initial; // cancelled
            QString answer = answers_.front();
            answers_.pop_front();
            return answer;
        };
        hooks.chooseFile = [this](QFileDialog* dialog) {
            dialogSuffix_ = dialog->defaultSuffix();
            dialogFilters_ = dialog->nameFilters();
            return chosenFile_;
        };
        hooks.progress = [this](const QString& what, int done, int total) {
            progress_.push_back(what + "|" + QString::number(done) + "/" + QString::number(total));
            return cancelAtStep_ <= 0 || done < cancelAtStep_;
        };
        return hooks;
    }

    // Checks the environment and makes window_ with the scripted hooks (settings in dir_). A test
    // that needs more calls this first; one that hands the window objects of its own resets
    // window_ in TearDown, before they go.
    void SetUp() override
    {
        checkEnvironment();
        if (HasFatalFailure())
            return;
        window_ = std::make_unique<TZoetraF>(dir_.filePath("zoetra.ini"), scriptedHooks());
    }

    // Checks the application object and the settings folder; call first in SetUp.
    void checkEnvironment()
    {
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        ASSERT_TRUE(dir_.isValid());
    }

    QTemporaryDir dir_;
    std::unique_ptr<TZoetraF> window_;
    std::deque<QString> answers_;
    QStringList prompts_;
    QStringList messages_;
    QStringList warnings_;
    std::function<int(QDialog*)> modal_;
    QString chosenFile_;
    // Progress of long work, one "what|done/total" a step; the step cancelAtStep_ (above 0)
    // cancels the work.
    QStringList progress_;
    int cancelAtStep_ = 0;
    QString dialogSuffix_;
    QStringList dialogFilters_;
};
