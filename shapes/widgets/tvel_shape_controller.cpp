/*
 * Builds and runs the popup menu that edits TvelShape controls, and keeps two lists: the managed
 * shapes (members_) and the selected ones (selected_). Both lists hold QPointers, and reading them
 * through live() drops entries whose shapes have been destroyed. popupFor records the target shape
 * and shows the menu; aboutToShow runs refreshChecks to set check marks from that shape; each
 * command then acts on the target through runOnTarget. Hooks can replace the input, colour and
 * font dialogs. Alignment, joint moves along connectors, and deletion work on the lists rather
 * than on the target. The menu is filled by buildMenu, which reads userShapes, so changes to
 * userShapes appear only after buildMenu runs again.
 */
#include "shapes/widgets/tvel_shape_controller.h"

#include "platform/bitmap.h"
#include "shapes/shape_painter.h"
#include "shapes/user_polygon.h"
#include "shapes/widgets/shape_controller_texts.h"
#include "shapes/widgets/tvel_shape.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QPixmap>

#include <algorithm>
#include <charconv>

namespace {

// These values are stored as item data on the Align/Size entries and cast back in alignSelection.
enum AlignCommand { AlignTop, AlignLeft, AlignRight, AlignBottom, EqualHeight, EqualWidth };

// Removes destroyed shapes from the list in place, then returns the rest in list order.
std::vector<TvelShape*> live(std::vector<QPointer<TvelShape>>& list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [](const QPointer<TvelShape>& p) { return p.isNull(); }),
               list.end());
    std::vector<TvelShape*> shapes;
    for (const auto& p : list)
        shapes.push_back(p.data());
    return shapes;
}

bool contains(const std::vector<QPointer<TvelShape>>& list, const TvelShape* shape)
{
    return std::any_of(list.begin(), list.end(), [shape](const QPointer<TvelShape>& p) { return p.data() == shape; });
}

void remove(std::vector<QPointer<TvelShape>>& list, const TvelShape* shape)
{
    // Removes every entry pointing at the shape.
    list.erase(std::remove_if(list.begin(), list.end(), [shape](const QPointer<TvelShape>& p) { return p.data() == shape; }),
               list.end());
}

// An integer answer, or fallback when the text is no number.
int integerAnswer(const QString& text, int fallback)
{
    // The text is trimmed first. from_chars accepts a leading "-" but not a "+", so "+5", "12abc",
    // an empty answer and values out of int range, such as "99999999999", all give fallback.
    const std::string s = text.trimmed().toStdString();
    int value = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    return s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() ? fallback : value;
}

QColor toQColor(TColor c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

} // namespace

TvelShapeController::TvelShapeController(Hooks hooks, QWidget* parent) : QMenu(parent), hooks_(std::move(hooks))
{
    connect(this, &QMenu::aboutToShow, this, &TvelShapeController::refreshChecks);
}

TvelShapeController::~TvelShapeController() = default;

// The preview uses the controller's current brushColor_ and gradientColor_. A user line that fails
// to parse leaves the preview's user points as they were default-initialised.
QIcon TvelShapeController::iconOf(TvelShapeType kind, bool gradient, TvelFillDirection direction,
                                  const std::string& user)
{
    ShapeStyle preview;
    preview.kind = kind;
    preview.brush.color = brushColor_;
    preview.gradientColor = gradientColor_;
    preview.gradient = gradient;
    preview.fillDirection = direction;
    if (!user.empty())
        if (const auto points = parseUserVectorString(user))
            preview.userPoints = *points;
    Bitmap icon(kIconSize, kIconSize, pf24bit);
    icon.fill(backColor);
    paintShape(icon.canvas(), preview, kIconSize, kIconSize);
    return QIcon(QPixmap::fromImage(icon.toQImage()));
}

// The order (all shape kinds, then all fill directions, then one icon per user shape) is what
// buildMenu's indexing relies on: the kind, kFirstFillIcon + direction, and kFirstUserIcon +
// index.
void TvelShapeController::addIcons()
{
    for (TvelShapeType kind : allShapeTypes())
        icons_.push_back(iconOf(kind, false, TvelFillDirection::vgdUp, {}));
    for (TvelFillDirection direction : allFillDirections())
        icons_.push_back(iconOf(TvelShapeType::vstSquare, true, direction, {}));
    for (const std::string& line : userShapes)
        icons_.push_back(iconOf(TvelShapeType::vstUser, false, TvelFillDirection::vgdUp, line));
}

QMenu* TvelShapeController::subMenu(const char* title) { return addMenu(QString::fromUtf8(title)); }

QAction* TvelShapeController::addCommand(QMenu* menu, const QString& text, const std::function<void()>& run)
{
    QAction* action = menu->addAction(text);
    // The command is copied into the connection, so the caller's function object need not outlive
    // the menu.
    connect(action, &QAction::triggered, this, [run] { run(); });
    return action;
}

void TvelShapeController::addRadioItems(QMenu* menu, const std::vector<QString>& names)
{
    // The action group makes the items exclusive, and the menu owns it. Each item carries its
    // index as data, and names_ stores it under its text for refreshChecks; a text already in
    // names_ is replaced.
    auto* group = new QActionGroup(menu);
    for (std::size_t i = 0; i < names.size(); ++i) {
        QAction* a = menu->addAction(names[i]);
        a->setCheckable(true);
        a->setData(int(i));
        group->addAction(a);
        names_[names[i]] = a;
    }
}

void TvelShapeController::runOnTarget(const std::function<void(TvelShape&)>& command)
{
    // target_ is a QPointer, so a target destroyed after the menu opened makes every command do
    // nothing.
    if (TvelShape* shape = target_)
        command(*shape);
}

void TvelShapeController::askInput(const char* title, const char* prompt, QString initial,
                                   const std::function<void(const QString&)>& take)
{
    const QString t = QString::fromUtf8(title), p = QString::fromUtf8(prompt);
    QString answer = initial;
    // An input hook's answer is always passed on. Only a cancelled dialog skips take.
    if (hooks_.input) {
        answer = hooks_.input(t, p, initial);
    } else {
        bool ok = false;
        const QString typed = QInputDialog::getText(nullptr, t, p, QLineEdit::Normal, initial, &ok);
        if (!ok)
            return;
        answer = typed;
    }
    take(answer);
}

std::optional<TColor> TvelShapeController::chooseColor(TColor initial)
{
    // A hook's result is returned as it is; nullopt counts as cancel.
    if (hooks_.chooseColor)
        return hooks_.chooseColor(initial);
    const QColor c = QColorDialog::getColor(toQColor(initial));
    if (!c.isValid())
        return std::nullopt;
    return rgbColor(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

void TvelShapeController::buildMenu()
{
    // Rebuilding clears all items, icons and check-mark keys, and also resets mouseMode to fixed
    // and mouseModeController to false.
    names_.clear();
    icons_.clear();
    clear();
    mouseMode = TShapeMouseMode::mmfixed;
    mouseModeController = false;
    addIcons();

    // Every command item carries its value as data; the sub-menu's handler reads it from there.
    QMenu* shapes = subMenu(kShapeStyleMenu);
    for (TvelShapeType kind : allShapeTypes()) {
        QAction* a = shapes->addAction(icons_[std::size_t(kind)], QString::fromUtf8(shapeTypeName(kind).data(), int(shapeTypeName(kind).size())));
        a->setData(int(kind));
    }
    // One handler per sub-menu reads the chosen value from the triggered item's data.
    connect(shapes, &QMenu::triggered, this, [this](QAction* a) {
        runOnTarget([a](TvelShape& s) { s.setShape(TvelShapeType(a->data().toInt())); });
    });

    if (!userShapes.empty()) {
        QMenu* users = subMenu(kUserShapeStyleMenu);
        for (std::size_t j = 0; j < userShapes.size(); ++j) {
            QAction* a = users->addAction(icons_[kFirstUserIcon + j], QString::fromStdString(userShapeName(userShapes[j])));
            // The item shows only the name, while its data holds the whole line that is applied.
            a->setData(QString::fromStdString(userShapes[j]));
        }
        connect(users, &QMenu::triggered, this, [this](QAction* a) {
            const std::string line = a->data().toString().toStdString();
            // A line no longer among the user shapes does nothing.
            if (std::find(userShapes.begin(), userShapes.end(), line) == userShapes.end())
                return;
            // The kind is set to user even when setUserVectorString refuses the line; the shape
            // then keeps its previous outline.
            runOnTarget([&line](TvelShape& s) {
                s.setUserVectorString(line);
                s.setShape(TvelShapeType::vstUser);
            });
        });
    }

    QMenu* fills = subMenu(kGradientStyleMenu);
    for (TvelFillDirection d : allFillDirections()) {
        const std::string_view name = fillDirectionName(d);
        QAction* a = fills->addAction(icons_[kFirstFillIcon + std::size_t(d)], QString::fromUtf8(name.data(), int(name.size())));
        a->setData(int(d));
    }
    connect(fills, &QMenu::triggered, this, [this](QAction* a) {
        runOnTarget([a](TvelShape& s) {
            s.setFillDirection(TvelFillDirection(a->data().toInt()));
            // Choosing a direction also turns the gradient on.
            s.setGradient(true);
        });
    });

    QAction* gradient = addAction(kGradientItem);
    gradient->setCheckable(true);
    // triggered passes the item's new check state, which is copied to the target.
    connect(gradient, &QAction::triggered, this, [this](bool on) { runOnTarget([on](TvelShape& s) { s.setGradient(on); }); });
    names_[kGradientItem] = gradient;

    addCommand(this, kGradientColorItem, [this] {
        runOnTarget([this](TvelShape& s) {
            if (const auto c = chooseColor(s.gradientColor()))
                s.setGradientColor(*c);
        });
    });
    addCommand(this, kBrushColorItem, [this] {
        runOnTarget([this](TvelShape& s) {
            if (const auto c = chooseColor(s.brush().color))
                s.setBrush(Brush{*c, s.brush().style});
        });
    });

    QMenu* brushes = subMenu(kBrushStyleMenu);
    addRadioItems(brushes, std::vector<QString>(std::begin(kBrushStyleNames), std::end(kBrushStyleNames)));
    connect(brushes, &QMenu::triggered, this, [this](QAction* a) {
        // The item's index among kBrushStyleNames becomes the BrushStyle; the colour is kept.
        runOnTarget([a](TvelShape& s) { s.setBrush(Brush{s.brush().color, BrushStyle(a->data().toInt())}); });
    });

    QMenu* pen = subMenu(kPenMenu);
    QMenu* penStyles = pen->addMenu(kPenStyleMenu);
    addRadioItems(penStyles, std::vector<QString>(std::begin(kPenStyleNames), std::end(kPenStyleNames)));
    connect(penStyles, &QMenu::triggered, this, [this](QAction* a) {
        runOnTarget([a](TvelShape& s) {
            Pen p = s.pen();
            p.style = PenStyle(a->data().toInt());
            s.setPen(p);
        });
    });
    addCommand(pen, kPenColorItem, [this] {
        runOnTarget([this](TvelShape& s) {
            if (const auto c = chooseColor(s.pen().color)) {
                Pen p = s.pen();
                p.color = *c;
                s.setPen(p);
            }
        });
    });
    addCommand(pen, kPenSizeItem, [this] {
        runOnTarget([this](TvelShape& s) {
            askInput(kShapeControllerTitle, kEnterPenSize, QString::number(s.pen().width), [&s](const QString& answer) {
                // A non-number reads as 1, which is in range, so an answer like "abc" sets width
                // 1. Only numbers outside 1..20 leave the pen unchanged.
                const int size = integerAnswer(answer, 1);
                if (size < 1 || size > 20)
                    return;
                Pen p = s.pen();
                p.width = size;
                s.setPen(p);
            });
        });
    });

    QMenu* caption = subMenu(kCaptionMenu);
    addCommand(caption, kCaptionItem, [this] {
        runOnTarget([this](TvelShape& s) {
            askInput(kShapeControllerTitle, kEnterCaption, QString::fromStdString(s.caption()),
                     [&s](const QString& answer) { s.setCaption(answer.toStdString()); });
        });
    });
    addCommand(caption, kFontItem, [this] {
        runOnTarget([this](TvelShape& s) {
            std::optional<Font> chosen;
            if (hooks_.chooseFont) {
                chosen = hooks_.chooseFont(s.captionFont());
            } else {
                bool ok = false;
                const QFont f = QFontDialog::getFont(&ok, s.captionFont().toQFont());
                if (ok)
                    chosen = Font::fromQFont(f, s.captionFont().color);
            }
            if (chosen)
                s.setCaptionFont(*chosen);
        });
    });
    addCommand(caption, kCenteredItem, [this] { runOnTarget([](TvelShape& s) { s.setCaptionCentered(!s.captionCentered()); }); });
    addCommand(caption, kAngleItem, [this] {
        runOnTarget([this](TvelShape& s) {
            askInput(kShapeControllerTitle, kEnterCaptionAngle, QString::number(s.captionAngle()), [&s](const QString& answer) {
                // A non-number reads as 0, so it sets angle 0.
                const int angle = integerAnswer(answer, 0);
                if (angle >= -180 && angle <= 180)
                    s.setCaptionAngle(angle);
            });
        });
    });

    QMenu* modes = subMenu(kMouseModeMenu);
    std::vector<QString> modeNames;
    for (TShapeMouseMode m : allMouseModes())
        modeNames.push_back(QString::fromUtf8(mouseModeName(m).data(), int(mouseModeName(m).size())));
    addRadioItems(modes, modeNames);
    connect(modes, &QMenu::triggered, this, [this](QAction* a) {
        runOnTarget([this, a](TvelShape& s) {
            // The chosen mode is stored on the target shape, and onMouseModeChanged is told after
            // that.
            s.mouseMode = TShapeMouseMode(a->data().toInt());
            if (onMouseModeChanged)
                onMouseModeChanged(*this, s.mouseMode);
        });
    });

    QAction* active = addAction(kActiveMouseItem);
    active->setCheckable(true);
    connect(active, &QAction::triggered, this, [this](bool on) { runOnTarget([on](TvelShape& s) { s.activeMouse = on; }); });
    names_[kActiveMouseItem] = active;

    QMenu* align = subMenu(kAlignSizeMenu);
    // A null caption marks a separator; its command value is never used.
    const std::pair<const char*, AlignCommand> alignItems[] = {
        {kAlignTop, AlignTop}, {kAlignLeft, AlignLeft}, {kAlignRight, AlignRight}, {kAlignBottom, AlignBottom},
        {nullptr, AlignTop},   {kEqualHeight, EqualHeight}, {kEqualWidth, EqualWidth}};
    for (const auto& [text, command] : alignItems) {
        if (!text) {
            align->addSeparator();
            continue;
        }
        align->addAction(text)->setData(int(command));
    }
    connect(align, &QMenu::triggered, this, [this](QAction* a) { alignSelection(a->data().toInt()); });

    addCommand(this, kGroupNameItem, [this] {
        const std::vector<TvelShape*> chosen = selection();
        // The prompt starts with the group name of the first selected shape, or of the target when
        // nothing is selected.
        TvelShape* shown = chosen.empty() ? target_.data() : chosen.front();
        if (!shown)
            return;
        // chosen is a copy taken before the prompt. When it is empty, the target gets the name;
        // otherwise every shape still selected when the answer arrives gets it.
        askInput(kShapeControllerTitleJoined, kEnterGroupname, shown->groupName, [this, chosen](const QString& answer) {
            if (chosen.empty())
                runOnTarget([&answer](TvelShape& s) { s.groupName = answer; });
            for (TvelShape* s : selection())
                s->groupName = answer;
        });
    });
    struct Connector {
        const char* item;
        const char* prompt;
        // A pointer to member lets one loop build all four connector commands.
        QString TvelShape::*field;
    };
    for (const Connector& c : {Connector{"ConnectorN", "Enter ConnectorN", &TvelShape::connectorN},
                               Connector{"ConnectorE", "Enter ConnectorE", &TvelShape::connectorE},
                               Connector{"ConnectorS", "Enter ConnectorS", &TvelShape::connectorS},
                               Connector{"ConnectorW", "Enter ConnectorW", &TvelShape::connectorW}}) {
        addCommand(this, c.item, [this, c] {
            runOnTarget([this, c](TvelShape& s) {
                askInput(kShapeControllerTitleJoined, c.prompt, s.*c.field, [&s, c](const QString& answer) { s.*c.field = answer; });
            });
        });
    }

    QAction* polyLine = addAction(kPolyLineModeItem);
    polyLine->setCheckable(true);
    connect(polyLine, &QAction::triggered, this, [this](bool on) { runOnTarget([on](TvelShape& s) { s.setPolyLineMode(on); }); });
    names_[kPolyLineModeItem] = polyLine;

    addSeparator();
    addCommand(this, kBringToFrontItem, [this] {
        runOnTarget([this](TvelShape& s) {
            // The widget moves to the top of the stacking order; a member also moves to the end of
            // members_.
            s.raise();
            if (contains(members_, &s)) {
                remove(members_, &s);
                members_.push_back(&s);
            }
        });
    });
    addCommand(this, kSendToBackItem, [this] {
        runOnTarget([this](TvelShape& s) {
            // The widget moves to the bottom; a member also moves to the front of members_.
            s.lower();
            if (contains(members_, &s)) {
                remove(members_, &s);
                members_.insert(members_.begin(), &s);
            }
        });
    });
    addCommand(this, kDeleteObjectItem, [this] { deleteObjects(); });
}

void TvelShapeController::popupFor(TvelShape* shape, const QPoint& globalPos)
{
    target_ = shape;
    popup(globalPos);
}

void TvelShapeController::refreshChecks()
{
    TvelShape* s = target_;
    if (!s)
        return;
    const auto check = [this](const QString& name, bool on) {
        const auto it = names_.find(name);
        if (it == names_.end())
            return;
        it->second->setChecked(on); // commands run on triggered, so a mark set here runs none
    };
    check(kPolyLineModeItem, s->polyLineMode());
    check(kGradientItem, s->gradient());
    check(kActiveMouseItem, s->activeMouse);
    const std::string_view mode = mouseModeName(s->mouseMode);
    // The current mouse mode's item is found by its name; a name not in names_ is skipped by
    // check.
    check(QString::fromUtf8(mode.data(), int(mode.size())), true);
    // The style's enum value indexes the name array, whose order matches the radio items built in
    // buildMenu.
    check(kBrushStyleNames[int(s->brush().style)], true);
    check(kPenStyleNames[int(s->pen().style)], true);
}

void TvelShapeController::addMember(TvelShape* shape)
{
    // Null and already-listed shapes are ignored.
    if (shape && !contains(members_, shape))
        members_.emplace_back(shape);
}

std::vector<TvelShape*> TvelShapeController::members() { return live(members_); }
std::vector<TvelShape*> TvelShapeController::selection() { return live(selected_); }

void TvelShapeController::toggleSelection(TvelShape* shape)
{
    if (!shape)
        return;
    const QString group = shape->groupName;
    // For a shape with a group name, selecting it selects every member that has the same group.
    // Deselecting it removes every selected shape of that group. Shapes without a group toggle
    // alone.
    if (!contains(selected_, shape)) {
        if (group.isEmpty()) {
            shape->setSelected(true);
            selected_.emplace_back(shape);
        } else {
            for (TvelShape* m : members())
                if (m->groupName == group && !contains(selected_, m)) {
                    m->setSelected(true);
                    selected_.emplace_back(m);
                }
        }
    } else if (group.isEmpty()) {
        shape->setSelected(false);
        remove(selected_, shape);
    } else {
        const std::vector<TvelShape*> chosen = selection();
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
            if ((*it)->groupName == group) {
                (*it)->setSelected(false);
                remove(selected_, *it);
            }
    }
    if (onShapeSelected)
        onShapeSelected(*this, *shape);
}

void TvelShapeController::jointMove(TvelShape* shape, int dx, int dy)
{
    // First, every other selected shape moves by the same offset.
    for (TvelShape* s : selection())
        if (s != shape)
            s->setBounds(s->x() + dx, s->y() + dy, s->width(), s->height());
    for (TvelShape* m : members()) {
        // A member whose group name equals one of the moved shape's connectors (checked N, E, S,
        // then W) is stretched to meet that edge. Example for N: a member at y = 10 and the shape
        // at y = 50 give the member height 40. Nothing happens when the member's top is within 5
        // of the shape's top or below it.
        if (m == shape || m->groupName.isEmpty())
            continue;
        const QString& g = m->groupName;
        if (shape->connectorN == g) {
            if (m->y() + 5 < shape->y())
                m->setBounds(m->x(), m->y(), m->width(), shape->y() - m->y());
        } else if (shape->connectorE == g) {
            const int e = shape->x() + shape->width(), r = m->x() + m->width();
            // The test is true when the member's right edge lies more than 4 beyond the shape's
            // right edge. Example: shape right 100 and member right 150 put the member at x 100
            // with width 50, keeping its right edge.
            if (e - 1 < r - 5)
                m->setBounds(e, m->y(), r - e, m->height());
        } else if (shape->connectorS == g) {
            const int b = shape->y() + shape->height(), bottom = m->y() + m->height();
            // Works like the east case on the bottom edges: the member's top moves to the shape's
            // bottom, and its own bottom stays.
            if (b - 1 < bottom - 5)
                m->setBounds(m->x(), b, m->width(), bottom - b);
        } else if (shape->connectorW == g) {
            // Works like the north case on the left side: the member's width is set so its right
            // edge reaches the shape's left edge.
            if (m->x() + 5 < shape->x())
                m->setBounds(m->x(), m->y(), shape->x() - m->x(), m->height());
        }
    }
}

void TvelShapeController::alignSelection(int command)
{
    const std::vector<TvelShape*> chosen = selection();
    // Needs at least two selected shapes; the first in selection order is the reference, and the
    // others are adjusted.
    if (chosen.size() < 2)
        return;
    const QRect ref = chosen.front()->geometry();
    for (std::size_t i = 1; i < chosen.size(); ++i) {
        TvelShape* s = chosen[i];
        QRect g = s->geometry();
        switch (AlignCommand(command)) {
        case AlignTop: g.moveTop(ref.top()); break;
        case AlignLeft: g.moveLeft(ref.left()); break;
        // Matches right edges. Example: reference left 10 and width 100, with a shape of width 30,
        // give left 80.
        case AlignRight: g.moveLeft(ref.left() + ref.width() - g.width()); break;
        case AlignBottom: g.moveTop(ref.top() + ref.height() - g.height()); break;
        // setHeight and setWidth keep the top-left corner in place.
        case EqualHeight: g.setHeight(ref.height()); break;
        case EqualWidth: g.setWidth(ref.width()); break;
        }
        s->setBounds(g.x(), g.y(), g.width(), g.height());
    }
}

void TvelShapeController::deleteObjects()
{
    for (TvelShape* s : selection())
        if (contains(members_, s)) {
            remove(members_, s);
            s->hide();
            // Later: the shape may be the one whose menu event is still running.
            s->deleteLater();
        }
    selected_.clear();
    if (onShapeDeleted)
        onShapeDeleted(*this);
}

QAction* TvelShapeController::item(const QString& text, QMenu* menu) const
{
    // Searches only the actions listed directly in the given menu, or in this menu when menu is
    // null, and returns the first whose text matches exactly.
    const QMenu* in = menu ? menu : this;
    for (QAction* a : in->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}
