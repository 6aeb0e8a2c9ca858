// The shape control and its controller on the offscreen platform.

#include "shape_pictures.h"
#include "tests/support/qt_application_environment.h"

#include "platform/exceptions.h"
#include "shapes/widgets/shape_controller_texts.h"
#include "shapes/widgets/tvel_shape.h"
#include "shapes/widgets/tvel_shape_controller.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a mouse event at a widget-local point, with the matching global position, and delivers it
// synchronously through sendEvent. The shape has therefore handled the event when this returns.
void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The left button counts as held on press and move and as released on release. A move event
    // names no button itself, as Qt expects for moves.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, modifiers);
    QCoreApplication::sendEvent(w, &e);
}

// The drag is a press, one move straight to the end point, then a release, so the shape sees the
// whole displacement in a single move.
void drag(QWidget* w, QPoint from, QPoint to)
{
    sendMouse(w, QEvent::MouseButtonPress, from);
    sendMouse(w, QEvent::MouseMove, to);
    sendMouse(w, QEvent::MouseButtonRelease, to);
}

class ShapeWidgets : public testing::Test {
protected:
    // The controller is owned by parent, and buildMenu runs here so every test can look up its
    // menu items at once.
    ShapeWidgets()
    {
        parent.resize(400, 300);
        controller = new TvelShapeController(hooks(), &parent);
        controller->buildMenu();
    }

    // Each shape is a child of parent, uses the controller as its popup menu and takes mouse
    // input. It is not added to the controller's members.
    TvelShape* addShape(int left, int top, int w = 60, int h = 40)
    {
        auto* s = new TvelShape(&parent);
        s->setBounds(left, top, w, h);
        s->setPopupMenu(controller);
        s->activeMouse = true;
        return s;
    }

    TvelShapeController::Hooks hooks()
    {
        TvelShapeController::Hooks h;
        // Instead of showing a dialog, each input prompt is recorded in asked as
        // title|prompt|initial and answered with whatever the test put in answer.
        h.input = [this](const QString& title, const QString& prompt, const QString& initial) {
            asked.push_back(title + "|" + prompt + "|" + initial);
            return answer;
        };
        // Colour choice is scripted the same way: it always returns lime, whatever the current
        // colour.
        h.chooseColor = [](TColor) { return std::optional<TColor>(clLime); };
        return h;
    }

    // item looks up an action by its text, in the given menu or, when none is given, among the
    // top-level items the tests reach this way. menu returns the submenu of such a top-level item.
    QAction* item(const char* text, QMenu* menu = nullptr) { return controller->item(text, menu); }
    QMenu* menu(const char* text) { return item(text)->menu(); }

    QWidget parent;
    TvelShapeController* controller;
    QString answer;
    std::vector<QString> asked;
};

TEST_F(ShapeWidgets, NewShapeHasTheDocumentedDefaults)
{
    // The shape is made without a parent or controller, so the defaults are read alone.
    TvelShape s;
    EXPECT_EQ(s.size(), QSize(65, 65));
    EXPECT_EQ(s.shape(), TvelShapeType::vstRectangle);
    EXPECT_EQ(s.fillDirection(), TvelFillDirection::vgdUp);
    EXPECT_EQ(s.userVectorString(), "usrRectangle=0,0,1,0,1,1,0,1");
    EXPECT_TRUE(s.captionCentered());
    EXPECT_EQ(s.gradientColor(), clBlack);
    // Three numbers cannot make whole x,y pairs, so the string is refused and the default
    // rectangle stays. Six numbers make three points.
    EXPECT_FALSE(s.setUserVectorString("tri=0.5,0,1"));
    EXPECT_EQ(s.userVectorString(), "usrRectangle=0,0,1,0,1,1,0,1");
    EXPECT_TRUE(s.setUserVectorString("tri=0.5,0,1,1,0,1"));
    EXPECT_EQ(s.userPoints().size(), 3u);
}

TEST_F(ShapeWidgets, SizingPastTheOppositeEdgeKeepsAMinimumSize)
{
    TvelShape* s = addShape(100, 100);
    s->mouseMode = TShapeMouseMode::mmSizeObject;
    // Sizing adds the pointer's movement to the size. Pulling far past the top-left clamps both
    // sides to kMinimumSize, while the position stays at 100, 100.
    drag(s, {55, 35}, {-80, -90});
    EXPECT_EQ(s->size(), QSize(TvelShape::kMinimumSize, TvelShape::kMinimumSize));
    EXPECT_EQ(s->pos(), QPoint(100, 100));
    drag(s, {2, 2}, {30, 20});
    // From the minimum size, a drag of 28 right and 18 down adds exactly that, giving kMinimumSize
    // + 28 by kMinimumSize + 18.
    EXPECT_EQ(s->size(), QSize(30 + TvelShape::kMinimumSize - 2, 20 + TvelShape::kMinimumSize - 2));
}

TEST_F(ShapeWidgets, RotatingTheCaptionFollowsThePointer)
{
    TvelShape* s = addShape(0, 0, 100, 100);
    s->mouseMode = TShapeMouseMode::mmRotateText;
    struct Case {
        QPoint at;
        int angle;
    };
    // The expected angles rise counter-clockwise: a pointer above the middle gives 88, to the left
    // 180, below -88, and up and to the right 45.
    for (const Case& c : {Case{{50, 20}, 88}, Case{{10, 50}, 180}, Case{{50, 80}, -88}, Case{{90, 10}, 45}}) {
        drag(s, {60, 50}, c.at);
        EXPECT_EQ(s->captionAngle(), c.angle) << c.at.x() << "," << c.at.y();
        // Turning the caption with the mouse also switches its centring off.
        EXPECT_FALSE(s->captionCentered());
    }
}

TEST_F(ShapeWidgets, MovingOnAGridSnapsOneBeforeTheLine)
{
    TvelShape* s = addShape(0, 0);
    // With mouseModeController on, the controller's own mode and grid apply to the drag, and the
    // check below shows the shape ends up in that mode.
    controller->mouseModeController = true;
    controller->mouseMode = TShapeMouseMode::mmMoveObject;
    controller->mouseGrid = true;
    drag(s, {5, 5}, {42, 25});
    EXPECT_EQ(s->pos(), QPoint(29, 19)); // left 37 -> 30 - 1, top 20 -> 20 - 1
    EXPECT_EQ(s->mouseMode, TShapeMouseMode::mmMoveObject);
}

TEST_F(ShapeWidgets, BuildMenuMakesTheItemsWithLiveIcons)
{
    controller->mouseModeController = true;
    controller->userShapes = {"tri=0.5,0,1,1,0,1"};
    controller->buildMenu();
    // buildMenu switches mouseModeController off again.
    EXPECT_FALSE(controller->mouseModeController);
    QStringList top;
    for (QAction* a : controller->actions())
        top << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(top, (QStringList{"Shape Style", "UserShape Style", "GradientStyle", "Gradient", "Gradient Color...",
                                "Brush Color...", "Brush Style", "Pen", "Caption", "Mouse Mode", "ActiveMouse",
                                "Align/Size", "GroupName", "ConnectorN", "ConnectorE", "ConnectorS", "ConnectorW",
                                "PolyLineMode", "-", "BringToFront", "SendToBack", "Delete Object"}));
    // There are 76 kind icons, 26 fill icons and one more icon. The two style menus hold exactly
    // one action per kind and one per fill.
    ASSERT_EQ(controller->icons().size(), 76u + 26u + 1u);
    EXPECT_EQ(menu(kShapeStyleMenu)->actions().size(), 76);
    EXPECT_EQ(menu(kGradientStyleMenu)->actions().size(), 26);
    // Actions follow enumeration order, so index 70 names vstflower.
    EXPECT_EQ(menu(kShapeStyleMenu)->actions()[70]->text(), "vstflower");
    for (QAction* a : menu(kShapeStyleMenu)->actions())
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    // The ellipse icon: blue inside, the background colour in its corner.
    const QImage ellipse = controller->icons()[4].pixmap(16, 16).toImage();
    EXPECT_EQ(QColor(ellipse.pixel(8, 8)), QColor(Qt::blue));
    EXPECT_EQ(QColor(ellipse.pixel(0, 0)), QColor(Qt::white));
    // A fill icon is a gradient square: its top and bottom rows differ (vgdUp).
    const QImage up = controller->icons()[TvelShapeController::kFirstFillIcon].pixmap(16, 16).toImage();
    EXPECT_NE(up.pixel(8, 2), up.pixel(8, 13));
}

TEST_F(ShapeWidgets, CommandsReadTheirValueFromTheActionNotItsCaption)
{
    TvelShape* s = addShape(0, 0);
    controller->setTarget(s);
    // Menu actions are indexed by enumeration value, and here the caption is then marked with an
    // ampersand. The command must still pick vstCircle, so it reads a value held by the action
    // itself.
    QAction* circle = menu(kShapeStyleMenu)->actions()[int(TvelShapeType::vstCircle)];
    circle->setText("&vstCircle"); // what a desktop's accelerator marks do to a caption
    circle->trigger();
    EXPECT_EQ(s->shape(), TvelShapeType::vstCircle);
    QAction* rectIn = menu(kGradientStyleMenu)->actions()[int(TvelFillDirection::vgdRectIn)];
    rectIn->setText("vgd&RectIn");
    rectIn->trigger();
    EXPECT_EQ(s->fillDirection(), TvelFillDirection::vgdRectIn);
    // Choosing a fill direction also switches the gradient on.
    EXPECT_TRUE(s->gradient());
    // The third action of the pen's Style submenu sets the Dot style.
    QAction* dot = item("Style", menu(kPenMenu))->menu()->actions()[2];
    dot->setText("ps&Dot");
    dot->trigger();
    EXPECT_EQ(s->pen().style, PenStyle::Dot);
    menu(kBrushStyleMenu)->actions()[int(BrushStyle::Cross)]->trigger();
    EXPECT_EQ(s->brush().style, BrushStyle::Cross);
    menu(kMouseModeMenu)->actions()[int(TShapeMouseMode::mmMoveText)]->trigger();
    EXPECT_EQ(s->mouseMode, TShapeMouseMode::mmMoveText);
}

TEST_F(ShapeWidgets, InputBoxesTakeOnlyValuesInRange)
{
    TvelShape* s = addShape(0, 0);
    controller->setTarget(s);
    QAction* size = item(kPenSizeItem, menu(kPenMenu));
    answer = "25";
    size->trigger();
    // 25 lies outside 1..20 and leaves the width at 1, while 20 is taken.
    EXPECT_EQ(s->pen().width, 1);
    answer = "20";
    size->trigger();
    EXPECT_EQ(s->pen().width, 20);
    answer = "thick"; // no number reads as 1
    size->trigger();
    EXPECT_EQ(s->pen().width, 1);
    // The first prompt shows the current width, 1, as its initial text.
    EXPECT_EQ(asked.front(), "Shape Controller|Enter Pen Size (1..20)|1");

    QAction* angle = item(kAngleItem, menu(kCaptionMenu));
    // 181 is past the allowed angle and leaves 0, while -45 is accepted, so negative angles are in
    // range.
    answer = "181";
    angle->trigger();
    EXPECT_EQ(s->captionAngle(), 0);
    answer = "-45";
    angle->trigger();
    EXPECT_EQ(s->captionAngle(), -45);

    // An empty answer is taken as an empty caption rather than refused.
    answer = "";
    item(kCaptionItem, menu(kCaptionMenu))->trigger();
    EXPECT_EQ(s->caption(), "");
    answer = "pipe";
    item("ConnectorE")->trigger();
    EXPECT_EQ(s->connectorE, "pipe");
    // The ConnectorE prompt was shown with an empty initial text.
    EXPECT_EQ(asked.back(), "ShapeController|Enter ConnectorE|");
    // The brush colour comes from the chooseColor hook, which answers lime.
    item(kBrushColorItem)->trigger();
    EXPECT_EQ(s->brush().color, clLime);
}

TEST_F(ShapeWidgets, PopupChecksFollowTheShape)
{
    TvelShape* s = addShape(0, 0);
    s->setGradient(true);
    s->setBrush(Brush{clRed, BrushStyle::Vertical});
    s->mouseMode = TShapeMouseMode::mmSizeObject;
    controller->setTarget(s);
    // refreshChecks sets each item's check mark from the target shape's state.
    controller->refreshChecks();
    EXPECT_TRUE(item(kGradientItem)->isChecked());
    EXPECT_FALSE(item(kPolyLineModeItem)->isChecked());
    EXPECT_TRUE(item("bsVertical", menu(kBrushStyleMenu))->isChecked());
    EXPECT_FALSE(item("bsSolid", menu(kBrushStyleMenu))->isChecked());
    EXPECT_TRUE(item("mmSizeObject", menu(kMouseModeMenu))->isChecked());
    EXPECT_TRUE(s->gradient()); // setting the marks ran no command
    // Triggering the checked Gradient item switches the gradient off.
    item(kGradientItem)->trigger();
    EXPECT_FALSE(s->gradient());
}

TEST_F(ShapeWidgets, ShiftClickSelectsAndGroupsNeedMembers)
{
    TvelShape* a = addShape(0, 0);
    TvelShape* b = addShape(100, 0);
    int raised = 0;
    controller->onShapeSelected = [&](TvelShapeController&, TvelShape&) { ++raised; };
    // A shift-press on an ungrouped shape toggles it into the selection, and a second shift-press
    // toggles it out again.
    sendMouse(a, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(a->selected());
    EXPECT_EQ(controller->selection(), (std::vector<TvelShape*>{a}));
    sendMouse(a, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(a->selected());
    EXPECT_TRUE(controller->selection().empty());

    // A shape with a groupName is not selected while the controller knows no members. After
    // addMember(b), the same shift-press selects b.
    b->groupName = "g";
    sendMouse(b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(controller->selection().empty()); // no member shapes known yet
    controller->addMember(b);
    sendMouse(b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(controller->selection(), (std::vector<TvelShape*>{b}));
    // All four shift-presses raise onShapeSelected, even the one that selected nothing.
    EXPECT_EQ(raised, 4);
}

TEST_F(ShapeWidgets, AlignNeedsTwoSelectedShapes)
{
    TvelShape* a = addShape(10, 20, 60, 40);
    TvelShape* b = addShape(100, 70, 30, 50);
    // With only one shape selected, Align Top leaves b where it was.
    controller->toggleSelection(a);
    item(kAlignTop, menu(kAlignSizeMenu))->trigger();
    EXPECT_EQ(b->pos(), QPoint(100, 70));
    controller->toggleSelection(b);
    // With both selected, b takes a's top, 20. Align Right puts b's right edge on a's, at 10 + 60
    // - 30 = 40, and Equal Height gives b a's height of 40.
    item(kAlignTop, menu(kAlignSizeMenu))->trigger();
    EXPECT_EQ(b->pos(), QPoint(100, 20));
    item(kAlignRight, menu(kAlignSizeMenu))->trigger();
    EXPECT_EQ(b->x(), 10 + 60 - 30);
    item(kEqualHeight, menu(kAlignSizeMenu))->trigger();
    EXPECT_EQ(b->height(), 40);
}

TEST_F(ShapeWidgets, MovingStretchesConnectedMembersAndCarriesTheSelection)
{
    TvelShape* s = addShape(0, 100, 40, 40);
    TvelShape* east = addShape(200, 100, 50, 40);
    TvelShape* follower = addShape(0, 0, 20, 20);
    east->groupName = "right";
    s->connectorE = "right";
    controller->addMember(east);
    controller->toggleSelection(follower);
    controller->mouseModeController = true;
    controller->mouseMode = TShapeMouseMode::mmMoveObject;
    drag(s, {10, 10}, {40, 10}); // s moves 30 to the right: its right edge is at 70
    EXPECT_EQ(s->pos(), QPoint(30, 100));
    // east is in group right, which s's connectorE names. Its left edge follows s's new right edge
    // to 70, while its right edge stays at 200 + 50 = 250.
    EXPECT_EQ(east->geometry(), QRect(70, 100, 250 - 70, 40));
    // follower is selected, so it moves by the same 30 even though s itself was not selected.
    EXPECT_EQ(follower->pos(), QPoint(30, 0));
}

TEST_F(ShapeWidgets, DeleteObjectFromTheShapesOwnMenuLeavesNothingDangling)
{
    TvelShape* a = addShape(0, 0);
    QPointer<TvelShape> watched = a;
    TvelShape* outsider = addShape(100, 0);
    // a is both a member and selected, while outsider is only selected.
    controller->addMember(a);
    controller->toggleSelection(a);
    controller->toggleSelection(outsider);
    int deleted = 0;
    controller->onShapeDeleted = [&](TvelShapeController&) { ++deleted; };
    controller->setTarget(a);
    item(kDeleteObjectItem)->trigger();
    EXPECT_EQ(deleted, 1);
    // Deleting clears the whole selection and the member list. The outsider keeps its selected
    // mark, though it is no longer in the selection list.
    EXPECT_TRUE(controller->selection().empty());
    EXPECT_TRUE(controller->members().empty());
    EXPECT_TRUE(outsider->selected()); // not a member: kept, with its marker
    // After the deferred deletion runs, the QPointer is null and the controller has no target.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(controller->target(), nullptr);
    item(kGradientItem)->trigger(); // a command without its shape does nothing

    // A shape destroyed by its host leaves the lists too.
    controller->addMember(outsider);
    controller->toggleSelection(outsider);
    // Deleting the widget directly, rather than through the menu, still removes it from both
    // lists.
    delete outsider;
    EXPECT_TRUE(controller->selection().empty());
    EXPECT_TRUE(controller->members().empty());
}

TEST_F(ShapeWidgets, ShowsTheShapeAgainAfterEveryChange)
{
    TvelShape* s = addShape(0, 0, 40, 30);
    s->setBrush(Brush{clRed, BrushStyle::Solid});
    // grab renders the shape as shown, so the corner pixel tells whether the latest change was
    // repainted.
    const auto corner = [s] { return s->grab().toImage().pixelColor(2, 2); };
    EXPECT_EQ(corner(), QColor(Qt::red));
    s->setShape(TvelShapeType::vstEllipse); // the corner is outside an ellipse: the parent shows
    EXPECT_NE(corner(), QColor(Qt::red));
    s->setShape(TvelShapeType::vstRectangle);
    s->setBrush(Brush{clBlue, BrushStyle::Solid});
    EXPECT_EQ(corner(), QColor(Qt::blue));
    // After growing to 80 x 60, a pixel beyond the old 40 x 30 area is painted blue too.
    s->setBounds(0, 0, 80, 60);
    EXPECT_EQ(s->grab().toImage().pixelColor(70, 50), QColor(Qt::blue));
}

TEST_F(ShapeWidgets, PaintToIsTheLibrarysPictureWithoutTheMarker)
{
    TvelShape* s = addShape(0, 0, 40, 30);
    s->setShape(TvelShapeType::vstHexagon);
    s->setGradient(true);
    s->setFillDirection(TvelFillDirection::vgdCircIn);
    s->setBrush(Brush{clRed, BrushStyle::Solid});
    s->setSelected(true);
    Bitmap frame(80, 60, pf24bit);
    frame.fill(clWhite);
    // paintTo with offset 10, 5 and scale 2 must match paintShape with the same transform on the
    // shape's style, pixel for pixel. The shape is selected, yet no marker is painted.
    s->paintTo(frame.canvas(), 10, 5, 2.0, 2.0);
    Bitmap expected(80, 60, pf24bit);
    expected.fill(clWhite);
    paintShape(expected.canvas(), s->style(), 40, 30, makePaintTransform(10, 5, 2.0, 2.0));
    EXPECT_TRUE(frame.samePixels(expected));
    // picture is the shape as shown, and it does include the selection marker.
    const Bitmap shown = s->picture();
    EXPECT_EQ(shown.pixel(20, 15), clRed); // the marker at the box's centre
    // A zero scale is refused with an Exception here too.
    EXPECT_THROW(s->paintTo(frame.canvas(), 0, 0, 0.0, 1.0), Exception);
}

} // namespace
