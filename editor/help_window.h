#pragma once
// THelpWindow: the program's own help window, a text browser showing the help page (an HTML
// file shipped with the program) at a topic, with its links followed inside the window.
//
// The page is looked for beside the executable (a build), then where the program is installed
// (PREFIX/share/zoetra beside PREFIX/bin, then the data folders of the desktop's standard
// locations), so the help works without an outside browser wherever the program runs from.

#include <QStringList>
#include <QWidget>

class QTextBrowser;

// The places the help page "zoetra.html" is looked for, in order, for an executable in
// exeDirectory (with its trailing separator).
QStringList helpPageCandidates(const QString& exeDirectory);
// The first of them that is a file; empty when none is.
QString findHelpPage(const QString& exeDirectory);

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);

    // Shows the page at the anchor topic and brings the window to the front.
    void showPage(const QString& path, const QString& topic);

    QTextBrowser* Browser = nullptr;
};
