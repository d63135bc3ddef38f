#pragma once

#include <QApplication>

namespace cardrel {

// The application object. Whatever an event handler throws and nothing nearer caught is shown in
// the error-kind box, and the program goes on.
class CardrelApplication : public QApplication {
    Q_OBJECT

public:
    CardrelApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The set-up that follows the login: the program's title, as its application name.
    void setUp();
};

} // namespace cardrel
