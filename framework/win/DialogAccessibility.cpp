// SPDX-License-Identifier: MIT
#include "win/DialogAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "win/DialogWindow.h"

namespace {
QAccessibleInterface* dialogInterface(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<DialogWindow*>(object)) return new QAccessibleWidget(window, QAccessible::Dialog);
    return nullptr;
}
}  // namespace

void installDialogAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(dialogInterface);
        return true;
    }();
    (void)installed;
}
