#pragma once

#include <QDialog>
#include <QScopedPointer>

#include <initializer_list>

class QLabel;

namespace Ui {
class SetupWizard;
}

namespace cardrel {

class ProgramEnd;
class Vault;

// The first-run wizard: two pages of introduction, the choice of the access password and the
// creation of a data file that holds only the header record.
class SetupWizard : public QDialog {
    Q_OBJECT

public:
    static const QString MismatchText;
    // Status of a program that could not create its data file.
    static constexpr int DataFileNotCreatedStatus = 1;

    SetupWizard(Vault &vault, ProgramEnd &programEnd, QWidget *parent = nullptr);
    ~SetupWizard() override;

    int step() const { return m_step; }

    void nextStep();
    void previousStep();
    void cancelWizard();

    // Esc: all three buttons are cancel buttons, and the first enabled of "&Cancel", "&Next >",
    // "< &Back" answers it.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void startWizard();
    void showPage(int page);
    void checkAndCreate();
    void growToFit(std::initializer_list<QLabel *> labels);
    void endProgram(int status);

    const QScopedPointer<Ui::SetupWizard> m_ui;
    Vault &m_vault;
    ProgramEnd &m_programEnd;
    int m_step = 0;
};

} // namespace cardrel
