// SPDX-License-Identifier: MIT
// The popup menu a window has open, as a user sees it: a visible menu of the window itself.
#pragma once

#include <QMenu>
#include <QWidget>

// The window's own open menu (its system menu), or nullptr; a field's menu belongs to the field.
inline QMenu* openMenuOf(const QWidget* window) {
    for (QMenu* menu : window->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (menu->isVisible()) return menu;
    return nullptr;
}
