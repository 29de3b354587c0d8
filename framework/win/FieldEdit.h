// SPDX-License-Identifier: MIT
// The edit control of a dialog: a QLineEdit whose input limit stops typing and
// pasting only, never text that the program sets (QLineEdit::setMaxLength would cut it).
// Its edit menu (right click, Menu key, Shift+F10) ends with the items the program added to
// the window's system menu, so "About" is found where a user looks first.
#pragma once

#include <QLineEdit>

class LimitValidator;

class FieldEdit : public QLineEdit {
public:
    explicit FieldEdit(QWidget* parent);

    // From now on the user cannot make the text longer than `limit` characters;
    // an insertion that does not fit is cut to the room left, as a paste into a
    // limited Windows edit control is.
    void setInputLimit(int limit);

    // Sets the text as the program's own; no limit applies to it.
    void setProgramText(const QString& text);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    LimitValidator* m_limit = nullptr;
};
