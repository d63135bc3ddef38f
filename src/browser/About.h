#pragma once

#include <QDialog>
#include <QScopedPointer>

namespace Ui {
class TAboutfrm;
}

namespace cardrel {

// The version and the maker's links.
class TAboutfrm : public QDialog {
    Q_OBJECT

public:
    explicit TAboutfrm(QWidget *parent = nullptr);
    ~TAboutfrm() override;

private:
    const QScopedPointer<Ui::TAboutfrm> m_ui;
};

} // namespace cardrel
