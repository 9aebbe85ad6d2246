/*
 * Reads the options shared by tree restores and runs the walk. treeOptions parses and cross-checks
 * the command line into TreeOptions. treeJobOptions copies those into DirRestoreJob::Options for a
 * start directory, refuseTargets checks them, and runTreeJob runs them. The job runs under the
 * process stop token with terminal or JSON output, and its outcome becomes the exit status.
 */
#include "cli/treeoptions.h"

#include "cli/answeredwalk.h"
#include "cli/jsonwalk.h"
#include "cli/arguments.h"
#include "cli/signalstop.h"
#include "cli/terminalprogress.h"
#include "platform/datetime.h"
#include "platform/winpath.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quorbin::cli {
namespace {

// Names must match exactly and are case-sensitive; any other name gives nothing, which treeOptions
// turns into a usage error.
std::optional<VersionRule> ruleNamed(const QString& name)
{
    if (name == u"original")
        return kOriginalVersion;
    if (name == u"before")
        return kVersionBeforeDate;
    if (name == u"newest")
        return kNewestVersion;
    return {};
}

}  // namespace

TreeOptions treeOptions(const CommandLine& line)
{
    TreeOptions tree;
    tree.to = line.value("to");
    tree.ask = line.has("ask");
    tree.dryRun = line.has("dry-run");
    tree.jobs = jobsOption(line, kMaxWorkers);
    // Without --rule the walk takes the newest version.
    const QString ruleText = line.value("rule").value_or(QStringLiteral("newest"));
    const auto rule = ruleNamed(ruleText);
    if (!rule)
        throw UsageError(QCoreApplication::translate("Cli", "Unbekannte Regel: %1").arg(ruleText));
    const auto beforeText = line.value("before");
    const auto limit = beforeText ? dateFromArgument(*beforeText) : std::nullopt;
    // The checks run in this order: unreadable date, then --before without rule before, then rule
    // before without a date. So "--rule newest --before x" with an unreadable x reports the date
    // problem first.
    if (beforeText && !limit)
        throw UsageError(QCoreApplication::translate("Cli", "Datum nicht lesbar: %1").arg(*beforeText));
    if (beforeText && rule != kVersionBeforeDate)
        throw UsageError(QCoreApplication::translate("Cli", "--before gilt nur mit --rule before"));
    if (rule == kVersionBeforeDate && !limit)
        throw UsageError(QCoreApplication::translate("Cli", "--rule before braucht --before DATUM"));
    tree.rule = *rule;
    // Kept as the day count from toDayCount; it stays 0 for every rule except before.
    tree.versionLimit = limit ? platform::toDayCount(*limit) : 0;
    return tree;
}

DirRestoreJob::Options treeJobOptions(const TreeOptions& tree, const QString& start)
{
    DirRestoreJob::Options options;
    options.startDirectory = start;
    options.rule = tree.rule;
    options.ask = tree.ask;
    options.versionLimit = tree.versionLimit;
    options.dryRun = tree.dryRun;
    options.jobs = tree.jobs;
    if (tree.to) {
        // The target is taken in Windows form and gets one trailing backslash when it has none;
        // refuseTargets relies on that when it chops one character.
        options.newStartDirectory = windowsPathOfArgument(*tree.to);
        if (!options.newStartDirectory.endsWith(u'\\'))
            options.newStartDirectory += u'\\';
    }
    return options;
}

void refuseTargets(const DirRestoreJob::Options& options)
{
    // Each refusal throws its own usage error; only None falls through to the checks below.
    switch (RefusedTargets(options.newStartDirectory, options.startDirectory)) {
    case TargetRefusal::InsideStore:
        throw UsageError(
            QCoreApplication::translate("Cli", "Das neue Startverzeichnis liegt in der Datensicherung selbst: %1")
                .arg(options.newStartDirectory));
    case TargetRefusal::WholeHost:
        throw UsageError(QCoreApplication::translate(
            "Cli",
            "Die Dateien gehören auf Laufwerk Z:, das hier das ganze System ist: mit --to ein "
            "neues Startverzeichnis wählen oder das Laufwerk in QUORBIN_DRIVES zuordnen."));
    case TargetRefusal::NotAbsolute:
        throw UsageError(QCoreApplication::translate("Cli", "Das neue Startverzeichnis ist kein absoluter Pfad: %1")
                       .arg(options.newStartDirectory));
    case TargetRefusal::None:
        break;
    }
    if (options.newStartDirectory.isEmpty())
        return;
    // Else every file would fail on its own, one ERROR line each.
    const QString to = platform::toHostPath(options.newStartDirectory.chopped(1));
    if (QFileInfo::exists(to) && !QFileInfo(to).isDir())
        throw UsageError(QCoreApplication::translate("Cli", "Das neue Startverzeichnis ist eine Datei: %1").arg(to));
}

int runTreeJob(DirRestoreJob::Options options, const std::function<void()>& after)
{
    TerminalProgress progress;
    JsonProgress jsonProgress;
    // With --json the record lines give way to the objects.
    TerminalLog terminalLog(progress);
    // With --json, text log lines go to noLog and the JsonWalk reports each item instead.
    LogSink& log = jsonWanted() ? noLog() : terminalLog;
    ProgressSink& shown = shownProgress(progress, jsonProgress);
    // Totals are counted only when something shows them: the terminal progress line or the JSON
    // output.
    options.countTotals = progress.enabled() || jsonWanted();
    options.warn = [](const QString& warning) { warnOf(warning); };
    AnsweredWalk answered;
    // Both watchers hook into `options` before the job is built from it.
    if (options.ask)
        answered.watch(options);
    std::optional<JsonWalk> json;
    if (jsonWanted()) {
        json.emplace(*JsonRun::current());
        json->watch(options);
    }
    DirRestoreJob job(options);
    const JobResult result = runStoppable(job, RestoreReporter{noStatus(), log, shown});
    // The progress line is cleared first, so `after` and the error message do not print into it.
    progress.clearLine();
    if (after)
        after();
    // With --json the summary object says how it ended.
    if (json)
        json->finished(result);
    if (!result.ok() && !json) {
        // A walk that asked tells what the answers made of it; a stopped one, how far it came.
        const QString answers = options.ask && result.kind != ErrorKind::Cancelled ? answered.summary() : QString();
        printError(answers.isEmpty() ? describeEnd(result) : answers);
    }
    // Exit code 1 also when any single item logged an error, even if the job as a whole succeeded.
    const bool sawError = json ? json->sawFailure() : terminalLog.sawError;
    return sawError || !result.ok() ? kFailed : kOk;
}

}  // namespace quorbin::cli
