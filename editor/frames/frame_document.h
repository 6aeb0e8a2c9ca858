#pragma once
// The frame document: the editor's ordered frames, their shared size, the selection and the
// current frame, and the undo history of every change to them.
//
// Each frame keeps the meaning the frame list always gave it: a name ("Frame" and the number
// FrameCounter had when it was made), a delay kept as typed (its line reads "Frame3=050"), a
// transparency flag and its pixels, all of FrameWidth by FrameHeight. The pixels live in the
// frame store (frame_store.h) as immutable compressed pictures; a frame holds a handle.
//
// Every change is one step of the history: the step keeps the whole frame list as it was
// before and after (records only: the pictures are shared handles, so a step costs what it
// changed), and undo and redo put one or the other back exactly, with the selection and the
// current frame of that moment. The history is bounded by the memory its steps hold alone (a
// setting); the oldest steps go first. "Changed since saved" is the history not standing at the
// step marked saved.
//
// The document is a list model (one column, the line text as display role) with one selection
// model, so the strip and the frame list show the same frames, selection and current frame.
// No widgets: the command line and the tests use it as the windows do.

#include "editor/frames/frame_store.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class Bitmap;

using FrameId = std::uint64_t; // 0: none

struct FrameRecord {
    FrameId id = 0;
    QString name;      // "Frame3"
    QString delayText; // the delay as typed ("050"), in hundredths of a second
    bool transparent = false;
    PictureHandle pixels;
};

// The whole list at one moment: what a step of the history puts back.
struct FrameListState {
    std::vector<FrameRecord> frames;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameCounter = 1;
    std::vector<FrameId> selected;
    FrameId current = 0;
};

// A picture for a new frame: its delay as text and its transparency flag.
struct NewFrame {
    Bitmap picture;
    QString delayText;
    bool transparent = false;
};

struct FrameDocumentOptions {
    FrameStoreOptions store;
    // Memory the undo history may hold beyond the frames themselves (compressed pictures only
    // the history keeps, and the frame records of its steps).
    std::int64_t historyBudget = std::int64_t(512) << 20;
};

class FrameDocument : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FrameDocument(FrameDocumentOptions options = {}, QObject* parent = nullptr);
    ~FrameDocument() override;

    FrameStore& store() { return *store_; }
    const FrameStore& store() const { return *store_; }

    // ---- The frames ----
    int count() const { return int(state_.frames.size()); }
    bool isEmpty() const { return state_.frames.empty(); }
    // Precondition: 0 <= index < count().
    const FrameRecord& frame(int index) const { return state_.frames[std::size_t(index)]; }
    // Null outside the list.
    const FrameRecord* find(int index) const;
    int indexOf(FrameId id) const;           // -1 when not in the list
    int indexOfName(const QString& name) const; // -1 when not in the list
    // "Frame3=050".
    QString lineText(int index) const;
    // The delay as a number; 30 when its text is not a whole number (as the list always read it).
    int delay(int index) const;
    bool transparent(int index) const;
    // The frame's pixels (a copy to change, or a shared view), with its transparency mark.
    Bitmap picture(int index) const;
    std::shared_ptr<const Bitmap> pictureView(int index) const;

    // The frame size (fixed by the first frame that enters an empty list) and the number of the
    // next frame's name. The window's FrameWidth, FrameHeight and FrameCounter are these.
    QSize frameSize() const { return QSize(state_.frameWidth, state_.frameHeight); }
    int& frameWidth() { return state_.frameWidth; }
    int& frameHeight() { return state_.frameHeight; }
    int& frameCounter() { return state_.frameCounter; }

    // ---- Selection and current frame (shared by every view) ----
    QItemSelectionModel* selectionModel() { return selection_; }
    int currentIndex() const; // -1: none
    // Makes index current (-1: none); select: it also becomes the only selected frame.
    void setCurrentIndex(int index, bool select = false);
    bool isSelected(int index) const;
    void setSelected(int index, bool selected);
    std::vector<int> selectedIndexes() const; // ascending
    void clearSelection();
    void selectAll();
    // The frames a command on "the selected frames" works on: the selected ones, or the current
    // one when none is selected; ascending.
    std::vector<int> targetIndexes() const;

    // ---- Changes: each is one step of the history, named by text ----
    // The state now, to change and apply().
    FrameListState snapshot() const;
    // A record for picture (stored now), named from state's counter, which it advances.
    FrameRecord makeRecord(FrameListState& state, const Bitmap& picture, const QString& delayText, bool transparent);
    // Makes after the document's state as one step. Nothing happens when it equals the state now.
    void apply(const QString& text, FrameListState after);

    // Inserts pictures at row (clamped to the list); the first into an empty list fixes the frame
    // size to its own. Selection afterwards as select says.
    enum class InsertSelection { Keep, NewSelectedLastCurrent, FirstCurrentOnly };
    void insertFrames(int row, std::vector<NewFrame> frames, const QString& text,
                      InsertSelection select = InsertSelection::Keep);
    void removeFrames(const std::vector<int>& rows, const QString& text);
    // Copies of rows (their pixels, delay and transparency, under new names), in order, after the
    // last of them. The current frame stays.
    void duplicateFrames(const std::vector<int>& rows, const QString& text);
    // Moves rows (in their order) to stand before the frame now at destination (count(): the end).
    void moveFrames(const std::vector<int>& rows, int destination, const QString& text);
    // New pixels for frames (the frame's transparency flag stays).
    void setPictures(const std::vector<std::pair<int, Bitmap>>& pictures, const QString& text);
    void setPicture(int index, const Bitmap& picture, const QString& text) { setPictures({{index, picture}}, text); }
    void setDelayText(const std::vector<int>& rows, const QString& delayText, const QString& text);
    void setTransparent(const std::vector<int>& rows, bool transparent, const QString& text);
    // Removes every frame; the name numbers start at 1 again (the frame size stays).
    void clear(const QString& text);

    // ---- History ----
    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < int(steps_.size()); }
    QString undoText() const;
    QString redoText() const;
    void undo();
    void redo();
    int historySteps() const { return int(steps_.size()); }
    std::int64_t historyBytes() const { return historyBytes_; }
    std::int64_t historyBudget() const { return historyBudget_; }
    void setHistoryBudget(std::int64_t bytes);
    // Forgets every step (the frames stay).
    void clearHistory();

    // Changed since the frames were last marked saved (or since the start).
    bool isModified() const { return done_ != clean_; }
    void markSaved();

    // ---- The list model ----
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

signals:
    // isModified() changed.
    void modifiedChanged(bool modified);
    // What undo and redo would do changed.
    void historyChanged();
    // Any change of the frames (after the model's own signals): the views follow.
    void framesChanged();

private:
    struct Step {
        QString text;
        FrameListState before;
        FrameListState after;
        std::int64_t bytes = 0;
    };

    void push(Step step);
    void put(const FrameListState& state);
    void restoreSelection(const std::vector<FrameId>& selected, FrameId current);
    void trimHistory();
    void announce(bool wasModified);

    std::unique_ptr<FrameStore> store_;
    FrameListState state_; // frames, size and counter; selection lives in selection_
    QItemSelectionModel* selection_ = nullptr;
    FrameId nextId_ = 1;
    std::vector<Step> steps_;
    int done_ = 0;
    int clean_ = 0; // -1: the saved state is no longer in the history
    std::int64_t historyBytes_ = 0;
    std::int64_t historyBudget_ = 0;
};
