/*
 * Finds the help page among an ordered list of candidate paths and shows it in a window holding
 * one QTextBrowser. helpPageCandidates builds the list, findHelpPage returns its first existing
 * file, and showPage loads that file only when it is not already shown, then jumps to the topic
 * anchor.
 */
#include "editor/help_window.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr const char* kHelpPage = "zoetra.html";

} // namespace

QStringList helpPageCandidates(const QString& exeDirectory)
{
    QStringList places{QDir::cleanPath(exeDirectory + kHelpPage),
                       QDir::cleanPath(exeDirectory + "../share/zoetra/" + kHelpPage)};
    // Standard data folders come last and duplicates are skipped, so each place is tried once.
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString place = QDir::cleanPath(data + "/zoetra/" + kHelpPage);
        if (!places.contains(place))
            places << place;
    }
    return places;
}

QString findHelpPage(const QString& exeDirectory)
{
    for (const QString& place : helpPageCandidates(exeDirectory))
        if (QFileInfo(place).isFile())
            return place;
    return {};
}

// Qt::Window makes it a top-level window although it has a parent.
THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("HelpWindow");
    setWindowTitle("Zoetra Help");
    Browser = new QTextBrowser(this);
    Browser->setObjectName("HelpBrowser");
    Browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
    resize(640, 720);
}

void THelpWindow::showPage(const QString& path, const QString& topic)
{
    QUrl url = QUrl::fromLocalFile(path);
    // The fragment is ignored, so moving between anchors of the same page does not reload it.
    if (Browser->source().adjusted(QUrl::RemoveFragment) != url)
        Browser->setSource(url);
    Browser->scrollToAnchor(topic);
    show();
    raise();
    activateWindow();
}
