#pragma once
// The converter windows' dialogue with the person, replaceable so that the windows run in tests
// without anyone to answer: file dialogs and error messages.

#include <QString>

#include <functional>

class QFileDialog;

struct ConverterHooks {
    // Runs a file dialog; returns the chosen file, empty when it is cancelled. Unset: exec().
    std::function<QString(QFileDialog* dialog)> chooseFile;
    // An error, shown with the warning icon. Unset: a message box.
    std::function<void(const QString& title, const QString& text)> error;
};

// The hooks with their unset members filled in by the interactive defaults.
ConverterHooks withDefaultHooks(ConverterHooks hooks);
