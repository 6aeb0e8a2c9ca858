// The Draw window: its controls, menus and tool bar, its life from creation to destruction, the
// hand-off of a frame, and the dialogs it asks through.

#include "draw/window/draw_window.h"

#include "draw/array_button.h"
#include "draw/gamma_panel.h"
#include "draw/grad_text.h"
#include "draw/model/draw_messages.h"
#include "draw/model/picture_zoom.h"
#include "draw/window/actor_image.h"
#include "draw/window/draw_picture.h"
#include "draw/window/draw_tool_icons.h"
#include "draw/window/text_label.h"
#include "editor/controls/form_ini.h"
#include "shapes/widgets/tvel_shape.h"
#include "shapes/widgets/tvel_shape_controller.h"

#include <QAction>
#include <QButtonGroup>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <iostream>

namespace {

// Fixed width of the right-hand panel; the actor grid is laid out across all of it.
constexpr int kPanelWidth = 90;
// Height of the 3 by 3 actor grid; eventFilter pins the grid to the panel's bottom by subtracting
// this from the panel's height, so a 400 pixel tall panel puts the grid at y 337.
constexpr int kActorGridHeight = 63;
constexpr int kToolButtonHeight = 25;
// Items of the shape's menu the Draw window shows: "Shape Style" to "Caption".
constexpr int kShapeMenuItemsShown = 8;

// Captions, names and the drawmsg texts are plain char strings; Latin-1 maps each byte to the code
// point of the same value, so no byte is rejected.
QString latin1(const char* text) { return QString::fromLatin1(text); }

// The settings path goes through toStdString, which gives the UTF-8 bytes of the name.
std::filesystem::path toPath(const QString& file) { return std::filesystem::path(file.toStdString()); }

} // namespace

// The build order matters: buildMenus must run before buildToolBar because btndraw takes drawpop
// as its menu, and buildClientArea must run before buildGadgets because the gadgets are children
// of ScrollContent and take texpop and gradpop.
TDrawF::TDrawF(const QString& settingsFile, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      settingsFile_(settingsFile), hooks_(std::move(hooks))
{
    setObjectName("DrawF");
    setWindowTitle(latin1(drawmsg::Caption));
    setModal(true);
    resize(720, 520);

    buildMenus();
    buildToolBar();
    buildClientArea();
    buildGadgets();

    // Tool bar on top; below it the scroll box takes all spare width (stretch 1) and Panel1 keeps
    // its fixed width on the right.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(drawbar);
    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(ScrollBox1, 1);
    body->addWidget(Panel1);
    layout->addLayout(body, 1);

    // FormCreate comes last because it works on velShape1 and velShapeController1, which
    // buildGadgets creates.
    FormCreate();
}

// FormDestroy guards itself with destroyed_, so calling it here after an earlier explicit call
// neither clears nor saves a second time.
TDrawF::~TDrawF() { FormDestroy(); }

void TDrawF::FormCreate()
{
    tools_.SelectionRect = Rect{};
    tools_.SelectionBitmap = Bitmap();
    // The caption font is read, changed and set back as a whole, keeping its other fields.
    Font shapeFont = velShape1->captionFont();
    shapeFont.name = "arial";
    velShape1->setCaptionFont(shapeFont);
    // The menu is built before its actions are read, so the hiding loop sees its items; with 12
    // items, for example, items 8 to 11 are hidden and 0 to 7 stay.
    velShapeController1->buildMenu();
    const QList<QAction*> items = velShapeController1->actions();
    for (int i = kShapeMenuItemsShown; i < items.size(); ++i)
        items[i]->setVisible(false);
    // An empty settings file name means the placement is neither loaded here nor saved in
    // FormDestroy.
    if (!settingsFile_.isEmpty()) {
        try {
            TvxFormIni(toPath(settingsFile_)).LoadFormPlacement(*this);
        } catch (const std::exception&) {
            // An unreadable settings file leaves the window where it is; the main window reports
            // the file.
        }
    }
    actors_.cutPath();
}

void TDrawF::FormDestroy()
{
    // Only the first call does the work; every later call returns here.
    if (destroyed_)
        return;
    destroyed_ = true;
    // The selection bitmap is released before the placement is saved, so it is released even when
    // there is no settings file.
    tools_.SelectionBitmap = Bitmap();
    if (settingsFile_.isEmpty())
        return;
    try {
        TvxFormIni(toPath(settingsFile_)).SaveFormPlacement(*this);
    } catch (const std::exception& e) {
        // No window can show a message any more; the main window, destroyed after this one,
        // reports a settings file it cannot write.
        std::cerr << "Zoetra Draw: " << e.what() << std::endl;
    }
}

// Gives the item an object name so it can be found with findChild, and returns the action so the
// caller can connect it or keep it.
QAction* TDrawF::addItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* item = menu->addAction(latin1(caption));
    item->setObjectName(latin1(name));
    return item;
}

void TDrawF::buildMenus()
{
    drawpop = new QMenu(this);
    drawpop->setObjectName("drawpop");
    // A tool of nullopt stands for the Pointer item, which calls Pointer1Click instead of
    // chooseTool.
    struct ToolItem {
        const char* name;
        const char* caption;
        DrawIcon icon;
        std::optional<TDrawTool> tool;
    };
    const ToolItem toolItems[] = {
        {"Pointer1", "Pointer", DrawIcon::Pointer, std::nullopt},
        {"Rectangle1", "Rectangle", DrawIcon::Rectangle, TDrawTool::rectangle},
        {"Line1", "Line", DrawIcon::Line, TDrawTool::line},
        {"Ellipse1", "Ellipse", DrawIcon::Ellipse, TDrawTool::ellipse},
        {"RoundRectangle1", "Round Rectangle", DrawIcon::RoundRect, TDrawTool::roundrect},
        {"Freehand1", "Freehand", DrawIcon::Freehand, TDrawTool::freehand},
        {"FloodFill1", "FloodFill", DrawIcon::FloodFill, TDrawTool::floodfill},
    };
    for (const ToolItem& t : toolItems) {
        QAction* item = addItem(drawpop, t.name, t.caption);
        item->setIcon(drawIcon(t.icon));
        // The optional is copied out because t refers to the local array, which ends with
        // buildMenus while the lambda lives on.
        const std::optional<TDrawTool> tool = t.tool;
        // The draw button takes the chosen item's icon, so the tool bar shows which drawing tool
        // is active.
        connect(item, &QAction::triggered, this, [this, item, tool] {
            btndraw->setIcon(item->icon());
            if (tool)
                chooseTool(*tool);
            else
                Pointer1Click();
        });
    }

    picpop = new QMenu(this);
    picpop->setObjectName("picpop");
    QMenu* pen = picpop->addMenu("Pen");
    pen->setObjectName("PenMenu");
    // Widths 1 to 5 give items named Pen1 to Pen5 with captions "Pen 1" to "Pen 5"; the
    // std::string buffers live only for the addItem call, which converts them at once.
    for (int width = 1; width <= 5; ++width) {
        const std::string name = "Pen" + std::to_string(width);
        const std::string caption = "Pen " + std::to_string(width);
        connect(addItem(pen, name.c_str(), caption.c_str()), &QAction::triggered, this, [this, width] { setPenWidth(width); });
    }
    connect(addItem(pen, "PenOther1", "Pen Other..."), &QAction::triggered, this, &TDrawF::PenOther1Click);
    connect(addItem(pen, "PenSolid1", "Pen Solid"), &QAction::triggered, this, &TDrawF::PenSolid1Click);
    connect(addItem(pen, "PenClear1", "Pen Clear"), &QAction::triggered, this, &TDrawF::PenClear1Click);
    QMenu* resize = picpop->addMenu("Resize");
    resize->setObjectName("Resize1");
    connect(addItem(resize, "zoom1", "x1"), &QAction::triggered, this, &TDrawF::zoom1Click);
    connect(addItem(resize, "zoom2", "x2"), &QAction::triggered, this, &TDrawF::zoom2Click);
    connect(addItem(resize, "zoom4", "x4"), &QAction::triggered, this, &TDrawF::zoom4Click);

    texpop = new QMenu(this);
    texpop->setObjectName("texpop");
    connect(addItem(texpop, "Caption1", "&Caption..."), &QAction::triggered, this, &TDrawF::Caption1Click);
    connect(addItem(texpop, "Font1", "&Font..."), &QAction::triggered, this, &TDrawF::Font1Click);
    QAction* bold = addItem(texpop, "Bold1", "&Bold");
    QAction* italic = addItem(texpop, "Italic1", "&Italic");
    QAction* underline = addItem(texpop, "Underline1", "&Underline");
    for (QAction* styleItem : {bold, italic, underline})
        styleItem->setCheckable(true);
    connect(bold, &QAction::triggered, this, &TDrawF::Bold1Click);
    connect(italic, &QAction::triggered, this, &TDrawF::Italic1Click);
    connect(underline, &QAction::triggered, this, &TDrawF::Underline1Click);
    // The check marks are set again each time the menu opens, so they follow the label's current
    // font whatever changed it.
    connect(texpop, &QMenu::aboutToShow, this, [this, bold, italic, underline] {
        bold->setChecked(tex->textFont().style.bold);
        italic->setChecked(tex->textFont().style.italic);
        underline->setChecked(tex->textFont().style.underline);
    });
    texpop->addSeparator();
    connect(addItem(texpop, "Paint1", "&Paint"), &QAction::triggered, this, &TDrawF::Paint1Click);
    connect(addItem(texpop, "PaintShadow1", "Paint Shadow"), &QAction::triggered, this, &TDrawF::PaintShadow1Click);
    connect(addItem(texpop, "BringtoFront1", "Bring to Front"), &QAction::triggered, this, &TDrawF::BringtoFront1Click);

    gradpop = new QMenu(this);
    gradpop->setObjectName("gradpop");
    connect(addItem(gradpop, "GradCaption1", "Caption..."), &QAction::triggered, this, &TDrawF::GradCaption1Click);
    connect(addItem(gradpop, "GradFont1", "Font..."), &QAction::triggered, this, &TDrawF::GradFont1Click);
    connect(addItem(gradpop, "BeginColor1", "Begin Color..."), &QAction::triggered, this, &TDrawF::BeginColor1Click);
    connect(addItem(gradpop, "EndColor1", "End Color..."), &QAction::triggered, this, &TDrawF::EndColor1Click);
    QMenu* style = gradpop->addMenu("Style");
    style->setObjectName("Style1");
    const std::pair<const char*, TGradientStyle> styles[] = {
        {"Horizontal Center", TGradientStyle::gsHorizCenter}, {"Horizontal", TGradientStyle::gsHorizontal},
        {"Rectangle", TGradientStyle::gsRectangle},           {"Vertical Center", TGradientStyle::gsVertCenter},
        {"Vertical", TGradientStyle::gsVertical},
    };
    for (const auto& [caption, gradientStyle] : styles) {
        // The object name is the caption without spaces plus "Style1", for example "Horizontal
        // Center" gives "HorizontalCenterStyle1".
        QString name = latin1(caption).remove(' ') + "Style1";
        QAction* item = style->addAction(latin1(caption));
        item->setObjectName(name);
        // A structured binding cannot be captured by a C++17 lambda, so the style is copied into a
        // plain constant first.
        const TGradientStyle chosen = gradientStyle;
        connect(item, &QAction::triggered, this, [this, chosen] { GradText1->setGradientStyle(chosen); });
    }
    gradpop->addSeparator();
    connect(addItem(gradpop, "GradPaint1", "Paint"), &QAction::triggered, this, &TDrawF::GradPaint1Click);
    connect(addItem(gradpop, "GradBringtoFront1", "Bring to Front"), &QAction::triggered, this,
            &TDrawF::GradBringtoFront1Click);
}

// The icon arrives as an int and is cast back to DrawIcon; a null hint gives no tool tip; buttons
// appear on the bar in the order they are added.
QToolButton* TDrawF::addButton(const char* name, const char* hint, int icon)
{
    auto* button = new QToolButton(drawbar);
    button->setObjectName(latin1(name));
    button->setAutoRaise(true);
    button->setIcon(drawIcon(DrawIcon(icon)));
    button->setIconSize(QSize(20, 20));
    button->setFixedHeight(kToolButtonHeight);
    if (hint != nullptr)
        button->setToolTip(latin1(hint));
    drawbar->addWidget(button);
    return button;
}

void TDrawF::buildToolBar()
{
    drawbar = new QToolBar(this);
    drawbar->setObjectName("drawbar");
    drawbar->setMovable(false);
    drawbar->setFloatable(false);
    drawbar->setIconSize(QSize(20, 20));

    // btndraw has no click handler: InstantPopup opens drawpop on press, and each item of that
    // menu chooses the tool.
    btndraw = addButton("btndraw", nullptr, int(DrawIcon::Pointer));
    btndraw->setMenu(drawpop);
    btndraw->setPopupMode(QToolButton::InstantPopup);
    btnselect = addButton("btnselect", nullptr, int(DrawIcon::Select));
    ToolButton7 = addButton("ToolButton7", nullptr, int(DrawIcon::Paste));
    ToolButton16 = addButton("ToolButton16", drawmsg::ColorDropper, int(DrawIcon::Dropper));
    drawbar->addSeparator();
    ToolButton11 = addButton("ToolButton11", drawmsg::EraseFrame, int(DrawIcon::Erase));
    btnclearbrush = addButton("btnclearbrush", drawmsg::ClearBrush, int(DrawIcon::ClearBrush));
    btnsolidbrush = addButton("btnsolidbrush", drawmsg::SolidBrush, int(DrawIcon::SolidBrush));
    drawbar->addSeparator();
    ToolButton19 = addButton("ToolButton19", drawmsg::ShowHideText, int(DrawIcon::TextGadget));
    ToolButton3 = addButton("ToolButton3", drawmsg::ShowHideGradient, int(DrawIcon::GradientGadget));
    btnsmartshape = addButton("btnsmartshape", drawmsg::ShowHideShape, int(DrawIcon::ShapeGadget));
    drawbar->addSeparator();
    btnomove = addButton("btnomove", drawmsg::MoveShape, int(DrawIcon::MoveShape));
    btnosize = addButton("btnosize", drawmsg::SizeShape, int(DrawIcon::SizeShape));
    btntmove = addButton("btntmove", drawmsg::MoveShapeText, int(DrawIcon::MoveShapeText));
    btntextrotate = addButton("btntextrotate", drawmsg::RotateShapeText, int(DrawIcon::RotateShapeText));
    ToolButton2 = addButton("ToolButton2", drawmsg::SizeToFrame, int(DrawIcon::SizeToFrame));
    ToolButton12 = addButton("ToolButton12", drawmsg::PaintShape, int(DrawIcon::PaintShape));
    drawbar->addSeparator();
    btnOK = addButton("btnOK", drawmsg::UpdateFrame, int(DrawIcon::UpdateFrame));

    // A QButtonGroup is exclusive by default, so checking one brush button unchecks the other;
    // solid is checked at start.
    brushGroup_ = new QButtonGroup(this);
    for (QToolButton* b : {btnclearbrush, btnsolidbrush}) {
        b->setCheckable(true);
        brushGroup_->addButton(b);
    }
    btnsolidbrush->setChecked(true);
    // The four shape mouse-mode buttons are exclusive too; move is checked at start, matching the
    // mmMoveObject that buildGadgets gives velShape1.
    shapeModeGroup_ = new QButtonGroup(this);
    for (QToolButton* b : {btnomove, btnosize, btntmove, btntextrotate}) {
        b->setCheckable(true);
        shapeModeGroup_->addButton(b);
    }
    btnomove->setChecked(true);

    connect(btnselect, &QToolButton::clicked, this, [this] { chooseTool(TDrawTool::select); });
    connect(ToolButton7, &QToolButton::clicked, this, [this] { chooseTool(TDrawTool::paste); });
    connect(ToolButton16, &QToolButton::clicked, this, [this] { chooseTool(TDrawTool::pipet); });
    connect(ToolButton11, &QToolButton::clicked, this, &TDrawF::ToolButton11Click);
    connect(btnclearbrush, &QToolButton::clicked, this, &TDrawF::btnclearbrushClick);
    connect(btnsolidbrush, &QToolButton::clicked, this, &TDrawF::btnsolidbrushClick);
    connect(ToolButton19, &QToolButton::clicked, this, &TDrawF::ToolButton19Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TDrawF::ToolButton3Click);
    connect(btnsmartshape, &QToolButton::clicked, this, &TDrawF::btnsmartshapeClick);
    const std::pair<QToolButton*, TShapeMouseMode> modes[] = {{btnomove, TShapeMouseMode::mmMoveObject},
                                                              {btnosize, TShapeMouseMode::mmSizeObject},
                                                              {btntmove, TShapeMouseMode::mmMoveText},
                                                              {btntextrotate, TShapeMouseMode::mmRotateText}};
    for (const auto& [button, mode] : modes) {
        const TShapeMouseMode chosen = mode;
        // velShape1 is created later in buildGadgets; the lambda only reads the pointer when
        // clicked, after construction has finished.
        connect(button, &QToolButton::clicked, this, [this, chosen] { velShape1->mouseMode = chosen; });
    }
    connect(ToolButton2, &QToolButton::clicked, this, &TDrawF::ToolButton2Click);
    connect(ToolButton12, &QToolButton::clicked, this, &TDrawF::ToolButton12Click);
    connect(btnOK, &QToolButton::clicked, this, &TDrawF::btnOKClick);
}

void TDrawF::buildClientArea()
{
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    // The content is not resized with the viewport; updateScrollExtent sizes it so that it can
    // grow past the visible area and bring up scroll bars.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    ScrollContent = new QWidget();
    ScrollContent->setObjectName("ScrollContent");
    ScrollBox1->setWidget(ScrollContent);
    // The viewport's resizes reach eventFilter, which recomputes the content's extent.
    ScrollBox1->viewport()->installEventFilter(this);

    // The picture sits at the content's origin, so content coordinates and picture pixels
    // coincide.
    pic = new TDrawPicture(ScrollContent);
    pic->move(0, 0);
    pic->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pic, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { picpop->popup(pic->mapToGlobal(p)); });
    // A change of the picture's size can change the content's extent.
    connect(pic, &TDrawPicture::resized, this, [this] { updateScrollExtent(); });
    connect(pic, &TMouseControl::onMouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { picMouseDown(b, x, y); });
    connect(pic, &TMouseControl::onMouseMove, this, [this](Qt::KeyboardModifiers, int x, int y) { picMouseMove(x, y); });
    connect(pic, &TMouseControl::onMouseUp, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) { picMouseUp(b, m, x, y); });

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedWidth(kPanelWidth);
    // Panel1's resizes reach eventFilter, which keeps the actor grid at the panel's bottom.
    Panel1->installEventFilter(this);
    gamma = new TGammaPanel(Panel1);
    gamma->setObjectName("gamma");
    gamma->move(2, 2);
    // The colour picker's dialog goes through chooseColor, so an injected colour hook also serves
    // it.
    gamma->setHooks(TGammaPanel::Hooks{[this](TColor initial) { return chooseColor(initial); }});
    connect(gamma, &TGammaPanel::onChange, this, &TDrawF::gammaChange);
    velArrayButton1 = new TvelArrayButton(Panel1);
    velArrayButton1->setObjectName("velArrayButton1");
    velArrayButton1->setRows(3);
    velArrayButton1->setCols(3);
    // Captions run row by row: load, show and paint for actor 1, then 2, then 3; the hints are
    // built in the same order, three verbs per row with the row number appended.
    velArrayButton1->setCaptions({"L1", "S1", "P1", "L2", "S2", "P2", "L3", "S3", "P3"});
    QStringList hints;
    for (int row = 1; row <= ActorStage::kActorCount; ++row)
        for (const char* verb : {drawmsg::LoadActor, drawmsg::ShowActor, drawmsg::PaintActor})
            hints << latin1(verb) + ' ' + QString::number(row);
    velArrayButton1->setHints(hints);
    velArrayButton1->setHint(latin1(drawmsg::ActorControls));
    // This first geometry puts the grid at the top; the first resize of Panel1 moves it to the
    // bottom.
    velArrayButton1->setGeometry(0, 0, kPanelWidth, kActorGridHeight);
    connect(velArrayButton1, &TvelArrayButton::onArrayButtonClicked, this, &TDrawF::velArrayButton1ArrayButtonClicked);
}

void TDrawF::buildGadgets()
{
    // The gadgets are children of ScrollContent, so they scroll with the picture and their
    // positions are content coordinates.
    tex = new TTextLabel(ScrollContent);
    tex->setObjectName("tex");
    Font texFont;
    texFont.name = "Arial";
    texFont.pixelHeight = 20;
    texFont.style.bold = true;
    texFont.color = clRed;
    tex->setTextFont(texFont);
    tex->setCaption("Zoetra");
    tex->setPopupmenu(texpop);
    connect(tex, &TMouseControl::onMouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { texMouseDown(b, x, y); });
    connect(tex, &TMouseControl::onMouseMove, this, [this](Qt::KeyboardModifiers, int x, int y) { texMouseMove(x, y); });
    // Releasing the mouse ends any drag and lets the content grow to cover the label's new place.
    connect(tex, &TMouseControl::onMouseUp, this, [this] {
        texDrag_ = 0;
        updateScrollExtent();
    });

    GradText1 = new TGradText(ScrollContent);
    GradText1->setObjectName("GradText1");
    Font gradFont = GradText1->textFont();
    gradFont.name = "Times New Roman";
    gradFont.pixelHeight = 30;
    gradFont.style.bold = true;
    gradFont.style.italic = true;
    GradText1->setTextFont(gradFont);
    GradText1->setLines({"Zoetra"});
    GradText1->setPopupmenu(gradpop);
    // Mouse tracking delivers move events with no button pressed, so GradText1MouseMove also sees
    // the mouse hovering over the gradient text.
    GradText1->setMouseTracking(true);
    connect(GradText1, &TMouseControl::onMouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { GradText1MouseDown(b, x, y); });
    connect(GradText1, &TMouseControl::onMouseMove, this,
            [this](Qt::KeyboardModifiers, int x, int y) { GradText1MouseMove(x, y); });
    connect(GradText1, &TMouseControl::onMouseUp, this, [this] {
        gradDrag_ = 0;
        updateScrollExtent();
    });

    // The shape menu's colour and font dialogs go through the window's own choosers, and the input
    // hook is passed on as it is.
    velShapeController1 = new TvelShapeController(
        TvelShapeController::Hooks{[this](TColor initial) { return chooseColor(initial); },
                                   [this](const Font& initial) { return chooseFont(initial); }, hooks_.input},
        this);
    velShapeController1->setObjectName("velShapeController1");
    velShapeController1->setBrushColor(clBlue);
    velShapeController1->setGradientColor(clWhite);
    velShapeController1->backColor = clWhite;
    velShapeController1->mouseGrid = false;
    velShapeController1->mouseGridSize = 10;

    // The shape is created after its controller because setPopupMenu takes the controller.
    velShape1 = new TvelShape(ScrollContent);
    velShape1->setObjectName("velShape1");
    velShape1->setBounds(0, 0, TvelShape::kDefaultSize, TvelShape::kDefaultSize);
    velShape1->setShape(TvelShapeType::vstRectangle);
    // The user vector describes the unit square's four corners.
    velShape1->setUserVectorString("usrRectangle=0,0,1,0,1,1,0,1");
    velShape1->setGradientColor(clBlack);
    velShape1->setFillDirection(TvelFillDirection::vgdUp);
    velShape1->setCaptionX(0);
    velShape1->setCaptionY(0);
    velShape1->setCaptionCentered(true);
    velShape1->setCaptionAngle(0);
    velShape1->setByUser(false);
    velShape1->activeMouse = true;
    velShape1->mouseMode = TShapeMouseMode::mmMoveObject;
    velShape1->setPolyLineMode(false);
    velShape1->setSelected(false);
    velShape1->setPopupMenu(velShapeController1);
    connect(velShape1, &TvelShape::mouseReleased, this, [this] { updateScrollExtent(); });

    // Images are named "actor", "actor2" and "actor3"; i is captured by value so each image
    // reports its own index.
    for (int i = 0; i < ActorStage::kActorCount; ++i) {
        auto* image = new TActorImage(ScrollContent);
        image->setObjectName(i == 0 ? QString("actor") : "actor" + QString::number(i + 1));
        actorImages[std::size_t(i)] = image;
        connect(image, &TMouseControl::onMouseDown, this,
                [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { actorMouseDown(i, b, x, y); });
        connect(image, &TMouseControl::onMouseMove, this,
                [this, i](Qt::KeyboardModifiers, int x, int y) { actorMouseMove(i, x, y); });
        connect(image, &TMouseControl::onMouseUp, this,
                [this, i](Qt::MouseButton b, Qt::KeyboardModifiers m, int, int) { actorMouseUp(i, b, m); });
    }
    // All gadgets and actors start hidden, so the first extent only covers the picture and the
    // viewport.
    for (QWidget* gadget : std::initializer_list<QWidget*>{tex, GradText1, velShape1})
        gadget->hide();
    for (TActorImage* image : actorImages)
        image->hide();
    updateScrollExtent();
}

// Resize events are only observed, never consumed: every event goes on to QDialog's handling.
bool TDrawF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == ScrollBox1->viewport())
            updateScrollExtent();
        else if (watched == Panel1)
            velArrayButton1->setGeometry(0, Panel1->height() - kActorGridHeight, kPanelWidth, kActorGridHeight);
    }
    return QDialog::eventFilter(watched, event);
}

void TDrawF::updateScrollExtent()
{
    // The extent starts at the viewport's size and grows to the bottom-right corner of each direct
    // child that is visible, the picture always counted; a 600 by 400 viewport, a 320 by 240
    // picture and a visible 120 by 30 label at 500,380 give 620 by 410.
    QSize extent = ScrollBox1->viewport()->size();
    for (const QWidget* child : ScrollContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child == pic || child->isVisibleTo(ScrollContent))
            extent = extent.expandedTo(QSize(child->x() + child->width(), child->y() + child->height()));
    // Resizing only when the size differs avoids needless resize work on every call.
    if (ScrollContent->size() != extent)
        ScrollContent->resize(extent);
}

QPoint TDrawF::inContent(const QWidget* control, int x, int y) const { return control->mapTo(ScrollContent, QPoint(x, y)); }

// The gadget's position less the picture's; with the picture at 0,0, a label at 40,25 is at pixel
// 40,25.
Point TDrawF::onPicture(const QWidget* gadget) const
{
    const QPoint p = gadget->pos() - pic->pos();
    return Point{p.x(), p.y()};
}

Canvas& TDrawF::canvas() { return pic->bitmap().canvas(); }

const Bitmap& TDrawF::picture() const { return pic->bitmap(); }

// The frame size is kept for Erase Frame, the zoom and editFrame; the extent is updated because
// the new picture can have a different size.
void TDrawF::loadFrame(const Bitmap& picture, int frameWidth, int frameHeight)
{
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    pic->loadPicture(picture);
    updateScrollExtent();
}

std::optional<Bitmap> TDrawF::editFrame(const Bitmap& picture, int frameWidth, int frameHeight,
                                        const std::function<int(QDialog*)>& showModal)
{
    loadFrame(picture, frameWidth, frameHeight);
    // Without a showModal function the window runs its own modal loop with exec.
    const int result = showModal ? showModal(this) : exec();
    // Any result other than Accepted returns nothing and leaves the painted picture in the window
    // as it is.
    if (result != QDialog::Accepted)
        return std::nullopt;
    // The window's picture is brought to the frame size before it is copied out, and the copy
    // returned is marked not transparent.
    pictureAtFrameSize(pic->bitmap(), frameWidth_, frameHeight_);
    Bitmap edited = pic->bitmap();
    edited.setTransparent(false);
    return edited;
}

// The input hook, when set, takes precedence; the Qt dialog gives back initial on cancel, as the
// hook is expected to.
QString TDrawF::askInput(const char* title, const char* prompt, const QString& initial)
{
    if (hooks_.input)
        return hooks_.input(latin1(title), latin1(prompt), initial);
    bool ok = false;
    const QString answer = QInputDialog::getText(this, latin1(title), latin1(prompt), QLineEdit::Normal, initial, &ok);
    return ok ? answer : initial;
}

std::optional<Font> TDrawF::chooseFont(const Font& initial)
{
    if (hooks_.chooseFont)
        return hooks_.chooseFont(initial);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial.toQFont(), this);
    if (!ok)
        return std::nullopt;
    // A QFont carries no colour, so the chosen font keeps the initial font's colour.
    return Font::fromQFont(chosen, initial.color);
}

std::optional<TColor> TDrawF::chooseColor(TColor initial)
{
    if (hooks_.chooseColor)
        return hooks_.chooseColor(initial);
    // The colour goes to the Qt dialog channel by channel; an invalid QColor from it means it was
    // cancelled.
    const QColor chosen = QColorDialog::getColor(QColor(redOf(initial), greenOf(initial), blueOf(initial)), this);
    if (!chosen.isValid())
        return std::nullopt;
    return rgbColor(std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue()));
}

void TDrawF::warn(const QString& text)
{
    if (hooks_.warning)
        hooks_.warning(text);
    else
        QMessageBox::warning(this, latin1(drawmsg::Caption), text);
}

// Only exceptions derived from std::exception are caught; their message is read as UTF-8 and shown
// through warn, and others pass on to the caller.
void TDrawF::guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        warn(QString::fromUtf8(e.what()));
    }
}
