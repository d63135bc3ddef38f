#pragma once

#include <QDialog>
#include <QScopedPointer>

#include <initializer_list>

class QLabel;

namespace Ui {
class TinitDataFilesfrm;
}

namespace cardrel {

class ProgramEnd;
struct Vault;

// The first-run wizard: two pages of introduction, the choice of the access password and the
// creation of a data file that holds only the header record.
class TinitDataFilesfrm : public QDialog {
    Q_OBJECT

public:
    static const QString MismatchText;
    // Status of a program that could not create its data file.
    static constexpr int DataFileNotCreatedStatus = 1;

    TinitDataFilesfrm(Vault &vault, ProgramEnd &programEnd, QWidget *parent = nullptr);
    ~TinitDataFilesfrm() override;

    int step() const { return m_step; }

    void nextbtnClick();
    void backbtnClick();
    void cancelbtnClick();

    // Esc: all three buttons are cancel buttons, and the first enabled of "&Cancel", "&Next >",
    // "< &Back" answers it.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void showPage(int page);
    void checkAndCreate();
    void growToFit(std::initializer_list<QLabel *> labels);
    void endProgram(int status);

    const QScopedPointer<Ui::TinitDataFilesfrm> m_ui;
    Vault &m_vault;
    ProgramEnd &m_programEnd;
    int m_step = 0;
};

} // namespace cardrel
