/*
 * Reads a .ui form as an XML stream and keeps one entry per widget: its parent, its geometry rect
 * and whether it is shown as a window. While reading, it keeps a stack of open element names and a
 * stack of open widget names, so a geometry or Undockable property lands on the widget that owns
 * it. rectInWindow then walks up the parent chain and adds each offset until it reaches a window
 * entry, and finally adds that window's contents shift.
 */
#include "support/FormGeometry.h"

#include "controls/DropDownPanel.h"

#include <QFile>
#include <QXmlStreamReader>

namespace cardrel {

namespace {

// A widget of this class counts as a window of its own, like the form's top widget.
const QString DropDownPanelClass = QStringLiteral("cardrel::DropDownPanel");

// The <rect> the reader stands on: x, y, width and height, up to its end tag.
QRect readRect(QXmlStreamReader &xml)
{
    QHash<QString, int> values;
    // Child elements other than x, y, width and height are stored but never read, and a missing
    // value counts as 0.
    while (xml.readNextStartElement())
        values.insert(xml.name().toString(), xml.readElementText().toInt());
    return { values.value("x"), values.value("y"), values.value("width"), values.value("height") };
}

} // namespace

std::optional<FormGeometry> FormGeometry::read(const QString &form)
{
    // The form name is appended to the forms folder that CARDREL_FORMS names.
    return readFile(QStringLiteral(CARDREL_FORMS "/") + form);
}

std::optional<FormGeometry> FormGeometry::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    FormGeometry form;
    QXmlStreamReader xml(&file);
    QStringList elements;
    QStringList widgets;
    QString property;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Each end tag pops the element stack, and the end of a widget also pops the widget
            // stack, so the two stacks stay aligned.
            if (elements.takeLast() == u"widget")
                widgets.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // Only a property that sits directly under a widget counts, so properties nested deeper in
        // the form are not taken for the widget's own.
        const bool ownProperty
            = elements.size() >= 2 && elements.last() == u"property" && elements[elements.size() - 2] == u"widget";
        if (xml.name() == u"rect" && ownProperty && property == u"geometry") {
            // readRect consumes the rect up to its end tag, so nothing is pushed; that end tag
            // never reaches the loop, and the stacks stay balanced.
            form.m_widgets[widgets.last()].geometry = readRect(xml);
            continue;
        }
        if (xml.name() == u"bool" && ownProperty && property == u"Undockable") {
            // readElementText also consumes the end tag, for the same reason.
            form.m_widgets[widgets.last()].contentsShift = xml.readElementText() == u"true" ? dropDown::GripBand : 0;
            continue;
        }
        if (xml.name() == u"widget") {
            const QString name = attributes.value("name").toString();
            // The top widget has no open widget above it, so its parent is the empty string, and
            // addWidget makes it a window.
            form.addWidget(name, attributes.value("class").toString(), widgets.value(widgets.size() - 1));
            widgets.append(name);
        } else if (xml.name() == u"property") {
            property = attributes.value("name").toString();
        }
        elements.append(xml.name().toString());
    }
    // A form with no widgets is treated the same way as an unreadable one.
    return xml.hasError() || form.m_widgets.isEmpty() ? std::nullopt : std::optional(form);
}

void FormGeometry::addWidget(const QString &name, const QString &className, const QString &parent)
{
    // The geometry starts empty and is filled in only when a geometry property is met inside the
    // widget.
    m_widgets.insert(name, { parent, std::nullopt, parent.isEmpty() || className == DropDownPanelClass });
}

std::optional<QRect> FormGeometry::rectInWindow(const QString &name) const
{
    const Widget widget = m_widgets.value(name);
    if (!widget.geometry)
        return std::nullopt;
    if (widget.window)
        return QRect(QPoint(0, 0), widget.geometry->size());
    QRect rect = *widget.geometry;
    // Example: a button at (10,20) inside a frame at (5,5) on the window gives (15,25). A parent
    // with no geometry of its own makes the widget's place unknown.
    for (Widget above = m_widgets.value(widget.parent); !above.window; above = m_widgets.value(above.parent)) {
        if (!above.geometry)
            return std::nullopt;
        rect.translate(above.geometry->topLeft());
    }
    // Only the window's own shift applies, for example the grip band of an undockable drop-down
    // panel.
    return rect.translated(0, m_widgets.value(windowOf(name)).contentsShift);
}

QString FormGeometry::windowOf(const QString &name) const
{
    QString window = name;
    // The walk stops at a name that is not in the map, so an unknown name is returned unchanged.
    while (m_widgets.contains(window) && !m_widgets.value(window).window)
        window = m_widgets.value(window).parent;
    return window;
}

} // namespace cardrel
