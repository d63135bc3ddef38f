#pragma once

#include <QHash>
#include <QRect>
#include <QString>

#include <optional>

namespace cardrel {

// Where the widgets of one of the program's .ui forms lie, read from the form itself, so that a test
// clicks a widget by its name and follows it when the form moves it. The form's top widget is a
// window; so is a drop-down panel designed on it, which the program shows in a window of its own, its
// contents moved down by the grip band when it can be torn off.
class FormGeometry {
public:
    // The form's file under src, as "mainwindow/MainWindow.ui"; nullopt when it cannot be read.
    static std::optional<FormGeometry> read(const QString &form);
    // The same for a form at any path.
    static std::optional<FormGeometry> readFile(const QString &path);

    // The widget's rectangle in the client area of the window it is shown in: its own geometry and
    // that of each ancestor below the window. Nullopt for a widget the form does not have or one
    // whose place the form leaves to Qt (a page of a tab widget, a widget in a layout).
    std::optional<QRect> rectInWindow(const QString &name) const;
    // The name of the widget whose window shows `name`: the form's top widget or a drop-down panel.
    QString windowOf(const QString &name) const;

private:
    struct Widget {
        QString parent;
        std::optional<QRect> geometry;
        bool window = false;
        // How far down the window shows the widgets inside it.
        int contentsShift = 0;
    };

    void addWidget(const QString &name, const QString &className, const QString &parent);

    QHash<QString, Widget> m_widgets;
};

} // namespace cardrel
