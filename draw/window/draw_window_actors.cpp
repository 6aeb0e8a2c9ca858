// The Draw window's actors: the 3 by 3 actor grid (load, show, paint), actor pictures read from
// files, dragging an actor and recording the actor path.

#include "draw/window/draw_window.h"

#include "draw/array_button.h"
#include "draw/model/draw_messages.h"
#include "draw/model/gadget_painting.h"
#include "draw/window/actor_image.h"
#include "draw/window/draw_picture.h"
#include "editor/assembly/frame_source.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// "Image Files (*.bmp *.gif *.jpg ...)": every picture kind an actor is read from.
QString actorFileFilter()
{
    // The existing comment shows "*.bmp", so each extension carries its dot and only gets a "*" in
    // front; the patterns are joined with spaces inside the parentheses after the filter's name.
    QStringList patterns;
    for (const std::string& extension : framePictureExtensions())
        patterns << "*" + QString::fromStdString(extension);
    return QString::fromLatin1(drawmsg::ActorFilesName) + " (" + patterns.join(' ') + ")";
}

} // namespace

// The column picks the command and the row is passed on as the actor's index, so each row of the
// grid belongs to one actor.
void TDrawF::velArrayButton1ArrayButtonClicked(int acol, int arow)
{
    // The last pixels right of and below the cells report a column or row beyond the grid.
    if (!velArrayButton1->grid().contains(ArrayCell{acol, arow}))
        return;
    // Column 0 loads a picture, column 1 shows or hides the actor, and every later column paints
    // it into the picture.
    switch (acol) {
    case 0:
        loadActor(arow);
        break;
    case 1:
        showActor(arow);
        break;
    default:
        paintActor(arow);
        break;
    }
}

void TDrawF::loadActor(int index)
{
    // Before the first load the dialog starts in an "actors" folder beside the executable, if one
    // exists; after that it starts where the last actor file was chosen.
    if (ActorDirectory.isEmpty()) {
        const QString actors = QCoreApplication::applicationDirPath() + "/actors";
        if (QDir(actors).exists())
            ActorDirectory = actors;
    }
    QString file;
    // When the hook is set, it chooses the file instead of the dialog. The dialog's title numbers
    // actors from 1, so index 0 is shown as 1.
    if (hooks_.openActorFile)
        file = hooks_.openActorFile(ActorDirectory, actorFileFilter());
    else
        file = QFileDialog::getOpenFileName(this, QString::fromLatin1(drawmsg::LoadActor) + ' ' + QString::number(index + 1),
                                            ActorDirectory, actorFileFilter());
    // An empty name means no file was chosen; a name whose file no longer exists is dropped too,
    // before anything changes.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    // The folder is remembered even if no picture can be read from the file, so the next open
    // starts there.
    ActorDirectory = QFileInfo(file).absolutePath();
    guarded([&] {
        std::optional<Bitmap> picture = loadActorPicture(std::filesystem::path(file.toStdString()));
        if (!picture)
            return; // an extension no picture is read from leaves the actor as it was
        // Only a picture that was actually read replaces the actor's, and only then is its image
        // refreshed.
        actors_.setPicture(index, std::move(*picture));
        showActorImage(index);
    });
}

// Copies the model's picture, position and visibility onto the actor's widget, raises a shown
// actor above the other widgets, and recomputes the scroll extent after every such change.
void TDrawF::showActorImage(int index)
{
    const ActorStage::Actor& a = actors_.actor(index);
    TActorImage* image = actorImages[std::size_t(index)];
    image->setPicture(a.picture);
    image->move(a.position.x, a.position.y);
    image->setVisible(a.visible);
    if (a.visible)
        image->raise();
    updateScrollExtent();
}

void TDrawF::showActor(int index)
{
    ActorStage::Actor& a = actors_.actor(index);
    // The model's flag is flipped first; showActorImage then makes the widget follow it.
    a.visible = !a.visible;
    showActorImage(index);
}

void TDrawF::paintActor(int index)
{
    // Paints at the stored position whether or not the actor is shown.
    const ActorStage::Actor& a = actors_.actor(index);
    ::paintActor(canvas(), a.picture, a.position);
}

void TDrawF::actorMouseDown(int index, Qt::MouseButton button, int x, int y)
{
    // Only the left button drags an actor.
    if (button != Qt::LeftButton)
        return;
    actorImages[std::size_t(index)]->raise();
    // A flag of 1 marks this actor as being dragged; the grab point is kept in the image's own
    // coordinates, so the image does not jump under the cursor.
    actorDrag_[std::size_t(index)] = 1;
    actorGrab_ = QPoint(x, y);
}

void TDrawF::actorMouseMove(int index, int x, int y)
{
    // Moves without a left press on this actor are ignored.
    if (actorDrag_[std::size_t(index)] != 1)
        return;
    TActorImage* image = actorImages[std::size_t(index)];
    // The new top-left is the cursor in content coordinates minus the grab point. For example,
    // grabbed at (5,5) with the cursor at (105,60), the image goes to (100,55). The model's
    // position follows on every move, so painting uses where the image is.
    const QPoint p = inContent(image, x, y) - actorGrab_;
    image->move(p);
    actors_.actor(index).position = Point{p.x(), p.y()};
}

void TDrawF::actorMouseUp(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Only a left release that ends this actor's drag counts.
    if (button != Qt::LeftButton || actorDrag_[std::size_t(index)] != 1)
        return;
    actorDrag_[std::size_t(index)] = 0;
    // The stage is told which actor was dropped and whether Shift and Ctrl were held.
    actors_.actorDropped(index, modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier));
    updateScrollExtent();
}
