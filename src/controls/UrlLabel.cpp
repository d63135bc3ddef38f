#include "controls/UrlLabel.h"

#include "controls/FontColor.h"
#include "platform/Clipboard.h"
#include "platform/LinkOpener.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

namespace cardrel {

namespace {

// Control characters and the space count as blank at either end, so a target with stray blanks opens.
QString trimmedBlank(const QString &text)
{
    const auto isBlank = [](QChar c) { return c.unicode() <= 32; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace

UrlLabel::UrlLabel(QWidget *parent)
    : QLabel(parent)
    , m_menu(new QMenu(this))
{
    setCursor(urlHandCursor());
    setFontColor(rgbValue(0, 0, 255));
    // Only these attributes are the label's own; family and size still come from the form.
    QFont underlined;
    underlined.setBold(false);
    underlined.setItalic(false);
    underlined.setStrikeOut(false);
    underlined.setUnderline(true);
    setFont(underlined);
    m_menu->addAction(QStringLiteral("Copy"), this, &UrlLabel::copy);
}

QCursor UrlLabel::urlHandCursor()
{
    return QCursor(QPixmap(QStringLiteral(":/cursors/urlhand.xpm")), 5, 0);
}

QColor UrlLabel::fontColor() const
{
    return cardrel::fontColor(*this, QPalette::WindowText);
}

void UrlLabel::setFontColor(ColorValue colour)
{
    cardrel::setFontColor(*this, QPalette::WindowText, colour);
}

void UrlLabel::click()
{
    emit clicked();
    const QString target = trimmedBlank(m_url).isEmpty() ? text() : m_url;
    if (!trimmedBlank(target).isEmpty())
        LinkOpener::instance().open(target);
}

void UrlLabel::copy()
{
    Clipboard::instance().setText(text());
}

void UrlLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_savedColor = fromQColor(fontColor());
        setFontColor(m_activeColor);
    }
    QLabel::mousePressEvent(event);
    m_click.press(event);
}

// The click comes before the colour is restored, while the label still shows it is being pressed.
void UrlLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, rect()))
        click();
    if (event->button() == Qt::LeftButton)
        setFontColor(m_savedColor);
    QLabel::mouseReleaseEvent(event);
}

void UrlLabel::contextMenuEvent(QContextMenuEvent *event)
{
    m_menu->popup(event->globalPos());
}

} // namespace cardrel
