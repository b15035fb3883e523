#pragma once
// A control's place in the program's area, for tests that look at a screenshot of the window.

#include "layout.h"

#include <QRect>

namespace rvfit::testsupport {

// Its own offset plus its parents'.
inline QRect AreaOf(const char* name)
{
    const TLayoutEntry* entry = FindControl(name);
    QRect area(entry->Left, entry->Top, entry->Width, entry->Height);
    for (const char* parent = entry->Parent; *parent != '\0';) {
        const TLayoutEntry* up = FindControl(parent);
        if (up == nullptr || up->Kind == TControlKind::Form)
            break;
        area.translate(up->Left, up->Top);
        parent = up->Parent;
    }
    return area;
}

} // namespace rvfit::testsupport
