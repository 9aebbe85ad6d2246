#pragma once
// The completion of quorbin-restore for bash, zsh and fish, written from the list of commands
// and options that the program parses with.
#include <QString>

namespace quorbin::cli {

QString bashCompletion();
QString zshCompletion();
QString fishCompletion();

}  // namespace quorbin::cli
