/*
 * Runs helper programs to their end with fixed input and collects the exit code and both output
 * streams. clipboardText builds on this, running xclip under a given environment to read a
 * clipboard target.
 */
#include "support/ProcessRun.h"

namespace cardrel {

ProcessRun runProcess(const QString &program, const QStringList &arguments, const QByteArray &input,
    const std::function<void(QProcess &)> &prepare)
{
    QProcess process;
    if (prepare)
        prepare(process);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    // A timeout or crash gives exit code -1 and no standard output, so a caller that checks for 0
    // treats it as a failure.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return { -1, {}, process.readAllStandardError() };
    return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
}

std::optional<QString> clipboardText(const QProcessEnvironment &environment, const QString &target)
{
    const ProcessRun xclip = runProcess(QStringLiteral("xclip"), { "-selection", "clipboard", "-o", "-t", target }, {},
        [&](QProcess &process) { process.setProcessEnvironment(environment); });
    if (xclip.exitCode != 0)
        return std::nullopt;
    return QString::fromUtf8(xclip.out);
}

} // namespace cardrel
