#include "cli/Console.h"
#include "cli/RawArgument.h"
#include "cli/Tool.h"
#include "platform/ProcessProtection.h"

#include <QStringList>

#include <csignal>
#include <iostream>
#include <unistd.h>

int main(int argc, char *argv[])
{
    cardrel::protectProcess();
    // A save past the file-size limit then fails with a message, instead of killing the tool part way.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << cardrel::cli::RawArgument::decode(argv[i]);
    cardrel::cli::Console console(std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) ? STDIN_FILENO : -1);
    return cardrel::cli::Tool(console).run(arguments);
}
