#pragma once

#include "controls/ColorValue.h"
#include "controls/LabelClick.h"

#include <QCursor>
#include <QLabel>
#include <QString>

class QMenu;

namespace cardrel {

// A label that acts as a hyperlink: a click hands its link to the desktop, the left button held shows
// ActiveColor, and its context menu copies the caption.
class UrlLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString URL READ url WRITE setURL)
    Q_PROPERTY(quint32 ActiveColor READ activeColor WRITE setActiveColor)

public:
    explicit UrlLabel(QWidget *parent = nullptr);

    // The "URLHAND" pointer of every link label: a 32 by 32 black and white hand, hot spot at the fingertip.
    static QCursor urlHandCursor();

    QString url() const { return m_url; }
    ColorValue activeColor() const { return m_activeColor; }
    ColorValue savedColor() const { return m_savedColor; }
    // Plain fields: nothing changes on screen until the next click or press.
    void setURL(const QString &url) { m_url = url; }
    void setActiveColor(ColorValue colour) { m_activeColor = colour; }

    QColor fontColor() const;
    void setFontColor(ColorValue colour);

    // Emits clicked(), then opens URL, or the caption when URL is blank. Works on a hidden label too, so
    // code can open a link through one.
    void click();
    // Puts the caption, never the URL, on the clipboard.
    void copy();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString m_url;
    ColorValue m_savedColor = 0;
    ColorValue m_activeColor = rgbValue(128, 0, 128);
    QMenu *m_menu = nullptr;
    LabelClick m_click;
};

} // namespace cardrel
