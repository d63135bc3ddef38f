/*
 * Shows the HTML help file in a text browser with Contents, Back and Forward buttons, and writes
 * the data file's path where the help holds a placeholder phrase. showContents records the path,
 * checks that the file exists, loads it and clears the history. Every later page load reaches
 * fillInDataFile through sourceChanged, so the path reappears after any navigation. The Back and
 * Forward buttons follow the browser's history signals and start disabled.
 */
#include "mainwindow/HelpWindow.h"

#include "formsupport/Pictures.h"
#include "platform/MessageBoxes.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace cardrel {

const QString HelpWindow::MissingText = QStringLiteral(
    "The help file could not be found:\r\n%1\r\n\r\nIt belongs beside the program; installing Cardrel again puts it "
    "back.");

const QString HelpWindow::DataFilePlaceholder
    = QStringLiteral("the data file's place is shown here when Cardrel opens this help");

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_browser(new QTextBrowser(this))
    , m_contents(addButton(QStringLiteral("&Contents")))
    , m_back(addButton(QStringLiteral("&Back")))
    , m_forward(addButton(QStringLiteral("&Forward")))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Cardrel Help"));
    setWindowIcon(Pictures::programIcon());
    // Links to the web or to mail belong to the desktop's own programs.
    m_browser->setOpenExternalLinks(true);
    auto *buttons = new QHBoxLayout;
    for (QToolButton *button : { m_contents, m_back, m_forward })
        buttons->addWidget(button);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    resize(620, 520);
    connect(m_contents, &QToolButton::clicked, m_browser, &QTextBrowser::home);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    // Disabled at first because nothing has been visited yet; the browser's history signals enable
    // them later.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    // Every load of the page, the contents button's too, brings the placeholder back.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::fillInDataFile);
}

void HelpWindow::fillInDataFile()
{
    QTextDocument *page = m_browser->document();
    // Replaces every occurrence. Each found cursor holds its match as the selection, so insertText
    // swaps the match for the path, and the next search starts from that cursor, after the
    // inserted text.
    for (QTextCursor found = page->find(DataFilePlaceholder); !found.isNull();
         found = page->find(DataFilePlaceholder, found))
        found.insertText(m_dataFile);
}

QToolButton *HelpWindow::addButton(const QString &text)
{
    auto *button = new QToolButton(this);
    button->setText(text);
    return button;
}

bool HelpWindow::showContents(const QString &helpFile, const QString &dataFile)
{
    // Stored first, because the page load below leads to fillInDataFile, which reads this path.
    m_dataFile = dataFile;
    if (!QFileInfo(helpFile).isFile()) {
        MessageBoxes::errorKind(MissingText.arg(helpFile), parentWidget());
        return false;
    }
    // The file is HTML whatever its name says; a clear history starts at its contents page.
    m_browser->setSource(QUrl::fromLocalFile(helpFile), QTextDocument::HtmlResource);
    m_browser->clearHistory();
    fillInDataFile();
    // Raising and activating bring the reused window to the front when it is already open behind
    // others.
    show();
    raise();
    activateWindow();
    return true;
}

} // namespace cardrel
