#include "search/FindDialog.h"
#include "ui_FindDialog.h"

#include "core/RecordSearch.h"
#include "core/Text.h"
#include "core/WorkingList.h"
#include "formsupport/EditGuard.h"
#include "formsupport/FormLook.h"
#include "formsupport/Pictures.h"
#include "formsupport/TopLevelHandler.h"
#include "platform/AnsiText.h"
#include "platform/CopiedPassword.h"

#include <QCollator>
#include <QMenu>
#include <QTabBar>

#include <algorithm>

namespace cardrel {

namespace {

// A criterion as the records hold text; the boxes let through only text the file can hold.
std::string fileText(const QLineEdit &box)
{
    return AnsiText::toFile(box.text()).value_or(std::string());
}

void showInCapitals(QLineEdit &box)
{
    box.setText(AnsiText::toDisplay(UpperCaseAscii(fileText(box))));
}

} // namespace

FindDialog::FindDialog(const WorkingList &list, CopiedPassword &copiedPassword, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ui(new Ui::FindDialog)
    , m_list(list)
    , m_copiedPassword(copiedPassword)
    , m_menu(new QMenu(this))
    , m_rowPicture(Pictures::draw(Pictures::Picture::Program, 16, devicePixelRatioF()))
{
    // Results are ordered by password as the desktop's language orders text, upper and lower case apart.
    m_order.setCaseSensitivity(Qt::CaseSensitive);
    m_ui->setupUi(this);
    setFixedSize(size());
    move(113, 40);
    setFont(FormLook::font());
    // One page needs no tab to reach: the keyboard starts in the name box.
    m_ui->criteriaTabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    m_ui->nameCriterion->setFocus();
    EditGuard::guard(m_ui->nameCriterion);
    EditGuard::guard(m_ui->loginCriterion);
    QHeaderView *header = m_ui->resultList->header();
    // The list keeps its own order, by password; a click on a column header changes nothing.
    header->setSectionsClickable(false);
    for (const auto &[column, width] : { std::pair { 0, 100 }, { 1, 200 }, { 2, 150 } })
        header->resizeSection(column, width);
    QAction *copy = m_menu->addAction(QStringLiteral("&Copy Password to Clipboard"));
    copy->setObjectName(QStringLiteral("CopyPasswordtoClipboard1"));
    m_menu->setDefaultAction(copy);
    connect(copy, &QAction::triggered, this, guarded([this] { copySelectedPassword(); }));
    connect(m_ui->resultList, &QWidget::customContextMenuRequested, this,
        [this](QPoint at) { m_menu->popup(m_ui->resultList->viewport()->mapToGlobal(at)); });
    connect(m_ui->searchButton, &QPushButton::clicked, this, guarded([this] { runSearch(); }));
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

FindDialog::~FindDialog() = default;

void FindDialog::runSearch()
{
    m_ui->busyIndicator->start();
    m_ui->searchButton->setEnabled(false);
    m_ui->resultList->clear();
    const bool caseSensitive = m_ui->caseSensitiveBox->isChecked();
    // The criteria turn to capitals once a record is compared, and the user sees them so.
    if (!caseSensitive && m_list.count() > 1) {
        showInCapitals(*m_ui->nameCriterion);
        showInCapitals(*m_ui->loginCriterion);
    }
    const SearchCriteria criteria { .name = fileText(*m_ui->nameCriterion),
        .login = fileText(*m_ui->loginCriterion),
        .notes = std::nullopt,
        .partial = m_ui->partialBox->isChecked(),
        .caseSensitive = caseSensitive,
        .folding = LetterFolding::Ascii };
    for (const int index : FindRecords(m_list, criteria))
        addResult(index);
    m_ui->searchButton->setEnabled(true);
    m_ui->busyIndicator->stop();
}

void FindDialog::addResult(int index)
{
    const RecordFields &item = m_list.item(index);
    auto *row = new QTreeWidgetItem(
        { AnsiText::toDisplay(item.password), AnsiText::toDisplay(item.name), AnsiText::toDisplay(item.login) });
    row->setIcon(0, m_rowPicture);
    QTreeWidget *results = m_ui->resultList;
    int at = results->topLevelItemCount();
    while (at > 0 && m_order.compare(row->text(0), results->topLevelItem(at - 1)->text(0)) < 0)
        --at;
    results->insertTopLevelItem(at, row);
}

void FindDialog::copySelectedPassword()
{
    const QList<QTreeWidgetItem *> selected = m_ui->resultList->selectedItems();
    if (!selected.isEmpty())
        m_copiedPassword.copy(selected.first()->text(0));
}

} // namespace cardrel
