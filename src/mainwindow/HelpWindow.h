#pragma once

#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace cardrel {

// The program's help: the HTML help file shown with a way back to its contents and through the pages
// seen. One window, reused for every request.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    static const QString MissingText;

    explicit HelpWindow(QWidget *parent = nullptr);

    // The words in the help that stand for the data file's place until the program fills it in.
    static const QString DataFilePlaceholder;

    // Shows the file's contents page, naming the data file where the help mentions its place; false,
    // with a message, when there is no file at the path.
    bool showContents(const QString &helpFile, const QString &dataFile);
    QTextBrowser *browser() const { return m_browser; }

private:
    QToolButton *addButton(const QString &text);
    void fillInDataFile();

    QTextBrowser *m_browser;
    QToolButton *m_contents;
    QToolButton *m_back;
    QToolButton *m_forward;
    QString m_dataFile;
};

} // namespace cardrel
