#pragma once

#include <QDialog>
#include <QScopedPointer>

namespace Ui {
class HideNotice;
}

namespace cardrel {

class SettingsStore;

// The notice before the first hiding: where the program goes, and a box to never show it again.
class HideNotice : public QDialog {
    Q_OBJECT

public:
    HideNotice(SettingsStore &settings, QWidget *parent = nullptr);
    ~HideNotice() override;

    void confirm();

private:
    const QScopedPointer<Ui::HideNotice> m_ui;
    SettingsStore &m_settings;
};

} // namespace cardrel
