// SPDX-License-Identifier: MIT
// A plain top-level window with a text field, a push button and a label, shown, active and
// with the focus in the field: the least a window service of the framework acts on.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>


struct SmallWindow {
    SmallWindow() {
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        field = new QLineEdit(window.get());
        field->setGeometry(10, 10, 100, 20);
        button = new QPushButton(QStringLiteral("Exit"), window.get());
        button->setGeometry(10, 40, 60, 20);
        label = new QLabel(QStringLiteral("Input File"), window.get());
        label->setGeometry(10, 70, 80, 20);
    }
    ~SmallWindow() {
        window.reset();
        QApplication::processEvents();
    }
    SmallWindow(const SmallWindow&) = delete;
    SmallWindow& operator=(const SmallWindow&) = delete;

    // Shows the window and puts the focus in the field.
    void show() {
        window->show();
        window->activateWindow();
        field->setFocus();
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;
    QLabel* label = nullptr;
};
