#pragma once

#include "platform/ReplaceableService.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

namespace cardrel {

// A repeating timer on the user-interface thread, behind an interface so that tests fire its ticks
// instead of waiting for them.
class Ticker : public QObject {
    Q_OBJECT

public:
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};

class QtTickerSource;

// Makes the program's timers: QTimer-backed ones unless a test has installed a source of its own.
class TickerSource : public ReplaceableService<TickerSource, QtTickerSource> {
public:
    virtual ~TickerSource() = default;
    virtual std::unique_ptr<Ticker> create() = 0;
};

class QtTicker final : public Ticker {
    Q_OBJECT

public:
    QtTicker();
    void start(std::chrono::milliseconds interval) override { m_timer.start(interval); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class QtTickerSource final : public TickerSource {
public:
    std::unique_ptr<Ticker> create() override { return std::make_unique<QtTicker>(); }
};

} // namespace cardrel
