// SPDX-License-Identifier: MIT
#include "win/MessageBoxPresenter.h"

#include <QMessageBox>

#include "win/WinDefs.h"
#include "res/resource.h"

namespace {

QMessageBox::Icon iconFor(unsigned type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    default: return QMessageBox::NoIcon;
    }
}

class QtMessageBoxPresenter : public MessageBoxPresenter {
public:
    int show(const MessageBoxRequest& r) override {
        QMessageBox box(iconFor(r.type), QString::fromUtf8(r.caption), QString::fromUtf8(r.text), QMessageBox::Ok,
                        r.owner);
        // A path in a message is text, never markup; the user may select and copy it.
        box.setTextFormat(Qt::PlainText);
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        box.setWindowModality(Qt::ApplicationModal);
        // One button: Escape and the close box answer OK too.
        box.exec();
        return IDOK;
    }
};

}  // namespace

Seam<MessageBoxPresenter>& messageBoxPresenterSeam() {
    static QtMessageBoxPresenter qtPresenter;
    static Seam<MessageBoxPresenter> seam(qtPresenter);
    return seam;
}

int showMessageBox(const MessageBoxRequest& request) { return messageBoxPresenterSeam().get().show(request); }
