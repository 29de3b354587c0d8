// SPDX-License-Identifier: MIT
#include "win/DialogAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kDialogProperty = "brevantDialog";

// Asked about every object once installed; only widgets carrying the marker get the dialog role,
// and any other object gets null so Qt's default interfaces apply.
QAccessibleInterface* dialogInterface(const QString&, QObject* object) {
    auto* window = qobject_cast<QWidget*>(object);
    if (window && window->property(kDialogProperty).toBool()) return new QAccessibleWidget(window, QAccessible::Dialog);
    return nullptr;
}
}  // namespace

void presentAsDialog(QWidget& window) {
    // The static initialiser installs the factory once, on the first call.
    static const bool installed = [] {
        QAccessible::installFactory(dialogInterface);
        return true;
    }();
    (void)installed;
    window.setProperty(kDialogProperty, true);
}
