/*
 * Keeps the three actors and the recorded path. Every actor access goes through actor(), which
 * checks the index, and every path change keeps the (0,0) placeholder at entry 0.
 */
#include "editor/wizards/actor_stage.h"

#include <stdexcept>
#include <string>

ActorStage::Actor& ActorStage::actor(int index)
{
    if (index < 0 || index >= kActorCount)
        throw std::out_of_range("There is no actor " + std::to_string(index + 1) + ".");
    return actors_[std::size_t(index)];
}

// Shares the non-const overload's bounds check and exception.
const ActorStage::Actor& ActorStage::actor(int index) const { return const_cast<ActorStage&>(*this).actor(index); }

void ActorStage::setPicture(int index, Bitmap picture)
{
    Actor& a = actor(index);
    a.picture = std::move(picture);
    a.picture.setTransparent(true);
    a.visible = true;
}

void ActorStage::cutPath() { path_.assign(1, Point{0, 0}); }

void ActorStage::appendToPath(Point position) { path_.push_back(position); }

void ActorStage::setRecordedPath(const std::vector<Point>& places)
{
    cutPath();
    path_.insert(path_.end(), places.begin(), places.end());
}

void ActorStage::actorDropped(int index, bool shift, bool ctrl)
{
    const Actor& a = actor(index);
    // Shift wins when both keys are held; an invalid index throws before either is looked at.
    if (shift)
        cutPath();
    else if (ctrl)
        appendToPath(a.position);
}
