#pragma once

#include <QCollator>
#include <QDialog>
#include <QIcon>
#include <QScopedPointer>

namespace Ui {
class FindDialog;
}

class QMenu;

namespace cardrel {

class CopiedPassword;
class WorkingList;

// Looks records up by name and by login in the main window's working list, unsaved edits included,
// and lists every match with its password, sorted by password, for copying. Made once and kept:
// criteria, check boxes and results stay from one showing to the next.
class FindDialog : public QDialog {
    Q_OBJECT

public:
    FindDialog(const WorkingList &list, CopiedPassword &copiedPassword, QWidget *parent = nullptr);
    ~FindDialog() override;

    void runSearch();
    void copySelectedPassword();
    QMenu *resultMenu() const { return m_menu; }

private:
    void addResult(int index);

    const QScopedPointer<Ui::FindDialog> m_ui;
    const WorkingList &m_list;
    CopiedPassword &m_copiedPassword;
    QMenu *m_menu;
    // Made once: a search may list every record.
    QIcon m_rowPicture;
    QCollator m_order;
};

} // namespace cardrel
