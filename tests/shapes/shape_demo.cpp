// A window with a few shape controls and their controller, to try them by hand and to take
// screenshots (not a test): right-click a shape for the controller's menu.

#include "shapes/widgets/tvel_shape.h"
#include "shapes/widgets/tvel_shape_controller.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Shapes");
    window.resize(560, 360);
    window.setStyleSheet("background: #f0f0f0");

    // The controller is a child of the window, so Qt deletes it with the window. Its hooks are
    // left empty.
    auto* controller = new TvelShapeController({}, &window);
    // Each user shape is a name followed by x,y pairs. The list is set before buildMenu, which
    // builds the menu from the controller's current settings.
    controller->userShapes = {"Triangle=0.5,0,1,1,0,1", "Zigzag=0,0,0.5,1,1,0,1,1,0,1"};
    controller->buildMenu();

    // Every shape is made a child of the window, uses the controller as its popup menu, handles
    // the mouse in move mode and is registered as one of the controller's members.
    const auto add = [&](TvelShapeType kind, QRect bounds) {
        auto* s = new TvelShape(&window);
        s->setBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        s->setShape(kind);
        s->setPopupMenu(controller);
        s->activeMouse = true;
        s->mouseMode = TShapeMouseMode::mmMoveObject;
        controller->addMember(s);
        return s;
    };
    // The arrow gets a circular outward gradient from dark blue to yellow under a black 2-pixel
    // pen.
    TvelShape* arrow = add(TvelShapeType::vstFatArrowRight, {20, 20, 300, 180});
    arrow->setGradient(true);
    arrow->setFillDirection(TvelFillDirection::vgdCircOut);
    arrow->setBrush(Brush{rgbColor(0, 32, 192), BrushStyle::Solid});
    arrow->setGradientColor(rgbColor(255, 224, 64));
    arrow->setPen(Pen{clBlack, 2});
    Font font;
    font.name = "Arial";
    font.pixelHeight = 28;
    font.style.bold = true;
    font.color = rgbColor(160, 0, 0);
    arrow->setCaptionFont(font);
    // The caption starts at 50, 120 in the control's coordinates, uncentred, and is turned 20
    // degrees counter-clockwise about that start.
    arrow->setCaption("Zoetra shapes");
    arrow->setCaptionAngle(20);
    arrow->setCaptionCentered(false);
    arrow->setCaptionX(50);
    arrow->setCaptionY(120);

    TvelShape* torus = add(TvelShapeType::vstTorus, {340, 20, 190, 140});
    torus->setGradient(true);
    torus->setFillDirection(TvelFillDirection::vgdNWSE);
    torus->setBrush(Brush{rgbColor(200, 30, 30), BrushStyle::Solid});
    torus->setGradientColor(clWhite);

    TvelShape* cloud = add(TvelShapeType::vstCloudLeft, {40, 220, 200, 120});
    cloud->setBrush(Brush{rgbColor(120, 200, 255), BrushStyle::Solid});
    cloud->setCaption("Cloud");

    TvelShape* cube = add(TvelShapeType::vstCubeUpRight, {300, 200, 180, 140});
    cube->setGradient(true);
    cube->setFillDirection(TvelFillDirection::vgdQuatro);
    cube->setBrush(Brush{rgbColor(40, 160, 60), BrushStyle::Solid});
    cube->setGradientColor(rgbColor(230, 255, 230));
    // Selecting the cube draws its selection marker, so that state can be seen and captured.
    cube->setSelected(true);

    window.show();
    return app.exec();
}
