/*
 * Fills any unset hook with an interactive default. The file hook runs the dialog modally and
 * returns its first selected file, or an empty string when the dialog is cancelled. The error hook
 * shows a warning box.
 */
#include "video/converter_hooks.h"

#include <QFileDialog>
#include <QMessageBox>

ConverterHooks withDefaultHooks(ConverterHooks hooks)
{
    if (!hooks.chooseFile)
        hooks.chooseFile = [](QFileDialog* dialog) {
            return dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()
                       ? dialog->selectedFiles().constFirst()
                       : QString();
        };
    if (!hooks.error)
        hooks.error = [](const QString& title, const QString& text) {
            QMessageBox::warning(nullptr, title, text);
        };
    return hooks;
}
