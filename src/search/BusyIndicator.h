#pragma once

#include <QTimer>
#include <QWidget>

namespace cardrel {

// A small busy animation: a magnifying glass circling while a search runs.
class BusyIndicator : public QWidget {
    Q_OBJECT

public:
    static constexpr int Frames = 30;

    explicit BusyIndicator(QWidget *parent = nullptr);

    void start();
    void stop();
    bool active() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_timer;
    int m_frame = 0;
};

} // namespace cardrel
