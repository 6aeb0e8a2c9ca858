/*
 * Computes the view flags for a selected block kind: properties add Properties, preview adds a
 * fixed set per kind, and Splitter follows when both Preview and Properties are set.
 */
#include "explorer/model/view_flags.h"

unsigned viewFlags(GIFBlockKind kind, bool properties, bool preview)
{
    unsigned flags = properties ? viewflag::Properties : 0;
    if (preview) {
        switch (kind) {
        case GIFBlockKind::Image:
            flags |= 0x19;
            break;
        case GIFBlockKind::Frame:
            // Preview, Frame and ColorInfo. With properties as well, 0x02 | 0xA8 gives 0xAA, and
            // the splitter then makes it 0xAE.
            flags |= 0xA8;
            break;
        case GIFBlockKind::ColorMap:
            flags |= 0xC8;
            break;
        case GIFBlockKind::Comment:
        case GIFBlockKind::Application:
            flags |= viewflag::Preview;
            break;
        default:
            break;
        }
    }
    if ((flags & viewflag::Preview) && (flags & viewflag::Properties))
        flags |= viewflag::Splitter;
    return flags;
}
