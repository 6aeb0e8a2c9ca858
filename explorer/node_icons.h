#pragma once
// The icons of the explorer's tree, in the order of blockIcon: image, loop extension, other
// application extension, unknown extension, frame, comment, plain text, header, palette,
// graphic control extension. Drawn here, so the program carries no icon files.

#include <QIcon>
#include <QList>

QList<QIcon> explorerNodeIcons();
