#pragma once
// The actors and the recorded actor path: what the Draw window edits and the actor wizards read.
//
// An actor is a small picture drawn over a frame without the pixels of its transparent colour
// (the colour of its bottom-left pixel). The Draw window holds three, each with the place where
// it stands over the picture and whether it is shown; the actor wizards move actor 1 over the
// current frame. ActorPath is the list of places recorded while an actor is dragged: entry 0 is
// always (0,0), a placeholder, and the recorded places (left, top) follow from entry 1.
//
// The stage has no widgets, so the wizards run alike in the editor, in zoetra-cli and in the
// tests; the Draw window's actor controls only show what the stage holds.

#include "platform/bitmap.h"
#include "platform/geometry.h"

#include <array>
#include <vector>

class ActorStage {
public:
    static constexpr int kActorCount = 3;

    struct Actor {
        // Empty until a picture is loaded; marked transparent.
        Bitmap picture;
        // Left and top over the Draw window's picture.
        Point position;
        bool visible = false;
    };

    ActorStage() = default;
    ActorStage(const ActorStage&) = delete;
    ActorStage& operator=(const ActorStage&) = delete;

    // Actor index 0..kActorCount-1 (row 0 of the actor grid is actor 1). Throws std::out_of_range
    // for any other index.
    Actor& actor(int index);
    const Actor& actor(int index) const;

    // Gives actor index a picture: marked transparent and shown.
    void setPicture(int index, Bitmap picture);

    // The picture the actor wizards move: actor 1's (empty when none is loaded).
    const Bitmap& wizardActor() const { return actors_[0].picture; }

    // The recorded places; entry 0 is always (0,0).
    const std::vector<Point>& ActorPath() const { return path_; }
    // Back to the placeholder alone.
    void cutPath();
    void appendToPath(Point position);
    // The path made of the placeholder and then the given places (zoetra-cli --path).
    void setRecordedPath(const std::vector<Point>& places);

    // The end of dragging actor index: with Shift the path is cut back to its placeholder;
    // otherwise, with Ctrl, the actor's place is appended to it.
    void actorDropped(int index, bool shift, bool ctrl);

private:
    std::array<Actor, kActorCount> actors_;
    std::vector<Point> path_{Point{0, 0}};
};
