#include "cli/Console.h"
#include "cli/Tool.h"

#include <QString>
#include <QStringList>

#include <iostream>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    cardrel::cli::Console console(std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) ? STDIN_FILENO : -1);
    return cardrel::cli::Tool(console).run(arguments);
}
