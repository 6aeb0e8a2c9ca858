/*
 * Implements the frame list as a Qt list model over one FrameListState, with a linear undo
 * history. Each edit builds a new state from snapshot(), and apply() compares it with the present
 * one. apply() then stores a Step holding both whole states, installs the new state through put()
 * and records the step with push(). put() either signals the changed rows or resets the model,
 * then rebuilds the selection from frame ids. undo and redo move done_ and put back a step's
 * before or after state; clean_ marks the step count of the last save, and trimHistory() drops the
 * oldest steps past the byte budget.
 */
#include "editor/frames/frame_document.h"

#include "platform/bitmap.h"

#include <algorithm>
#include <unordered_set>

namespace {

// rows that stand in a list of count, ascending, each once.
std::vector<int> rowsInList(const std::vector<int>& rows, int count)
{
    // Drops rows out of range, then sorts and removes duplicates: rows {5, 2, 2, -1} with count 4
    // give {2}.
    std::vector<int> sorted;
    for (int row : rows)
        if (row >= 0 && row < count)
            sorted.push_back(row);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}


bool sameRecord(const FrameRecord& a, const FrameRecord& b)
{
    return a.id == b.id && a.name == b.name && a.delayText == b.delayText && a.transparent == b.transparent &&
           a.pixels == b.pixels;
}

bool sameFrames(const FrameListState& a, const FrameListState& b)
{
    // The selection and the current frame are left out, so a change of selection alone never makes
    // a history step.
    if (a.frameWidth != b.frameWidth || a.frameHeight != b.frameHeight || a.frameCounter != b.frameCounter ||
        a.frames.size() != b.frames.size())
        return false;
    for (std::size_t i = 0; i < a.frames.size(); ++i)
        if (!sameRecord(a.frames[i], b.frames[i]))
            return false;
    return true;
}

// What a step holds that the other side of it does not: the records of both sides and the
// pictures only one of them has.
std::int64_t stepBytes(const FrameListState& before, const FrameListState& after)
{
    // Records are counted in full on both sides. A picture is counted only when its handle appears
    // on one side alone, and then only once. Setting one frame's pixels therefore adds the old and
    // the new picture, while the unchanged frames add only their records.
    std::int64_t bytes = std::int64_t(sizeof(FrameRecord)) * std::int64_t(before.frames.size() + after.frames.size());
    std::unordered_set<const StoredPicture*> inBefore;
    std::unordered_set<const StoredPicture*> inAfter;
    for (const FrameRecord& r : before.frames)
        inBefore.insert(r.pixels.get());
    for (const FrameRecord& r : after.frames)
        inAfter.insert(r.pixels.get());
    std::unordered_set<const StoredPicture*> counted;
    // The counted set stops a picture shared by several records, as after a duplicate, from being
    // added twice; records with no pixels add nothing.
    const auto countOnly = [&](const FrameListState& side, const std::unordered_set<const StoredPicture*>& other) {
        for (const FrameRecord& r : side.frames)
            if (r.pixels && other.count(r.pixels.get()) == 0 && counted.insert(r.pixels.get()).second)
                bytes += storedPictureInfo(r.pixels).compressedBytes;
    };
    countOnly(before, inAfter);
    countOnly(after, inBefore);
    return bytes;
}

// Whole number text as the list always read it; fallback otherwise.
int wholeNumberOr(const QString& text, int fallback)
{
    bool ok = false;
    // Spaces around the text are ignored: "050" reads 50, while "abc" or "" give the fallback.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

FrameDocument::FrameDocument(FrameDocumentOptions options, QObject* parent)
    : QAbstractListModel(parent), store_(std::make_unique<FrameStore>(std::move(options.store))),
      historyBudget_(options.historyBudget)
{
    // The selection model is parented to the document and watches it, so it follows the document's
    // resets and row changes.
    selection_ = new QItemSelectionModel(this, this);
}

FrameDocument::~FrameDocument()
{
    // The history's pictures go before the store's handle on its folder.
    steps_.clear();
    state_.frames.clear();
}

const FrameRecord* FrameDocument::find(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return &state_.frames[std::size_t(index)];
}

int FrameDocument::indexOf(FrameId id) const
{
    // Id 0 means no frame, so it is answered at once without a search.
    if (id == 0)
        return -1;
    for (int i = 0; i < count(); ++i)
        if (state_.frames[std::size_t(i)].id == id)
            return i;
    return -1;
}

int FrameDocument::indexOfName(const QString& name) const
{
    for (int i = 0; i < count(); ++i)
        if (state_.frames[std::size_t(i)].name == name)
            return i;
    return -1;
}

QString FrameDocument::lineText(int index) const
{
    const FrameRecord* record = find(index);
    return record ? record->name + '=' + record->delayText : QString();
}

int FrameDocument::delay(int index) const
{
    const FrameRecord* record = find(index);
    // An index out of range and text that is not a number both give 30: "050" gives 50, "fast"
    // gives 30.
    return record ? wholeNumberOr(record->delayText, 30) : 30;
}

bool FrameDocument::transparent(int index) const
{
    const FrameRecord* record = find(index);
    return record != nullptr && record->transparent;
}

Bitmap FrameDocument::picture(int index) const
{
    const FrameRecord* record = find(index);
    if (record == nullptr)
        return Bitmap();
    // The stored picture is unmarked; only the returned copy gets the record's flag.
    Bitmap picture = store_->get(record->pixels);
    picture.setTransparent(record->transparent);
    return picture;
}

std::shared_ptr<const Bitmap> FrameDocument::pictureView(int index) const
{
    const FrameRecord* record = find(index);
    // An index out of range passes an empty handle to the store instead of returning early.
    return store_->view(record ? record->pixels : PictureHandle());
}

// ---------------------------------------------------------------------------------------
// Selection

int FrameDocument::currentIndex() const
{
    const QModelIndex current = selection_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void FrameDocument::setCurrentIndex(int index, bool select)
{
    // Any index out of range, -1 included, becomes an invalid index and clears the current frame;
    // ClearAndSelect also makes the target the only selected row.
    const QModelIndex target = (index >= 0 && index < count()) ? this->index(index) : QModelIndex();
    if (select)
        selection_->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    else
        selection_->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
}

bool FrameDocument::isSelected(int index) const
{
    return index >= 0 && index < count() && selection_->isSelected(this->index(index));
}

void FrameDocument::setSelected(int index, bool selected)
{
    if (index < 0 || index >= count())
        return;
    selection_->select(this->index(index), selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

std::vector<int> FrameDocument::selectedIndexes() const
{
    std::vector<int> rows;
    // The rows are sorted and duplicates removed, so callers get ascending, unique rows whatever
    // order the selection model reports them in.
    for (const QModelIndex& index : selection_->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void FrameDocument::clearSelection() { selection_->clearSelection(); }

void FrameDocument::selectAll()
{
    if (count() == 0)
        return;
    selection_->select(QItemSelection(index(0), index(count() - 1)), QItemSelectionModel::Select);
}

std::vector<int> FrameDocument::targetIndexes() const
{
    std::vector<int> rows = selectedIndexes();
    // The current row is used only when nothing is selected.
    if (rows.empty() && currentIndex() >= 0)
        rows.push_back(currentIndex());
    return rows;
}

void FrameDocument::restoreSelection(const std::vector<FrameId>& selected, FrameId current)
{
    std::vector<int> rows;
    // Ids that are no longer in the list are dropped without notice.
    for (FrameId id : selected)
        if (const int row = indexOf(id); row >= 0)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    QItemSelection selection;
    // Consecutive rows are merged into ranges, one per run: rows {1,2,3,7} become [1,3] and [7,7].
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(index(rows[i]), index(rows[j]));
        i = j + 1;
    }
    // ClearAndSelect replaces the whole previous selection, so the restored selection is exact.
    selection_->select(selection, QItemSelectionModel::ClearAndSelect);
    const int currentRow = indexOf(current);
    // NoUpdate moves the current index without touching the selection just built; an id not in the
    // list leaves no current frame.
    selection_->setCurrentIndex(currentRow >= 0 ? index(currentRow) : QModelIndex(), QItemSelectionModel::NoUpdate);
}

// ---------------------------------------------------------------------------------------
// Changes

FrameListState FrameDocument::snapshot() const
{
    // state_ carries no selection, so the selection is copied in here as ids; that lets steps
    // restore it after rows have moved.
    FrameListState state = state_;
    for (int row : selectedIndexes())
        state.selected.push_back(state_.frames[std::size_t(row)].id);
    if (const FrameRecord* current = find(currentIndex()))
        state.current = current->id;
    return state;
}

FrameRecord FrameDocument::makeRecord(FrameListState& state, const Bitmap& picture, const QString& delayText,
                                      bool transparent)
{
    FrameRecord record;
    // Ids only ever grow, even across clear(), so an id never names two frames.
    record.id = nextId_++;
    // The name takes the counter before it advances: counter 3 names Frame3 and leaves 4.
    record.name = QStringLiteral("Frame%1").arg(state.frameCounter);
    ++state.frameCounter;
    record.delayText = delayText;
    record.transparent = transparent;
    if (picture.transparent()) {
        // Pictures are stored unmarked; the record's flag marks them when they are read.
        Bitmap unmarked = picture;
        unmarked.setTransparent(false);
        record.pixels = store_->put(unmarked);
    } else {
        record.pixels = store_->put(picture);
    }
    return record;
}

void FrameDocument::apply(const QString& text, FrameListState after)
{
    FrameListState before = snapshot();
    // A change that touches only the selection or the current frame is applied at once, with no
    // history step.
    if (sameFrames(before, after)) {
        restoreSelection(after.selected, after.current);
        return;
    }
    Step step;
    step.text = text;
    // Bytes are measured before the states are moved into the step.
    step.bytes = stepBytes(before, after);
    step.before = std::move(before);
    step.after = std::move(after);
    // The new state is shown before the step is pushed, so slots on historyChanged already see the
    // new frames.
    put(step.after);
    push(std::move(step));
}

void FrameDocument::insertFrames(int row, std::vector<NewFrame> frames, const QString& text, InsertSelection select)
{
    if (frames.empty())
        return;
    FrameListState state = snapshot();
    // A row of -3 becomes 0, and a row past the end appends.
    row = std::clamp(row, 0, int(state.frames.size()));
    if (state.frames.empty()) {
        // Only the first new frame's size is used; later pictures are not checked against it.
        state.frameWidth = frames.front().picture.width();
        state.frameHeight = frames.front().picture.height();
    }
    std::vector<FrameRecord> made;
    made.reserve(frames.size());
    for (NewFrame& frame : frames) {
        made.push_back(makeRecord(state, frame.picture, frame.delayText, frame.transparent));
        frame.picture = Bitmap(); // stored: the pixels can go
    }
    state.frames.insert(state.frames.begin() + row, made.begin(), made.end());
    switch (select) {
    case InsertSelection::Keep:
        break;
    case InsertSelection::NewSelectedLastCurrent:
        // The new ids are added to the selection from the snapshot instead of replacing it.
        for (const FrameRecord& record : made)
            state.selected.push_back(record.id);
        state.current = made.back().id;
        break;
    case InsertSelection::FirstCurrentOnly:
        state.selected = {made.front().id};
        state.current = made.front().id;
        break;
    }
    apply(text, std::move(state));
}

void FrameDocument::removeFrames(const std::vector<int>& rows, const QString& text)
{
    FrameListState state = snapshot();
    const std::vector<int> sorted = rowsInList(rows, count());
    if (sorted.empty())
        return;
    // Erasing from the highest row down keeps the lower rows at their positions.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        state.frames.erase(state.frames.begin() + *it);
    // The frame that took the first removed one's place becomes current and selected, so the
    // next Delete takes it, as the pointer shows.
    state.selected.clear();
    state.current = 0;
    if (!state.frames.empty()) {
        // The row is clamped to the new last row: removing {4} from five frames leaves four, and
        // min(4, 3) makes row 3 current.
        const FrameRecord& next = state.frames[std::size_t(std::min(sorted.front(), int(state.frames.size()) - 1))];
        state.current = next.id;
        state.selected = {next.id};
    }
    apply(text, std::move(state));
}

void FrameDocument::duplicateFrames(const std::vector<int>& rows, const QString& text)
{
    const std::vector<int> sorted = rowsInList(rows, count());
    if (sorted.empty())
        return;
    FrameListState state = snapshot();
    std::vector<FrameRecord> copies;
    for (int row : sorted) {
        FrameRecord copy = state.frames[std::size_t(row)];
        copy.id = nextId_++;
        copy.name = QStringLiteral("Frame%1").arg(state.frameCounter);
        ++state.frameCounter;
        copies.push_back(std::move(copy)); // the picture is shared: it never changes
    }
    // The copies go after the last row given, in ascending order: duplicating rows {1,3} of five
    // frames puts the copies at rows 4 and 5.
    state.frames.insert(state.frames.begin() + sorted.back() + 1, copies.begin(), copies.end());
    apply(text, std::move(state));
}

void FrameDocument::moveFrames(const std::vector<int>& rows, int destination, const QString& text)
{
    const std::vector<int> sorted = rowsInList(rows, count());
    if (sorted.empty())
        return;
    FrameListState state = snapshot();
    std::vector<FrameRecord> moved;
    std::vector<FrameRecord> rest;
    std::size_t next = 0;
    // One pass splits the list, which relies on sorted being ascending and unique.
    for (int i = 0; i < count(); ++i) {
        if (next < sorted.size() && sorted[next] == i) {
            moved.push_back(state.frames[std::size_t(i)]);
            ++next;
        } else {
            rest.push_back(state.frames[std::size_t(i)]);
        }
    }
    // destination counts positions in the list with the moved rows taken out: moving row 0 of A B
    // C D to destination 2 gives B C A D.
    const int at = std::clamp(destination, 0, int(rest.size()));
    rest.insert(rest.begin() + at, moved.begin(), moved.end());
    state.frames = std::move(rest);
    apply(text, std::move(state));
}

void FrameDocument::setPictures(const std::vector<std::pair<int, Bitmap>>& pictures, const QString& text)
{
    FrameListState state = snapshot();
    bool any = false;
    for (const auto& [row, picture] : pictures) {
        if (row < 0 || row >= count())
            continue;
        FrameRecord& record = state.frames[std::size_t(row)];
        Bitmap unmarked = picture;
        // Only the pixels change: they are stored unmarked, as makeRecord stores them, and the
        // record's flag stays.
        unmarked.setTransparent(false);
        record.pixels = store_->put(unmarked);
        any = true;
    }
    // If every row is out of range, no step is made.
    if (any)
        apply(text, std::move(state));
}

void FrameDocument::setDelayText(const std::vector<int>& rows, const QString& delayText, const QString& text)
{
    FrameListState state = snapshot();
    // The text is stored as given. When no row is valid, apply() finds the states equal and makes
    // no step.
    for (int row : rows)
        if (row >= 0 && row < count())
            state.frames[std::size_t(row)].delayText = delayText;
    apply(text, std::move(state));
}

void FrameDocument::setTransparent(const std::vector<int>& rows, bool transparent, const QString& text)
{
    FrameListState state = snapshot();
    for (int row : rows)
        if (row >= 0 && row < count())
            state.frames[std::size_t(row)].transparent = transparent;
    apply(text, std::move(state));
}

void FrameDocument::clear(const QString& text)
{
    FrameListState state = snapshot();
    state.frames.clear();
    // The counter returns to 1, so the next frame is named Frame1 again, while ids keep rising.
    state.frameCounter = 1;
    state.selected.clear();
    state.current = 0;
    apply(text, std::move(state));
}

void FrameDocument::put(const FrameListState& state)
{
    // The same ids in the same order allow an update row by row; any insert, removal or move
    // resets the model instead.
    bool sameOrder = state.frames.size() == state_.frames.size();
    for (std::size_t i = 0; sameOrder && i < state.frames.size(); ++i)
        sameOrder = state.frames[i].id == state_.frames[i].id;
    if (sameOrder) {
        std::vector<int> changed;
        for (std::size_t i = 0; i < state.frames.size(); ++i)
            if (!sameRecord(state.frames[i], state_.frames[i]))
                changed.push_back(int(i));
        state_.frames = state.frames;
        if (!changed.empty())
            emit dataChanged(index(changed.front()), index(changed.back()));
    } else {
        beginResetModel();
        state_.frames = state.frames;
        endResetModel();
    }
    state_.frameWidth = state.frameWidth;
    state_.frameHeight = state.frameHeight;
    state_.frameCounter = state.frameCounter;
    // The selection is rebuilt only after the rows are in place, since it is kept as ids and must
    // map onto the new rows.
    restoreSelection(state.selected, state.current);
    emit framesChanged();
}

// ---------------------------------------------------------------------------------------
// History

void FrameDocument::push(Step step)
{
    const bool wasModified = isModified();
    // A new step after undos discards the redo steps. If the saved point was among them, clean_
    // becomes -1 and the document stays modified until the next save.
    if (done_ < int(steps_.size())) {
        if (clean_ > done_)
            clean_ = -1;
        for (std::size_t i = std::size_t(done_); i < steps_.size(); ++i)
            historyBytes_ -= steps_[i].bytes;
        steps_.erase(steps_.begin() + done_, steps_.end());
    }
    historyBytes_ += step.bytes;
    steps_.push_back(std::move(step));
    ++done_;
    trimHistory();
    announce(wasModified);
}

void FrameDocument::trimHistory()
{
    // The newest step always stays, so the last change can be taken back.
    std::size_t drop = 0;
    std::int64_t bytes = historyBytes_;
    // The oldest steps go while the total is over budget. At least one step always stays, and only
    // steps that can still be undone are dropped, so redo steps are kept.
    while (bytes > historyBudget_ && steps_.size() - drop > 1 && int(drop) < done_) {
        bytes -= steps_[drop].bytes;
        ++drop;
    }
    if (drop == 0)
        return;
    steps_.erase(steps_.begin(), steps_.begin() + std::ptrdiff_t(drop));
    historyBytes_ = bytes;
    done_ -= int(drop);
    if (clean_ >= 0)
        clean_ = clean_ < int(drop) ? -1 : clean_ - int(drop);
}

void FrameDocument::announce(bool wasModified)
{
    emit historyChanged();
    // modifiedChanged is sent only when the flag really flips; historyChanged is sent every time.
    if (wasModified != isModified())
        emit modifiedChanged(isModified());
}

QString FrameDocument::undoText() const { return canUndo() ? steps_[std::size_t(done_ - 1)].text : QString(); }

QString FrameDocument::redoText() const { return canRedo() ? steps_[std::size_t(done_)].text : QString(); }

void FrameDocument::undo()
{
    if (!canUndo())
        return;
    const bool wasModified = isModified();
    // done_ goes down first, so the step at the new done_ is the one being undone, and its before
    // state is shown.
    --done_;
    put(steps_[std::size_t(done_)].before);
    announce(wasModified);
}

void FrameDocument::redo()
{
    if (!canRedo())
        return;
    const bool wasModified = isModified();
    // The after state of the step at done_ is shown, and then done_ moves past that step.
    put(steps_[std::size_t(done_)].after);
    ++done_;
    announce(wasModified);
}

void FrameDocument::setHistoryBudget(std::int64_t bytes)
{
    historyBudget_ = bytes;
    const bool wasModified = isModified();
    trimHistory();
    announce(wasModified);
}

void FrameDocument::clearHistory()
{
    const bool wasModified = isModified();
    steps_.clear();
    done_ = 0;
    historyBytes_ = 0;
    // With no steps left, done_ is 0. clean_ 0 keeps a clean document clean, and -1 keeps a
    // modified one modified, since no point in the history now matches the saved frames.
    clean_ = wasModified ? -1 : 0;
    announce(wasModified);
}

void FrameDocument::markSaved()
{
    const bool wasModified = isModified();
    // The present position becomes the saved point, so undoing or redoing away from it marks the
    // document modified.
    clean_ = done_;
    announce(wasModified);
}

// ---------------------------------------------------------------------------------------
// The list model

int FrameDocument::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant FrameDocument::data(const QModelIndex& index, int role) const
{
    // Invalid indexes and rows outside the list give an empty QVariant for every role.
    const FrameRecord* record = index.isValid() ? find(index.row()) : nullptr;
    if (record == nullptr)
        return {};
    if (role == Qt::DisplayRole)
        return lineText(index.row());
    if (role == Qt::UserRole)
        return QVariant::fromValue<qulonglong>(record->id);
    return {};
}

Qt::ItemFlags FrameDocument::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}
