#pragma once

#include <QApplication>
#include <QString>

namespace cardrel {

// The application object. Whatever an event handler throws and nothing nearer caught is shown in
// the error-kind box, and the program goes on.
class CardrelApplication : public QApplication {
    Q_OBJECT

public:
    static const QString HelpFileName;

    CardrelApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The set-up that follows the login: the program's title (its application name) and its help file.
    void setUp();
    QString helpFile() const { return m_helpFile; }

private:
    QString m_helpFile;
};

} // namespace cardrel
