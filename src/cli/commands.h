#pragma once
#include "cli/commandline.h"
#include "config/settings.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quorbin::cli {

struct Command {
    const char* name;
    const char* summary;
    const char* help;
    int (*run)(const CommandLine& line);
};

int runDecode(const CommandLine& line);
int runFile(const CommandLine& line);
int runSet(const CommandLine& line);
int runVersions(const CommandLine& line);
int runDir(const CommandLine& line);
int runFtp(const CommandLine& line);
int runVerify(const CommandLine& line);
int runFind(const CommandLine& line);
int runMount(const CommandLine& line);

extern const char* const kDecodeHelp;
extern const char* const kFileHelp;
extern const char* const kSetHelp;
extern const char* const kVersionsHelp;
extern const char* const kDirHelp;
extern const char* const kFtpHelp;
extern const char* const kVerifyHelp;
extern const char* const kFindHelp;
extern const char* const kMountHelp;

// The backup set that a command-line argument names; nothing (and why, in error) when the
// file cannot be read.
std::optional<BackupSet> readSetArgument(const QString& argument, QString& error);

// The key by precedence: --key-file, else the set's key, else $QUORBIN_KEY.
std::optional<QString> keyFromOptions(const std::optional<QString>& keyFile, const std::optional<QString>& setFile,
                                      QString& error);

}  // namespace quorbin::cli
