#pragma once

#include <QDialog>
#include <QScopedPointer>

namespace Ui {
class TCardrelHiddenfrm;
}

namespace cardrel {

class SettingsStore;

// The notice before the first hiding: where the program goes, and a box to never show it again.
class TCardrelHiddenfrm : public QDialog {
    Q_OBJECT

public:
    TCardrelHiddenfrm(SettingsStore &settings, QWidget *parent = nullptr);
    ~TCardrelHiddenfrm() override;

    void BitBtn1Click();

private:
    const QScopedPointer<Ui::TCardrelHiddenfrm> m_ui;
    SettingsStore &m_settings;
};

} // namespace cardrel
