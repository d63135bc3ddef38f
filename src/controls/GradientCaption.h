#pragma once

#include "controls/ColorValue.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;

namespace cardrel {

// number * numerator / denominator with a 64-bit product, rounded to the nearest integer with halves
// away from zero, so the bands' edges fall on the same pixels at every width. A zero divisor or a
// result outside int gives -1.
int mulDiv(int number, int numerator, int denominator);

// A title banner: a horizontal gradient of solid vertical bands with one line of caption over it.
class GradientCaption : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(quint32 BeginColor READ beginColor WRITE setBeginColor)
    Q_PROPERTY(quint32 EndColor READ endColor WRITE setEndColor)
    Q_PROPERTY(FillDirection FillDirection READ fillDirection WRITE setFillDirection)
    Q_PROPERTY(quint8 NumberOfColors READ numberOfColors WRITE setNumberOfColors)
    Q_PROPERTY(QFont Font READ captionFont WRITE setFont)
    Q_PROPERTY(quint32 FontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int TextTop READ textTop WRITE setTextTop)
    Q_PROPERTY(int TextLeft READ textLeft WRITE setTextLeft)

public:
    enum FillDirection : quint8 { fdLeftToRight, fdRightToLeft };
    Q_ENUM(FillDirection)

    explicit GradientCaption(QWidget *parent = nullptr);

    bool autoSize() const { return m_autoSize; }
    ColorValue beginColor() const { return m_beginColor; }
    ColorValue endColor() const { return m_endColor; }
    FillDirection fillDirection() const { return m_fillDirection; }
    quint8 numberOfColors() const { return m_numberOfColors; }
    QString caption() const { return m_caption; }
    int textTop() const { return m_textTop; }
    int textLeft() const { return m_textLeft; }

    // The caption's own font, apart from the widget's font. Changing an attribute through the writable
    // reference shows at the next repaint only; setFont() with a different font repaints at once.
    const QFont &captionFont() const { return m_font; }
    QFont &captionFont() { return m_font; }
    // The colour attribute of the caption font (Qt fonts carry none); like any attribute, shows at the next
    // repaint only.
    ColorValue fontColor() const { return m_fontColor; }

    // Stored only; the bar keeps its size.
    void setAutoSize(bool autoSize);
    void setBeginColor(ColorValue colour);
    void setEndColor(ColorValue colour);
    void setFillDirection(FillDirection direction);
    // Not checked: the forms write 1 to 255; 0 bands leave the bar unpainted under its caption.
    void setNumberOfColors(quint8 count);
    void setFont(const QFont &font);
    void setFontColor(ColorValue colour);
    void setCaption(const QString &caption);
    void setTextTop(int top);
    void setTextLeft(int left);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage gradientImage() const;
    QRgb bandColor(int band, QColor start, QColor finish) const;
    void drawCaption(QPainter &painter) const;

    FillDirection m_fillDirection = fdLeftToRight;
    ColorValue m_beginColor = rgbValue(128, 128, 128);
    ColorValue m_endColor = SysColor::BtnFace;
    bool m_autoSize = false;
    quint8 m_numberOfColors = 255;
    QFont m_font;
    ColorValue m_fontColor = SysColor::WindowText;
    QString m_caption = QStringLiteral("TNetGradient");
    int m_textTop = 5;
    int m_textLeft = 12;
};

} // namespace cardrel
